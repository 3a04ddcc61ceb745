/*
 * Tests the configuration page by driving its widgets with QTest key and mouse events and checking
 * what it shows, saves and applies. Each test first calls the fixture's OpenPage, which runs a
 * first start's load with Arizona and shows the page, because Control looks widgets up on that
 * page. Saved values are read back from the program INI, and live values through Configuration()
 * and AppliedConfiguration(). Tests that need files to be present at load write them before
 * OpenPage. The scripted asker and a recording host stand in for dialogs and the main window.
 */
#include "ConfigurationPageFixture.h"

#include "common/FileUtils.h"
#include "gui/support/CustomisationTable.h"
#include "schedule/Schedule.h"
#include "shell/Configuration.h"
#include "shell/Customization.h"
#include "shell/RecentWorkList.h"
#include "shell/States.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>

using namespace lm;
using lm::test::ConfigurationPageTest;

namespace {

// Picks a radio button by its position in the group's findChildren order; the orientation case
// relies on index 1 being saved as "1".
QRadioButton *OptionButton(QGroupBox *group, int index)
{
    return group->findChildren<QRadioButton *>()[index];
}

// Every other lookup by key needs exactly one widget with that name: a duplicate gives a size of
// 2, a missing control 0.
TEST_F(ConfigurationPageTest, EverySettingHasOneControlNamedAfterItsKey)
{
    TConfigurationPage &page = OpenPage();
    for (const TConfiguration::TSetting &setting : TConfiguration::Settings()) {
        const QList<QWidget *> controls = page.findChildren<QWidget *>(QLatin1String(setting.key));
        EXPECT_EQ(controls.size(), 1) << setting.key;
    }
    const auto *tabs = Control<QTabWidget>("ConfigurationTabs");
    // An assert rather than an expect, so that the loop never reads past the nine captions when
    // the count is wrong.
    ASSERT_EQ(tabs->count(), 9);
    const QStringList captions = {"General", "District", "User", "Update", "Mirror", "Editor", "Reports", "Help",
                                  "Options"};
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->tabText(i), captions[i]);
    EXPECT_EQ(page.PageType(), TPageType::Configuration);
    ASSERT_NE(page.PageToolBar(), nullptr);
    // The page registers as a configuration page with a toolbar and a single menu.
    ASSERT_EQ(page.PageMenus().size(), 1);
}

// With no program INI written, every control shows the built-in default of a first start.
TEST_F(ConfigurationPageTest, ControlsShowTheDefaultsOfAFirstStart)
{
    OpenPage();
    EXPECT_EQ(Control<QComboBox>("State")->currentText(), u"Arizona");
    EXPECT_TRUE(Control<QCheckBox>("AutomaticUpdate")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("UseURL")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("UseFTP")->isChecked());
    // FtpSite stays disabled while UseURL is the chosen radio button; the save test shows it
    // enabled after UseFTP is clicked.
    EXPECT_FALSE(Control<QLineEdit>("FtpSite")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>("AutoSaveInterval")->text(), u"600");
    EXPECT_EQ(Control<QComboBox>("EditorFontName")->currentText(), u"Arial");
    EXPECT_EQ(Control<QComboBox>("PrinterFontSize")->currentText(), u"10");
    EXPECT_EQ(Control<QLineEdit>("MarginBottom")->text(), u"0.60");
    EXPECT_EQ(Control<QLineEdit>("lsMarginLeft")->text(), u"0.75");
    EXPECT_EQ(Control<QLineEdit>("ReportHeading1")->text(), u"DEPARTMENT OF REVENUE");
    EXPECT_EQ(Control<QComboBox>("DefaultPrinter")->currentText(), u"Windows Default");
    // The version field shows the running program's version, and the user can't edit it.
    EXPECT_EQ(Control<QLineEdit>("ExeVersion")->text(), ProgramVersion());
    EXPECT_TRUE(Control<QLineEdit>("ExeVersion")->isReadOnly());
    EXPECT_EQ(Control<QComboBox>("FloppyDrive")->currentText(), u"A:\\");
    EXPECT_EQ(Control<QLineEdit>("UserID")->text(), UserName());
}

// One setting of each kind, changed through its control, then "Save": the
// program INI holds the new value under the control's name.
TEST_F(ConfigurationPageTest, SaveWritesEachKindOfControlUnderItsKey)
{
    TConfigurationPage &page = OpenPage();
    // The tab is shown before the change so the control is on screen to take clicks and keys;
    // saved is the expected INI text under key.
    struct TCase
    {
        int tab;
        const char *key;
        std::function<void()> change;
        QString saved;
    };
    const std::vector<TCase> cases = {
        {TConfigurationPage::DistrictTab, "DistrictName",
         [&] { QTest::keyClicks(Control<QLineEdit>("DistrictName"), QStringLiteral("Central District")); },
         QStringLiteral("Central District")},
        {TConfigurationPage::EditorTab, "UseBackups",
         [&] { ClickButton(Control<QCheckBox>("UseBackups")); }, QStringLiteral("N")},
        {TConfigurationPage::UpdateTab, "UseFTP",
         [&] { ClickButton(Control<QRadioButton>("UseFTP")); }, QStringLiteral("Y")},
        {TConfigurationPage::ReportsTab, "PageOrientation",
         [&] { ClickButton(OptionButton(Control<QGroupBox>("PageOrientation"), 1)); },
         QStringLiteral("1")},
        {TConfigurationPage::ReportsTab, "PrinterFontSize",
         [&] {
             // Down from the default "10" selects the next item, "11", which is the text expected
             // in the INI.
             QComboBox *size = Control<QComboBox>("PrinterFontSize");
             size->setFocus();
             QTest::keyClick(size, Qt::Key_Down);
         },
         QStringLiteral("11")},
        {TConfigurationPage::UpdateTab, "FtpPassword",
         [&] { QTest::keyClicks(Control<QLineEdit>("FtpPassword"), QStringLiteral("s3cret")); },
         QStringLiteral("s3cret")},
    };
    // The cases run in order, each switching to its tab before it changes its control.
    for (const TCase &c : cases) {
        page.ShowTab(c.tab);
        c.change();
    }
    EXPECT_TRUE(page.HasChanges());
    // The margin group of the other orientation is put away.
    EXPECT_TRUE(Control<QLineEdit>("MarginTop")->parentWidget()->isHidden());
    // Choosing orientation option 1 hides the group that holds MarginTop and shows the one that
    // holds lsMarginTop.
    EXPECT_FALSE(Control<QLineEdit>("lsMarginTop")->parentWidget()->isHidden());
    // Clicking UseFTP enables the FTP site field.
    EXPECT_TRUE(Control<QLineEdit>("FtpSite")->isEnabled());

    // Save must emit ConfigurationApplied exactly once.
    int applied = 0;
    QObject::connect(&page, &TConfigurationPage::ConfigurationApplied, [&] { ++applied; });
    QTest::mouseClick(Control<QPushButton>("SaveButton"), Qt::LeftButton);

    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(page.HasChanges());
    for (const TCase &c : cases)
        EXPECT_EQ(Saved(QLatin1String(c.key)), c.saved) << c.key;
    // UseURL and UseFTP are exclusive, so clicking UseFTP saves UseURL as "N" without touching it
    // directly.
    EXPECT_EQ(Saved(QStringLiteral("UseURL")), u"N");
    // A setting no case touched is still written with its current value.
    EXPECT_EQ(Saved(QStringLiteral("State")), u"Arizona");
    // The in-memory configuration follows the save as well as the file.
    EXPECT_FALSE(Configuration().IsChecked(QStringLiteral("UseBackups")));
    // The join puts every error message in the failure output.
    EXPECT_TRUE(m_messages.errors.isEmpty()) << m_messages.errors.join(u'\n').toStdString();
}

TEST_F(ConfigurationPageTest, PasswordIsShownMasked)
{
    OpenPage();
    // The FTP password is masked while typed.
    EXPECT_EQ(Control<QLineEdit>("FtpPassword")->echoMode(), QLineEdit::Password);
}

// Down from Arizona gives Arkansas; saving sets the state index to 3 and creates the AR home
// folder, which SetUp never made.
TEST_F(ConfigurationPageTest, ChoosingAnotherStateAppliesItOnSave)
{
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::GeneralTab);
    QComboBox *state = Control<QComboBox>("State");
    state->setFocus();
    QTest::keyClick(state, Qt::Key_Down);
    ASSERT_EQ(state->currentText(), u"Arkansas");
    ASSERT_TRUE(page.SaveChanges());
    EXPECT_EQ(StateIndex(), 3);
    EXPECT_EQ(Saved(QStringLiteral("State")), u"Arkansas");
    EXPECT_TRUE(QFileInfo(HomePath(QStringLiteral("AR"))).isDir());
}

// Grid row 1 is saved as HelpCaption2 and HelpCommand2, so keys count from one. Enter in column 0
// moves to column 1 and Enter in column 1 moves to the next row, so two entries end at (2, 0).
TEST_F(ConfigurationPageTest, HelpGridRowsAreSavedAndEnterMovesToTheNextCell)
{
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::HelpTab);
    auto *grid = Control<QTableWidget>("HelpItems");
    ASSERT_EQ(grid->rowCount(), 15);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), u"Menu Caption");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), u"URL, Help File, or Command");

    grid->setFocus();
    grid->setCurrentCell(1, 0);
    const QStringList typed = {QStringLiteral("Rates"), QStringLiteral("https://rates.example.invalid/")};
    for (const QString &text : typed) {
        // F2 opens the cell editor, which takes focus from the grid; the assert confirms the text
        // goes to the editor.
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the commit and the move to the next cell finish before the next F2.
        QApplication::processEvents();
    }
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), 0);

    ASSERT_TRUE(page.SaveChanges());
    EXPECT_EQ(Saved(QStringLiteral("HelpCaption2")), u"Rates");
    EXPECT_EQ(Saved(QStringLiteral("HelpCommand2")), u"https://rates.example.invalid/");
    // Rows left untouched are written as empty values, not left out: Saved would return
    // "<missing>".
    EXPECT_EQ(Saved(QStringLiteral("HelpCaption1")), u"");
    EXPECT_EQ(Saved(QStringLiteral("HelpCommand15")), u"");
    // HelpItems counts from zero, so grid row 1 is item [1].
    EXPECT_EQ(Configuration().HelpItems()[1].caption, u"Rates");
}

// Cancel goes back to the last saved values, not to those of the first start.
TEST_F(ConfigurationPageTest, CancelShowsTheSavedConfigurationAgain)
{
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::DistrictTab);
    QTest::keyClicks(Control<QLineEdit>("DistrictName"), QStringLiteral("North"));
    // This first save makes "North" the value that Cancel returns to.
    ASSERT_TRUE(page.SaveChanges());

    QLineEdit *name = Control<QLineEdit>("DistrictName");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral(" and South"));
    page.ShowTab(TConfigurationPage::EditorTab);
    ClickButton(Control<QCheckBox>("UseImpliedDecimal"));
    ASSERT_TRUE(page.HasChanges());

    // One Cancel reverts edits on two tabs, the district name and an editor check box.
    QTest::mouseClick(Control<QPushButton>("CancelButton"), Qt::LeftButton);
    EXPECT_EQ(name->text(), u"North");
    EXPECT_FALSE(Control<QCheckBox>("UseImpliedDecimal")->isChecked());
    EXPECT_FALSE(page.HasChanges());
    EXPECT_EQ(Saved(QStringLiteral("DistrictName")), u"North");
    EXPECT_EQ(Configuration().Value(QStringLiteral("DistrictName")), u"North");
}

// The timer follows the check box and the interval at once; "Cancel" puts it back.
TEST_F(ConfigurationPageTest, TimedSavesApplyAtOnceAndCancelPutsThemBack)
{
    // Timed-save changes reach the applied configuration without Save.
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::EditorTab);
    QLineEdit *interval = Control<QLineEdit>("AutoSaveInterval");
    const struct
    {
        const char *typed;
        const char *shown;
        int milliseconds;
    } cases[] = {{"30", "60", 60000}, {"61", "61", 61000}, {"ten", "60", 60000}};
    for (const auto &c : cases) {
        interval->setFocus();
        interval->selectAll();
        QTest::keyClicks(interval, QLatin1String(c.typed));
        // Tab leaves the field, which triggers the rewrite.
        QTest::keyClick(interval, Qt::Key_Tab);
        EXPECT_EQ(interval->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(AppliedConfiguration().autoSaveMilliseconds, c.milliseconds) << c.typed;
    }
    ClickButton(Control<QCheckBox>("UseTimedSaves"));
    EXPECT_FALSE(AppliedConfiguration().autoSaveEnabled);

    // Cancel restores the saved 600 seconds, 600000 ms, and turns timed saves back on.
    page.CancelChanges();
    EXPECT_TRUE(AppliedConfiguration().autoSaveEnabled);
    EXPECT_EQ(AppliedConfiguration().autoSaveMilliseconds, 600000);
    EXPECT_EQ(interval->text(), u"600");
}

// A margin is rewritten with two decimals when its field is left: "1.5" becomes "1.50", "$2" drops
// the sign to "2.00", and "x" becomes "0.00".
TEST_F(ConfigurationPageTest, LeavingAMarginFieldRewritesIt)
{
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::ReportsTab);
    QLineEdit *margin = Control<QLineEdit>("MarginLeft");
    const std::pair<const char *, const char *> cases[] = {{"1.5", "1.50"}, {"$2", "2.00"}, {"x", "0.00"}};
    for (const auto &[typed, shown] : cases) {
        margin->setFocus();
        margin->selectAll();
        QTest::keyClicks(margin, QLatin1String(typed));
        QTest::keyClick(margin, Qt::Key_Return); // Enter moves on, which leaves the field
        EXPECT_EQ(margin->text(), QLatin1String(shown)) << typed;
        EXPECT_NE(QApplication::focusWidget(), margin);
    }
}

// Each tab focuses its own first field. OptionsTab is shown twice, the second time after leaving
// it, and the out-of-range tab 99 falls back to tab 0 and Department.
TEST_F(ConfigurationPageTest, ShowTabSelectsTheTabAndFocusesItsFirstField)
{
    TConfigurationPage &page = OpenPage();
    const std::pair<int, const char *> cases[] = {
        {TConfigurationPage::DistrictTab, "DistrictName"}, {TConfigurationPage::UserTab, "AuditorID"},
        {TConfigurationPage::UpdateTab, "AutomaticUpdate"}, {TConfigurationPage::MirrorTab, "UseMirror"},
        {TConfigurationPage::EditorTab, "UseAutoCompletion"}, {TConfigurationPage::HelpTab, "UseCustomHelp"},
        {TConfigurationPage::OptionsTab, "RecentWorkCount"},  {TConfigurationPage::GeneralTab, "Department"},
        {TConfigurationPage::OptionsTab, "RecentWorkCount"},  {99, "Department"},
    };
    for (const auto &[tab, first] : cases) {
        page.ShowTab(tab);
        // GeneralTab is tab 0 here, the tab 99 falls back to.
        EXPECT_EQ(page.CurrentTab(), tab == 99 ? 0 : tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << first;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(first));
    }
}

// The page starts with DistrictName focused and yellow; Enter moves focus to the next field and
// the yellow goes with it.
TEST_F(ConfigurationPageTest, FocusedEditFieldIsYellow)
{
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::DistrictTab);
    QLineEdit *name = Control<QLineEdit>("DistrictName");
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>("DistrictAddress1"));
    EXPECT_NE(name->palette().color(QPalette::Base), QColor(Qt::yellow));
}

// With no changes, leaving neither asks nor blocks. The scripted answers are used in order: Cancel
// keeps the page and the edit, and No leaves and drops the edit back to the saved empty value.
TEST_F(ConfigurationPageTest, LeavingWithChangesAsksWhetherToSave)
{
    TConfigurationPage &page = OpenPage();
    EXPECT_TRUE(page.LeavePage());
    EXPECT_TRUE(m_messages.questions.isEmpty());

    QLineEdit *division = Control<QLineEdit>("Division");
    page.ShowTab(TConfigurationPage::GeneralTab);
    QTest::keyClicks(division, QStringLiteral("Audits"));
    m_messages.choices = {TAnswer::Cancel, TAnswer::No};
    EXPECT_FALSE(page.LeavePage());
    EXPECT_EQ(division->text(), u"Audits");
    EXPECT_TRUE(page.LeavePage());
    EXPECT_EQ(division->text(), u"");
    // Each LeavePage with changes asks once, so two questions for Cancel and No.
    EXPECT_EQ(m_messages.questions.size(), 2);
    EXPECT_EQ(m_messages.questions.value(0), u"Save the changes to the configuration?");

    QTest::keyClicks(division, QStringLiteral("Field"));
    // Yes saves before leaving, so the INI holds the new Division.
    m_messages.choices = {TAnswer::Yes};
    EXPECT_TRUE(page.LeavePage());
    EXPECT_EQ(Saved(QStringLiteral("Division")), u"Field");
}

// District defaults go through the asker's file dialog, whose arguments are recorded as
// title|filter|folder.
TEST_F(ConfigurationPageTest, DistrictDefaultsReadTheChosenFileIntoTheControls)
{
    TConfigurationPage &page = OpenPage();
    const QString file = HomePath(QStringLiteral("AZ/Phoenix.ini"));
    // The lowercase "n" still clears UseBackups, the file's ExeVersion is ignored, and
    // HelpCaption3 fills grid row 2.
    WriteFile(file, "[Configuration]\r\nDistrictName=Phoenix\r\nUseBackups=n\r\nExeVersion=0.1\r\n"
                    "HelpCaption3=Manual\r\n");
    m_asker.file = file;
    page.ShowTab(TConfigurationPage::DistrictTab);
    QTest::mouseClick(Control<QPushButton>("DistrictDefaults"), Qt::LeftButton);

    ASSERT_EQ(m_asker.asked.size(), 1);
    EXPECT_EQ(m_asker.asked[0], QStringLiteral("Open Configuration File|Configuration Files (*.ini)|") + StateSystemFolder());
    EXPECT_EQ(Control<QLineEdit>("DistrictName")->text(), u"Phoenix");
    EXPECT_FALSE(Control<QCheckBox>("UseBackups")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("ExeVersion")->text(), ProgramVersion());
    EXPECT_EQ(Control<QTableWidget>("HelpItems")->item(2, 0)->text(), u"Manual");
    EXPECT_TRUE(page.HasChanges());
    // The file's values only fill the controls: the live configuration keeps its value until Save.
    EXPECT_EQ(Configuration().Value(QStringLiteral("DistrictName")), u"");
}

// State.ini is written before OpenPage so the first start loads its values.
TEST_F(ConfigurationPageTest, ReportDefaultsReadOnlyTheReportsTabFromStateIni)
{
    WriteFile(HomePath(QStringLiteral("AZ/State.ini")), "[Configuration]\r\nMarginTop=1.00\r\n"
                                                        "ReportHeading1=ARIZONA\r\nDistrictName=State\r\n");
    TConfigurationPage &page = OpenPage();
    // The first start read State.ini already; the page's own edits are what it puts back.
    page.ShowTab(TConfigurationPage::ReportsTab);
    QLineEdit *heading = Control<QLineEdit>("ReportHeading1");
    heading->setFocus();
    heading->selectAll();
    QTest::keyClicks(heading, QStringLiteral("Other"));
    page.ShowTab(TConfigurationPage::DistrictTab);
    QLineEdit *district = Control<QLineEdit>("DistrictName");
    district->selectAll();
    QTest::keyClicks(district, QStringLiteral("Mine"));

    // The button restores the report values from State.ini but leaves the district name typed on
    // another tab, even though State.ini has one.
    QTest::mouseClick(Control<QPushButton>("ReportDefaults"), Qt::LeftButton);
    EXPECT_EQ(heading->text(), u"ARIZONA");
    EXPECT_EQ(Control<QLineEdit>("MarginTop")->text(), u"1.00");
    EXPECT_EQ(district->text(), u"Mine");
}

// File and colour choices come from the scripted asker; what the page asked is checked through its
// records.
TEST_F(ConfigurationPageTest, PicturesAndColourAreChosenWithDialogs)
{
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::OptionsTab);
    m_asker.file = QStringLiteral("/pictures/logo.bmp");
    QTest::mouseClick(Control<QPushButton>("BrowseBackgroundImage"), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>("BackgroundImage")->text(), u"/pictures/logo.bmp");
    EXPECT_EQ(m_asker.asked.value(0), QStringLiteral("Background Image|Bitmaps (*.bmp)|") + StateSystemFolder());

    // Windows colour numbers: red in the low byte.
    m_asker.colour = QColor(0x11, 0x22, 0x33);
    QTest::mouseClick(Control<QPushButton>("ChooseBackgroundColor"), Qt::LeftButton);
    // The asker is shown the current background colour, white.
    EXPECT_EQ(m_asker.shownColour, QColor(Qt::white));
    // 0x11, 0x22, 0x33 gives 0x332211, that is 3351057.
    EXPECT_EQ(Control<QLineEdit>("BackgroundColor")->text(), QString::number(0x332211));

    page.ShowTab(TConfigurationPage::ReportsTab);
    // An empty result from the asker counts as no choice, so the logo field stays empty.
    m_asker.file.clear();
    QTest::mouseClick(Control<QPushButton>("BrowseReportLogo"), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>("ReportLogo")->text(), u"");
    EXPECT_EQ(m_asker.asked.value(1), QStringLiteral("Report Logo|Bitmaps (*.bmp)|") + StateSystemFolder());

    page.ShowTab(TConfigurationPage::OptionsTab);
    // The associations button only hands off to the asker.
    QTest::mouseClick(Control<QPushButton>("AssociateExt"), Qt::LeftButton);
    EXPECT_EQ(m_asker.associationsShown, 1);
}

TEST_F(ConfigurationPageTest, ClearListEmptiesTheRecentWorkListAndItsFile)
{
    TConfigurationPage &page = OpenPage();
    // Adding an entry writes the recent-work file, which the assert checks before clearing.
    AddRecentWork(QStringLiteral("Acme.AUD"));
    ASSERT_FALSE(ReadFile(TRecentWorkList::DefaultPath()).isEmpty());
    int cleared = 0;
    QObject::connect(&page, &TConfigurationPage::RecentWorkCleared, [&] { ++cleared; });
    page.ShowTab(TConfigurationPage::OptionsTab);
    QTest::mouseClick(Control<QPushButton>("ClearRecentList"), Qt::LeftButton);
    EXPECT_TRUE(RecentWork().Items().isEmpty());
    EXPECT_TRUE(ReadFile(TRecentWorkList::DefaultPath()).isEmpty());
    // The clear is announced once through RecentWorkCleared.
    EXPECT_EQ(cleared, 1);
}

// With no README.TXT, the page reports one error and opens nothing; once the file exists, its home
// path is handed to the asker.
TEST_F(ConfigurationPageTest, ViewReadmeOpensTheProgramFoldersReadme)
{
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::UpdateTab);
    QTest::mouseClick(Control<QPushButton>("ViewReadme"), Qt::LeftButton);
    EXPECT_TRUE(m_asker.opened.isEmpty());
    EXPECT_EQ(m_messages.errors.size(), 1);

    WriteFile(HomePath(QStringLiteral("README.TXT")), "Read me\r\n");
    QTest::mouseClick(Control<QPushButton>("ViewReadme"), Qt::LeftButton);
    EXPECT_EQ(m_asker.opened, QStringList{HomePath(QStringLiteral("README.TXT"))});
    EXPECT_FALSE(Control<QPushButton>("CheckNow")->isEnabled());
}

// The status label's availability property is "disabled" while UseMirror is off, then "missing" or
// "found" for the typed path.
TEST_F(ConfigurationPageTest, MirrorFolderStatusShowsWhetherTheFolderExists)
{
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::MirrorTab);
    QLabel *status = Control<QLabel>("MirrorFolderStatus");
    EXPECT_EQ(status->property("availability").toString(), u"disabled");
    ClickButton(Control<QCheckBox>("UseMirror"));
    QLineEdit *folder = Control<QLineEdit>("MirrorFolder");
    QTest::keyClicks(folder, HomePath(QStringLiteral("Mirror")));
    EXPECT_EQ(status->property("availability").toString(), u"missing");
    QDir().mkpath(HomePath(QStringLiteral("Mirror")));
    // Creating the folder alone doesn't update the label; the next keystroke makes the page check
    // the path again.
    QTest::keyClicks(folder, QStringLiteral("/"));
    EXPECT_EQ(status->property("availability").toString(), u"found");
}

// The minimum font size starts enabled at 7 and is disabled once PrintToFit is clicked.
TEST_F(ConfigurationPageTest, PrintToFitEnablesTheMinimumSize)
{
    TConfigurationPage &page = OpenPage();
    page.ShowTab(TConfigurationPage::ReportsTab);
    QComboBox *minimum = Control<QComboBox>("MinimumFontSize");
    EXPECT_TRUE(minimum->isEnabled());
    EXPECT_EQ(minimum->currentText(), u"7");
    ClickButton(Control<QCheckBox>("PrintToFit"));
    EXPECT_FALSE(minimum->isEnabled());
}

} // namespace

namespace {

using test::WriteCustomisation;

// Finds the first label whose buddy is the control, or nullptr when none is.
QLabel *LabelOf(const QWidget *page, const QWidget *control)
{
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

// Rows for Config.dat under the AZ home folder, read by the start, set each control's tooltip,
// caption, default, visibility and which modes enable it.
TEST_F(ConfigurationPageTest, CustomisationSetsHintsCaptionsStatesAndValues)
{
    //                  window    control       field hint             caption             token default integr. stand. visible
    WriteCustomisation(HomePath(QStringLiteral("AZ/Config.dat")),
                       {{"Config", "UseBackups", "", "", "Keep backups", "Keep two backups", "", "", "X", "X", "X"},
                        {"Config", "Division", "", "", "<none>", "", "", "Audit", "X", "", "X"},
                        {"Config", "AuditorFax", "", "", "", "", "", "", "X", "X", ""}});
    TConfigurationPage &page = OpenPage();
    ASSERT_TRUE(Customization().IsLoaded());

    QCheckBox *backups = Control<QCheckBox>("UseBackups");
    // The table's caption replaces the check box text, and its hint becomes the tooltip.
    EXPECT_EQ(backups->text(), u"Keep two backups");
    EXPECT_EQ(backups->toolTip(), u"Keep backups");
    EXPECT_TRUE(backups->isEnabled());

    QLineEdit *division = Control<QLineEdit>("Division");
    EXPECT_EQ(division->text(), u"Audit");
    EXPECT_FALSE(division->isEnabled());
    EXPECT_TRUE(division->toolTip().isEmpty());
    ASSERT_NE(LabelOf(&page, division), nullptr);
    EXPECT_FALSE(LabelOf(&page, division)->isEnabled());
    EXPECT_EQ(LabelOf(&page, division)->text(), u"Division");

    QLineEdit *fax = Control<QLineEdit>("AuditorFax");
    // A control marked not visible is hidden along with its label.
    EXPECT_TRUE(fax->isHidden());
    EXPECT_TRUE(LabelOf(&page, fax)->isHidden());

    // Integrated mode enables the controls the table marks for it.
    page.SetIntegratedMode(true);
    EXPECT_TRUE(division->isEnabled());

    // The table's value is the configuration's once saved.
    EXPECT_FALSE(page.HasChanges());
    // The table's default counts as loaded, not as a change, yet it is written when the page is
    // saved.
    ASSERT_TRUE(page.SaveChanges());
    EXPECT_EQ(Saved(QStringLiteral("Division")), u"Audit");
}

} // namespace

namespace {

// A printer or size the lists do not offer (not installed here, or from an
// older configuration) is shown and saved as it was.
TEST_F(ConfigurationPageTest, DropDownValuesOutsideTheirListAreKept)
{
    // The program INI is written before OpenPage so the start loads these values.
    WriteFile(ProgramIniPath(), "[Configuration]\r\nState=Arizona\r\nDefaultPrinter=Office Laser\r\n"
                                "EditorFontSize=42\r\n");
    TConfigurationPage &page = OpenPage();
    QComboBox *printer = Control<QComboBox>("DefaultPrinter");
    // Values missing from a list still become current and are saved as they were, while the lists
    // keep their usual first items.
    EXPECT_EQ(printer->itemText(0), u"Windows Default");
    EXPECT_EQ(printer->currentText(), u"Office Laser");
    EXPECT_EQ(Control<QComboBox>("EditorFontSize")->currentText(), u"42");
    EXPECT_EQ(Control<QComboBox>("EditorFontSize")->itemText(0), u"8");
    ASSERT_TRUE(page.SaveChanges());
    EXPECT_EQ(Saved(QStringLiteral("DefaultPrinter")), u"Office Laser");
    EXPECT_EQ(Saved(QStringLiteral("EditorFontSize")), u"42");
}

} // namespace

namespace {

// The main window as the page sees it: what it was asked to do.
class TRecordingHost : public IWorkbenchHost
{
public:
    // Records each page it is asked to host, in order.
    void HostPage(TWorkbenchPage *page) override { hosted << page; }
    void ShowExplorerView() override { ++explorerShown; }
    // Status, folder and editor calls are accepted and ignored.
    void ShowStatus(const QString &) override {}
    void FolderFilesChanged() override {}
    void AddEditorWindow(IEditorWindow *) override {}

    QList<TWorkbenchPage *> hosted;
    // Counts how often the explorer view is asked for.
    int explorerShown = 0;
};

TEST_F(ConfigurationPageTest, TheMainWindowHostsThePageAndShowsTheExplorerAfterSaveOrCancel)
{
    TConfigurationPage &page = OpenPage();
    TRecordingHost host;
    // The host is set after OpenPage; TearDown sets it back to null before the page is destroyed.
    SetWorkbenchHost(&host);
    page.ShowTab(TConfigurationPage::UserTab);
    // Showing a tab has the main window host the page once.
    EXPECT_EQ(host.hosted, QList<TWorkbenchPage *>{&page});
    EXPECT_EQ(host.explorerShown, 0);
    page.CancelChanges();
    EXPECT_EQ(host.explorerShown, 1);
    // Cancel and Save each ask for the explorer view once, so the count goes from 0 to 2.
    EXPECT_TRUE(page.SaveChanges());
    EXPECT_EQ(host.explorerShown, 2);
}

} // namespace
