#pragma once

#include <QString>

// How the core asks the user: windows answer with message boxes, the command-line
// tool on standard error, tests with a scripted answerer. The core never shows a box itself.
namespace lm {

enum class TAnswer { Yes, No, Cancel };

class IMessageHandler
{
public:
    virtual ~IMessageHandler() = default;
    virtual void ShowError(const QString &text) = 0;
    virtual void ShowWarning(const QString &text) = 0;
    virtual void ShowInformation(const QString &text) = 0;
    // OK/Cancel or Yes/No: true for OK or Yes.
    virtual bool Confirm(const QString &text) = 0;
    // Yes/No/Cancel; a handler without its own answers Yes when it would confirm, else Cancel.
    virtual TAnswer AskYesNoCancel(const QString &text) { return Confirm(text) ? TAnswer::Yes : TAnswer::Cancel; }
};

// Writes each message to standard error and answers every question with false.
class StderrMessageHandler : public IMessageHandler
{
public:
    void ShowError(const QString &text) override;
    void ShowWarning(const QString &text) override;
    void ShowInformation(const QString &text) override;
    bool Confirm(const QString &text) override;
};

// Installs the handler for the process; nullptr restores the standard-error one.
void SetMessageHandler(IMessageHandler *handler);
IMessageHandler &MessageHandler();

void ShowError(const QString &text);
void ShowWarning(const QString &text);
void ShowInformation(const QString &text);
bool Confirm(const QString &text);
TAnswer AskYesNoCancel(const QString &text);

} // namespace lm
