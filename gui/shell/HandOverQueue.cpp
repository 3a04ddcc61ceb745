#include "shell/HandOverQueue.h"

#include <QApplication>
#include <QTimer>

namespace lm {

THandOverQueue::THandOverQueue(TOpener opener, QObject *parent)
    : QObject(parent), m_opener(std::move(opener)), m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMilliseconds);
    connect(m_retry, &QTimer::timeout, this, &THandOverQueue::OpenWaiting);
}

void THandOverQueue::Add(const QString &path)
{
    m_waiting << path;
    // Not at once: the caller may be the socket's signal within a modal loop.
    if (!m_held && !m_retry->isActive())
        m_retry->start(0);
}

void THandOverQueue::Release()
{
    m_held = false;
    if (!m_waiting.isEmpty())
        m_retry->start(0);
}

void THandOverQueue::OpenWaiting()
{
    if (m_held || m_opening)
        return;
    // Opening a file may itself ask a question; what comes meanwhile waits for it.
    m_opening = true;
    while (!m_waiting.isEmpty() && QApplication::activeModalWidget() == nullptr)
        m_opener(m_waiting.takeFirst());
    m_opening = false;
    if (!m_waiting.isEmpty())
        m_retry->start(kRetryMilliseconds);
}

} // namespace lm
