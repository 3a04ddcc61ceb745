#pragma once

#include <QString>

namespace lm {

// The cells the sheets of an Excel workbook claim in their DIMENSION records
// (last row × last column, summed over the sheets), read from the workbook stream
// of the OLE2 container without reading any cell. A reader that sizes its cell
// tables by these claims can thus be stopped before it allocates them. -1 when
// the file is no OLE2 container holding a workbook stream, or when the workbook
// stream or the store of the small streams claims more bytes than the file has,
// or a DIMENSION record is cut short.
qint64 XlsClaimedCells(const QString &fileName);

} // namespace lm
