#pragma once

#include "interchange/DbfFile.h"
#include "interchange/ImportSource.h"

#include <vector>

namespace lm {

// A dBase table: its character, date, numeric, float and logical fields can be
// imported, each into a Text column as wide as the field. Deleted records are
// skipped; a date "yyyymmdd" arrives as "mmddyyyy", which the date entry rules
// read once the auditor makes the column a Date column.
class TDbfSource : public TImportSource
{
public:
    bool Open(const QString &fileName) override;
    QString KindDescription() const override;
    std::vector<TImportField> Fields() const override { return m_fields; }
    qint64 RecordCount() const override { return m_dbf.RecordCount(); }
    bool Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress) override;

private:
    QString m_fileName;
    TDbfFile m_dbf;
    std::vector<TImportField> m_fields;
    std::vector<int> m_fieldIndex; // position of each listed field in the table
};

} // namespace lm
