/*
 * Knows the states by code and name, and keeps which one is current together with its system
 * folder. SetState switches states: it makes the state's folder from default tables when missing,
 * sets it, notifies the registered listeners and loads the system tables. DetectState picks the
 * state at start from the folder names in the program folder, else asks the chooser.
 */
#include "shell/States.h"

#include "common/Failure.h"
#include "common/FileUtils.h"
#include "common/ProgramFolders.h"
#include "schedule/SystemTables.h"
#include "shell/BootLog.h"
#include "shell/FolderCopy.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace lm {

namespace {

struct TState
{
    const char *code;
    const char *name;
};

// Indexed by state index; entry 0 is Alabama, the state DetectState falls back to.
const TState kStates[kStateCount] = {
    {"AL", "Alabama"},       {"AK", "Alaska"},         {"AZ", "Arizona"},        {"AR", "Arkansas"},
    {"CA", "California"},    {"CO", "Colorado"},       {"CT", "Connecticut"},    {"DE", "Delaware"},
    {"DC", "District Of Columbia"}, {"FL", "Florida"}, {"GA", "Georgia"},        {"HI", "Hawaii"},
    {"ID", "Idaho"},         {"IL", "Illinois"},       {"IN", "Indiana"},        {"IA", "Iowa"},
    {"KS", "Kansas"},        {"KY", "Kentucky"},       {"LA", "Louisiana"},      {"ME", "Maine"},
    {"MD", "Maryland"},      {"MA", "Massachusetts"},  {"MI", "Michigan"},       {"MN", "Minnesota"},
    {"MS", "Mississippi"},   {"MO", "Missouri"},       {"MT", "Montana"},        {"NE", "Nebraska"},
    {"NV", "Nevada"},        {"NH", "New Hampshire"},  {"NJ", "New Jersey"},     {"NM", "New Mexico"},
    {"NY", "New York"},      {"NC", "North Carolina"}, {"ND", "North Dakota"},   {"OH", "Ohio"},
    {"OK", "Oklahoma"},      {"OR", "Oregon"},         {"PA", "Pennsylvania"},   {"PR", "Puerto Rico"},
    {"RI", "Rhode Island"},  {"SC", "South Carolina"}, {"SD", "South Dakota"},   {"TN", "Tennessee"},
    {"TX", "Texas"},         {"UT", "Utah"},           {"VT", "Vermont"},        {"VA", "Virginia"},
    {"WA", "Washington"},    {"WV", "West Virginia"},  {"WI", "Wisconsin"},      {"WY", "Wyoming"},
    {"??", "Unknown"},
};

// The current state; stays kNoState until SetState switches to a state.
int g_stateIndex = kNoState;
// Called in registration order on each successful state switch; nothing removes a listener.
std::vector<std::function<void()>> g_listeners;

bool ValidIndex(int index)
{
    return index >= 0 && index < kStateCount;
}

// A new state system folder is a copy of the default tables, else of the
// Alabama or South Carolina folder.
QString DefaultTablesSource()
{
    // Tried in this order, each name matched without regard to case; an empty text when none is a
    // folder.
    const QStringList sources = {DefaultTablesFolder(), ProgramFilePath(QStringLiteral("AL")),
                                 ProgramFilePath(QStringLiteral("SC"))};
    for (const QString &source : sources) {
        const QString found = FindFileCaseless(source);
        if (QFileInfo(found).isDir())
            return found;
    }
    return QString();
}

} // namespace

QString StateCode(int index)
{
    return ValidIndex(index) ? QLatin1String(kStates[index].code) : QString();
}

QString StateName(int index)
{
    return ValidIndex(index) ? QLatin1String(kStates[index].name) : QString();
}

int StateIndexOfCode(const QString &code)
{
    // Case-insensitive; -1 when no code matches, so callers check before indexing.
    for (int i = 0; i < kStateCount; ++i)
        if (code.compare(QLatin1String(kStates[i].code), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int StateIndexOfName(const QString &name)
{
    for (int i = 0; i < kStateCount; ++i)
        if (name.compare(QLatin1String(kStates[i].name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int StateIndex()
{
    return g_stateIndex;
}

bool SetState(int index)
{
    // Choosing the current state again does nothing and gives false, so the tables are not
    // reloaded.
    if (!ValidIndex(index) || index == g_stateIndex)
        return false;
    // Choosing no state clears the system folder without notifying listeners or loading tables.
    if (index == kNoState) {
        g_stateIndex = index;
        SetStateSystemFolder(QString());
        return false;
    }
    // The folder is named after the state code in the program folder, found without regard to
    // case.
    const QString folder = FindFileCaseless(ProgramFilePath(StateCode(index)));
    if (!QFileInfo(folder).isDir()) {
        const QString source = DefaultTablesSource();
        // Thrown before g_stateIndex changes, so on failure the previous state and folder stay
        // current.
        if (source.isEmpty())
            throw EFailure(QStringLiteral("No default system tables found."));
        if (!CopyFolderInPlace(source, folder))
            throw EFailure(QStringLiteral("The state system folder %1 cannot be made.").arg(folder));
    }
    // The folder is set before the listeners run, so they and the table load see the new state's
    // folder.
    g_stateIndex = index;
    SetStateSystemFolder(folder);
    BootLog(QStringLiteral("Building system tree."));
    for (const auto &listener : g_listeners)
        listener();
    BootLog(QStringLiteral("Loading system tables."));
    SystemTables().LoadSystemTables();
    return true;
}

void AddStateListener(std::function<void()> listener)
{
    g_listeners.push_back(std::move(listener));
}

int DetectState(IStateChooser &chooser)
{
    // The listing order of the file system itself, as the user's folder shows it.
    const QDir programFolder(ProgramFolder());
    // Unsorted keeps the file system's own order, and the first folder named by a state code wins,
    // e.g. folders "Temp", "sc", "AL" give South Carolina.
    const QStringList folders = programFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &folder : folders) {
        const int index = StateIndexOfCode(folder);
        if (index >= 0 && index != kNoState)
            return index;
    }
    const int chosen = chooser.ChooseState();
    // A choice out of range or of no state falls back to index 0, Alabama.
    return ValidIndex(chosen) && chosen != kNoState ? chosen : 0;
}

} // namespace lm
