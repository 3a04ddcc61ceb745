/*
 * GUI tests of the taxpayer page hosted in the main window fixture. Each test makes or opens an
 * audit folder and drives the page's fields, tabs and actions as a user would. It then checks what
 * the page shows, what the base fixture's message and editor recorders saw, and what TAXPAYER.INI
 * and the other folder files hold. The fixture makes the preview before the page and removes any
 * customisation files a test wrote, so the next test loads the program's own. Type, Choose and
 * MoveTo move focus and send keys, so the page's handlers for leaving a field run as they would
 * for a user.
 */
#include "audit/AuditFields.h"
#include "audit/DatabaseSearchDlg.h"
#include "audit/TaxpayerForm.h"
#include "audit/TaxpayerPage.h"
#include "common/IniFile.h"
#include "gui/shell/MainWindowFixture.h"
#include "gui/support/CustomisationTable.h"
#include "reports/PreviewForm.h"
#include "reports/ReportStatusForm.h"
#include "schedule/Schedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

namespace lm {
namespace {

// The main window with the preview and the taxpayer page made after it, as the program makes them.
class TaxpayerPageTest : public test::MainWindowTest
{
protected:
    // The preview is made before the page, in the order the program uses. Its file viewer is
    // replaced with one that ignores the path it is given.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_preview = new TPreviewForm;
        m_preview->SetFileViewer([](const QString &) {});
        m_page = new TTaxpayerPage;
        // Focus changes and key clicks depend on the window being active; without this, the
        // handlers for leaving a field would not fire.
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    // The page goes before the preview, the reverse of their creation. If a widget was already
    // deleted, its QPointer is null and the delete does nothing.
    void TearDown() override
    {
        delete m_page.data();
        delete m_preview.data();
        // The customisation is the program's: a table a test wrote goes with the test.
        QFile::remove(HomePath(QStringLiteral("AZ/Config.dat")));
        QFile::remove(HomePath(QStringLiteral("AZ/Hints.ini")));
        // Reloaded after the files are removed, so the next test sees the program's own
        // customisation.
        Customization().Load();
        MainWindowTest::TearDown();
    }

    // The chain runs from field key to field index to control name to control. When the key names
    // no line edit, a failure is recorded and null is returned.
    QLineEdit *TaxpayerEdit(const char *key) const
    {
        auto *edit = qobject_cast<QLineEdit *>(
            m_page->Control(TaxpayerControlName(TaxpayerFieldIndex(QLatin1String(key)))));
        EXPECT_NE(edit, nullptr) << key;
        return edit;
    }
    // The same lookup for audit-tab controls; qobject_cast returns null when the control is not of
    // the requested type.
    template <typename TControl> TControl *AuditControl(const char *key) const
    {
        auto *control = qobject_cast<TControl *>(m_page->Control(AuditControlName(AuditFieldIndex(QLatin1String(key)))));
        EXPECT_NE(control, nullptr) << key;
        return control;
    }
    QLineEdit *AuditEdit(const char *key) const { return AuditControl<QLineEdit>(key); }
    QComboBox *AuditCombo(const char *key) const { return AuditControl<QComboBox>(key); }

    // Types into a field as the user does: the focus goes to it, its text is replaced.
    static void Type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Chooses from a drop-down list by typing the start of the entry, as the user does.
    static void Choose(QComboBox *combo, const QString &start)
    {
        // Keys typed within the keyboard interval continue the previous search.
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
        QTest::keyClicks(combo, start);
    }
    // The focus moves on, leaving the field that had it.
    static void MoveTo(QWidget *next)
    {
        next->setFocus(Qt::TabFocusReason);
        // Processing events lets the focus-out handlers of the field that was left run before the
        // test checks their effects.
        QApplication::processEvents();
    }

    // Opens a sample folder from the explorer: its taxpayer page is shown.
    void OpenSample(const QString &name)
    {
        ClickFolder(FolderNode(name));
        ASSERT_EQ(m_window->HostedPage(), m_page.data());
    }
    void ClickFolder(QTreeWidgetItem *node)
    {
        ASSERT_NE(node, nullptr);
        // OpenSelectedNode acts on the tree's current item, so the node must be selected first.
        Tree()->setCurrentItem(node);
        m_window->OpenSelectedNode();
    }

    // These QPointers become null if the widgets are deleted elsewhere, which keeps TearDown from
    // deleting them twice.
    QPointer<TPreviewForm> m_preview;
    QPointer<TTaxpayerPage> m_page;
};

TEST_F(TaxpayerPageTest, NewTaxpayerWithTwoAuditsIsSavedWithItsFilingDetail)
{
    m_window->FindAction(QStringLiteral("Audit Folder"))->trigger();
    TAudit *folder = CurrentAudit();
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(m_window->HostedPage(), m_page.data());
    EXPECT_EQ(TaxpayerEdit("Folder ID")->text(), folder->FolderName());

    Type(TaxpayerEdit("Taxpayer ID"), QStringLiteral("4100-555001"));
    Type(TaxpayerEdit("Legal Name"), QStringLiteral("Harbor Lights Marine Supply Inc"));
    Type(TaxpayerEdit("Mailing Address 1"), QStringLiteral("PO Box 77"));
    // After Mailing Address 1 is left, DBA holds the legal name and Record Location 1 holds the
    // first address line, though neither was typed.
    MoveTo(TaxpayerEdit("Mailing Address 2"));
    EXPECT_EQ(TaxpayerEdit("DBA")->text(), QStringLiteral("Harbor Lights Marine Supply Inc"));
    EXPECT_EQ(TaxpayerEdit("Record Location 1")->text(), QStringLiteral("PO Box 77"));
    EXPECT_TRUE(m_page->Action(QStringLiteral("Save"))->isEnabled());
    EXPECT_TRUE(m_page->AuditGrid()->isHidden());

    // The first audit's tab is there before its audit is.
    ASSERT_EQ(m_page->Tabs()->count(), 2);
    m_page->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(AuditEdit("Business Name")->text(), QStringLiteral("Harbor Lights Marine Supply Inc"));
    // Typing "Lod" picks "Lodgings Tax", and the tab takes the tax type as its caption.
    Choose(AuditCombo("Tax Type"), QStringLiteral("Lod"));
    EXPECT_EQ(AuditCombo("Tax Type")->currentText(), QStringLiteral("Lodgings Tax"));
    EXPECT_EQ(m_page->Tabs()->tabText(1), QStringLiteral("Lodgings Tax"));
    // A location "000" names no location; "0012" does.
    Type(AuditEdit("Location ID"), QStringLiteral("000"));
    MoveTo(AuditEdit("Beginning Period"));
    EXPECT_EQ(m_page->Tabs()->tabText(1), QStringLiteral("Lodgings Tax"));
    Type(AuditEdit("Location ID"), QStringLiteral("0012"));
    MoveTo(AuditEdit("Beginning Period"));
    EXPECT_EQ(m_page->Tabs()->tabText(1), QStringLiteral("Lodgings Tax/0012"));
    // "1-1-22" is rewritten as "01/01/2022" when the field is left.
    Type(AuditEdit("Beginning Period"), QStringLiteral("1-1-22"));
    MoveTo(AuditEdit("Ending Period"));
    EXPECT_EQ(AuditEdit("Beginning Period")->text(), QStringLiteral("01/01/2022"));
    Type(AuditEdit("Ending Period"), QStringLiteral("12/31/22"));
    MoveTo(AuditCombo("Reporting Interval"));
    EXPECT_EQ(AuditEdit("Ending Period")->text(), QStringLiteral("12/31/2022"));
    Choose(AuditCombo("Reporting Interval"), QStringLiteral("Q"));
    EXPECT_EQ(AuditCombo("Reporting Interval")->currentText(), QStringLiteral("Quarterly"));

    // The second audit starts from the values of the first.
    m_page->Action(QStringLiteral("New Tab"))->trigger();
    ASSERT_EQ(m_page->Tabs()->count(), 3);
    EXPECT_EQ(m_page->Tabs()->currentIndex(), 2);
    // The new audit copies the first audit's period but not its Location ID.
    EXPECT_TRUE(AuditEdit("Location ID")->text().isEmpty());
    EXPECT_EQ(AuditEdit("Beginning Period")->text(), QStringLiteral("01/01/2022"));
    Choose(AuditCombo("Tax Type"), QStringLiteral("Sa"));
    EXPECT_EQ(m_page->Tabs()->tabText(2), QStringLiteral("Sales Tax"));
    Choose(AuditCombo("Reporting Interval"), QStringLiteral("M"));
    EXPECT_EQ(AuditCombo("Reporting Interval")->currentText(), QStringLiteral("Monthly"));

    // Saving clears Modified and disables Save. Each audit's section is named by its tax type,
    // with "/location" added when it has a location: "Lodgings Tax/0012" but plain "Sales Tax".
    m_page->Action(QStringLiteral("Save"))->trigger();
    EXPECT_FALSE(folder->Modified());
    EXPECT_FALSE(m_page->Action(QStringLiteral("Save"))->isEnabled());
    TIniFile ini;
    ASSERT_EQ(ini.Load(folder->FilePath(QStringLiteral("TAXPAYER.INI"))), TIniFile::TLoad::Loaded);
    EXPECT_EQ(ini.Value(kGeneralSection, QStringLiteral("Taxpayer ID")), QStringLiteral("4100-555001"));
    EXPECT_EQ(ini.Value(kGeneralSection, QStringLiteral("DBA")), QStringLiteral("Harbor Lights Marine Supply Inc"));
    EXPECT_EQ(ini.Value(kGeneralSection, QStringLiteral("Record Location 1")), QStringLiteral("PO Box 77"));
    const QString lodgings = QStringLiteral("Lodgings Tax/0012");
    EXPECT_EQ(ini.Value(lodgings, QStringLiteral("Location ID")), QStringLiteral("0012"));
    EXPECT_EQ(ini.Value(lodgings, QStringLiteral("Beginning Period")), QStringLiteral("01/01/2022"));
    EXPECT_EQ(ini.Value(lodgings, QStringLiteral("Ending Period")), QStringLiteral("12/31/2022"));
    EXPECT_EQ(ini.Value(lodgings, QStringLiteral("Reporting Interval")), QStringLiteral("Quarterly"));
    EXPECT_EQ(ini.Value(QStringLiteral("Sales Tax"), QStringLiteral("Ending Period")), QStringLiteral("12/31/2022"));
    EXPECT_EQ(ini.Value(QStringLiteral("Sales Tax"), QStringLiteral("Reporting Interval")), QStringLiteral("Monthly"));

    // The audit shown gets its filing detail: one period per month.
    m_page->Action(QStringLiteral("Filing Detail"))->trigger();
    const QString filingDetail = folder->FilePath(QStringLiteral("Sales Tax.PER"));
    ASSERT_TRUE(QFileInfo::exists(filingDetail));
    EXPECT_EQ(m_editor.opened, QStringList{filingDetail});
    TSchedule schedule;
    ASSERT_TRUE(schedule.LoadFromFile(filingDetail));
    EXPECT_EQ(schedule.RowCount(), 12);
    // Rebuilt, it is opened again.
    m_editor.opened.clear();
    m_page->Action(QStringLiteral("Rebuild FD"))->trigger();
    EXPECT_EQ(m_editor.opened, QStringList{filingDetail});
    EXPECT_TRUE(m_messages.errors.isEmpty()) << m_messages.errors.join(u'\n').toStdString();
}

TEST_F(TaxpayerPageTest, AuditPeriodEndingBeforeItBeginsIsWarnedOfWhenLeft)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    m_page->Tabs()->setCurrentIndex(1);
    // Both dates are typed without leaving either field, so no warning appears yet.
    Type(AuditEdit("Beginning Period"), QStringLiteral("07/01/2021"));
    Type(AuditEdit("Ending Period"), QStringLiteral("06/30/2021"));
    EXPECT_TRUE(m_messages.warnings.isEmpty());
    MoveTo(AuditEdit("County Code"));
    // The warning leaves both dates as typed, with neither cleared nor swapped.
    EXPECT_EQ(m_messages.warnings,
              QStringList{QStringLiteral("Please check the audit period. The ending date occurs before the beginning date.")});
    EXPECT_EQ(AuditEdit("Beginning Period")->text(), QStringLiteral("07/01/2021"));
    EXPECT_EQ(AuditEdit("Ending Period")->text(), QStringLiteral("06/30/2021"));
}

TEST_F(TaxpayerPageTest, CancelPutsBackWhatTheFolderHolds)
{
    OpenSample(QStringLiteral("Lakeshore Hospitality"));
    TAudit *folder = CurrentAudit();
    const int tabs = m_page->Tabs()->count();
    // Cancel is disabled until something changes. The audit grid is shown for a folder with
    // audits, and its last row holds the case totals.
    EXPECT_FALSE(m_page->Action(QStringLiteral("Cancel"))->isEnabled());
    EXPECT_FALSE(m_page->AuditGrid()->isHidden());
    EXPECT_EQ(m_page->AuditGrid()->item(m_page->AuditGrid()->rowCount() - 1, 0)->text(),
              QStringLiteral("Case Totals"));

    Type(TaxpayerEdit("Legal Name"), QStringLiteral("Someone Else"));
    // A tab erased goes after a question.
    m_page->Action(QStringLiteral("New Tab"))->trigger();
    // The queued answer true says yes to the delete question, which names the new tab's audit.
    m_messages.answers = {true};
    m_page->Action(QStringLiteral("Erase Tab"))->trigger();
    EXPECT_EQ(m_messages.questions.value(0), QStringLiteral("Delete the \"NewAudit4\" audit?"));
    EXPECT_EQ(m_page->Tabs()->count(), tabs);
    EXPECT_EQ(m_page->Tabs()->currentIndex(), tabs - 1);
    // A second new tab and a checkbox click give Cancel unsaved changes of two kinds to undo.
    m_page->Action(QStringLiteral("New Tab"))->trigger();
    EXPECT_EQ(m_page->Tabs()->count(), tabs + 1);
    auto *cityLimits = AuditControl<QCheckBox>("Within City Limits");
    cityLimits->click();
    ASSERT_TRUE(m_page->Action(QStringLiteral("Cancel"))->isEnabled());

    // Cancel drops both the unsaved tab and the typed name. The folder counts one audit fewer than
    // there are tabs, because the general tab is not an audit.
    m_page->Action(QStringLiteral("Cancel"))->trigger();
    EXPECT_FALSE(folder->Modified());
    EXPECT_EQ(m_page->Tabs()->count(), tabs);
    EXPECT_EQ(folder->AuditCount(), tabs - 1);
    EXPECT_EQ(TaxpayerEdit("Legal Name")->text(), QStringLiteral("Lakeshore Hospitality Group LLC"));
    EXPECT_FALSE(m_page->Action(QStringLiteral("Save"))->isEnabled());
}

TEST_F(TaxpayerPageTest, ClosingTheFolderLeavesThePage)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    ASSERT_NE(m_page->Form(), nullptr);
    // Closing the folder detaches the form, sends the window back to the explorer, cuts the page
    // down to the general tab and disables Print.
    EXPECT_TRUE(CurrentAudit()->Close());
    EXPECT_EQ(m_page->Form(), nullptr);
    EXPECT_EQ(m_window->PageType(), TPageType::Explorer);
    EXPECT_EQ(m_page->Tabs()->count(), 1);
    EXPECT_FALSE(m_page->Action(QStringLiteral("Print"))->isEnabled());

    // The toolbar's button and the View menu bring it back for the open folder.
    ClickFolder(FolderNode(QStringLiteral("Lakeshore Hospitality")));
    m_window->ShowExplorerView();
    m_window->FindAction(QStringLiteral("Taxpayer &Information"))->trigger();
    EXPECT_EQ(m_window->HostedPage(), m_page.data());
    EXPECT_EQ(&m_page->Form()->Folder(), CurrentAudit());
}

TEST_F(TaxpayerPageTest, FolderKeptOpenOnCancelKeepsItsPage)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    Type(TaxpayerEdit("Legal Name"), QStringLiteral("Someone Else"));
    // The queued Cancel answers the save question, so Close fails and the page keeps its edits and
    // its enabled Save.
    m_messages.choices = {TAnswer::Cancel};
    EXPECT_FALSE(CurrentAudit()->Close());
    EXPECT_EQ(m_messages.questions.size(), 1);
    ASSERT_NE(m_page->Form(), nullptr);
    EXPECT_EQ(&m_page->Form()->Folder(), CurrentAudit());
    EXPECT_EQ(m_window->HostedPage(), m_page.data());
    EXPECT_EQ(TaxpayerEdit("Legal Name")->text(), QStringLiteral("Someone Else"));
    EXPECT_TRUE(m_page->Action(QStringLiteral("Save"))->isEnabled());

    // The folders read again are new objects: the page holds on to none of the old ones.
    Tree()->ScanAudits(QFileInfo(SamplePath(QStringLiteral("Prairie Hardware.AUD"))).path());
    EXPECT_TRUE(m_page->Form() == nullptr || &m_page->Form()->Folder() == CurrentAudit());
    EXPECT_EQ(m_window->PageType(), TPageType::Explorer);
}

// The toolbar's "Taxpayer" pressed while editing: the page stays as it is.
TEST_F(TaxpayerPageTest, ShownAgainForItsFolderThePageKeepsItsTab)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    const TTaxpayerForm *form = m_page->Form();
    m_page->Tabs()->setCurrentIndex(1);
    Type(AuditEdit("Location ID"), QStringLiteral("0012"));
    m_window->FindAction(QStringLiteral("Taxpayer &Information"))->trigger();
    // The form object is the same one, so no reload has thrown away the tab choice or the typed
    // Location ID.
    EXPECT_EQ(m_page->Form(), form);
    EXPECT_EQ(m_page->Tabs()->currentIndex(), 1);
    EXPECT_EQ(AuditEdit("Location ID")->text(), QStringLiteral("0012"));
    EXPECT_EQ(m_page->Tabs()->tabText(1), QStringLiteral("Consumers Use Tax/0012"));
}

// New Tab and Erase Tab show a tab as a tab change does.
TEST_F(TaxpayerPageTest, TabsMadeOrErasedPutTheNotesAway)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    m_page->Action(QStringLiteral("Notes"))->trigger();
    ASSERT_TRUE(m_page->NotesEditor()->isVisible());
    // A new tab hides the notes and unchecks the Notes action, and focus goes to the new audit's
    // Tax Type.
    m_page->Action(QStringLiteral("New Tab"))->trigger();
    EXPECT_FALSE(m_page->Action(QStringLiteral("Notes"))->isChecked());
    EXPECT_FALSE(m_page->NotesEditor()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), AuditCombo("Tax Type"));

    // The notes are shown again before the erase, so the check below covers Erase Tab too.
    m_page->Action(QStringLiteral("Notes"))->trigger();
    m_messages.answers = {true};
    m_page->Action(QStringLiteral("Erase Tab"))->trigger();
    EXPECT_EQ(m_page->Tabs()->count(), 2);
    EXPECT_FALSE(m_page->Action(QStringLiteral("Notes"))->isChecked());
    EXPECT_TRUE(m_page->Tabs()->isVisible());
}

TEST_F(TaxpayerPageTest, CaptionsFollowTheStateWithoutACustomisationTable)
{
    QFile hints(HomePath(QStringLiteral("AZ/Hints.ini")));
    ASSERT_TRUE(hints.open(QIODevice::WriteOnly));
    // Only a hints file is written, with no Config.dat, so the captions and visibility come from
    // the state.
    hints.write("[Taxpayer Hints]\r\nFEIN=Federal employer number\r\n");
    hints.close();
    Customization().Load();
    OpenSample(QStringLiteral("Prairie Hardware"));
    EXPECT_EQ(TaxpayerEdit("FEIN")->toolTip(), QStringLiteral("Federal employer number"));
    EXPECT_FALSE(TaxpayerEdit("Taxpayer ID")->isHidden());
    EXPECT_TRUE(TaxpayerEdit("LocalAcctNum")->isHidden());
    m_page->Tabs()->setCurrentIndex(1);
    // A field's label is found by the control's object name followed by "Label", and it is the
    // control's buddy.
    const QLabel *license = m_page->findChild<QLabel *>(AuditEdit("License Number")->objectName() + QStringLiteral("Label"));
    ASSERT_NE(license, nullptr);
    EXPECT_EQ(license->text(), QStringLiteral("File Number"));
    EXPECT_EQ(license->buddy(), AuditEdit("License Number"));
}

TEST_F(TaxpayerPageTest, NotesTakeATimeStampOnF7)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    m_page->Action(QStringLiteral("Notes"))->trigger();
    QPlainTextEdit *notes = m_page->NotesEditor();
    ASSERT_TRUE(notes->isVisible());
    notes->moveCursor(QTextCursor::End);
    // F7 at the end of the notes adds a time stamp, and the typed text then goes on the next line.
    QTest::keyClick(notes, Qt::Key_F7);
    QTest::keyClicks(notes, QStringLiteral("Called the controller."));
    EXPECT_TRUE(CurrentAudit()->Modified());
    const QStringList lines = CurrentAudit()->Notes().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    // The stamp is the last 18 characters of the second-to-last line, for example "06/30/2022
    // 09:15am": 10 for the date, a space, 5 for the time and 2 for am or pm.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d[ap]m$"))
                    .match(lines[lines.size() - 2].right(18))
                    .hasMatch())
        << lines[lines.size() - 2].toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Called the controller."));

    // Saved, the notes keep the CR LF line ends of the file they came from.
    const auto fileBytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = fileBytes(CurrentAudit()->FilePath(QStringLiteral("Notes.TXT")));
    m_page->Action(QStringLiteral("Save"))->trigger();
    const QByteArray after = fileBytes(CurrentAudit()->FilePath(QStringLiteral("Notes.TXT")));
    // Saving keeps the old file as a prefix, and every "\n" in it belongs to a "\r\n".
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_EQ(after.count("\n"), after.count("\r\n"));

    // Another tab puts the notes away.
    m_page->Tabs()->setCurrentIndex(1);
    EXPECT_FALSE(m_page->Action(QStringLiteral("Notes"))->isChecked());
}

TEST_F(TaxpayerPageTest, PrintShowsTheSheetInThePreviewFromWhichAPdfIsMade)
{
    OpenSample(QStringLiteral("Lakeshore Hospitality"));
    m_page->Action(QStringLiteral("Print"))->trigger();
    // Print writes LastReport.RPT in the program folder and shows it in the preview, with no
    // pending name and no status window.
    ASSERT_EQ(m_window->HostedPage(), m_preview.data());
    EXPECT_EQ(m_preview->ShownFile(), ProgramFilePath(QStringLiteral("LastReport.RPT")));
    EXPECT_GE(m_preview->PageCount(), 1);
    EXPECT_TRUE(m_preview->PendingName().isEmpty());
    EXPECT_FALSE(m_page->StatusWindow()->isVisible());

    const QString pdf = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Taxpayer.PDF"));
    // The save asker returns a fixed path, so Create PDF writes without a dialog.
    m_preview->SetSaveFileAsker([&pdf](const QString &, const QString &, const QString &, const QString &) { return pdf; });
    m_preview->Action(QStringLiteral("Create PDF"))->trigger();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

TEST_F(TaxpayerPageTest, DatabaseSearchFillsTheGeneralTab)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    QStringList captions;
    int shownRows = 0;
    // The dialog runner plays the user: it searches the LegalName box for "O'Brien", presses
    // Return on the result grid to accept the row, and returns the dialog's result.
    m_page->SetDialogRunner([&](QDialog &dialog) {
        auto &search = dynamic_cast<TDatabaseSearchDlg &>(dialog);
        captions << search.windowTitle();
        QTest::keyClicks(search.SearchBox(QStringLiteral("LegalName")), QStringLiteral("O'Brien"));
        search.findChild<QPushButton *>(QStringLiteral("SearchButton"))->click();
        shownRows = search.ResultGrid()->rowCount();
        QTest::keyClick(search.ResultGrid(), Qt::Key_Return);
        return search.result();
    });
    m_page->Action(QStringLiteral("Search DB"))->trigger();
    EXPECT_EQ(captions, QStringList{QStringLiteral("Taxpayer Registry (sample)")});
    EXPECT_EQ(shownRows, 1);
    // The chosen row fills the general tab and enables Save, and no message is shown.
    EXPECT_EQ(TaxpayerEdit("Legal Name")->text(), QStringLiteral("O'Brien Plumbing & Heating LLC"));
    EXPECT_EQ(TaxpayerEdit("Mailing Address 2")->text(), QStringLiteral("Riverton, SS 00452"));
    EXPECT_EQ(TaxpayerEdit("Telephone")->text(), QStringLiteral("(555) 555-0101"));
    EXPECT_TRUE(m_page->Action(QStringLiteral("Save"))->isEnabled());
    EXPECT_TRUE(m_messages.Empty());

    // Without a database description the search does not open.
    for (const QString &name : QDir(HomePath(QStringLiteral("AZ"))).entryList({QStringLiteral("*.dbi")}))
        ASSERT_TRUE(QFile::remove(QDir(HomePath(QStringLiteral("AZ"))).filePath(name)));
    m_page->Action(QStringLiteral("Search DB"))->trigger();
    EXPECT_EQ(captions.size(), 1);
    EXPECT_EQ(m_messages.errors, QStringList{QStringLiteral("No databases have been set up.")});
}

TEST_F(TaxpayerPageTest, FilingDetailWithoutPeriodsIsReportedAndThePageGoesOn)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    m_page->Tabs()->setCurrentIndex(1);
    QLineEdit *beginning = AuditEdit("Beginning Period");
    // Typing "x" and then erasing it leaves the field empty, as an edit and not a field that was
    // never touched, so leaving it stores an empty Beginning Period.
    Type(beginning, QStringLiteral("x"));
    QTest::keyClick(beginning, Qt::Key_Backspace);
    MoveTo(AuditEdit("County Code"));
    ASSERT_TRUE(CurrentAudit()->GetAuditField(QStringLiteral("Consumers Use Tax"), QStringLiteral("Beginning Period")).isEmpty());

    // The audit's filing detail exists: rebuilding it needs the periods.
    m_page->Action(QStringLiteral("Rebuild FD"))->trigger();
    EXPECT_EQ(m_messages.errors, QStringList{QStringLiteral("Error in periods")});
    EXPECT_TRUE(m_editor.opened.isEmpty());

    // A new audit has none yet: making it needs them as well.
    m_page->Action(QStringLiteral("New Tab"))->trigger();
    Choose(AuditCombo("Tax Type"), QStringLiteral("Sa"));
    ASSERT_EQ(m_page->Tabs()->tabText(2), QStringLiteral("Sales Tax"));
    m_messages.errors.clear();
    m_page->Action(QStringLiteral("Filing Detail"))->trigger();
    EXPECT_EQ(m_messages.errors, QStringList{QStringLiteral("Error in periods")});
    // The failed Filing Detail writes no .PER file and leaves the page hosted.
    EXPECT_FALSE(QFileInfo::exists(CurrentAudit()->FilePath(QStringLiteral("Sales Tax.PER"))));
    EXPECT_EQ(m_window->HostedPage(), m_page.data());
}

// The toolbar's buttons take no focus: the field being edited is left all the same.
TEST_F(TaxpayerPageTest, CommandsLeaveTheFieldBeingEdited)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    TAudit *folder = CurrentAudit();
    m_page->Tabs()->setCurrentIndex(1);
    Type(AuditEdit("Beginning Period"), QStringLiteral("3-1-21"));
    // Save runs while Beginning Period still has focus, yet the text is reformatted and stored as
    // if the field had been left.
    m_page->Action(QStringLiteral("Save"))->trigger();
    EXPECT_EQ(AuditEdit("Beginning Period")->text(), QStringLiteral("03/01/2021"));
    TIniFile ini;
    ASSERT_EQ(ini.Load(folder->FilePath(QStringLiteral("TAXPAYER.INI"))), TIniFile::TLoad::Loaded);
    EXPECT_EQ(ini.Value(QStringLiteral("Consumers Use Tax"), QStringLiteral("Beginning Period")),
              QStringLiteral("03/01/2021"));
    EXPECT_FALSE(folder->Modified());

    // A Location ID typed is stored when the folder closes, and so asked about.
    Type(AuditEdit("Location ID"), QStringLiteral("0012"));
    // The queued Yes answers the one save question, so Close succeeds and the location is stored
    // under "Consumers Use Tax/0012".
    m_messages.choices = {TAnswer::Yes};
    EXPECT_TRUE(folder->Close());
    EXPECT_EQ(m_messages.questions.size(), 1);
    ASSERT_EQ(ini.Load(folder->FilePath(QStringLiteral("TAXPAYER.INI"))), TIniFile::TLoad::Loaded);
    EXPECT_EQ(ini.Value(QStringLiteral("Consumers Use Tax/0012"), QStringLiteral("Location ID")), QStringLiteral("0012"));
}

// A Location ID is stored when left; the lists read again do not show over what is typed in it.
TEST_F(TaxpayerPageTest, ListsReloadedKeepATypedLocationId)
{
    OpenSample(QStringLiteral("Prairie Hardware"));
    m_page->Tabs()->setCurrentIndex(1);
    Type(AuditEdit("Location ID"), QStringLiteral("0012"));
    // ReloadLists runs while Location ID still holds the typed text, which stays in the field and
    // in the tab's caption.
    m_page->ReloadLists();
    EXPECT_EQ(AuditEdit("Location ID")->text(), QStringLiteral("0012"));
    EXPECT_EQ(m_page->Tabs()->tabText(1), QStringLiteral("Consumers Use Tax/0012"));
}

TEST_F(TaxpayerPageTest, CustomisationTableOverridesTheStateCaptions)
{
    //                       window      control          field hint                caption            token default integr. stand. visible
    test::WriteCustomisation(HomePath(QStringLiteral("AZ/Config.dat")),
                             {{"Taxpayer", "LegalName", "", "", "Name on the return", "Registered Name", "", "", "X", "X", "X"},
                              {"Taxpayer", "LocalAcctNum", "", "", "", "", "", "", "X", "X", "X"},
                              {"Taxpayer", "TaxpayerID", "", "", "", "", "", "", "X", "X", ""},
                              {"Taxpayer", "LicenseNumber", "", "", "", "Permit Number", "", "", "X", "", "X"}});
    Customization().Load();
    ASSERT_TRUE(Customization().IsLoaded());
    OpenSample(QStringLiteral("Prairie Hardware"));

    QLineEdit *legalName = TaxpayerEdit("Legal Name");
    EXPECT_EQ(legalName->toolTip(), QStringLiteral("Name on the return"));
    // The table changes the captions, but the value still comes from the folder.
    EXPECT_EQ(legalName->text(), QStringLiteral("Prairie Hardware & Supply, Inc."));
    const auto label = [this](QWidget *control) {
        return m_page->findChild<QLabel *>(control->objectName() + QStringLiteral("Label"));
    };
    EXPECT_EQ(label(legalName)->text(), QStringLiteral("Registered Name"));
    EXPECT_TRUE(TaxpayerEdit("Taxpayer ID")->isHidden());
    EXPECT_TRUE(label(TaxpayerEdit("Taxpayer ID"))->isHidden());
    EXPECT_FALSE(TaxpayerEdit("LocalAcctNum")->isHidden());
    m_page->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(label(AuditEdit("License Number"))->text(), QStringLiteral("Permit Number"));
    EXPECT_FALSE(AuditEdit("License Number")->isEnabled());
}

// At the default window size the tabs scroll inside the page: the window and the explorer keep their
// sizes whichever tab is shown, no field reaches past the tab's right edge and captions show whole.
TEST_F(TaxpayerPageTest, SwitchingTabsAtTheDefaultSizeKeepsTheWindowAndShowsFieldsWhole)
{
    // The window is fixed at 1024 x 700, and tab 1 is visited again after the others, so a change
    // of size left behind by another tab would show.
    m_window->resize(1024, 700);
    OpenSample(QStringLiteral("Lakeshore Hospitality"));
    QApplication::processEvents();
    const int explorerWidth = m_window->Explorer()->width();
    QTabWidget *tabs = m_page->Tabs();
    ASSERT_GT(tabs->count(), 2);
    for (int tab : {1, 2, 0, 1}) {
        const std::string caption = tabs->tabText(tab).toStdString();
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(m_window->size(), QSize(1024, 700)) << caption;
        EXPECT_EQ(m_window->Explorer()->width(), explorerWidth) << caption;
        // The scroll area is either the tab's page itself or a child of it.
        auto *scroll = qobject_cast<QScrollArea *>(tabs->currentWidget());
        if (!scroll)
            scroll = tabs->currentWidget()->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr) << caption;
        // A horizontal scroll maximum of 0 means the content is no wider than the view, so no
        // field reaches past the right edge.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << caption;
        for (QLabel *label : scroll->widget()->findChildren<QLabel *>()) {
            if (label->isVisible()) {
                // A label at least as wide as its size hint shows its caption whole.
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
        for (QLineEdit *edit : scroll->widget()->findChildren<QLineEdit *>()) {
            if (edit->isVisible()) {
                EXPECT_GE(edit->width(), edit->minimumWidth()) << edit->objectName().toStdString();
            }
        }
    }
}

// The wheel turned over a drop-down on the way down a tab leaves the drop-down's choice and focus
// alone (the tab scrolls instead).
TEST_F(TaxpayerPageTest, TheWheelOverAnUnfocusedDropDownLeavesItsChoice)
{
    OpenSample(QStringLiteral("Lakeshore Hospitality"));
    m_page->Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    QComboBox *status = AuditCombo("Audit Status");
    ASSERT_GT(status->count(), 1);
    status->setCurrentIndex(0);
    const QString chosen = status->currentText();

    const QPointF centre = QRectF(status->rect()).center();
    // One wheel notch down (-120) at the centre of a drop-down that does not have focus.
    QWheelEvent wheel(centre, status->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel); // as from the mouse
    QApplication::sendEvent(status, &wheel);
    EXPECT_EQ(status->currentText(), chosen);
    EXPECT_FALSE(status->hasFocus());
}

} // namespace
} // namespace lm
