#pragma once

#include "common/WorkbenchPage.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QTabWidget;
class QShowEvent;
class QToolBar;

namespace lm {

class IConfigurationAsker;
class TConfiguration;
class TConfigurationTabs;

// The configuration page: nine tabs over the settings of the program's
// configuration. The controls show the configuration in memory; "Save" takes
// them into it, applies the state and saves; "Cancel" loads the configuration
// again. Each control's object name is the key of its setting.
class TConfigurationPage : public TWorkbenchPage
{
    Q_OBJECT
public:
    // The tabs, in the order the Set Up menu and the system tree open them.
    enum TTab { GeneralTab = 0, DistrictTab, UserTab, UpdateTab, MirrorTab, EditorTab, ReportsTab, HelpTab,
                OptionsTab, kTabCount };

    explicit TConfigurationPage(QWidget *parent = nullptr);
    ~TConfigurationPage() override;

    TPageType PageType() const override { return TPageType::Configuration; }
    QList<QMenu *> PageMenus() const override;
    QToolBar *PageToolBar() const override;
    // With changes: asks whether to save them (Yes saves, No drops them, Cancel stays).
    bool LeavePage() override;

    // Has the main window host the page (when there is one), selects the tab
    // (0..8; another index selects the first) and puts the focus on its first field.
    void ShowTab(int index);
    int CurrentTab() const;

    // "Save": the controls into the configuration, the state applied, the
    // configuration saved and applied; then the page is left. False when the
    // configuration could not be saved (the page stays).
    bool SaveChanges();
    // "Cancel": the configuration loaded again and shown; then the page is left.
    void CancelChanges();
    // True when a control differs from what was last shown.
    bool HasChanges() const;
    // Shows the configuration in memory (after it was loaded or changed outside the page).
    void ShowConfiguration();

    // The customisation enables controls by the mode: integrated or standalone (the default).
    void SetIntegratedMode(bool integrated);
    // The file, colour and association choices; the page owns the default
    // one (dialogs). Tests give their own; nullptr restores the default.
    void SetAsker(IConfigurationAsker *asker);

signals:
    // The configuration was saved or loaded again and applied, or the timed
    // saves were changed (they take effect at once): the main window takes up
    // what it shows of it (toolbar labels, auto-save timer, colours).
    void ConfigurationApplied();
    // "Clear List" emptied the recent work list.
    void RecentWorkCleared();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateCommands();
    void ConnectControls();
    void ApplyCustomisation();
    bool Save();
    void Reload();
    void LeaveToExplorer();
    void FocusFirstField(int tab);
    void ApplyTimedSaves();
    void ReadDefaults(const QString &path, const QWidget *within, bool withHelpItems);
    void UseDistrictDefaults();
    void UseReportDefaults();
    void ViewReadme();
    void ClearRecentList();
    void ChooseFile(const char *key, const QString &title);
    void ChooseBackgroundColour();
    QStringList ShownValues() const;
    IConfigurationAsker &Asker() const;

    QTabWidget *m_tabWidget = nullptr;
    std::unique_ptr<TConfigurationTabs> m_tabs;
    QMenu *m_menu = nullptr;
    QPointer<QToolBar> m_toolBar;
    // What the page showed last, to tell changes and to go back to on "Cancel".
    QStringList m_shownValues;
    std::unique_ptr<TConfiguration> m_shownConfiguration;
    std::unique_ptr<IConfigurationAsker> m_defaultAsker;
    IConfigurationAsker *m_asker = nullptr;
    bool m_integrated = false;
};

} // namespace lm
