#pragma once

#include <QByteArray>
#include <QString>

// The one Windows-1252 codec: every 8-bit text of the files crosses into QString here.
namespace lm {

QString FromWin1252(const char *data, qsizetype size);
QString FromWin1252(const QByteArray &bytes);
// Characters without a Windows-1252 code become "?".
QByteArray ToWin1252(const QString &text);
char ToWin1252Char(QChar c);

} // namespace lm
