/*
 * Chooses the state for a first run: the --state code when it names a state, otherwise index 0,
 * with a notice.
 */
#include "CliStateChooser.h"

#include "common/Messages.h"

namespace lm {

int TCliStateChooser::ChooseState()
{
    const int index = StateIndexOfCode(m_code);
    // An unknown code and a code mapping to kNoState both fall back to index 0.
    if (index >= 0 && index != kNoState)
        return index;
    ShowInformation(QStringLiteral("The program folder holds no state folder: %1 is chosen "
                                   "(give --state CODE for another state).")
                        .arg(StateName(0)));
    return 0;
}

TCliStateChooser &CliStateChooser()
{
    static TCliStateChooser chooser;
    return chooser;
}

} // namespace lm
