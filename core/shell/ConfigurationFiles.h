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
// the customisation loaded, "RunOnce.ini" of the state system folder read over
// the values, saved and deleted, and the configuration applied. Raises
// EFailure when the state's folder cannot be made.
void LoadConfiguration(IStateChooser &chooser);
// Writes the section (every setting and the 15 help rows) into the program INI,
// keeping its other sections, and the recent work list; then applies. False
// after an error message when the INI cannot be written.
bool SaveConfiguration();
void ApplyConfiguration();

// Puts the folder at the top of the recent work list and writes the list.
void AddRecentWork(const QString &folderName);
// The mirror folder with "%USERID" replaced by the user's name.
QString MirrorFolderPath();
// The user's login name: $USER, else the account's name.
QString UserName();

// The update address, unless it names a former update host of the program:
// then the default one. Beta-test addresses are kept.
QString CurrentUpdateUrl(const QString &url);

} // namespace lm
