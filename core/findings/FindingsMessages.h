#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace lm {

// The errors and warnings of a findings computation, in the order met. They
// do not stop the computation; the messages window lists them.
class TFindingsMessages
{
public:
    void Clear();
    // "Error: " + text.
    void ReportError(const QString &text);
    // "Warning: " + text; a warning about a row reads file + ": " + row + ": " + message.
    void ReportWarning(const QString &text);
    const QStringList &Lines() const { return m_lines; }
    // Called with every line as it is added (the messages window shows itself at the first).
    void SetListener(std::function<void(const QString &)> listener);

private:
    void Append(const QString &line);

    QStringList m_lines;
    std::function<void(const QString &)> m_listener;
};

} // namespace lm
