#pragma once

#include "common/Progress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lm {

// The window shown while a report is generated: the step being worked on and
// an "Abort" button. It is the generation's progress: once the user pressed
// "Abort", Aborted() is true and the generation stops at its next step with
// "Report aborted by user.".
class TReportStatusForm : public QDialog, public IProgress
{
    Q_OBJECT
public:
    explicit TReportStatusForm(QWidget *parent = nullptr);

    // Shows the window with "Initializing..." for a new generation.
    void Start();
    // Closes the window at the end of a generation.
    void Finish();

    // IProgress
    void SetCaption(const QString &caption) override;
    void SetPosition(qint64 done, qint64 total) override;
    bool Aborted() override;

    QString Caption() const;
    QPushButton *AbortButton() const { return m_abort; }

private:
    void Abort();
    void LetEventsRun();

    QLabel *m_caption;
    QProgressBar *m_bar;
    QPushButton *m_abort;
    bool m_aborted = false;
    QElapsedTimer m_sinceEvents;
};

} // namespace lm
