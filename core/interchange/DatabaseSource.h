#pragma once

#include "interchange/ImportSource.h"

#include <QStringList>
#include <vector>

namespace lm {

// A source of tables with typed fields (an Access database, the sheets of a
// workbook). The backend lists the tables, opens one and hands over its records
// in order; this class turns the field kinds into columns:
//   text           Text, as wide as the field (1 when wider than 49: it widens to its data)
//   integer        Text, width 8
//   boolean        Check Box
//   number         Numeric, width 15, no decimals until a value has a fraction
//   date           Date "mm/dd/yyyy"
class TDatabaseSource : public TImportSource
{
public:
    QStringList TableNames() const override { return m_tables; }
    bool SelectTable(const QString &name) override;
    QString SelectedTable() const override { return m_table; }
    std::vector<TImportField> Fields() const override { return m_fields; }
    qint64 RecordCount() const override { return m_recordCount; }
    bool Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress) override;

protected:
    // After the backend has opened the file and filled m_tables: the first table
    // is chosen, or "No tables were found in the database file." is told.
    bool SelectFirstTable();

    // Opens the table: fills m_fields and m_recordCount. False with m_error set.
    virtual bool OpenTable(const QString &name) = 0;
    // Back to the first record of the open table.
    virtual bool Rewind() = 0;
    // The next record, one text per field of m_fields: an integer as its digits,
    // a boolean as "X" or "", a number in plain decimals, a date as "mm/dd/yyyy",
    // an empty text for a null. False at the end, or with m_error set when the
    // file failed.
    virtual bool NextRecord(std::vector<QString> &values) = 0;

    QStringList m_tables;
    QString m_table;
    std::vector<TImportField> m_fields;
    qint64 m_recordCount = 0;
    QString m_error;
};

} // namespace lm
