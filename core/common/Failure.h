#pragma once

#include <QString>

#include <stdexcept>

namespace lm {

// An operation that cannot go on ("Invalid Taxpayer Field Name", "Error in
// periods", "No default system tables found."): it ends the command that
// started it, which shows the text to the user.
class EFailure : public std::runtime_error
{
public:
    explicit EFailure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};

} // namespace lm
