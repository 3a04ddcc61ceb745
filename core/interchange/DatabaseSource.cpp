/*
 * Turns the selected table of a typed-field source into schedule columns and rows. SelectTable
 * asks the backend to open a table and remembers it only on success. Import then reads the chosen
 * fields twice through Rewind and NextRecord: first to size the Text columns, then, after
 * appending one column per chosen field, to fill the rows. A rewind failure, a read error or an
 * abort discards the import through DiscardImport.
 */
#include "interchange/DatabaseSource.h"

#include "common/Messages.h"
#include "common/Progress.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

// Text and integer fields become Text columns, which take the width of their
// longest text; the other kinds have fixed widths.
bool IsTextColumn(const TImportField &field)
{
    return field.Kind != TFieldKind::Boolean && field.Kind != TFieldKind::Number && field.Kind != TFieldKind::Date;
}

// Integers start at width 8, and a text field starts at its own size. A size above 49 or below 1
// starts at 1 instead, so a 255-wide field ends as wide as its longest value.
int StartWidth(const TImportField &field)
{
    if (field.Kind == TFieldKind::Integer)
        return 8;
    return field.Size > 49 || field.Size < 1 ? 1 : field.Size;
}

void AddColumn(TSchedule &schedule, const TImportField &field, int textWidth)
{
    // Columns are appended after any the schedule already has, in the order of the chosen fields.
    const int pos = schedule.ColCount() + 1;
    switch (field.Kind) {
    case TFieldKind::Boolean:
        schedule.InsertColumnOfType(pos, ctCheckBox, field.Name, 1);
        break;
    case TFieldKind::Number:
        schedule.InsertColumnEx(pos, ctNumeric, field.Name, 15, 0, QStringLiteral("mm/dd/yyyy"), false, false, jRight);
        break;
    case TFieldKind::Date:
        schedule.InsertColumnOfType(pos, ctDate, field.Name, 10);
        break;
    default:
        schedule.InsertColumnOfType(pos, ctText, field.Name, textWidth);
        break;
    }
}

} // namespace

bool TDatabaseSource::SelectFirstTable()
{
    if (m_tables.isEmpty()) {
        ShowError(QStringLiteral("No tables were found in the database file."));
        return false;
    }
    return SelectTable(m_tables.first());
}

bool TDatabaseSource::SelectTable(const QString &name)
{
    const qsizetype index = m_tables.indexOf(name);
    if (index < 0) {
        ShowError(QStringLiteral("There is no table %1 in the database file.").arg(name));
        return false;
    }
    // The old fields, count and error are dropped before the backend opens the new table. On
    // failure no table stays selected, so Import refuses to run.
    m_fields.clear();
    m_recordCount = 0;
    m_error.clear();
    if (!OpenTable(m_tables[index])) {
        ShowError(m_error);
        m_table.clear();
        return false;
    }
    m_table = m_tables[index];
    return true;
}

// Two walks through the table: the first finds how wide each Text column must be,
// the second fills the rows, so no column is rebuilt on the way.
bool TDatabaseSource::Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress)
{
    const std::vector<int> chosen = options.ChosenFields(int(m_fields.size()));
    if (m_table.isEmpty() || chosen.empty()) {
        ShowError(QStringLiteral("No columns were chosen to import."));
        return false;
    }
    std::vector<int> widths;
    for (int field : chosen)
        widths.push_back(StartWidth(m_fields[size_t(field)]));
    const qint64 first = std::max<qint64>(options.FirstRow, 1);
    // A LastRow of 0 or less means up to the table's record count.
    const qint64 last = options.LastRow > 0 ? options.LastRow : m_recordCount;
    std::vector<QString> values;
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2)
            for (size_t c = 0; c < chosen.size(); ++c)
                AddColumn(schedule, m_fields[size_t(chosen[c])], widths[c]);
        if (!Rewind()) {
            ShowError(m_error);
            DiscardImport(schedule);
            return false;
        }
        int rows = 0;
        for (qint64 record = 1; record <= last && rows < TSchedule::kMaxRows; ++record) {
            m_error.clear();
            if (!NextRecord(values)) {
                // False with no error marks the end of the records, and the pass stops quietly.
                if (m_error.isEmpty())
                    break;
                ShowError(m_error);
                DiscardImport(schedule);
                return false;
            }
            // One bar covers both passes: with last 100, record 40 of pass 2 shows 140 of 200.
            progress.SetPosition(record + (pass - 1) * last, 2 * std::max(last, record));
            if (progress.Aborted()) {
                DiscardImport(schedule);
                return false;
            }
            // Records before FirstRow are still read, since records come in order, but they are
            // neither counted nor imported.
            if (record < first)
                continue;
            ++rows;
            if (pass == 1) {
                for (size_t c = 0; c < chosen.size(); ++c)
                    if (IsTextColumn(m_fields[size_t(chosen[c])]))
                        widths[c] = std::min(std::max(widths[c], int(TrimField(OneLine(values[size_t(chosen[c])])).size())),
                                             int(TSchedule::kMaxTextWidth));
                continue;
            }
            int row = 0;
            schedule.AppendRow(row);
            for (size_t c = 0; c < chosen.size(); ++c) {
                const int col = int(c) + 1;
                schedule.SetCellText(col, row, TrimField(OneLine(values[size_t(chosen[c])])));
                TColumnDef def = schedule.ColumnDef(col);
                // The first value with a fraction switches a whole-number column to two decimals
                // with commas and a total. Decimals is then 2, so this runs at most once per
                // column.
                if (def.DataType == ctNumeric && def.Decimals == 0) {
                    const long double value = schedule.GetCellValue(col, row);
                    if (value != std::floor(value)) {
                        def.Decimals = 2;
                        def.UseCommas = true;
                        def.ShowTotal = true;
                        schedule.SetColumnDef(col, def);
                    }
                }
            }
        }
    }
    return true;
}

} // namespace lm
