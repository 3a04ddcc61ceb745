#pragma once

#include <QString>

namespace lm {

class TSchedule;
class TTempFile;

// The text a text export writes for a cell: what the column shows, except that a
// number is written whole, never as "#####", and with more decimals than the
// column shows where the stored value has them.
QString ExportCellText(const TSchedule &schedule, int col, int row);

// The one message of a failed export: "NAME could not be written: REASON.",
// naming the target, never its temporary file.
QString WriteFailure(const QString &fileName, const QString &reason);

// Exports write the target's temporary file (its scratch name) first and put it
// in place when it is complete. This finishes that: commits the temporary file
// when `written`, otherwise (or when the commit fails) removes it and shows
// WriteFailure with `reason` (or the commit's).
bool CommitExport(TTempFile &temp, const QString &fileName, bool written, const QString &reason);

} // namespace lm
