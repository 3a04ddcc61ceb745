#pragma once

#include <QString>

// The program's folders. Everything the program writes outside the audit folders
// lives below one writable program folder: $LEVYMARCH_HOME when set, else
// $XDG_DATA_HOME/levymarch (~/.local/share/levymarch). It is seeded at the first
// start from the read-only resources the build or the install provides.
namespace lm {

QString ProgramFolder();
// The user's base folders of the freedesktop rules: $XDG_DATA_HOME and
// $XDG_CONFIG_HOME when they hold an absolute path (an empty or relative one
// is ignored), else ~/.local/share and ~/.config.
QString XdgDataHome();
QString XdgConfigHome();
// A file or folder directly in the program folder.
QString ProgramFilePath(const QString &name);
// The program INI ("levymarch.ini"), shared by the windows and the command-line tool.
QString ProgramIniPath();
// "Sample Audits": the data location until the configuration names another.
QString DefaultDataLocation();
// "Update": the downloads of the updater.
QString UpdateFolder();
// "Fathomly Audits": the working folders of case-managed audits.
QString CaseWorkingFolder();

// The read-only resources: $LEVYMARCH_RESOURCES when set, else the build's
// "resources" folder beside the program's own folder, else the installed
// share/levymarch. Empty when none exists.
QString ResourceFolder();

// The state system folder: set when a state is chosen; empty until then.
void SetStateSystemFolder(const QString &folder);
QString StateSystemFolder();
// "Default" of the program folder: the source of a new state system folder.
// A folder set here (tests) stands in its place.
void SetDefaultTablesFolder(const QString &folder);
QString DefaultTablesFolder();

// True when `folder` is the state system folder (compared without regard to case).
bool IsStateSystemFolder(const QString &folder);

} // namespace lm
