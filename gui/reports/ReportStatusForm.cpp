/*
 * A modal progress window for report generation. Start shows it and clears the abort flag,
 * SetCaption and SetPosition report the current step and how far it has got, and Finish hides it.
 * Aborted is asked by the generation between steps and lets pending input run at most once per
 * kEventInterval, so a click on Abort can set the flag.
 */
#include "reports/ReportStatusForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lm {

namespace {

// The generation asks after every row; pending input is let run no more often
// than this, so that asking costs nothing on large schedules.
constexpr qint64 kEventInterval = 50; // milliseconds

} // namespace

TReportStatusForm::TReportStatusForm(QWidget *parent)
    : QDialog(parent), m_caption(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_abort(new QPushButton(QStringLiteral("Abort"), this))
{
    setWindowTitle(QStringLiteral("Report Status"));
    setModal(true);
    m_caption->setMinimumWidth(300);
    m_bar->setTextVisible(false);
    m_bar->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_bar);
    layout->addWidget(m_abort, 0, Qt::AlignHCenter);
    connect(m_abort, &QPushButton::clicked, this, &TReportStatusForm::Abort);
}

void TReportStatusForm::Start()
{
    // Cleared here so that an abort from the last generation does not stop the new one.
    m_aborted = false;
    m_bar->hide();
    SetCaption(QStringLiteral("Initializing..."));
    show();
    raise();
    m_sinceEvents.start();
    QApplication::processEvents();
}

void TReportStatusForm::Finish()
{
    hide();
}

void TReportStatusForm::SetCaption(const QString &caption)
{
    m_caption->setText(caption);
    LetEventsRun();
}

void TReportStatusForm::SetPosition(qint64 done, qint64 total)
{
    if (total <= 0) {
        m_bar->hide();
        return;
    }
    // QProgressBar counts in int: large counts are shown in thousandths.
    m_bar->setRange(0, 1000);
    // For example, 250 of 2000 rows gives 125 thousandths, an eighth of the bar.
    m_bar->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    m_bar->show();
}

bool TReportStatusForm::Aborted()
{
    // A timer not yet started counts as due, so the first call lets events run.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventInterval)
        LetEventsRun();
    return m_aborted;
}

QString TReportStatusForm::Caption() const
{
    return m_caption->text();
}

void TReportStatusForm::Abort()
{
    m_aborted = true;
    hide();
}

void TReportStatusForm::LetEventsRun()
{
    QApplication::processEvents();
    m_sinceEvents.start();
}

} // namespace lm
