#include "shell/StartUpSequence.h"

#include "common/Failure.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "shell/BootLog.h"
#include "shell/ConfigurationFiles.h"
#include "shell/KillFileList.h"

#include <QDir>

namespace lm {

TStartUpSequence::TStartUpSequence(IStateChooser &chooser)
{
    m_steps = {
        {QStringLiteral("MainForm show event start."), [&chooser] { LoadConfiguration(chooser); },
         QStringLiteral("Configuration files loaded.")},
        {QStringLiteral("Processing KillFile List.."), [] { TKillFileList(StateSystemFolder()).Process(); }, {}},
        {{}, [] { QDir().mkpath(CaseWorkingFolder()); }, {}},
    };
}

bool TStartUpSequence::Run() const
{
    for (const TStartUpStep &step : m_steps) {
        if (!step.caption.isEmpty())
            BootLog(step.caption);
        try {
            step.run();
        } catch (const EFailure &failure) {
            ShowError(failure.Message());
            return false;
        }
        if (!step.closingCaption.isEmpty())
            BootLog(step.closingCaption);
    }
    return true;
}

} // namespace lm
