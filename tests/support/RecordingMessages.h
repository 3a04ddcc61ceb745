#pragma once

#include "common/Messages.h"

#include <QStringList>
#include <deque>

namespace lm::test {

// Records every message the core raises and answers questions from a script.
// Installs itself for its lifetime.
class RecordingMessages : public IMessageHandler
{
public:
    RecordingMessages();
    ~RecordingMessages() override;

    void ShowError(const QString &text) override;
    void ShowWarning(const QString &text) override;
    void ShowInformation(const QString &text) override;
    bool Confirm(const QString &text) override;
    TAnswer AskYesNoCancel(const QString &text) override;

    QStringList errors;
    QStringList warnings;
    QStringList informations;
    QStringList questions;
    std::deque<bool> answers; // answers to Confirm, in order; false when used up
    std::deque<TAnswer> choices; // answers to AskYesNoCancel, in order; Cancel when used up

    bool Empty() const { return errors.isEmpty() && warnings.isEmpty() && informations.isEmpty() && questions.isEmpty(); }
};

} // namespace lm::test
