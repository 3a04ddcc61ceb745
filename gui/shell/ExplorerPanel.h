#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace lm {

class TAuditTree;
class TSystemTree;

// The explorer on the left of the main window: the data location with its
// browse button and history, the audit and system trees on two tabs, and the
// "Current Taxpayer" status line.
class TExplorerPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAuditTab = 0;
    static constexpr int kSystemTab = 1;

    explicit TExplorerPanel(QWidget *parent = nullptr);

    TAuditTree *AuditTree() const { return m_auditTree; }
    TSystemTree *SystemTree() const { return m_systemTree; }
    QTabWidget *Tabs() const { return m_tabs; }
    QLabel *DataLocationLabel() const { return m_location; }
    QToolButton *BrowseButton() const { return m_browse; }
    QToolButton *CloseButton() const { return m_close; }
    QLabel *StatusLine() const { return m_status; }
    QMenu *HistoryMenu() const { return m_history; }

    // The label shows the path shortened to its width; red when it is the mirror folder.
    void ShowDataLocation(const QString &path, bool isMirrorFolder);
    QString DataLocation() const { return m_path; }
    void ShowHistory(const QStringList &folders);

signals:
    void BrowseRequested();
    void HistoryChosen(const QString &folder);
    void CloseRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ElideLocation();

    QLabel *m_location;
    QToolButton *m_browse;
    QToolButton *m_close;
    QMenu *m_history;
    QTabWidget *m_tabs;
    TAuditTree *m_auditTree;
    TSystemTree *m_systemTree;
    QLabel *m_status;
    QString m_path;
};

} // namespace lm
