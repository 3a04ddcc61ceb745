/*
 * Splits the program's arguments into switches and a file to open, and combines the switches with
 * the integration setting.
 */
#include "shell/CommandLine.h"

namespace lm {

namespace {

bool IsSwitch(const QString &argument)
{
    // Arguments are trimmed before they are compared, so " /log " also counts as the switch.
    for (const char *name : {"/LOG", "/NOCASEWELL", "/CASEWELL"})
        if (argument.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TCommandLine::TCommandLine(const QStringList &arguments) : m_arguments(arguments)
{
    // Only the first argument that is not a switch is kept; any later ones are ignored.
    for (const QString &argument : arguments)
        if (!IsSwitch(argument)) {
            m_fileToOpen = argument;
            break;
        }
}

bool TCommandLine::IntegratedMode(bool integrationSetting) const
{
    bool integrated = integrationSetting;
    if (HasSwitch(QStringLiteral("/NOCASEWELL")))
        integrated = false;
    if (HasSwitch(QStringLiteral("/CASEWELL")))
        integrated = true;
    return integrated;
}

bool TCommandLine::HasSwitch(const QString &name) const
{
    for (const QString &argument : m_arguments)
        if (argument.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace lm
