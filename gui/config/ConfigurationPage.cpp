/*
 * Shows the program configuration in tabbed controls and writes the user's edits back to it. The
 * page keeps a copy of the configuration it last showed, along with the list of control values at
 * that moment. Comparing the current values with that list tells whether anything has changed.
 * Save collects the controls into the live configuration, switches the state if needed and saves
 * the file. Reload restores the shown copy and loads the file again. Both end in
 * ShowConfiguration, which refills the controls and resets the baseline, and both emit
 * ConfigurationApplied.
 */
#include "config/ConfigurationPage.h"

#include "common/ConfiguredColour.h"
#include "common/ControlCustomisation.h"
#include "common/Failure.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "common/WorkbenchHost.h"
#include "config/ConfigurationAsker.h"
#include "config/ConfigurationTabs.h"
#include "config/FieldNavigator.h"
#include "shell/Configuration.h"
#include "shell/ConfigurationFiles.h"
#include "shell/RecentWorkList.h"
#include "shell/States.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lm {

namespace {

// "Cancel" loads the configuration as a start does; the state is already
// chosen then, and a load that has to ask keeps it.
class TKeepStateChooser : public IStateChooser
{
public:
    // Keeps the current state when one is chosen. Otherwise it uses the state named in the
    // configuration, and Alabama when that name is unknown or names no state.
    int ChooseState() override
    {
        if (StateIndex() != kNoState)
            return StateIndex();
        const int named = StateIndexOfName(Configuration().Value(QStringLiteral("State")).trimmed());
        return named >= 0 && named != kNoState ? named : kAlabama;
    }
};

} // namespace

// The shown copy must exist before ShowConfiguration fills it. The asker starts as real dialogs
// over this page until SetAsker replaces it.
TConfigurationPage::TConfigurationPage(QWidget *parent)
    : TWorkbenchPage(parent), m_shownConfiguration(std::make_unique<TConfiguration>())
{
    setObjectName(QStringLiteral("ConfigurationPage"));
    m_defaultAsker = std::make_unique<TDialogConfigurationAsker>(this);
    m_asker = m_defaultAsker.get();

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("ConfigurationTabs"));
    m_tabs = std::make_unique<TConfigurationTabs>(m_tabWidget);

    auto *saveButton = new QPushButton(QStringLiteral("Save"), this);
    saveButton->setObjectName(QStringLiteral("SaveButton"));
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(saveButton, &QPushButton::clicked, this, &TConfigurationPage::SaveChanges);
    connect(cancelButton, &QPushButton::clicked, this, &TConfigurationPage::CancelChanges);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
    layout->addLayout(buttons);

    // Commands and connections come before the first fill. ShowConfiguration then records the
    // baseline that HasChanges compares against.
    CreateCommands();
    ConnectControls();
    ShowConfiguration();
}

TConfigurationPage::~TConfigurationPage()
{
    // The toolbar lives in the main window while the page is hosted; it is the page's all the same.
    delete m_toolBar.data();
}

void TConfigurationPage::CreateCommands()
{
    m_menu = new QMenu(QStringLiteral("&Configuration"), this);
    m_menu->addAction(QStringLiteral("&Save Configuration"), this, &TConfigurationPage::SaveChanges);
    m_menu->addAction(QStringLiteral("&Cancel Changes"), this, &TConfigurationPage::CancelChanges);
    m_menu->addSeparator();
    // Exit discards the edits, just as Cancel does.
    m_menu->addAction(QStringLiteral("E&xit"), this, &TConfigurationPage::CancelChanges);

    // The toolbar has no parent, so the main window can take it. The destructor deletes it, and
    // the QPointer is null if it was already destroyed, so it is never deleted twice.
    m_toolBar = new QToolBar(QStringLiteral("Configuration"));
    m_toolBar->setObjectName(QStringLiteral("ConfigurationToolBar"));
    m_toolBar->addAction(QStringLiteral("Save"), this, &TConfigurationPage::SaveChanges);
    m_toolBar->addAction(QStringLiteral("Cancel"), this, &TConfigurationPage::CancelChanges);
}

// Registers each setting control with one field navigator and wires the controls whose changes
// must update other controls or be normalised.
void TConfigurationPage::ConnectControls()
{
    TConfigurationTabs &tabs = *m_tabs;
    auto *navigator = new TFieldNavigator(this);
    for (QWidget *control : tabs.Settings().Controls()) {
        // A group box is not a field itself; each of its radio buttons is, and every toggle
        // refreshes the dependent controls.
        if (qobject_cast<QGroupBox *>(control)) {
            for (QRadioButton *button : control->findChildren<QRadioButton *>()) {
                navigator->AddField(button);
                connect(button, &QRadioButton::toggled, this, [this] { m_tabs->UpdateDependentControls(); });
            }
            continue;
        }
        navigator->AddField(control);
        // The line edit of an editable combo becomes a field of its own.
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
            navigator->AddField(combo->lineEdit());
    }
    navigator->AddGrid(tabs.HelpGrid());

    auto updateDependents = [this] { m_tabs->UpdateDependentControls(); };
    connect(tabs.Check("UseFTP"), &QAbstractButton::toggled, this, updateDependents);
    connect(tabs.Check("PrintToFit"), &QAbstractButton::toggled, this, updateDependents);
    auto updateMirror = [this] { m_tabs->UpdateMirrorStatus(); };
    connect(tabs.Check("UseMirror"), &QAbstractButton::toggled, this, updateMirror);
    connect(tabs.Edit("MirrorFolder"), &QLineEdit::textChanged, this, updateMirror);

    static const char *const marginKeys[] = {"MarginTop",   "MarginBottom",   "MarginLeft",   "MarginRight",
                                             "lsMarginTop", "lsMarginBottom", "lsMarginLeft", "lsMarginRight"};
    // On leaving a margin field, its text is replaced by MarginText's form of it.
    for (const char *key : marginKeys) {
        QLineEdit *margin = tabs.Edit(key);
        connect(margin, &QLineEdit::editingFinished, this,
                [margin] { margin->setText(TConfiguration::MarginText(margin->text())); });
    }
    QLineEdit *interval = tabs.Edit("AutoSaveInterval");
    // The interval is normalised and put to work at once through ApplyTimedSaves, not only at
    // Save.
    connect(interval, &QLineEdit::editingFinished, this, [this, interval] {
        interval->setText(TConfiguration::AutoSaveIntervalText(interval->text()));
        ApplyTimedSaves();
    });
    // clicked fires only for user clicks, not for setChecked, so filling the controls does not
    // apply timed saves.
    connect(tabs.Check("UseTimedSaves"), &QAbstractButton::clicked, this, &TConfigurationPage::ApplyTimedSaves);

    connect(tabs.districtDefaults, &QPushButton::clicked, this, &TConfigurationPage::UseDistrictDefaults);
    connect(tabs.reportDefaults, &QPushButton::clicked, this, &TConfigurationPage::UseReportDefaults);
    connect(tabs.viewReadme, &QPushButton::clicked, this, &TConfigurationPage::ViewReadme);
    connect(tabs.clearRecentList, &QPushButton::clicked, this, &TConfigurationPage::ClearRecentList);
    connect(tabs.associate, &QPushButton::clicked, this, [this] { Asker().ShowFileAssociations(); });
    connect(tabs.browseLogo, &QPushButton::clicked, this,
            [this] { ChooseFile("ReportLogo", QStringLiteral("Report Logo")); });
    connect(tabs.browseBackground, &QPushButton::clicked, this,
            [this] { ChooseFile("BackgroundImage", QStringLiteral("Background Image")); });
    connect(tabs.chooseColour, &QPushButton::clicked, this, &TConfigurationPage::ChooseBackgroundColour);
    // Switching tabs moves the focus to the first usable field of the new tab.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &TConfigurationPage::FocusFirstField);
}

QList<QMenu *> TConfigurationPage::PageMenus() const
{
    return {m_menu};
}

QToolBar *TConfigurationPage::PageToolBar() const
{
    return m_toolBar;
}

// With no changes, the page can be left at once. Yes leaves only if the save succeeds, No reloads
// to drop the edits, and Cancel keeps the page.
bool TConfigurationPage::LeavePage()
{
    if (!HasChanges())
        return true;
    switch (AskYesNoCancel(QStringLiteral("Save the changes to the configuration?"))) {
    case TAnswer::Yes:
        return Save();
    case TAnswer::No:
        Reload();
        return true;
    case TAnswer::Cancel:
        break;
    }
    return false;
}

// Indices out of range fall back to the General tab. When the tab is already current,
// currentChanged will not fire, so the focus is set here.
void TConfigurationPage::ShowTab(int index)
{
    if (IWorkbenchHost *host = WorkbenchHost())
        host->HostPage(this);
    if (index < 0 || index >= kTabCount)
        index = GeneralTab;
    if (m_tabWidget->currentIndex() == index)
        FocusFirstField(index);
    else
        m_tabWidget->setCurrentIndex(index); // focuses through currentChanged
}

int TConfigurationPage::CurrentTab() const
{
    return m_tabWidget->currentIndex();
}

// Walks the setting controls in order and focuses the first one on the tab that is not read-only,
// enabled and not hidden. A group box is represented by its first radio button, and a group
// without buttons is skipped. If no control qualifies, the focus stays where it is.
void TConfigurationPage::FocusFirstField(int tab)
{
    const QWidget *page = m_tabWidget->widget(tab);
    for (QWidget *control : m_tabs->Settings().Controls()) {
        if (!page || !page->isAncestorOf(control) || TSettingControls::IsReadOnly(control))
            continue;
        QWidget *target = control;
        if (qobject_cast<QGroupBox *>(control)) {
            const QList<QRadioButton *> buttons = control->findChildren<QRadioButton *>();
            if (buttons.isEmpty())
                continue;
            target = buttons.first();
        }
        if (target->isEnabled() && !target->isHidden()) {
            target->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Goes to the explorer only after a successful save; otherwise the page stays with its edits.
bool TConfigurationPage::SaveChanges()
{
    if (!Save())
        return false;
    LeaveToExplorer();
    return true;
}

void TConfigurationPage::CancelChanges()
{
    Reload();
    LeaveToExplorer();
}

// The live configuration takes the control values, and a copy of it is kept first so that a failed
// state switch can restore it and report the error.
bool TConfigurationPage::Save()
{
    TConfiguration &config = Configuration();
    const TConfiguration before = config;
    m_tabs->Settings().Collect(config);
    m_tabs->CollectHelpItems(config);
    const int state = StateIndexOfName(config.Value(QStringLiteral("State")).trimmed());
    try {
        // Only a known state that differs from the current one is switched to; an unknown name
        // gives a negative index and is skipped.
        if (state >= 0 && state != kNoState && state != StateIndex())
            SetState(state);
    } catch (const EFailure &failure) {
        config = before;
        ShowError(failure.Message());
        return false;
    }
    // A configuration that was not saved stays in use, and on the page for another try.
    if (!SaveConfiguration())
        return false;
    // Refilling also resets the baseline, so HasChanges is false right after a save.
    ShowConfiguration();
    emit ConfigurationApplied();
    return true;
}

void TConfigurationPage::Reload()
{
    // What was shown is the base, so that settings put to work at once (the
    // timed saves) go back too when the file does not name them.
    Configuration() = *m_shownConfiguration;
    // The chooser keeps the current state, so a reload alone never changes it.
    TKeepStateChooser chooser;
    try {
        LoadConfiguration(chooser);
    } catch (const EFailure &failure) {
        // A failed load is reported, and the controls are still refilled from whatever
        // configuration is left.
        ShowError(failure.Message());
    }
    ShowConfiguration();
    emit ConfigurationApplied();
}

void TConfigurationPage::LeaveToExplorer()
{
    if (IWorkbenchHost *host = WorkbenchHost())
        host->ShowExplorerView();
}

// Only the current values are compared, so a value that was edited and then set back counts as
// unchanged.
bool TConfigurationPage::HasChanges() const
{
    return ShownValues() != m_shownValues;
}

QStringList TConfigurationPage::ShownValues() const
{
    return m_tabs->Settings().Values() + m_tabs->HelpValues();
}

// The copy is taken first, then the controls are filled. Customisation may then override enabled
// state, visibility and defaults, and the dependent controls are updated. The baseline is read
// last, so defaults set by customisation do not count as edits.
void TConfigurationPage::ShowConfiguration()
{
    *m_shownConfiguration = Configuration();
    m_tabs->Settings().Show(Configuration());
    m_tabs->ShowHelpItems(Configuration());
    ApplyCustomisation();
    m_tabs->UpdateDependentControls();
    m_tabs->UpdateMirrorStatus();
    m_shownValues = ShownValues();
}

// Shows sent by the window system leave the controls alone. Otherwise an unedited page is
// refreshed from the configuration. The user ID is always set to the current user. It joins the
// baseline only when there were no edits, so on its own it never counts as a change.
void TConfigurationPage::showEvent(QShowEvent *event)
{
    TWorkbenchPage::showEvent(event);
    if (event->spontaneous())
        return;
    const bool changed = HasChanges();
    if (!changed)
        ShowConfiguration();
    // The network user is whoever runs the program now.
    m_tabs->Edit("UserID")->setText(UserName());
    if (!changed)
        m_shownValues = ShownValues();
}

// Applies the customisation again, because the enabled states differ between integrated and
// standalone mode.
void TConfigurationPage::SetIntegratedMode(bool integrated)
{
    m_integrated = integrated;
    ApplyCustomisation();
}

// Null brings back the built-in dialog asker.
void TConfigurationPage::SetAsker(IConfigurationAsker *asker)
{
    m_asker = asker ? asker : m_defaultAsker.get();
}

IConfigurationAsker &TConfigurationPage::Asker() const
{
    return *m_asker;
}

void TConfigurationPage::ApplyCustomisation()
{
    lm::ApplyCustomisation(m_tabs->Settings().Controls(), m_tabWidget, m_integrated, TSettingControls::SetControlValue);
}

void TConfigurationPage::ApplyTimedSaves()
{
    // The timer follows these two at once, before the configuration is saved.
    TConfiguration &config = Configuration();
    config.SetValue(QStringLiteral("UseTimedSaves"),
                    TSettingControls::ControlValue(m_tabs->Check("UseTimedSaves")));
    config.SetValue(QStringLiteral("AutoSaveInterval"), m_tabs->Edit("AutoSaveInterval")->text());
    // This puts the values to work but leaves the page's baseline alone, so they still count as
    // changes until the configuration is saved or cancelled.
    ApplyConfiguration();
    emit ConfigurationApplied();
}

// Starts from the live configuration plus what the controls now show, lays the INI's values over
// it, and shows the result only in editable controls. The district defaults pass no tab and the
// report defaults pass the Reports tab. Nothing is saved, so the page is left with changes to save
// or cancel.
void TConfigurationPage::ReadDefaults(const QString &path, const QWidget *within, bool withHelpItems)
{
    TIniFile ini;
    // Any load result other than Loaded is reported and leaves the controls untouched.
    if (ini.Load(path) != TIniFile::TLoad::Loaded) {
        ShowError(QStringLiteral("The configuration file %1 cannot be read.").arg(path));
        return;
    }
    // Collecting the controls first keeps unsaved edits to keys that the INI does not name.
    TConfiguration values = Configuration();
    m_tabs->Settings().Collect(values);
    m_tabs->CollectHelpItems(values);
    values.ReadFrom(ini);
    m_tabs->Settings().Show(values, within, TSettingControls::kEditableOnly);
    if (withHelpItems)
        m_tabs->ShowHelpItems(values);
    m_tabs->UpdateDependentControls();
    m_tabs->UpdateMirrorStatus();
}

void TConfigurationPage::UseDistrictDefaults()
{
    const QString path = Asker().OpenFile(QStringLiteral("Open Configuration File"),
                                          QStringLiteral("Configuration Files (*.ini)"), StateSystemFolder());
    // A cancelled file dialog gives an empty path and changes nothing.
    if (!path.isEmpty())
        ReadDefaults(path, nullptr, true);
}

void TConfigurationPage::UseReportDefaults()
{
    const QString folder = StateSystemFolder();
    // An empty system folder skips the lookup and gives an empty path.
    const QString path = folder.isEmpty() ? QString() : FindFileCaseless(QDir(folder).filePath(QStringLiteral("State.ini")));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("The state's State.ini was not found: the report settings are left as they are."));
        return;
    }
    // Only the Reports tab takes these values, and the help items are left as they are.
    ReadDefaults(path, m_tabWidget->widget(ReportsTab), false);
}

void TConfigurationPage::ViewReadme()
{
    const QString path = FindFileCaseless(ProgramFilePath(QStringLiteral("ReadMe.txt")));
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("ReadMe.txt was not found in the program folder."));
        return;
    }
    Asker().OpenDocument(path);
}

// The list is cleared in memory, and the signal is sent, even when saving the list fails.
void TConfigurationPage::ClearRecentList()
{
    RecentWork().Clear();
    if (!RecentWork().Save(TRecentWorkList::DefaultPath()))
        ShowError(QStringLiteral("The recent work list cannot be saved to %1.").arg(TRecentWorkList::DefaultPath()));
    emit RecentWorkCleared();
}

// Offers only bitmaps, starting in the state's system folder. The chosen path goes into the named
// edit, and a cancel leaves the edit as it was.
void TConfigurationPage::ChooseFile(const char *key, const QString &title)
{
    const QString path = Asker().OpenFile(title, QStringLiteral("Bitmaps (*.bmp)"), StateSystemFolder());
    if (!path.isEmpty())
        m_tabs->Edit(key)->setText(path);
}

// The edit's text is read through a scratch configuration, so the dialog starts from the colour
// the configuration would read. A chosen colour goes back as its number; for example, pure blue is
// written as 16711680.
void TConfigurationPage::ChooseBackgroundColour()
{
    QLineEdit *field = m_tabs->Edit("BackgroundColor");
    TConfiguration shown;
    shown.SetValue(QStringLiteral("BackgroundColor"), field->text());
    const std::optional<QColor> colour = Asker().ChooseColour(ColourOfNumber(shown.BackgroundColour()));
    if (colour)
        field->setText(QString::number(NumberOfColour(*colour)));
}

} // namespace lm
