/*
 * Reads and writes a window's top-left corner as the Left and Top keys of a section in the program
 * INI.
 */
#include "common/WindowPosition.h"

#include "common/IniFile.h"
#include "common/ProgramFolders.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace lm {

void RestoreWindowPosition(QWidget *window, const QString &section)
{
    TIniFile ini;
    ini.Load(ProgramIniPath());
    // Without a saved Left key, the window keeps the place Qt gave it.
    if (!ini.HasKey(section, QStringLiteral("Left")))
        return;
    const QPoint saved(ini.Value(section, QStringLiteral("Left")).toInt(),
                       ini.Value(section, QStringLiteral("Top")).toInt());
    // A position on a monitor that is gone is not taken.
    const QScreen *screen = QApplication::screenAt(saved);
    // A saved point that lies on no current screen is dropped. When no primary screen is reported,
    // the point is taken without that check.
    if (screen || !QApplication::primaryScreen())
        window->move(saved);
}

void SaveWindowPosition(const QWidget *window, const QString &section)
{
    TIniFile ini;
    // Only an unreadable file stops the save; any other load result goes on to write the two keys.
    if (ini.Load(ProgramIniPath()) == TIniFile::TLoad::Unreadable)
        return;
    ini.SetValue(section, QStringLiteral("Left"), QString::number(window->x()));
    ini.SetValue(section, QStringLiteral("Top"), QString::number(window->y()));
    ini.Save(ProgramIniPath());
}

} // namespace lm
