#pragma once

#include <QString>
#include <QStringList>

namespace lm {

// The program's command line: the file to open after start-up and the switches
// /LOG, /NOCASEWELL and /CASEWELL, found in any letter case at any place. A
// switch counts only as a whole argument, so that a path such as
// "/home/ann/log/Sales.SCD" switches nothing on.
class TCommandLine
{
public:
    // The arguments after the program's own name.
    explicit TCommandLine(const QStringList &arguments);

    // The first argument that is not a switch; empty when there is none.
    QString FileToOpen() const { return m_fileToOpen; }
    bool LogRequested() const { return HasSwitch(QStringLiteral("/LOG")); }
    // The integration setting, overruled by /NOCASEWELL and then by /CASEWELL,
    // so /CASEWELL wins when both are given.
    bool IntegratedMode(bool integrationSetting) const;

private:
    bool HasSwitch(const QString &name) const;

    QStringList m_arguments;
    QString m_fileToOpen;
};

} // namespace lm
