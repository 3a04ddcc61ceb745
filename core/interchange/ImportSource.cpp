#include "interchange/ImportSource.h"

#include "schedule/Schedule.h"

#include <algorithm>

namespace lm {

std::vector<int> TImportOptions::ChosenFields(int fieldCount) const
{
    std::vector<int> chosen;
    if (Fields.empty()) {
        for (int i = 0; i < std::min(fieldCount, ColumnLimit()); ++i)
            chosen.push_back(i);
        return chosen;
    }
    for (int field : Fields)
        if (field >= 0 && field < fieldCount && int(chosen.size()) < ColumnLimit())
            chosen.push_back(field);
    return chosen;
}

void DiscardImport(TSchedule &schedule)
{
    schedule.DeleteRows(1, schedule.RowCount());
    while (schedule.ColCount() > 0)
        schedule.DeleteColumn(schedule.ColCount());
}

bool TImportSource::SelectTable(const QString &)
{
    return false;
}

} // namespace lm
