#include "interchange/DatabaseSource.h"

#include "common/Messages.h"
#include "common/Progress.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

void AddColumn(TSchedule &schedule, const TImportField &field)
{
    const int pos = schedule.ColCount() + 1;
    switch (field.Kind) {
    case TFieldKind::Integer:
        schedule.InsertColumnOfType(pos, ctText, field.Name, 8);
        break;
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
        schedule.InsertColumnOfType(pos, ctText, field.Name, field.Size > 49 || field.Size < 1 ? 1 : field.Size);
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

bool TDatabaseSource::Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress)
{
    const std::vector<int> chosen = options.ChosenFields(int(m_fields.size()));
    if (m_table.isEmpty() || chosen.empty()) {
        ShowError(QStringLiteral("No columns were chosen to import."));
        return false;
    }
    for (int field : chosen)
        AddColumn(schedule, m_fields[size_t(field)]);
    if (!Rewind()) {
        ShowError(m_error);
        DiscardImport(schedule);
        return false;
    }
    const qint64 first = std::max<qint64>(options.FirstRow, 1);
    const qint64 last = options.LastRow > 0 ? options.LastRow : m_recordCount;
    std::vector<QString> values;
    for (qint64 record = 1; record <= last && schedule.RowCount() < TSchedule::kMaxRows; ++record) {
        m_error.clear();
        if (!NextRecord(values)) {
            if (m_error.isEmpty())
                break;
            ShowError(m_error);
            DiscardImport(schedule);
            return false;
        }
        progress.SetPosition(record, std::max(last, record));
        if (progress.Aborted()) {
            DiscardImport(schedule);
            return false;
        }
        if (record < first)
            continue;
        int row = 0;
        schedule.AppendRow(row);
        for (size_t c = 0; c < chosen.size(); ++c) {
            const int col = int(c) + 1;
            schedule.SetCellTextWiden(col, row, OneLine(values[size_t(chosen[c])]).trimmed());
            TColumnDef def = schedule.ColumnDef(col);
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
    return true;
}

} // namespace lm
