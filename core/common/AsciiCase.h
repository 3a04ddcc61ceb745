#pragma once

#include <QString>

// Upper case for texts where letters are names, such as the column letters of
// formulas: only a-z change, so that no other character ("ı", "ß") turns into
// a column letter or changes the text's length.
namespace lm {

inline QChar AsciiUpper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

inline QString AsciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = AsciiUpper(c);
    return result;
}

} // namespace lm
