/*
 * The constructor installs this object as the message handler, and the destructor removes it.
 * Shown messages are appended to their lists. Both kinds of question record their text, then
 * return the next scripted answer, or false and Cancel once the script is used up.
 */
#include "support/RecordingMessages.h"

namespace lm::test {

RecordingMessages::RecordingMessages() { SetMessageHandler(this); }
RecordingMessages::~RecordingMessages() { SetMessageHandler(nullptr); }

void RecordingMessages::ShowError(const QString &text) { errors << text; }
void RecordingMessages::ShowWarning(const QString &text) { warnings << text; }
void RecordingMessages::ShowInformation(const QString &text) { informations << text; }

bool RecordingMessages::Confirm(const QString &text)
{
    questions << text;
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

TAnswer RecordingMessages::AskYesNoCancel(const QString &text)
{
    questions << text;
    if (choices.empty())
        return TAnswer::Cancel;
    const TAnswer answer = choices.front();
    choices.pop_front();
    return answer;
}

} // namespace lm::test
