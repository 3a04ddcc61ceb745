#pragma once

#include <QList>
#include <QWidget>

class QMenu;
class QToolBar;

namespace lm {

// What the main window hosts in its page area; the number is the page type it remembers.
enum class TPageType {
    Explorer = 0,
    ScheduleEditor = 1,
    DocumentEditor = 2,
    TaxpayerInformation = 3,
    Configuration = 4,
    FormEditor = 5,
    Worksheet = 6,
    ReportPreview = 7,
};

// A window shown in the main window's page area. It brings its own menus,
// merged into the main menu while it is hosted, and its own toolbar.
class TWorkbenchPage : public QWidget
{
    Q_OBJECT
public:
    explicit TWorkbenchPage(QWidget *parent = nullptr);

    virtual TPageType PageType() const = 0;
    // Menus shown after the main window's own while the page is hosted.
    virtual QList<QMenu *> PageMenus() const = 0;
    // nullptr when the page has no toolbar.
    virtual QToolBar *PageToolBar() const = 0;
    // The user leaves the page (Esc): the page may save or ask first. False keeps it.
    virtual bool LeavePage() = 0;

signals:
    // The page's menus or toolbar changed while hosted (an item became enabled, a tab changed).
    void PageCommandsChanged();
};

} // namespace lm
