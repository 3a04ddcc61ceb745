#pragma once

#include <QString>

#include <functional>

// The fixed list of the 52 states and territories the program serves, and the
// current state: it decides the state system folder and its tables.
namespace lm {

constexpr int kStateCount = 53;   // the 52 states and "Unknown"
constexpr int kNoState = 52;      // "??": no state chosen, the value at launch
// The states whose own rules the findings follow.
constexpr int kAlabama = 0;
constexpr int kMassachusetts = 21;
constexpr int kNevada = 28;
constexpr int kSouthCarolina = 41;

QString StateCode(int index);     // "AL" ... "WY", "??"; empty outside the list
QString StateName(int index);     // "Alabama" ... "Wyoming", "Unknown"
// The index of a code or a name, without regard to case; -1 when unknown.
int StateIndexOfCode(const QString &code);
int StateIndexOfName(const QString &name);

// The current state; kNoState until SetState chose one.
int StateIndex();

// Asks the user for a state when the program folder holds no state folder.
class IStateChooser
{
public:
    virtual ~IStateChooser() = default;
    // An index below kNoState.
    virtual int ChooseState() = 0;
};

// Makes `index` the current state: its folder (program folder + code) becomes
// the state system folder, filled from the default tables when new, and the
// system tables are loaded; kNoState leaves no state system folder. True when
// the state changed to a real one. Raises
// EFailure("No default system tables found.") when a new folder has no source;
// then nothing changes.
bool SetState(int index);
// Called when the state changed, before the system tables load (the system tree
// of the main window is rebuilt there).
void AddStateListener(std::function<void()> listener);

// The state of the first folder of the program folder named after a state code,
// in the order the file system lists them; with none, the chooser decides.
int DetectState(IStateChooser &chooser);

} // namespace lm
