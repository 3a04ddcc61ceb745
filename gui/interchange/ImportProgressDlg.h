#pragma once

#include "common/Progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lm {

// "Import Progress": a gauge and "Cancel" while a reader runs. The reader asks
// Aborted() once per record, which lets the window's events run.
class TImportProgressDlg : public QDialog, public IProgress
{
    Q_OBJECT
public:
    explicit TImportProgressDlg(QWidget *parent = nullptr);

    void SetCaption(const QString &caption) override;
    void SetPosition(qint64 done, qint64 total) override;
    bool Aborted() override;

    QProgressBar *Gauge() const { return m_gauge; }
    QPushButton *CancelButton() const { return m_cancel; }

protected:
    // Closing the window is a cancel too.
    void reject() override;

private:
    QLabel *m_caption = nullptr;
    QProgressBar *m_gauge = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_cancelled = false;
};

} // namespace lm
