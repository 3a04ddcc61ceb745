/*
 * Holds the ordered start-up steps and runs them. The constructor lays down the configuration,
 * kill-file list and case working folder steps. The main window may splice in its own steps by
 * position or before a named step. Run logs each step's captions around it and stops at the first
 * EFailure.
 */
#include "shell/StartUpSequence.h"

#include "common/Failure.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "shell/BootLog.h"
#include "shell/ConfigurationFiles.h"
#include "shell/KillFileList.h"

#include <QDir>

#include <algorithm>

namespace lm {

TStartUpSequence::TStartUpSequence(IStateChooser &chooser)
{
    // The configuration step keeps a reference to `chooser`, so the chooser must outlive every
    // call of Run.
    m_steps = {
        {QStringLiteral("Configuration"), QStringLiteral("MainForm show event start."),
         [&chooser] { LoadConfiguration(chooser); }, QStringLiteral("Configuration files loaded.")},
        {QStringLiteral("KillFileList"), QStringLiteral("Processing KillFile List.."),
         [] { TKillFileList(StateSystemFolder()).Process(); }, {}},
        {QStringLiteral("CaseWorkingFolder"), {}, [] { QDir().mkpath(CaseWorkingFolder()); }, {}},
    };
}

void TStartUpSequence::Insert(size_t position, TStartUpStep step)
{
    // A position past the end is clamped to the size, so the step is appended.
    m_steps.insert(m_steps.begin() + std::ptrdiff_t(std::min(position, m_steps.size())), std::move(step));
}

bool TStartUpSequence::InsertBefore(const QString &name, TStartUpStep step)
{
    const auto found = std::find_if(m_steps.begin(), m_steps.end(),
                                    [&name](const TStartUpStep &existing) { return existing.name == name; });
    if (found == m_steps.end())
        return false;
    // Only the first step with that name is matched; the new step takes its place and the found
    // step moves one later.
    m_steps.insert(found, std::move(step));
    return true;
}

bool TStartUpSequence::Run() const
{
    for (const TStartUpStep &step : m_steps) {
        if (!step.caption.isEmpty())
            BootLog(step.caption);
        // An exception other than EFailure is not caught here and leaves Run; the closing caption
        // is logged only when the step returned.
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
