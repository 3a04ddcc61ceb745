#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace lm {

class TBiffStream;

// The workbook's shared string table: every distinct cell text once, referred to
// by its index from the cells.
class TXlsSharedStrings
{
public:
    // The index of `text`, added when new.
    uint32_t Add(const QString &text);

    // The SST record, continued in CONTINUE records where it outgrows one record,
    // then the EXTSST record that indexes it. Stream positions in EXTSST count
    // from the start of `stream`. `references` is the number of cells that use the table.
    void Write(TBiffStream &stream, uint32_t references) const;

private:
    QHash<QString, uint32_t> m_index;
    QStringList m_strings;
};

} // namespace lm
