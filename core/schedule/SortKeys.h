#pragma once

#include <QString>

namespace lm {

// The sort keys of a schedule: a string of column letters, upper case
// ascending and lower case descending ("Ab"). The user reads and types them
// with "-" before each descending letter ("A-B"), and builds them by clicking
// the editor's headings.
class TSortKeys
{
public:
    // The column a key names in a schedule of `colCount` columns, or 0. Only
    // the ASCII letters name columns ("ı".toUpper() would give "I").
    static int KeyColumn(QChar key, int colCount);
    // The keys, trimmed, are not empty and every one names a column.
    static bool NameColumns(const QString &keys, int colCount);

    // "Ab" → "A-B".
    static QString ToDisplay(const QString &keys);
    // What the user typed, trimmed and upper-cased; each "-" makes the
    // character after it descending and goes ("b-a" → "Ba", a trailing "-" just goes).
    static QString FromDisplay(const QString &typed);

    // The keys after a double click on column `col`'s heading: that column
    // alone, descending when the keys are exactly that column ascending.
    static QString AfterDoubleClick(const QString &keys, int col);
    // The keys after a Shift-click on column `col`'s heading: the column goes
    // to the end with its direction reversed (ascending when it was not a
    // key); it is left out when the other keys are already the most a
    // schedule keeps.
    static QString AfterShiftClick(const QString &keys, int col);
    // The keys after a Ctrl-click on column `col`'s heading: without that column.
    static QString AfterCtrlClick(const QString &keys, int col);

private:
    // The column's letter, upper case; a null character outside A..Z.
    static QChar Letter(int col);
};

} // namespace lm
