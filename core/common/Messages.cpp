/*
 * Routes every message and question through one process-wide handler pointer, which starts at a
 * handler printing to standard error and returns to it whenever null is installed.
 */
#include "common/Messages.h"

#include <cstdio>

namespace lm {

namespace {

StderrMessageHandler g_stderrHandler;
// Never null, because SetMessageHandler replaces a null argument with the standard-error handler.
IMessageHandler *g_handler = &g_stderrHandler;

void Print(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
}

} // namespace

void StderrMessageHandler::ShowError(const QString &text) { Print(text); }
void StderrMessageHandler::ShowWarning(const QString &text) { Print(text); }
void StderrMessageHandler::ShowInformation(const QString &text) { Print(text); }

// Answers false, so the default AskYesNoCancel gives Cancel with this handler.
bool StderrMessageHandler::Confirm(const QString &text)
{
    Print(text);
    return false;
}

void SetMessageHandler(IMessageHandler *handler)
{
    g_handler = handler ? handler : &g_stderrHandler;
}

IMessageHandler &MessageHandler() { return *g_handler; }

void ShowError(const QString &text) { g_handler->ShowError(text); }
void ShowWarning(const QString &text) { g_handler->ShowWarning(text); }
void ShowInformation(const QString &text) { g_handler->ShowInformation(text); }
bool Confirm(const QString &text) { return g_handler->Confirm(text); }
TAnswer AskYesNoCancel(const QString &text) { return g_handler->AskYesNoCancel(text); }

} // namespace lm
