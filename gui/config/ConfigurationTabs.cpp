/*
 * Builds the configuration page's nine tabs inside a given tab widget and gives keyed access to
 * their controls. Each Build step first opens a tab with AddTab, which sets the page that later
 * Add helpers parent their controls to. The Add helpers name each setting control with its key and
 * register it with m_settings, so that Edit, Check, List and Options can find it again by that
 * key. Buttons and status widgets are kept in public members for the page to connect. The custom
 * help items live in a separate grid with their own show, collect and compare methods.
 */
#include "config/ConfigurationTabs.h"

#include "common/ProgramFolders.h"
#include "shell/Configuration.h"
#include "shell/ConfigurationFiles.h"
#include "shell/States.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStorageInfo>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lm {

namespace {

// Yields the decimal strings from "from" to "to" inclusive; for example 8..20 gives "8" through
// "20", thirteen items. When from exceeds to the list is empty.
QStringList NumberRange(int from, int to)
{
    QStringList numbers;
    for (int n = from; n <= to; ++n)
        numbers << QString::number(n);
    return numbers;
}

// Takes every state index below kNoState, so the kNoState value itself never appears as a choice;
// the list position of a name equals its state index.
QStringList StateNames()
{
    QStringList names;
    for (int index = 0; index < kNoState; ++index)
        names << StateName(index);
    return names;
}

// The default printer first, then the printers installed now.
QStringList PrinterNames()
{
    // The fixed first entry stays at index 0 even when no printer is installed, so the list is
    // never empty.
    return QStringList{QStringLiteral("Windows Default")} + QPrinterInfo::availablePrinterNames();
}

QStringList FontNames()
{
    // Every font family the font database reports; the lists built from it are editable, so a name
    // not installed can still be typed.
    return QFontDatabase::families();
}

// The drives files are copied to and from: the mounted volumes.
QStringList DriveNames()
{
    // Volumes that are invalid or not ready are skipped, and each root path is shown with the
    // platform's native separators.
    QStringList drives;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            drives << QDir::toNativeSeparators(volume.rootPath());
    return drives;
}

// Lays the widgets out left to right in the given order; the trailing stretch keeps them packed at
// the left edge.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

// Buttons get an object name but are not registered with m_settings, because they carry no setting
// of their own.
QPushButton *NewButton(QWidget *parent, const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Commands of subsystems this version does not have are shown, but not offered.
void MarkUnavailable(QPushButton *button)
{
    // The tooltip explains the disabled state to the user.
    button->setEnabled(false);
    button->setToolTip(QStringLiteral("Not available in this version"));
}

} // namespace

// The order of the Build calls fixes the tab indices: General 0, District 1, User 2, Update 3,
// Mirror 4, Editor 5, Reports 6, Help 7, Options 8. Reordering them shifts every index.
TConfigurationTabs::TConfigurationTabs(QTabWidget *tabs) : m_tabs(tabs)
{
    BuildGeneral();
    BuildDistrict();
    BuildUser();
    BuildUpdate();
    BuildMirror();
    BuildEditor();
    BuildReports();
    BuildHelp();
    BuildOptions();
}

QWidget *TConfigurationTabs::AddTab(const QString &caption)
{
    // Every later Add helper parents its control to m_page, so each Build method must call AddTab
    // before adding anything. The object name is the caption plus "Tab", for example "GeneralTab".
    m_page = new QWidget;
    m_page->setObjectName(caption + QStringLiteral("Tab"));
    // A tab taller than the window scrolls rather than growing the main window.
    auto *scroll = new QScrollArea;
    // With a resizable widget, the page stretches to the scroll area's width, and a scroll bar
    // appears only when the page needs more height than the window gives it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_page);
    // The tab widget takes the scroll area, and through it the page, as its tab.
    m_tabs->addTab(scroll, caption);
    return m_page;
}

QLineEdit *TConfigurationTabs::NewEdit(QWidget *parent, const char *key)
{
    auto *edit = new QLineEdit(parent);
    // The object name is the setting's key, and m_settings registers the edit under it. The edit
    // is not placed in any layout, so the caller has to place it.
    edit->setObjectName(QLatin1String(key));
    m_settings.Add(edit);
    return edit;
}

QLabel *TConfigurationTabs::NewLabel(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, parent);
    // The buddy ties the label to its control, so the label names that control and passes focus to
    // it.
    label->setBuddy(buddy);
    return label;
}

QLineEdit *TConfigurationTabs::AddText(QFormLayout *form, const char *key, const QString &caption)
{
    // The label and the edit form one row of the form, with the caption on the left.
    QLineEdit *edit = NewEdit(m_page, key);
    form->addRow(NewLabel(m_page, caption, edit), edit);
    return edit;
}

QLineEdit *TConfigurationTabs::AddInformation(QFormLayout *form, const char *key, const QString &caption)
{
    QLineEdit *edit = AddText(form, key, caption);
    // Read-only fields show values the user does not type. Click focus keeps them out of the Tab
    // key order while still letting the text be selected.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QComboBox *TConfigurationTabs::AddList(QFormLayout *form, const char *key, const QString &caption,
                                       const QStringList &items, bool editable)
{
    // Editable lists accept text that is not among the items, such as a font or drive name;
    // non-editable ones allow only the given items.
    auto *combo = new QComboBox(m_page);
    combo->setObjectName(QLatin1String(key));
    combo->setEditable(editable);
    combo->addItems(items);
    m_settings.Add(combo);
    form->addRow(NewLabel(m_page, caption, combo), combo);
    return combo;
}

QCheckBox *TConfigurationTabs::AddCheck(QLayout *layout, const char *key, const QString &caption)
{
    // When the layout is a form, the check box takes a row of its own, with no label beside it.
    auto *check = new QCheckBox(caption, m_page);
    check->setObjectName(QLatin1String(key));
    m_settings.Add(check);
    layout->addWidget(check);
    return check;
}

QRadioButton *TConfigurationTabs::AddRadio(QLayout *layout, const char *key, const QString &caption)
{
    // Adding the radio to a layout reparents it to that layout's widget. Radios that share a
    // parent are mutually exclusive, so the choice is bounded by the group they are placed in.
    auto *radio = new QRadioButton(caption, m_page);
    radio->setObjectName(QLatin1String(key));
    m_settings.Add(radio);
    layout->addWidget(radio);
    return radio;
}

QGroupBox *TConfigurationTabs::AddOptions(const char *key, const QString &title, const QStringList &items)
{
    // Only the group is registered under the key; its radio buttons are unnamed and sit in the
    // given order. The group's value comes from those buttons, as UpdateDependentControls reads
    // it.
    auto *group = new QGroupBox(title, m_page);
    group->setObjectName(QLatin1String(key));
    auto *layout = new QHBoxLayout(group);
    for (const QString &item : items)
        layout->addWidget(new QRadioButton(item, group));
    layout->addStretch();
    m_settings.Add(group);
    return group;
}

void TConfigurationTabs::BuildGeneral()
{
    QWidget *page = AddTab(QStringLiteral("General"));
    auto *form = new QFormLayout(page);
    AddText(form, "Department", QStringLiteral("Department"));
    AddList(form, "State", QStringLiteral("State"), StateNames(), false);
    AddText(form, "Division", QStringLiteral("Division"));
    AddText(form, "Section", QStringLiteral("Section"));
}

void TConfigurationTabs::BuildDistrict()
{
    QWidget *page = AddTab(QStringLiteral("District"));
    auto *form = new QFormLayout(page);
    AddText(form, "DistrictName", QStringLiteral("District Name"));
    AddText(form, "DistrictAddress1", QStringLiteral("Address"));
    // The second and third address lines are rows with an empty label, so they line up under
    // "Address" in the form.
    form->addRow(QString(), NewEdit(page, "DistrictAddress2"));
    form->addRow(QString(), NewEdit(page, "DistrictAddress3"));
    AddText(form, "AuditSupervisor", QStringLiteral("Audit Supervisor"));
    AddText(form, "SupervisorTitle", QStringLiteral("Supervisor Title"));
    AddText(form, "DistrictTelephone", QStringLiteral("Telephone"));
    AddText(form, "DistrictFax", QStringLiteral("Fax"));
    AddText(form, "SupervisorEmail", QStringLiteral("E-mail"));
    districtDefaults = NewButton(page, QStringLiteral("Use Defaults"), "DistrictDefaults");
    form->addRow(Row({districtDefaults}));
}

void TConfigurationTabs::BuildUser()
{
    QWidget *page = AddTab(QStringLiteral("User"));
    auto *form = new QFormLayout(page);
    AddText(form, "AuditorID", QStringLiteral("User ID"));
    AddText(form, "AuditorName", QStringLiteral("User Name"));
    AddText(form, "UserTitle", QStringLiteral("User Title"));
    AddText(form, "AuditorAddress1", QStringLiteral("User Address"));
    form->addRow(QString(), NewEdit(page, "AuditorAddress2"));
    AddText(form, "AuditorTelephone", QStringLiteral("Telephone"));
    AddText(form, "AuditorFax", QStringLiteral("Fax"));
    AddText(form, "AuditorEmail", QStringLiteral("E-mail"));
    AddText(form, "UserID", QStringLiteral("Network UserID"));
    // The five extra user fields use the keys User1..User5 and the captions "User 1".."User 5", so
    // key and caption numbers always match.
    static const char *const userKeys[] = {"User1", "User2", "User3", "User4", "User5"};
    for (int i = 0; i < 5; ++i)
        AddText(form, userKeys[i], QStringLiteral("User %1").arg(i + 1));
}

void TConfigurationTabs::BuildUpdate()
{
    QWidget *page = AddTab(QStringLiteral("Update"));
    auto *layout = new QVBoxLayout(page);
    AddCheck(layout, "AutomaticUpdate", QStringLiteral("Check for updates at program launch"));

    // Both radios end up children of this box, which is what makes "Use Website" and "Use FTP
    // Site" exclude each other.
    auto *source = new QGroupBox(QStringLiteral("Update Source"), page);
    auto *sourceForm = new QFormLayout(source);
    // The two choices are one option, though each keeps a key of its own.
    AddRadio(sourceForm, "UseURL", QStringLiteral("Use Website"));
    AddText(sourceForm, "UpdateURL", QStringLiteral("Website"));
    AddRadio(sourceForm, "UseFTP", QStringLiteral("Use FTP Site"));
    layout->addWidget(source);

    // Kept in a member so that UpdateDependentControls can enable the FTP fields only while "Use
    // FTP Site" is checked.
    ftpGroup = new QGroupBox(QStringLiteral("FTP Site"), page);
    auto *ftpForm = new QFormLayout(ftpGroup);
    AddText(ftpForm, "FtpSite", QStringLiteral("FTP Site"));
    AddText(ftpForm, "FtpUser", QStringLiteral("User ID"));
    // The password is masked while it is shown and typed.
    AddText(ftpForm, "FtpPassword", QStringLiteral("Password"))->setEchoMode(QLineEdit::Password);
    AddText(ftpForm, "FtpHostDir", QStringLiteral("Host Dir"));
    AddText(ftpForm, "FtpUploadDir", QStringLiteral("Upload Dir"));
    layout->addWidget(ftpGroup);

    auto *check = new QGroupBox(QStringLiteral("Check for"), page);
    auto *checkLayout = new QHBoxLayout(check);
    AddCheck(checkLayout, "CheckProgramFiles", QStringLiteral("Program files"));
    AddCheck(checkLayout, "CheckTemplates", QStringLiteral("Templates"));
    AddCheck(checkLayout, "CheckHelp", QStringLiteral("Documentation"));
    checkLayout->addStretch();
    layout->addWidget(check);

    auto *form = new QFormLayout;
    layout->addLayout(form);
    AddText(form, "ProxyServer", QStringLiteral("Proxy Server"));
    // Filled from the configuration only; the user cannot edit it.
    AddInformation(form, "LastUpdate", QStringLiteral("Last Update"));
    AddCheck(form, "NewVersionFlag", QStringLiteral("New Version"));

    auto *installed = new QGroupBox(QStringLiteral("Installed"), page);
    auto *installedForm = new QFormLayout(installed);
    // These four fields describe the installed files and are read-only, like Last Update.
    AddInformation(installedForm, "ExeVersion", QStringLiteral("Program Version"));
    AddInformation(installedForm, "ExeDate", QStringLiteral("Program Date"));
    AddInformation(installedForm, "TemplateVersion", QStringLiteral("Template Version"));
    AddInformation(installedForm, "HelpVersion", QStringLiteral("Documentation Version"));
    layout->addWidget(installed);

    // Only View Readme stays enabled; Check Now and Re-Install are shown but disabled just below.
    checkNow = NewButton(page, QStringLiteral("Check Now"), "CheckNow");
    reinstall = NewButton(page, QStringLiteral("Re-Install "), "ReInstall");
    viewReadme = NewButton(page, QStringLiteral("View Readme"), "ViewReadme");
    MarkUnavailable(checkNow);
    MarkUnavailable(reinstall);
    layout->addLayout(Row({checkNow, reinstall, viewReadme}));
    layout->addStretch();
}

void TConfigurationTabs::BuildMirror()
{
    QWidget *page = AddTab(QStringLiteral("Mirror"));
    auto *layout = new QVBoxLayout(page);
    AddCheck(layout, "UseMirror", QStringLiteral("Enable File Mirroring"));
    auto *form = new QFormLayout;
    layout->addLayout(form);
    QLineEdit *folder = NewEdit(page, "MirrorFolder");
    // The status label has no key and is not a setting. UpdateMirrorStatus sets its icon, tooltip
    // and enabled state.
    mirrorStatus = new QLabel(page);
    mirrorStatus->setObjectName(QStringLiteral("MirrorFolderStatus"));
    auto *folderRow = new QHBoxLayout;
    // Stretch factor 1 gives the folder edit all spare width, leaving the status icon at its
    // natural size.
    folderRow->addWidget(folder, 1);
    folderRow->addWidget(mirrorStatus);
    form->addRow(NewLabel(page, QStringLiteral("Mirror Folder"), folder), folderRow);
    AddCheck(layout, "MirrorOnStartUp", QStringLiteral("Perform batch mirror at launch"));
    AddCheck(layout, "MirrorInRealTime", QStringLiteral("Mirror in real-time, if possible"));
    AddCheck(layout, "MirrorInBackground", QStringLiteral("Use background process"));
    mirrorNow = NewButton(page, QStringLiteral("Mirror Now"), "MirrorNow");
    clearMirrorList = NewButton(page, QStringLiteral("Clear List"), "ClearMirrorList");
    MarkUnavailable(mirrorNow);
    MarkUnavailable(clearMirrorList);
    layout->addLayout(Row({mirrorNow, clearMirrorList}));
    layout->addStretch();
}

void TConfigurationTabs::BuildEditor()
{
    QWidget *page = AddTab(QStringLiteral("Editor"));
    auto *layout = new QVBoxLayout(page);
    AddCheck(layout, "UseAutoCompletion", QStringLiteral("Use Auto Completion"));
    AddCheck(layout, "UseImpliedDecimal", QStringLiteral("Use Implied Decimal"));
    auto *font = new QGroupBox(QStringLiteral("Editor Font"), page);
    auto *fontForm = new QFormLayout(font);
    AddList(fontForm, "EditorFontName", QStringLiteral("Font"), FontNames(), true);
    AddList(fontForm, "EditorFontSize", QStringLiteral("Size"), NumberRange(8, 20), false);
    layout->addWidget(font);
    AddCheck(layout, "ValidateData", QStringLiteral("Use Data Validation"));
    AddCheck(layout, "UseBackups", QStringLiteral("Create automatic backups (.bk1, .bk2)"));
    auto *timedSaves = new QHBoxLayout;
    // The check box, interval edit and "seconds" label share one line, so they read as a single
    // sentence.
    AddCheck(timedSaves, "UseTimedSaves", QStringLiteral("Automatically save files every"));
    // The interval is plain text here; nothing in this builder checks it for a number.
    QLineEdit *interval = NewEdit(page, "AutoSaveInterval");
    interval->setMaximumWidth(80);
    timedSaves->addWidget(interval);
    timedSaves->addWidget(new QLabel(QStringLiteral("seconds"), page));
    timedSaves->addStretch();
    layout->addLayout(timedSaves);
    layout->addStretch();
}

QGroupBox *TConfigurationTabs::BuildMargins(const QString &title, const char *const keys[4])
{
    // The edits are created with m_page as their parent, and the group's form then reparents them
    // into the group.
    auto *group = new QGroupBox(title, m_page);
    auto *form = new QFormLayout(group);
    // The captions pair with keys by position, so every keys array must list top, bottom, left and
    // right in that order.
    static const char *const captions[] = {"Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 4; ++i)
        AddText(form, keys[i], QLatin1String(captions[i]))->setMaximumWidth(80);
    return group;
}

void TConfigurationTabs::BuildReports()
{
    QWidget *page = AddTab(QStringLiteral("Reports"));
    // The Reports tab is split into two columns: paper and margins on the left, headings, logo and
    // printer on the right.
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    // The orientation's radio order, Portrait then Landscape, is what UpdateDependentControls
    // depends on when it shows one margin group.
    left->addWidget(AddOptions("PageOrientation", QStringLiteral("Orientation"),
                               {QStringLiteral("Portrait"), QStringLiteral("Landscape")}));
    left->addWidget(AddOptions("PaperSize", QStringLiteral("Paper Size"),
                               {QStringLiteral("Letter"), QStringLiteral("Legal")}));
    static const char *const portraitKeys[] = {"MarginTop", "MarginBottom", "MarginLeft", "MarginRight"};
    static const char *const landscapeKeys[] = {"lsMarginTop", "lsMarginBottom", "lsMarginLeft", "lsMarginRight"};
    // Each group keeps its own four keys, so the portrait and landscape margins are stored
    // separately. Only one group is visible at a time.
    portraitMargins = BuildMargins(QStringLiteral("Portrait Margins (inches)"), portraitKeys);
    landscapeMargins = BuildMargins(QStringLiteral("Landscape Margins (inches)"), landscapeKeys);
    left->addWidget(portraitMargins);
    left->addWidget(landscapeMargins);
    reportDefaults = NewButton(page, QStringLiteral("Use Defaults"), "ReportDefaults");
    left->addLayout(Row({reportDefaults}));
    left->addStretch();

    auto *form = new QFormLayout;
    right->addLayout(form);
    AddText(form, "ReportHeading1", QStringLiteral("Report Heading 1"));
    AddText(form, "ReportHeading2", QStringLiteral("Report Heading 2"));
    QLineEdit *logo = NewEdit(page, "ReportLogo");
    // The browse button is connected by the page and fills the logo edit next to it.
    browseLogo = NewButton(page, QStringLiteral("..."), "BrowseReportLogo");
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(logo, 1);
    logoRow->addWidget(browseLogo);
    form->addRow(NewLabel(page, QStringLiteral("Report Logo Bitmap"), logo), logoRow);
    AddCheck(right, "GrayscaleLogo", QStringLiteral("Convert image to grayscale"));
    AddCheck(right, "UseLineNumbers", QStringLiteral("Print Line Numbers"));

    auto *printer = new QGroupBox(QStringLiteral("Printer"), page);
    auto *printerForm = new QFormLayout(printer);
    AddList(printerForm, "DefaultPrinter", QStringLiteral("Printer"), PrinterNames(), false);
    AddList(printerForm, "PrinterFontName", QStringLiteral("Font"), FontNames(), true);
    AddList(printerForm, "PrinterFontSize", QStringLiteral("Size"), NumberRange(6, 16), false);
    right->addWidget(printer);

    auto *fit = new QHBoxLayout;
    AddCheck(fit, "PrintToFit", QStringLiteral("Print to Fit Page"));
    // Built by hand, not through AddList, because its label sits in a horizontal row rather than a
    // form row. It still gets its key and registration with m_settings.
    auto *minimum = new QComboBox(page);
    minimum->setObjectName(QStringLiteral("MinimumFontSize"));
    minimum->addItems(NumberRange(6, 16));
    m_settings.Add(minimum);
    fit->addWidget(NewLabel(page, QStringLiteral("Minimum Size"), minimum));
    fit->addWidget(minimum);
    fit->addStretch();
    right->addLayout(fit);

    auto *direct = new QHBoxLayout;
    AddCheck(direct, "PrintDirectToPrinter", QStringLiteral("Print directly to (Dot-Matrix) printer, using"));
    // The lines-per-inch edit sits inside the "Print directly" sentence, like the auto-save
    // interval on the Editor tab.
    QLineEdit *lines = NewEdit(page, "LinesPerInch");
    lines->setMaximumWidth(50);
    direct->addWidget(lines);
    direct->addWidget(new QLabel(QStringLiteral("lines per inch"), page));
    direct->addStretch();
    right->addLayout(direct);
    AddCheck(right, "LineShading", QStringLiteral("Use line shading"));
    right->addStretch();
}

void TConfigurationTabs::BuildHelp()
{
    QWidget *page = AddTab(QStringLiteral("Help"));
    auto *layout = new QVBoxLayout(page);
    AddCheck(layout, "UseCustomHelp", QStringLiteral("Use custom Help Menu items"));
    // The grid's rows come from TConfiguration::kHelpItems, with column 0 for the caption and
    // column 1 for the command. The grid is not registered with m_settings, so it is shown and
    // collected by the help item methods.
    m_helpGrid = new QTableWidget(TConfiguration::kHelpItems, 2, page);
    m_helpGrid->setObjectName(QStringLiteral("HelpItems"));
    m_helpGrid->setHorizontalHeaderLabels({QStringLiteral("Menu Caption"), QStringLiteral("URL, Help File, or Command")});
    m_helpGrid->horizontalHeader()->setStretchLastSection(true);
    m_helpGrid->setColumnWidth(0, 200);
    // Every cell gets an item up front. ShowHelpItems, CollectHelpItems and HelpValues call
    // item(row, column) without checking for null, so they depend on this.
    for (int row = 0; row < TConfiguration::kHelpItems; ++row)
        for (int column = 0; column < 2; ++column)
            m_helpGrid->setItem(row, column, new QTableWidgetItem);
    layout->addWidget(m_helpGrid);
}

void TConfigurationTabs::BuildOptions()
{
    QWidget *page = AddTab(QStringLiteral("Options"));
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    QLineEdit *recent = NewEdit(page, "RecentWorkCount");
    recent->setMaximumWidth(80);
    clearRecentList = NewButton(page, QStringLiteral("Clear List"), "ClearRecentList");
    // The Clear List button shares the row of the count edit it relates to.
    form->addRow(NewLabel(page, QStringLiteral("Recent Work List Length"), recent), Row({recent, clearRecentList}));

    QLineEdit *image = NewEdit(page, "BackgroundImage");
    browseBackground = NewButton(page, QStringLiteral("..."), "BrowseBackgroundImage");
    auto *imageRow = new QHBoxLayout;
    imageRow->addWidget(image, 1);
    imageRow->addWidget(browseBackground);
    form->addRow(NewLabel(page, QStringLiteral("Background Image"), image), imageRow);

    QLineEdit *colour = NewEdit(page, "BackgroundColor");
    colour->setMaximumWidth(120);
    // Kept in a member along with the browse buttons, so the page can connect the colour choice to
    // its dialog.
    chooseColour = NewButton(page, QStringLiteral("Colour..."), "ChooseBackgroundColor");
    form->addRow(NewLabel(page, QStringLiteral("Background Colour"), colour), Row({colour, chooseColour}));

    // The data location is chosen in the explorer; without one the default is used.
    QLineEdit *location = AddInformation(form, "DataLocation", QStringLiteral("Data Location"));
    // An empty field shows the default data location as grey placeholder text, without storing it
    // as a value.
    location->setPlaceholderText(DefaultDataLocation());
    AddText(form, "ExternalWPExt", QStringLiteral("External Word Processor Extension"))->setMaximumWidth(80);
    // Editable, so a drive that is not mounted now can still be typed in.
    AddList(form, "FloppyDrive", QStringLiteral("Removable Drive"), DriveNames(), true);

    AddCheck(layout, "MonthlyInterest", QStringLiteral("Use Monthly Interest Calculation Method"));
    AddCheck(layout, "RefundInterest", QStringLiteral("Refund Interest for Overstated Periods"));
    AddCheck(layout, "PromoteWeekend", QStringLiteral("If due date falls on weekend, use Monday"));
    AddCheck(layout, "PromoteHoliday", QStringLiteral("If due date falls on holiday, use next business day"));
    // Stays enabled; the page connects it to the association choice.
    associate = NewButton(page, QStringLiteral("Associate Ext"), "AssociateExt");
    layout->addLayout(Row({associate}));
    layout->addStretch();
}

void TConfigurationTabs::ShowHelpItems(const TConfiguration &config) const
{
    // Rows map to item indices one to one, so HelpItems must hold at least kHelpItems entries.
    const auto &items = config.HelpItems();
    for (int row = 0; row < TConfiguration::kHelpItems; ++row) {
        m_helpGrid->item(row, 0)->setText(items[size_t(row)].caption);
        m_helpGrid->item(row, 1)->setText(items[size_t(row)].command);
    }
}

void TConfigurationTabs::CollectHelpItems(TConfiguration &config) const
{
    // Every row is written back, empty rows included, so the configuration always receives
    // kHelpItems items.
    for (int row = 0; row < TConfiguration::kHelpItems; ++row)
        config.SetHelpItem(row, {m_helpGrid->item(row, 0)->text(), m_helpGrid->item(row, 1)->text()});
}

QStringList TConfigurationTabs::HelpValues() const
{
    QStringList values;
    // Caption and command are added row by row, giving 2 × kHelpItems strings. Two such lists
    // compare equal only when every cell matches.
    for (int row = 0; row < TConfiguration::kHelpItems; ++row)
        values << m_helpGrid->item(row, 0)->text() << m_helpGrid->item(row, 1)->text();
    return values;
}

void TConfigurationTabs::UpdateDependentControls() const
{
    // Check returns an abstract button, so it also finds the "UseFTP" radio. These lookups rely on
    // the Build methods having registered each key.
    ftpGroup->setEnabled(Check("UseFTP")->isChecked());
    // A value of "1" shows only the landscape margins; any other value, including no selection,
    // shows only the portrait margins.
    const bool landscape = TSettingControls::ControlValue(Options("PageOrientation")) == u"1";
    portraitMargins->setVisible(!landscape);
    landscapeMargins->setVisible(landscape);
    List("MinimumFontSize")->setEnabled(Check("PrintToFit")->isChecked());
}

void TConfigurationTabs::UpdateMirrorStatus() const
{
    QString state;
    QString text;
    // Checked in this order: the mirroring switch first, then whether the folder exists. A folder
    // is never tested while mirroring is off.
    if (!Check("UseMirror")->isChecked()) {
        state = QStringLiteral("disabled");
        text = QStringLiteral("Mirroring is disabled");
    } else if (QDir(MirrorFolderPath(Edit("MirrorFolder")->text())).exists()) {
        state = QStringLiteral("found");
        text = QStringLiteral("The mirror folder is available");
    } else {
        state = QStringLiteral("missing");
        text = QStringLiteral("The mirror folder is not available");
    }
    // The state word is also stored as the label's "availability" property, next to the tooltip
    // and icon.
    mirrorStatus->setProperty("availability", state);
    mirrorStatus->setToolTip(text);
    // found uses the apply icon, missing the warning icon, and disabled the cancel icon.
    const QStyle::StandardPixmap icon = state == u"found"     ? QStyle::SP_DialogApplyButton
                                        : state == u"missing" ? QStyle::SP_MessageBoxWarning
                                                              : QStyle::SP_DialogCancelButton;
    mirrorStatus->setPixmap(mirrorStatus->style()->standardIcon(icon).pixmap(16, 16));
    // Only the disabled state greys the label out.
    mirrorStatus->setEnabled(state != u"disabled");
}

QLineEdit *TConfigurationTabs::Edit(const char *key) const
{
    // The qobject_cast yields nullptr both for an unknown key and for a control of another type.
    return qobject_cast<QLineEdit *>(m_settings.Find(QLatin1String(key)));
}

QAbstractButton *TConfigurationTabs::Check(const char *key) const
{
    // Covers both check boxes and radio buttons, since both derive from QAbstractButton.
    return qobject_cast<QAbstractButton *>(m_settings.Find(QLatin1String(key)));
}

QComboBox *TConfigurationTabs::List(const char *key) const
{
    return qobject_cast<QComboBox *>(m_settings.Find(QLatin1String(key)));
}

QGroupBox *TConfigurationTabs::Options(const char *key) const
{
    // Options groups are registered under their key, so this finds the group, not its radio
    // buttons.
    return qobject_cast<QGroupBox *>(m_settings.Find(QLatin1String(key)));
}

} // namespace lm
