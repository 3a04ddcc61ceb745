/*
 * Helpers shared by the import readers: choosing columns from TImportOptions, flattening and
 * trimming cell text, emptying a failed schedule, and warning about the row limit.
 */
#include "interchange/ImportSource.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "schedule/Schedule.h"

#include <algorithm>

namespace lm {

// Keeps the import's column limit equal to the schedule's, so a full import always fits.
static_assert(TImportOptions::kMaxImportedColumns == TSchedule::kMaxAddedColumns);

std::vector<int> TImportOptions::ChosenFields(int fieldCount) const
{
    std::vector<int> chosen;
    // With no chosen fields, the first min(fieldCount, ColumnLimit()) positions are taken: 40
    // fields with two markup boxes give 0 through 22.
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
    // "\r\n" is replaced first, so a CRLF line break becomes one blank rather than two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return line;
}

QString TrimField(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsTrimmedAway(text[first].unicode()))
        ++first;
    while (last > first && IsTrimmedAway(text[last - 1].unicode()))
        --last;
    // The original string is returned when nothing was trimmed; text that is all blanks gives an
    // empty string.
    return first == 0 && last == text.size() ? text : text.mid(first, last - first);
}

void DiscardImport(TSchedule &schedule)
{
    // Rows are deleted first, then columns from the last one down, until none remain.
    schedule.DeleteRows(1, schedule.RowCount());
    while (schedule.ColCount() > 0)
        schedule.DeleteColumn(schedule.ColCount());
}

void WarnOfRowsLeftOut(const QString &fileName)
{
    ShowWarning(QStringLiteral("%1 holds more rows than a schedule can: only its first %2 were imported.")
                    .arg(BareFileName(fileName), FormatThousands(TSchedule::kMaxRows, 0, 0)));
}

bool TImportSource::SelectTable(const QString &)
{
    // Sources without tables refuse every name.
    return false;
}

} // namespace lm
