/*
 * Drives the main window's findings commands against the fixture's window and sample audit
 * folders. The commands cover making a filing detail penalty schedule or a tax paid column through
 * the new-penalty dialog, and opening the interest calculator. Each dialog is run through
 * SetDialogRunner, whose lambda replaces the modal run: it shows the dialog, works its controls
 * with QTest and returns the dialog's result, so the triggering command carries on synchronously
 * afterwards. The tests then check the files in the audit folder, what the editor opened, the
 * tree's current node and the recorded messages.
 */
#include "gui/shell/MainWindowFixture.h"

#include "common/Dates.h"
#include "editor/ScheduleEditorPage.h"
#include "findings/NewPenaltyDlg.h"
#include "findings/PICalculatorForm.h"
#include "findings/TextViewerForm.h"
#include "schedule/Schedule.h"
#include "support/QtPrinting.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace lm;
using lm::test::MainWindowTest;

namespace {

// The error that each refused code must raise; the refusal test expects it once per bad code.
const QString kRefused = QStringLiteral("A tax code may not hold \"/\", \"\\\", \"..\" or control characters.");

// Combo box entries in order, used to compare the audits offered.
QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// File names only, sorted by name, so lists taken before and after a command can be compared
// directly.
QStringList FolderFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Types the code into the shown dialog and presses "Create".
void TypeCodeAndCreate(TNewPenaltyDlg &dialog, const QString &code)
{
    // Clearing first lets a refused code be replaced rather than appended to.
    dialog.CodeBox()->clear();
    QTest::keyClicks(dialog.CodeBox(), code);
    QTest::mouseClick(dialog.CreateButton(), Qt::LeftButton);
}

// Matches the caption exactly, ampersands included; returns null when no entry has it.
QAction *PopupAction(QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

} // namespace

TEST_F(MainWindowTest, ALocalPenaltyScheduleIsMadeThroughTheDialogAndOpensInTheEditor)
{
    // Takes the fixture's recording editor out, so that the real editor page created next receives
    // the open.
    UnregisterFolderClient(&m_editor);
    // Made while the main window exists, the page registers itself with it.
    auto *editor = new TScheduleEditorPage;
    // The command needs an open folder, so the folder node is opened before the command is
    // triggered.
    EXPECT_FALSE(m_window->FindAction(QStringLiteral("Local Penalty Schedule"))->isEnabled()) << "no folder open";
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Prairie Hardware"));
    Tree()->setCurrentItem(folder);
    m_window->OpenSelectedNode();
    ASSERT_NE(CurrentAudit(), nullptr);
    const QString folderPath = CurrentAudit()->FolderPath();
    const QStringList before = FolderFiles(folderPath);

    TNewPenaltyDlg &dialog = m_window->NewPenaltyDialog();
    // The runner receives the dialog itself; it checks the initial state, types a code and clicks
    // Create, which closes the dialog with its result.
    dialog.SetDialogRunner([&dialog](QDialog &shown) {
        EXPECT_EQ(&shown, &dialog);
        shown.show();
        EXPECT_EQ(dialog.windowTitle(), u"New Filing Detail and Penalty");
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(dialog.InformationText()->toPlainText(),
                  TNewPenaltyForm::InformationLines(TNewPenaltyKind::FilingDetail).join(u'\n'));
        EXPECT_TRUE(dialog.InformationText()->isReadOnly());
        EXPECT_EQ(Items(dialog.AuditBox()), QStringList{"Consumers Use Tax"});
        EXPECT_EQ(dialog.AuditBox()->currentText(), u"Consumers Use Tax");
        EXPECT_TRUE(dialog.CodeBox()->text().isEmpty());
        EXPECT_FALSE(dialog.CreateButton()->isEnabled()) << "no code yet";
        QTest::keyClicks(dialog.CodeBox(), QStringLiteral("BELCO"));
        EXPECT_TRUE(dialog.CreateButton()->isEnabled());
        QTest::mouseClick(dialog.CreateButton(), Qt::LeftButton);
        // An accepted code hides the dialog before the runner returns.
        EXPECT_FALSE(shown.isVisible());
        return shown.result();
    });
    QAction *command = m_window->FindAction(QStringLiteral("Local Penalty Schedule"));
    ASSERT_TRUE(command->isEnabled());
    command->trigger();

    // The new file is named after the audit with the code in brackets, and sits beside the audit's
    // own .PER file.
    const QString path = QDir(folderPath).filePath(QStringLiteral("Consumers Use Tax [BELCO].PER"));
    // before is already sorted by name; adding the new name and sorting again matches the order
    // FolderFiles returns.
    QStringList expected = QStringList(before) << QStringLiteral("Consumers Use Tax [BELCO].PER");
    expected.sort();
    EXPECT_EQ(FolderFiles(folderPath), expected);
    TSchedule onDisk;
    ASSERT_TRUE(onDisk.LoadFromFile(path));
    TSchedule audits;
    ASSERT_TRUE(audits.LoadFromFile(QDir(folderPath).filePath(QStringLiteral("Consumers Use Tax.PER"))));
    EXPECT_EQ(onDisk.RowCount(), audits.RowCount()) << "one row per period of the audit";
    // The first cell also matches the audit's schedule.
    EXPECT_EQ(onDisk.GetCellText(1, 1), audits.GetCellText(1, 1));

    // The page registered at creation opened the file and is now the page the window hosts, and
    // the tree selects the new file's node.
    EXPECT_TRUE(editor->IsFileOpen(path));
    EXPECT_EQ(m_window->HostedPage(), editor);
    QTreeWidgetItem *node = Tree()->currentItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(TAuditTree::FilePathOf(node), path);
    EXPECT_TRUE(m_messages.Empty());

    // Closing the main window also closes the file in the page.
    EXPECT_TRUE(m_window->close());
    EXPECT_FALSE(editor->IsFileOpen(path));
}

TEST_F(MainWindowTest, ACodeThatNamesAnotherFolderIsRefusedAndTheDialogStaysForAnother)
{
    // "New..." on the Filing Detail group opens the folder first.
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    folder->setExpanded(true);
    // The popup menu is owned here and freed when the test ends.
    const std::unique_ptr<QMenu> popup(m_window->AuditTreeMenu(Tree()->GroupNode(folder, 3)));
    QAction *newFile = PopupAction(popup.get(), QStringLiteral("New..."));
    ASSERT_NE(newFile, nullptr);
    ASSERT_TRUE(newFile->isEnabled());
    // The sample folder's path, so that files can be compared before and after.
    const QString folderPath = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD"));
    const QStringList before = FolderFiles(folderPath);

    TNewPenaltyDlg &dialog = m_window->NewPenaltyDialog();
    QStringList audits;
    dialog.SetDialogRunner([&](QDialog &shown) {
        shown.show();
        audits = Items(dialog.AuditBox());
        // Picks the second audit offered, so the new file belongs to audit index 1.
        dialog.AuditBox()->setCurrentIndex(1);
        // Each code holds "..", a slash or a backslash. Each is refused with the message, and the
        // dialog stays open with the text kept.
        for (const QString &code : {QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("a\\b")}) {
            TypeCodeAndCreate(dialog, code);
            EXPECT_TRUE(shown.isVisible()) << code.toStdString();
            EXPECT_EQ(dialog.CodeBox()->text(), code) << "kept to be corrected";
        }
        EXPECT_EQ(m_messages.errors, QStringList({kRefused, kRefused, kRefused}));
        EXPECT_EQ(FolderFiles(folderPath), before);
        // A plain code is accepted and closes the dialog.
        TypeCodeAndCreate(dialog, QStringLiteral("0012"));
        return shown.result();
    });
    newFile->trigger();
    ASSERT_NE(CurrentAudit(), nullptr);
    EXPECT_EQ(CurrentAudit()->FolderName(), u"Lakeshore Hospitality");
    EXPECT_EQ(audits, QStringList({"Sales Tax", "Lodgings Tax/0012"}));
    // FilingDetailPath takes the audit index chosen in the box and the code.
    const QString path = CurrentAudit()->FilingDetailPath(1, QStringLiteral("0012"));
    EXPECT_TRUE(QFile::exists(path));
    // m_editor is the fixture's recording editor, which lists the paths it was asked to open.
    EXPECT_EQ(m_editor.opened, QStringList{path});

    // Cancel makes nothing; the audit chosen last is offered again.
    m_editor.opened.clear();
    QString offered;
    dialog.SetDialogRunner([&](QDialog &shown) {
        shown.show();
        offered = dialog.AuditBox()->currentText();
        QTest::keyClicks(dialog.CodeBox(), QStringLiteral("CNTY"));
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        return shown.result();
    });
    const QStringList afterFirst = FolderFiles(folderPath);
    // The menu command reaches the same dialog, which keeps the last chosen audit as its current
    // one.
    m_window->FindAction(QStringLiteral("Local Penalty Schedule"))->trigger();
    EXPECT_EQ(offered, u"Lodgings Tax/0012");
    EXPECT_EQ(FolderFiles(folderPath), afterFirst);
    EXPECT_TRUE(m_editor.opened.isEmpty());
    // Only the three refusals were reported; cancelling adds no message.
    EXPECT_EQ(m_messages.errors.size(), 3);
}

TEST_F(MainWindowTest, ATaxPaidColumnIsAddedThroughTheDialogAndTheFileOpened)
{
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Prairie Hardware"));
    folder->setExpanded(true);
    // Group 7 of the folder makes tax paid schedules, as the caption checked below shows.
    const std::unique_ptr<QMenu> popup(m_window->AuditTreeMenu(Tree()->GroupNode(folder, 7)));
    QAction *newFile = PopupAction(popup.get(), QStringLiteral("New..."));
    ASSERT_NE(newFile, nullptr);

    TNewPenaltyDlg &dialog = m_window->NewPenaltyDialog();
    QString caption;
    QString information;
    dialog.SetDialogRunner([&](QDialog &shown) {
        shown.show();
        caption = shown.windowTitle();
        information = dialog.InformationText()->toPlainText();
        TypeCodeAndCreate(dialog, QStringLiteral("BELCO"));
        return shown.result();
    });
    // One dialog serves both kinds; its caption and information text are set for the kind being
    // run.
    newFile->trigger();
    EXPECT_EQ(caption, u"New Tax Paid Credit Schedule");
    EXPECT_EQ(information, TNewPenaltyForm::InformationLines(TNewPenaltyKind::TaxPaid).join(u'\n'));

    ASSERT_NE(CurrentAudit(), nullptr);
    const QString path = CurrentAudit()->TaxPaidPath(0);
    TSchedule schedule;
    ASSERT_TRUE(schedule.LoadFromFile(path));
    // The code is added as a new last column of the audit's first tax paid schedule, headed by the
    // code after "Tax Paid|".
    EXPECT_EQ(schedule.ColumnHeading(schedule.ColCount()), u"Tax Paid|BELCO");
    EXPECT_EQ(m_editor.opened, QStringList{path});
    QTreeWidgetItem *node = Tree()->currentItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(TAuditTree::FilePathOf(node), path);
    EXPECT_TRUE(m_messages.errors.isEmpty());
}

TEST_F(MainWindowTest, TheInterestCalculatorOpensFromTheToolsMenuAsOfToday)
{
    QAction *command = m_window->FindAction(QStringLiteral("&Interest Calculator"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    TPICalculatorForm &calculator = m_window->InterestCalculator();
    int runs = 0;
    QString interestDate;
    QString dueDate;
    // The runner returns Rejected without showing the dialog, capturing only the dates filled in
    // before it runs.
    calculator.SetDialogRunner([&](QDialog &shown) {
        ++runs;
        EXPECT_EQ(&shown, &calculator);
        interestDate = calculator.InterestDateBox()->text();
        dueDate = calculator.DueDateBox()->text();
        return int(QDialog::Rejected);
    });
    command->trigger();
    // The dialog is run once per trigger.
    EXPECT_EQ(runs, 1);
    const double today = Today();
    EXPECT_EQ(interestDate, FormatDate(today, QStringLiteral("mm/dd/yyyy")));
    // Dates are day counts, so adding 20 adds twenty days: the due date is twenty days past the
    // end of the month two months back. For example, on any day of May it is twenty days after the
    // last day of March.
    EXPECT_EQ(dueDate, FormatDate(EndOfMonth(AddMonths(today, -2)) + 20, QStringLiteral("mm/dd/yyyy")));
    EXPECT_EQ(&m_window->InterestCalculator(), &calculator) << "kept for the next time";
}

TEST_F(MainWindowTest, InterestDetailsGoIntoTheOpenFolder)
{
    Tree()->setCurrentItem(FolderNode(QStringLiteral("Prairie Hardware")));
    m_window->OpenSelectedNode();
    ASSERT_NE(CurrentAudit(), nullptr);
    QStringList changed;
    // Records each path reported as changed; the listener is removed right after the command, so
    // it cannot reach the local list once the test ends.
    const int listener = AddFileChangeListener([&changed](const QString &path) { changed << path; });

    TPICalculatorForm &calculator = m_window->InterestCalculator();
    calculator.SetDialogRunner([&](QDialog &shown) {
        shown.show();
        // Activation and focus are needed so the typed amount reaches the box and the box loses
        // focus when the button is clicked.
        QApplication::setActiveWindow(&shown);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
        calculator.AmountBox()->setFocus();
        QTest::keyClicks(calculator.AmountBox(), QStringLiteral("1000"));
        // Details writes the interest text into the open folder and shows it in a viewer; Close
        // then ends the run.
        QTest::mouseClick(calculator.DetailsButton(), Qt::LeftButton);
        QTest::mouseClick(calculator.CloseButton(), Qt::LeftButton);
        return shown.result();
    });
    m_window->FindAction(QStringLiteral("&Interest Calculator"))->trigger();
    RemoveFileChangeListener(listener);

    const QString path = SamplePath(QStringLiteral("Prairie Hardware.AUD/Interest Details.txt"));
    EXPECT_TRUE(QFile::exists(path));
    // Nothing is written to the program folder while a folder is open.
    EXPECT_FALSE(QFile::exists(ProgramFilePath(QStringLiteral("Interest Details.txt"))));
    EXPECT_EQ(changed, QStringList{path});
    EXPECT_EQ(calculator.AmountBox()->text(), u"1,000.00") << "the box was left for the button";
    ASSERT_NE(calculator.TextViewer(), nullptr);
    EXPECT_TRUE(calculator.TextViewer()->TextBox()->toPlainText().startsWith(u"DUE DATE: "));
    // The tree gains a node for the new file under its folder.
    EXPECT_NE(Tree()->FileNode(FolderNode(QStringLiteral("Prairie Hardware")), path), nullptr);
    EXPECT_TRUE(m_messages.errors.isEmpty());
}
