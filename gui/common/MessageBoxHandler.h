#pragma once

#include "common/Messages.h"

class QWidget;

namespace lm {

// Answers the core's questions with message boxes over the active window.
class TMessageBoxHandler : public IMessageHandler
{
public:
    void ShowError(const QString &text) override;
    void ShowWarning(const QString &text) override;
    void ShowInformation(const QString &text) override;
    bool Confirm(const QString &text) override;
    TAnswer AskYesNoCancel(const QString &text) override;
};

} // namespace lm
