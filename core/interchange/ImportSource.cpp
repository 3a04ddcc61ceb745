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

QString OneLine(const QString &text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return line;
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
