/*
 * Keeps message lines in the order they were added. Both reports prefix their kind and go through
 * Append, which stores the line before passing it to any listener.
 */
#include "findings/FindingsMessages.h"

namespace lm {

void TFindingsMessages::Clear()
{
    m_lines.clear();
}

void TFindingsMessages::ReportError(const QString &text)
{
    Append(QStringLiteral("Error: ") + text);
}

void TFindingsMessages::ReportWarning(const QString &text)
{
    Append(QStringLiteral("Warning: ") + text);
}

void TFindingsMessages::SetListener(std::function<void(const QString &)> listener)
{
    m_listener = std::move(listener);
}

void TFindingsMessages::Append(const QString &line)
{
    m_lines.append(line);
    // An empty std::function means no listener is set, and the line is only stored.
    if (m_listener)
        m_listener(line);
}

} // namespace lm
