#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

namespace lm {

// The files handed over by later launches, opened one after another when the
// program is free for them. A hand-over arrives from the event loop, also from
// within a message box, a file dialog or a question asked in the middle of a
// command; opening it there could close the audit or rebind the grid under
// that command. So a file waits until no modal window is up (and the start-up
// has released the queue) and none of the earlier ones is still opening.
class THandOverQueue : public QObject
{
    Q_OBJECT
public:
    using TOpener = std::function<void(const QString &path)>;

    // Held until Release(): nothing opens before the start-up is done.
    explicit THandOverQueue(TOpener opener, QObject *parent = nullptr);

    void Add(const QString &path);
    void Release();

    // How long a file waits before the program is asked again whether it is free.
    static constexpr int kRetryMilliseconds = 200;

private:
    void OpenWaiting();

    TOpener m_opener;
    QStringList m_waiting;
    QTimer *m_retry;
    bool m_held = true;
    bool m_opening = false;
};

} // namespace lm
