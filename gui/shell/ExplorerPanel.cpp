/*
 * Lays out the explorer panel and keeps its data location label and history menu in step with what
 * the main window passes in. The full path is kept in m_path and the label shows it shortened to
 * the current width, redone on each resize; button clicks and history picks are passed on as
 * signals.
 */
#include "shell/ExplorerPanel.h"

#include "shell/AuditTree.h"
#include "shell/ShellIcons.h"
#include "shell/SystemTree.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lm {

TExplorerPanel::TExplorerPanel(QWidget *parent)
    : QWidget(parent),
      m_location(new QLabel(this)),
      m_browse(new QToolButton(this)),
      m_close(new QToolButton(this)),
      m_history(new QMenu(this)),
      m_tabs(new QTabWidget(this)),
      m_auditTree(new TAuditTree(this)),
      m_systemTree(new TSystemTree(this)),
      m_status(new QLabel(this))
{
    m_location->setToolTip(QStringLiteral("Current Data Location"));
    m_location->setMinimumWidth(20);
    // Ignored width lets the label shrink with the panel; the path is shortened by ElideLocation
    // instead of widening the layout.
    m_location->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_browse->setToolTip(QStringLiteral("Select Data Location"));
    m_browse->setIcon(ShellIcon(TShellIcon::Browse));
    m_browse->setMenu(m_history);
    // Clicking the button emits BrowseRequested; its arrow opens the history menu.
    m_browse->setPopupMode(QToolButton::MenuButtonPopup);
    m_close->setText(QStringLiteral("X  "));
    m_close->setToolTip(QStringLiteral("Close Explorer"));
    connect(m_browse, &QToolButton::clicked, this, &TExplorerPanel::BrowseRequested);
    connect(m_close, &QToolButton::clicked, this, &TExplorerPanel::CloseRequested);

    m_tabs->addTab(m_auditTree, QStringLiteral("Audits"));
    m_tabs->addTab(m_systemTree, QStringLiteral("System"));
    m_status->setToolTip(QStringLiteral("Current Taxpayer"));
    m_status->setFrameShape(QFrame::StyledPanel);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_location, 1);
    bar->addWidget(m_browse);
    bar->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_status);
}

void TExplorerPanel::ShowDataLocation(const QString &path, bool isMirrorFolder)
{
    m_path = path;
    QPalette palette = m_location->palette();
    // Outside the mirror folder the panel's own text colour is set, undoing an earlier red.
    palette.setColor(QPalette::WindowText, isMirrorFolder ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    m_location->setPalette(palette);
    ElideLocation();
}

void TExplorerPanel::ShowHistory(const QStringList &folders)
{
    // clear() drops the previous entries, so each call shows exactly the given list.
    m_history->clear();
    for (const QString &folder : folders) {
        // Ampersands are doubled so the menu shows them instead of taking them as shortcut marks;
        // the unchanged folder goes to the signal.
        QAction *action = m_history->addAction(QString(folder).replace(u'&', QStringLiteral("&&")));
        action->setData(folder);
        connect(action, &QAction::triggered, this, [this, folder] { emit HistoryChosen(folder); });
    }
}

void TExplorerPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ElideLocation();
}

void TExplorerPanel::ElideLocation()
{
    // Not below 20, the label's minimum width, in case it has not been laid out yet; a path too
    // long for the width keeps its start and end with an ellipsis in the middle.
    const int width = qMax(20, m_location->width());
    m_location->setText(m_location->fontMetrics().elidedText(m_path, Qt::ElideMiddle, width));
}

} // namespace lm
