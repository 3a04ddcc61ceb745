/*
 * Lists the importable fields of a dBase table on Open and copies chosen records into new Text
 * columns on Import. Open fills two parallel vectors: m_fields, which is offered to the caller,
 * and m_fieldIndex, which holds the table position of each listed field. Choices made against the
 * list therefore reach the right field in the table. Import reads through m_dbf, so Open must have
 * succeeded first.
 */
#include "interchange/DbfSource.h"

#include "common/Messages.h"
#include "common/Progress.h"
#include "schedule/Schedule.h"

#include <algorithm>

namespace lm {

bool TDbfSource::Open(const QString &fileName)
{
    m_fileName = fileName;
    m_fields.clear();
    m_fieldIndex.clear();
    if (!m_dbf.Open(fileName)) {
        ShowError(m_dbf.ErrorString());
        return false;
    }
    // Memo and other types are left out of the list: for a table with fields C, M, N the list
    // holds two entries and m_fieldIndex is {0, 2}.
    for (int i = 0; i < m_dbf.FieldCount(); ++i) {
        const char type = m_dbf.FieldType(i);
        if (type != 'C' && type != 'D' && type != 'N' && type != 'F' && type != 'L')
            continue;
        TImportField field;
        field.Name = m_dbf.FieldName(i);
        // N and F both become Number; only the type letter in TypeName tells them apart.
        field.Kind = type == 'C'   ? TFieldKind::Text
                     : type == 'D' ? TFieldKind::Date
                     : type == 'L' ? TFieldKind::Logical
                                   : TFieldKind::Number;
        field.TypeName = QString(QChar::fromLatin1(type));
        field.Size = m_dbf.FieldLength(i);
        m_fields.push_back(field);
        m_fieldIndex.push_back(i);
    }
    return true;
}

QString TDbfSource::KindDescription() const
{
    return QStringLiteral("DBF File (FoxPro, dBase III, dBase IV)");
}

bool TDbfSource::Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress)
{
    // ChosenFields is given the listed field count, so its values index m_fields, and m_fieldIndex
    // turns them into table positions.
    const std::vector<int> chosen = options.ChosenFields(int(m_fields.size()));
    if (chosen.empty()) {
        ShowError(QStringLiteral("No columns were chosen to import."));
        return false;
    }
    for (size_t c = 0; c < chosen.size(); ++c) {
        const TImportField &field = m_fields[size_t(chosen[c])];
        // Each chosen field becomes a Text column at position c + 1, as wide as the field but at
        // least 1 and at most kMaxTextWidth.
        schedule.InsertColumnOfType(int(c) + 1, ctText, field.Name,
                                    std::clamp(field.Size, 1, int(TSchedule::kMaxTextWidth)));
    }
    // A start past the last record reads nothing.
    const qint64 first = std::max<qint64>(options.FirstRow, 1);
    // Record numbers from the options count from 1. A LastRow of 0 or less means through the last
    // record, and a LastRow beyond the table is cut to its record count.
    const qint64 last = options.LastRow > 0 ? std::min(options.LastRow, m_dbf.RecordCount()) : m_dbf.RecordCount();
    // The loop also ends once the schedule holds kMaxRows rows.
    for (qint64 record = first; record <= last && schedule.RowCount() < TSchedule::kMaxRows; ++record) {
        // For example, first 5 and last 14 report positions 1 through 10 out of 10.
        progress.SetPosition(record - first + 1, last - first + 1);
        if (progress.Aborted()) {
            DiscardImport(schedule);
            return false;
        }
        // ReadRecord counts records from 0, hence the minus one.
        if (!m_dbf.ReadRecord(record - 1)) {
            ShowError(m_dbf.ErrorString());
            DiscardImport(schedule);
            return false;
        }
        // Deleted records still count toward first and last, since those are table record numbers.
        if (m_dbf.IsDeleted())
            continue;
        int row = 0;
        schedule.AppendRow(row);
        for (size_t c = 0; c < chosen.size(); ++c) {
            const int index = m_fieldIndex[size_t(chosen[c])];
            QString text = TrimField(OneLine(m_dbf.FieldText(index)));
            // Only an eight-character date is reordered: characters 4 to 7 move before characters
            // 0 to 3. A blank or other-length date passes through as trimmed.
            if (m_dbf.FieldType(index) == 'D' && text.size() == 8)
                text = text.mid(4, 4) + text.left(4);
            schedule.SetCellText(int(c) + 1, row, text);
        }
    }
    return true;
}

} // namespace lm
