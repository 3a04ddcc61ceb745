/*
 * Shows a modal progress window for a reader that reports through IProgress. SetPosition scales
 * done/total onto a fixed gauge of 1000 steps. Aborted runs pending events so that a Cancel click
 * or a close of the window can set m_cancelled, the flag the reader sees on its next call.
 */
#include "interchange/ImportProgressDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lm {

namespace {

// The gauge counts in steps of one per mille, whatever the size of the file.
constexpr int kGaugeSteps = 1000;

} // namespace

TImportProgressDlg::TImportProgressDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportProgress"));
    setWindowTitle(QStringLiteral("Import Progress"));
    setModal(true);
    m_caption = new QLabel(this);
    m_caption->hide();
    m_gauge = new QProgressBar(this);
    m_gauge->setRange(0, kGaugeSteps);
    m_gauge->setValue(0);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_gauge);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
}

void TImportProgressDlg::SetCaption(const QString &caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

void TImportProgressDlg::SetPosition(qint64 done, qint64 total)
{
    // A zero or negative total leaves the gauge as it is, so there is never a division by zero.
    if (total <= 0)
        return;
    const qint64 clamped = std::clamp<qint64>(done, 0, total);
    // Multiplying before dividing keeps the fraction: 3 of 7 gives 3000 / 7 = 428 steps, and a
    // done above total is clamped first, so the result stays within 0..1000.
    m_gauge->setValue(int(clamped * kGaugeSteps / total));
}

bool TImportProgressDlg::Aborted()
{
    // The Cancel click is only delivered while events run, so without this the flag could not
    // change during an import.
    QCoreApplication::processEvents();
    return m_cancelled;
}

void TImportProgressDlg::reject()
{
    // QDialog::reject is not called, so the window stays open; the reader stops at its next
    // Aborted() call.
    m_cancelled = true;
}

} // namespace lm
