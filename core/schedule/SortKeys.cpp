/*
 * Converts sort keys between the stored letter form, the typed "-" form and the results of heading
 * clicks, keeping the direction in the letter's case.
 */
#include "schedule/SortKeys.h"

#include "schedule/Schedule.h"

namespace lm {

int TSortKeys::KeyColumn(QChar key, int colCount)
{
    const char16_t c = key.unicode();
    int col = 0;
    if (c >= u'A' && c <= u'Z')
        col = c - u'A' + 1;
    else if (c >= u'a' && c <= u'z')
        col = c - u'a' + 1;
    // Non-letters and letters beyond the last column give 0: "D" in a three-column schedule gives
    // 0.
    return col <= colCount ? col : 0;
}

bool TSortKeys::NameColumns(const QString &keys, int colCount)
{
    const QString trimmed = keys.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Any character that names no column fails the whole string, including a space between
    // letters.
    for (const QChar key : trimmed)
        if (KeyColumn(key, colCount) == 0)
            return false;
    return true;
}

QString TSortKeys::ToDisplay(const QString &keys)
{
    QString shown;
    for (const QChar key : keys) {
        if (key.isLower())
            shown += u'-';
        shown += key.toUpper();
    }
    return shown;
}

QString TSortKeys::FromDisplay(const QString &typed)
{
    QString keys;
    bool descending = false;
    // Upper-casing first means only "-" makes a key descending: "a-b" gives "Ab", and "--a" gives
    // "a".
    for (const QChar c : typed.trimmed().toUpper()) {
        if (c == u'-') {
            descending = true;
            continue;
        }
        keys += descending ? c.toLower() : c;
        descending = false;
    }
    return keys;
}

QString TSortKeys::AfterDoubleClick(const QString &keys, int col)
{
    const QChar letter = Letter(col);
    if (letter.isNull())
        return keys;
    return keys == letter ? QString(letter.toLower()) : QString(letter);
}

QString TSortKeys::AfterShiftClick(const QString &keys, int col)
{
    const QChar letter = Letter(col);
    if (letter.isNull())
        return keys;
    const int at = keys.indexOf(letter, 0, Qt::CaseInsensitive);
    // The limit is checked after the column is removed, so a column that is already among full
    // keys is moved and reversed rather than dropped.
    QString result = AfterCtrlClick(keys, col);
    if (result.size() < TSchedule::kMaxKeys)
        result += at >= 0 && keys[at].isUpper() ? letter.toLower() : letter;
    return result;
}

QString TSortKeys::AfterCtrlClick(const QString &keys, int col)
{
    const QChar letter = Letter(col);
    if (letter.isNull())
        return keys;
    QString result = keys;
    // Removes every occurrence of the letter in either case.
    result.remove(letter, Qt::CaseInsensitive);
    return result;
}

QChar TSortKeys::Letter(int col)
{
    return col >= 1 && col <= 26 ? QChar(u'A' + col - 1) : QChar();
}

} // namespace lm
