#pragma once

#include <QString>
#include <QStringList>

// Loading, saving and applying the program's configuration (the "Configuration"
// section of the program INI), and what is derived from it.
namespace lm {

class IStateChooser;

// What ApplyConfiguration put to work, for the windows that show it.
struct TAppliedConfiguration
{
    quint32 backgroundColour = 16777215;
    bool autoSaveEnabled = true;
    int autoSaveMilliseconds = 600000;
    QString removableDrive;
    QString proxyServer;
};
const TAppliedConfiguration &AppliedConfiguration();

// The program INI when it exists; at the first run the state of the program
// folder (or of the chooser) and its "State.ini". Then the state is applied,
// "RunOnce.ini" of the state system folder read over the values, saved and
// deleted, and the configuration applied. Raises EFailure when the state's
// folder cannot be made. A program INI or "State.ini" that exists but cannot
// be read is reported: the values in memory stay, and the configuration is not
// saved until a later load reads it. An unreadable "RunOnce.ini" is reported,
// not applied and kept.
void LoadConfiguration(IStateChooser &chooser);
// The configuration file the last load could not read; empty when it read all.
QString UnreadableConfigurationFile();
// Writes the section (every setting and the 15 help rows) into the program INI,
// keeping its other sections, and the recent work list; then applies. False
// after an error message when the INI cannot be read or written.
bool SaveConfiguration();
// Puts the settings to work, fills the computed values of the Update tab
// (ExeVersion, ExeDate, and the state's TemplateVersion and HelpVersion kept
// by the updater) and reloads the customisation and the report identification.
void ApplyConfiguration();

// The program's version, as the build names it.
QString ProgramVersion();

// Puts the folder at the top of the recent work list and writes the list.
void AddRecentWork(const QString &folderName);
// The mirror folder with "%USERID" replaced by the user's name.
QString MirrorFolderPath();
// The same for a folder as typed, before it is saved.
QString MirrorFolderPath(const QString &folder);
// The user's login name: $USER, else the account's name.
QString UserName();

// The update address, unless it names a former update host of the program:
// then the default one. Beta-test addresses are kept.
QString CurrentUpdateUrl(const QString &url);

} // namespace lm
