#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace lm {

class IStateChooser;

// One step of the start-up sequence of the main window: the boot-log entries
// around it and what it does.
struct TStartUpStep
{
    QString name;           // how other steps find it: "Configuration", "KillFileList", "CaseWorkingFolder"
    QString caption;        // logged before the step; none when empty
    std::function<void()> run;
    QString closingCaption; // logged after the step; none when empty
};

// The steps of the start-up sequence, in order, as far as they run without a
// window: the main window adds its own among them.
class TStartUpSequence
{
public:
    explicit TStartUpSequence(IStateChooser &chooser);

    const std::vector<TStartUpStep> &Steps() const { return m_steps; }

    // Puts a step at `position` (0 first; past the end last).
    void Insert(size_t position, TStartUpStep step);
    // Puts a step just before the step called `name`; false, with nothing
    // inserted, when there is none.
    bool InsertBefore(const QString &name, TStartUpStep step);

    // Runs every step; a step that fails (EFailure) ends the sequence after its
    // message was shown. False then.
    bool Run() const;

private:
    std::vector<TStartUpStep> m_steps;
};

} // namespace lm
