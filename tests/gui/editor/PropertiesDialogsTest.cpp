/*
 * Drives the schedule editor page's column-properties, schedule-properties and template-list
 * dialogs end to end. Each test triggers a menu item, toolbar action, popup item or key. The page
 * passes the resulting dialog to a runner that SetUp installs. The runner shows the dialog, counts
 * it by type and hands it to a per-test fill function, which sets controls and clicks Ok or
 * rejects. Tests then check the schedule the grid shows, the undo stack, the messages
 * RecordingMessages caught, or the file saved to disk. NewScheduleTest adds a state system folder
 * with two templates and a current audit. The two ColPropertyDlgTest cases fill the dialog
 * straight from a TColumnDef without the page.
 */
#include "audit/Audit.h"
#include "common/ProgramFolders.h"
#include "editor/ColPropertyDlg.h"
#include "editor/ScheduleEditorPage.h"
#include "editor/ScheduleGrid.h"
#include "editor/SchedulePropDlg.h"
#include "editor/TemplateListDlg.h"
#include "gui/support/PageMenus.h"
#include "gui/support/SampleFolder.h"
#include "schedule/Schedule.h"
#include "support/RecordingMessages.h"
#include "support/ScheduleRows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace lm {
namespace {

using test::RecordingMessages;

// The editor page shown as the only window, on a small schedule of its own in
// a copy of a sample audit folder: A "Item" (text 20), B "Amount" (numeric 12.2,
// total), two rows with items and no amounts.
class PropertiesDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The returned value is what TearDown writes back into LEVYMARCH_HOME.
        m_home = test::UseFreshRuntimeAndHome(m_root);
        m_folder = test::CopySampleFolder(m_root, QStringLiteral("Lakeshore Hospitality.AUD"));
        ASSERT_FALSE(m_folder.isEmpty());

        TSchedule schedule;
        schedule.InsertColumnOfType(1, ctText, "Item", 20);
        schedule.InsertColumnOfType(2, ctNumeric, "Amount", 12);
        test::AppendCells(schedule, {"Chairs"});
        test::AppendCells(schedule, {"Tables"});
        // The schedule is written to disk first, so the page opens it through OpenFile, and later
        // reloads in the tests compare against this file.
        ASSERT_TRUE(schedule.SaveToFile(Path()));

        m_page = std::make_unique<TScheduleEditorPage>();
        m_page->resize(1000, 600);
        m_page->show();
        // The page must be the active window, so that key shortcuts such as Ctrl+P reach its
        // actions.
        QApplication::setActiveWindow(m_page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
        // Each dialog passed here is shown without a modal loop, counted by its type and handed to
        // that type's fill function. The runner returns the dialog's result() as it stands after
        // the fill, so a fill that clicks Ok yields whatever result the dialog set on accepting.
        m_page->SetDialogRunner([this](QDialog &dialog) {
            dialog.show();
            // Waiting for exposure makes isVisible checks on panels inside the fill functions
            // reflect a dialog that is really on screen.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            if (auto *columns = qobject_cast<TColPropertyDlg *>(&dialog)) {
                ++m_columnDialogs;
                m_fillColumn(*columns);
            } else if (auto *header = qobject_cast<TSchedulePropDlg *>(&dialog)) {
                ++m_scheduleDialogs;
                m_fillSchedule(*header);
            } else if (auto *templates = qobject_cast<TTemplateListDlg *>(&dialog)) {
                ++m_templateDialogs;
                m_fillTemplates(*templates);
            }
            return dialog.result();
        });
        // Opened only after the runner is in place.
        ASSERT_TRUE(m_page->OpenFile(Path()));
    }

    void TearDown() override
    {
        m_page.reset();
        SetCurrentAudit(nullptr);
        // Restores the LEVYMARCH_HOME value kept in SetUp, after the page is gone and the current
        // audit is cleared.
        qputenv("LEVYMARCH_HOME", m_home);
    }

    // The schedule file SetUp writes; tests that save reload it from here.
    QString Path() const { return QDir(m_folder).filePath("Furniture.SCD"); }
    TScheduleGrid *Grid() const { return m_page->Grid(); }
    // Reads the grid's schedule rather than the file, so it sees unsaved changes.
    const TSchedule &Shown() const { return *Grid()->Schedule(); }

    QAction *MenuAction(const QString &menuCaption, const QString &caption) const
    {
        return test::PageMenuAction(*m_page, menuCaption, caption);
    }

    // Returns the first toolbar action whose text matches exactly, or nullptr if none does.
    QAction *ToolButton(const QString &caption) const
    {
        for (QAction *action : m_page->PageToolBar()->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }

    // Each character goes to whichever widget has focus: the first key opens the editor on the
    // grid, and the rest follow the focus into the editor. Characters are sent as Latin-1 key
    // codes, so text is limited to plain digits, letters and punctuation.
    void TypeIntoCell(int col, int row, const QString &text)
    {
        Grid()->Model().SetCurrentCell(col, row);
        // The closed dialog took the activation with it.
        QApplication::setActiveWindow(m_page.get());
        Grid()->setFocus();
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        // Return commits the cell, so computed columns and totals are updated before the test
        // reads them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    static void Type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Clearing first makes the typed text replace whatever the dialog filled in.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    QTemporaryDir m_root;
    QString m_folder;
    std::unique_ptr<TScheduleEditorPage> m_page;
    // Each default fill rejects, so any dialog a test does not expect is cancelled; tests replace
    // the fill they need before triggering.
    std::function<void(TColPropertyDlg &)> m_fillColumn = [](TColPropertyDlg &dialog) { dialog.reject(); };
    std::function<void(TSchedulePropDlg &)> m_fillSchedule = [](TSchedulePropDlg &dialog) { dialog.reject(); };
    std::function<void(TTemplateListDlg &)> m_fillTemplates = [](TTemplateListDlg &dialog) { dialog.reject(); };
    int m_templateDialogs = 0;
    int m_columnDialogs = 0;
    int m_scheduleDialogs = 0;

private:
    QByteArray m_home;
};

TEST_F(PropertiesDialogsTest, ANewNumericColumnWithAFormulaComputesItsCellsAndTotal)
{
    RecordingMessages messages;
    // Checks a new column's starting state, switches it to numeric, fills it in and clicks Ok.
    m_fillColumn = [](TColPropertyDlg &dialog) {
        // A new column starts as text: its panel shows, the formula does not.
        EXPECT_TRUE(dialog.TypeRadios[ctText]->isChecked());
        EXPECT_TRUE(dialog.TextPanel->isVisible());
        EXPECT_FALSE(dialog.FormulaPanel->isVisible());
        EXPECT_EQ(dialog.TextWidthEdit->text(), "20");
        EXPECT_EQ(QApplication::focusWidget(), dialog.HeadingEdit);

        dialog.TypeRadios[ctNumeric]->click();
        EXPECT_TRUE(dialog.NumericPanel->isVisible());
        EXPECT_FALSE(dialog.TextPanel->isVisible());
        EXPECT_FALSE(dialog.DatePanel->isVisible());
        EXPECT_TRUE(dialog.FormulaPanel->isVisible());
        EXPECT_TRUE(dialog.JustificationRadios[jRight]->isChecked());

        Type(dialog.HeadingEdit, "Tax");
        Type(dialog.NumericWidthEdit, "10");
        Type(dialog.DecimalsEdit, "2");
        dialog.TotalBox->setChecked(true);
        dialog.UseCommasBox->setChecked(true);
        // Typed in lower case; the schedule keeps the formula as B*0.06, as checked below.
        Type(dialog.FormulaEdit, "b*0.06");
        QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    };
    // With column 2 current, the new column goes in after it as column 3, and the current column
    // moves there.
    Grid()->Model().SetCurrentCell(2, 1);
    QAction *newColumn = MenuAction("&Column", "New Column...");
    ASSERT_NE(newColumn, nullptr);
    EXPECT_EQ(newColumn->shortcut(), QKeySequence("Ctrl+I"));
    newColumn->trigger();
    ASSERT_EQ(m_columnDialogs, 1);

    ASSERT_EQ(Shown().ColCount(), 3);
    EXPECT_EQ(Shown().ColumnHeading(3), "Tax");
    EXPECT_EQ(Shown().ColumnType(3), ctNumeric);
    EXPECT_EQ(Shown().GetColumnFormula(3), "B*0.06");
    EXPECT_EQ(Grid()->Model().CurrentCol(), 3);

    // B1 = 100 gives 100 * 0.06 = 6.00; B2 = 20000.5 gives 1200.03, shown with commas as 1,200.03;
    // the total is 6.00 + 1,200.03 = 1,206.03.
    TypeIntoCell(2, 1, "100");
    TypeIntoCell(2, 2, "20000.5");
    EXPECT_EQ(Shown().GetCellText(3, 1), "6.00");
    EXPECT_EQ(Shown().GetCellText(3, 2), "1,200.03");
    EXPECT_EQ(Grid()->Model().FooterText(3), "1,206.03");
    // The streamed warnings are added to the failure message if any were recorded.
    EXPECT_TRUE(messages.Empty()) << messages.warnings.join("; ").toStdString();
}

TEST_F(PropertiesDialogsTest, ColumnPropertiesAskBeforeATypeChangeAndCancelLeavesTheColumn)
{
    RecordingMessages messages;
    // Turns the text column Item into a check box; centre justification becomes the default for
    // that type.
    m_fillColumn = [](TColPropertyDlg &dialog) {
        EXPECT_EQ(dialog.HeadingEdit->text(), "Item");
        dialog.TypeRadios[ctCheckBox]->click();
        EXPECT_TRUE(dialog.CheckBoxPanel->isVisible());
        EXPECT_TRUE(dialog.JustificationRadios[jCenter]->isChecked());
        QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    };
    Grid()->Model().SetCurrentCell(1, 1);
    QAction *columnProperties = ToolButton("Col Prop");
    ASSERT_NE(columnProperties, nullptr);
    ASSERT_TRUE(columnProperties->isEnabled());
    // The recorded question is answered No, so the type change is dropped and the column keeps its
    // type and data.
    messages.answers = {false};
    columnProperties->trigger();
    EXPECT_EQ(messages.questions,
              QStringList({"Some column data may be lost when applying this change.\r\nOK to proceed?"}));
    EXPECT_EQ(Shown().ColumnType(1), ctText);
    EXPECT_EQ(Shown().GetCellText(1, 2), "Tables");

    // Answered Yes this time, so the change is applied; a check-box column takes width 1.
    messages.answers = {true};
    MenuAction("&Column", "Properties...")->trigger();
    EXPECT_EQ(m_columnDialogs, 2);
    EXPECT_EQ(Shown().ColumnType(1), ctCheckBox);
    EXPECT_EQ(Shown().Width(1), 1);
    ASSERT_TRUE(Grid()->CanUndo());
    // One undo brings back both the text type and the cell text, so the type change is a single
    // undo step.
    Grid()->Undo();
    EXPECT_EQ(Shown().ColumnType(1), ctText);
    EXPECT_EQ(Shown().GetCellText(1, 2), "Tables");
}

TEST_F(PropertiesDialogsTest, ClickingTheTypeShownKeepsTheJustificationAndAnotherTypeSetsItsOwn)
{
    RecordingMessages messages;
    // Clicking the type already shown keeps the justification the user picked. Clicking another
    // type resets justification to that type's default: left for text, right for numeric.
    m_fillColumn = [](TColPropertyDlg &dialog) {
        ASSERT_TRUE(dialog.TypeRadios[ctNumeric]->isChecked());
        ASSERT_TRUE(dialog.JustificationRadios[jRight]->isChecked());
        dialog.JustificationRadios[jCenter]->click();
        dialog.TypeRadios[ctNumeric]->click();
        EXPECT_TRUE(dialog.JustificationRadios[jCenter]->isChecked());
        EXPECT_TRUE(dialog.NumericPanel->isVisible());
        dialog.TypeRadios[ctText]->click();
        EXPECT_TRUE(dialog.JustificationRadios[jLeft]->isChecked());
        EXPECT_TRUE(dialog.TextPanel->isVisible());
        dialog.TypeRadios[ctNumeric]->click();
        EXPECT_TRUE(dialog.JustificationRadios[jRight]->isChecked());
        dialog.JustificationRadios[jCenter]->click();
        QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    };
    Grid()->Model().SetCurrentCell(2, 1);
    MenuAction("&Column", "Properties...")->trigger();
    ASSERT_EQ(m_columnDialogs, 1);
    EXPECT_EQ(Shown().ColumnType(2), ctNumeric);
    EXPECT_EQ(Shown().ColumnDef(2).Justification, jCenter);
    // The type ends as it began, so no data-loss question is asked.
    EXPECT_TRUE(messages.questions.isEmpty());
}

TEST_F(PropertiesDialogsTest, TheGridPopupShowsTheKeysOfPropertiesAndNewColumn)
{
    QMenu *popup = nullptr;
    // The popup is identified by its "Duplicate Column" item; if several menus hold one, the last
    // one found is kept.
    for (QMenu *menu : m_page->findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (action->text() == u"Duplicate Column")
                popup = menu;
    ASSERT_NE(popup, nullptr);
    const QList<QAction *> actions = popup->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Properties\t" + QKeySequence("Ctrl+P").toString(QKeySequence::NativeText));
    EXPECT_EQ(actions[1]->text(), "New Column\t" + QKeySequence("Ctrl+I").toString(QKeySequence::NativeText));
    EXPECT_TRUE(actions[0]->shortcut().isEmpty()) << "the Column menu's item takes the key";

    Grid()->Model().SetCurrentCell(1, 1);
    actions[0]->trigger();
    EXPECT_EQ(m_columnDialogs, 1);
    actions[1]->trigger();
    EXPECT_EQ(m_columnDialogs, 2);
}

TEST_F(PropertiesDialogsTest, AWidthThatIsNotAWholeNumberIsRefusedWithAMessage)
{
    RecordingMessages messages;
    m_fillColumn = [](TColPropertyDlg &dialog) {
        // "2x" in the width box must be refused with the error below.
        Type(dialog.TextWidthEdit, "2x");
        QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    };
    Grid()->Model().SetCurrentCell(1, 1);
    // Ctrl+P sent to the grid opens Column Properties through the Column menu's shortcut.
    QTest::keyClick(Grid(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(m_columnDialogs, 1);
    EXPECT_EQ(messages.errors, QStringList({"The width \"2x\" is not a whole number."}));
    // After the refusal the width stays 20 and the schedule is not marked modified.
    EXPECT_EQ(Shown().Width(1), 20);
    EXPECT_FALSE(Shown().Modified());
}

TEST_F(PropertiesDialogsTest, LockedColumnsOpenNoColumnDialog)
{
    TScheduleProperties props = Shown().Properties();
    props.LockColumns = true;
    Grid()->Schedule()->SetProperties(props);
    // With LockColumns set, neither the toolbar action nor the menu item may open a column dialog.
    ToolButton("Col Prop")->trigger();
    MenuAction("&Column", "New Column...")->trigger();
    EXPECT_EQ(m_columnDialogs, 0);
    EXPECT_EQ(Shown().ColCount(), 2);
}

TEST_F(PropertiesDialogsTest, AFullScheduleIsToldBeforeTheNewColumnDialog)
{
    RecordingMessages messages;
    TSchedule *schedule = Grid()->Schedule();
    // Fills the schedule with 5-wide text columns up to kMaxAddedColumns.
    while (schedule->ColCount() < TSchedule::kMaxAddedColumns)
        schedule->InsertColumnOfType(schedule->ColCount() + 1, ctText, "More", 5);
    // Reload lets the grid pick up columns added to the schedule directly rather than through the
    // page.
    Grid()->Reload();
    MenuAction("&Column", "New Column...")->trigger();
    EXPECT_EQ(m_columnDialogs, 0);
    // The error comes before any dialog, and the column count stays at the limit.
    EXPECT_EQ(messages.errors, QStringList({"The schedule cannot take another column."}));
    EXPECT_EQ(Shown().ColCount(), TSchedule::kMaxAddedColumns);
}

TEST_F(PropertiesDialogsTest, ChangedSchedulePropertiesAreShownAndSaved)
{
    RecordingMessages messages;
    // Fills every kind of field. The values saved below show how some are stored: a bottom margin
    // of "1.5" as 0, an empty rate category as a space, the comment's newline as \r\n, and list
    // index 0 as a SummaryInterval of -1.
    m_fillSchedule = [](TSchedulePropDlg &dialog) {
        EXPECT_EQ(dialog.SummaryIntervalList->currentText(), "Month");
        EXPECT_FALSE(dialog.HelpButton->isEnabled());
        Type(dialog.TitleEdit, "Furniture purchases");
        Type(dialog.TaxCodeEdits[0], "CITY9");
        Type(dialog.TopMarginEdit, "12");
        Type(dialog.BottomMarginEdit, "1.5");
        Type(dialog.RateCategoryEdit, "");
        Type(dialog.FormNumberEdit, "F-100");
        dialog.CommentMemo->setPlainText("First line\nSecond line");
        dialog.LockRowsBox->setChecked(true);
        dialog.SummaryIntervalList->setCurrentIndex(0);
        QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    };
    QAction *properties = MenuAction("&Edit", "Properties...");
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->shortcut(), QKeySequence("Ctrl+H"));
    ToolButton("Sch Prop")->trigger();
    ASSERT_EQ(m_scheduleDialogs, 1);
    EXPECT_TRUE(Shown().Modified());
    // Locking rows turns off inserting in the grid.
    EXPECT_FALSE(Grid()->Model().AllowInsert());
    EXPECT_TRUE(Grid()->Model().StatusTexts().join(u'|').contains("Furniture purchases"));

    // Saves and reloads from disk, so the checks cover what was stored, not only the in-memory
    // schedule.
    ASSERT_TRUE(m_page->SaveCurrent());
    TSchedule saved;
    ASSERT_TRUE(saved.LoadFromFile(Path()));
    const TScheduleProperties &props = saved.Properties();
    EXPECT_EQ(props.Title, "Furniture purchases");
    EXPECT_EQ(props.TaxCodes[0], "CITY9");
    EXPECT_EQ(props.RowTopMargin, 12);
    EXPECT_EQ(props.RowBottomMargin, 0);
    EXPECT_EQ(props.DefaultRateCategory, u' ');
    EXPECT_EQ(props.FormNumber, "F-100");
    EXPECT_EQ(props.Comment, "First line\r\nSecond line");
    EXPECT_TRUE(props.LockRows);
    EXPECT_EQ(props.SummaryInterval, -1);
    EXPECT_TRUE(messages.Empty()) << messages.errors.join("; ").toStdString();
}

TEST_F(PropertiesDialogsTest, CancelledSchedulePropertiesChangeNothing)
{
    // The default fill rejects, so the schedule stays unmodified and its title stays empty.
    ToolButton("Sch Prop")->trigger();
    EXPECT_EQ(m_scheduleDialogs, 1);
    EXPECT_FALSE(Shown().Modified());
    EXPECT_TRUE(Shown().Title().isEmpty());
}

TEST(ColPropertyDlgTest, EveryControlGivesBackWhatItWasFilledWith)
{
    TColumnDef def;
    def.DataType = ctNumeric;
    def.Heading = "Sale|Amount";
    def.Significance = csLocationID;
    def.Justification = jCenter;
    def.Width = 120; // wider than its box takes by typing
    def.Decimals = 3;
    def.DateFormat = "dd-mmm-yy";
    def.SetFormula("A+B");
    def.UseCommas = def.AutoIncrement = def.HideIfZero = def.Percent = def.RoundValue = true;
    def.ReadOnly = def.NoAutoComplete = def.Separator = def.Hidden = def.PrintIfEmpty = true;
    def.NoPrint = true;
    // Round trip from def to form, into the dialog and back to a form; each field read back must
    // equal what was put in.
    const TColumnDefForm filled = TColumnDefForm::FromDef(def);
    TColPropertyDlg dialog;
    dialog.Fill(filled);
    const TColumnDefForm shown = dialog.Form();
    EXPECT_EQ(shown.DataType, filled.DataType);
    EXPECT_EQ(shown.Heading, filled.Heading);
    EXPECT_EQ(shown.Significance, csLocationID);
    EXPECT_EQ(shown.Justification, jCenter);
    // Both width boxes show the def's single width of 120, whatever the type.
    EXPECT_EQ(shown.TextWidth, "120");
    EXPECT_EQ(shown.NumericWidth, "120");
    EXPECT_EQ(shown.Decimals, "3");
    EXPECT_EQ(shown.DateFormatIndex, 11);
    EXPECT_EQ(shown.Formula, "A+B");
    EXPECT_TRUE(shown.UseCommas && shown.AutoIncrement && shown.HideIfZero && shown.Percent && shown.RoundValue);
    EXPECT_TRUE(shown.ReadOnly && shown.NoAutoComplete && shown.Separator && shown.Hidden && shown.PrintIfEmpty);
    // NoPrint set reads back as Prints false; Total was never set, so it stays false.
    EXPECT_FALSE(shown.Prints);
    EXPECT_FALSE(shown.Total);
    EXPECT_EQ(dialog.windowTitle(), "Column Properties");
    EXPECT_EQ(dialog.FormulaEdit->maxLength(), 41);
    EXPECT_EQ(dialog.HeadingEdit->maxLength(), 30);
    // isVisibleTo is used because the dialog is never shown; it reports whether each panel would
    // be visible.
    EXPECT_FALSE(dialog.DatePanel->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.NumericPanel->isVisibleTo(&dialog));
}

TEST(ColPropertyDlgTest, ADateColumnShowsItsFormatPanelAndFormula)
{
    TColumnDef def;
    def.DataType = ctDate;
    def.DateFormat = "yyyy.mm.dd";
    TColPropertyDlg dialog;
    dialog.Fill(TColumnDefForm::FromDef(def));
    // The def's format string leaves the first radio, labelled mm/dd/yy, checked.
    EXPECT_TRUE(dialog.DateFormatRadios[0]->isChecked());
    EXPECT_EQ(dialog.DateFormatRadios[0]->text(), "mm/dd/yy");
    EXPECT_TRUE(dialog.DatePanel->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.FormulaPanel->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.TextPanel->isVisibleTo(&dialog));
    // The numeric width box holds 15 even though the def sets no width.
    EXPECT_EQ(dialog.NumericWidthEdit->text(), "15");
}

// Two schedule templates in a state system folder of their own, the audit folder open.
class NewScheduleTest : public PropertiesDialogsTest
{
protected:
    void SetUp() override
    {
        // Runs the base setup first, so the page already has the sample schedule open before
        // templates and an audit are added.
        PropertiesDialogsTest::SetUp();
        ASSERT_TRUE(QDir(m_root.path()).mkpath("ST"));
        SetStateSystemFolder(m_root.filePath("ST"));
        TSchedule purchases;
        purchases.InsertColumnOfType(1, ctText, "Vendor", 25);
        purchases.SetTitle("Purchases Journal");
        ASSERT_TRUE(purchases.SaveTemplate(m_root.filePath("ST/Purchases.STF")));
        TSchedule leases;
        leases.InsertColumnOfType(1, ctText, "Lessor", 25);
        leases.SetTitle("Leased Equipment");
        // Saved with a lower-case name and extension; the list below must still show it, ahead of
        // Purchases.
        ASSERT_TRUE(leases.SaveTemplate(m_root.filePath("ST/leases.stf")));
        // A schedule of the template's name is there already: the new one takes the next number.
        ASSERT_TRUE(purchases.SaveToFile(QDir(m_folder).filePath("Purchases.SCD")));
        // The audit is made current only after its folder holds Purchases.SCD, and having a
        // current audit is what enables New.
        m_audit = std::make_unique<TAudit>(m_folder);
        SetCurrentAudit(m_audit.get());
    }

    void TearDown() override
    {
        // The base teardown destroys the page and clears the current audit before m_audit is
        // freed.
        PropertiesDialogsTest::TearDown();
        m_audit.reset();
        SetStateSystemFolder(QString());
    }

    std::unique_ptr<TAudit> m_audit;
};

TEST_F(NewScheduleTest, ANewScheduleFromATemplateGetsAColumnAndIsSaved)
{
    RecordingMessages messages;
    // Expects both templates listed by name and title, then picks Purchases, the second row, and
    // clicks Create.
    m_fillTemplates = [](TTemplateListDlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Template for New Schedule");
        QTreeWidget *list = dialog.List();
        EXPECT_EQ(list->headerItem()->text(0), "Template Name");
        EXPECT_EQ(list->headerItem()->text(1), "Title");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "leases");
        EXPECT_EQ(list->topLevelItem(0)->text(1), "Leased Equipment");
        EXPECT_EQ(list->topLevelItem(1)->text(0), "Purchases");
        EXPECT_EQ(list->topLevelItem(1)->text(1), "Purchases Journal");
        list->setCurrentItem(list->topLevelItem(1));
        QTest::mouseClick(dialog.CreateButton(), Qt::LeftButton);
    };
    m_fillColumn = [](TColPropertyDlg &dialog) {
        Type(dialog.HeadingEdit, "Cost");
        dialog.TypeRadios[ctNumeric]->click();
        Type(dialog.NumericWidthEdit, "12");
        Type(dialog.DecimalsEdit, "2");
        QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    };
    QAction *newCommand = MenuAction("&File", "&New..");
    ASSERT_NE(newCommand, nullptr);
    ASSERT_TRUE(newCommand->isEnabled());
    newCommand->trigger();
    ASSERT_EQ(m_templateDialogs, 1);
    ASSERT_EQ(m_page->TabBar()->count(), 2);
    // Purchases.SCD already exists in the audit folder, so the new tab is named Purchases2.
    EXPECT_EQ(m_page->TabBar()->tabText(m_page->TabBar()->currentIndex()), "Purchases2");
    EXPECT_EQ(Shown().Title(), "Purchases Journal");

    Grid()->Model().SetCurrentCell(1, 1);
    MenuAction("&Column", "New Column...")->trigger();
    ASSERT_EQ(m_columnDialogs, 1);
    // The template's one column plus the new Cost column.
    ASSERT_EQ(Shown().ColCount(), 2);
    TypeIntoCell(1, 1, "Acme");
    TypeIntoCell(2, 1, "15.5");

    const QString saved = QDir(m_folder).filePath("Purchases2.SCD");
    QStringList proposed;
    // The asker records the path the page proposes and accepts it unchanged, so the save goes to
    // Purchases2.SCD in the audit folder.
    m_page->SetSaveFileAsker([&](const QString &, const QString &, const QString &, const QString &path) {
        proposed << path;
        return path;
    });
    ASSERT_TRUE(m_page->SaveCurrent());
    EXPECT_EQ(proposed, QStringList{saved});
    TSchedule onDisk;
    ASSERT_TRUE(onDisk.LoadFromFile(saved));
    EXPECT_EQ(onDisk.Title(), "Purchases Journal");
    ASSERT_EQ(onDisk.ColCount(), 2);
    EXPECT_EQ(onDisk.ColumnHeading(1), "Vendor");
    EXPECT_EQ(onDisk.ColumnHeading(2), "Cost");
    EXPECT_EQ(onDisk.ColumnType(2), ctNumeric);
    EXPECT_EQ(onDisk.GetCellText(1, 1), "Acme");
    // 15.5 is stored with the column's 2 decimals as 15.50.
    EXPECT_EQ(onDisk.GetCellText(2, 1), "15.50");
    EXPECT_TRUE(QFile::exists(m_root.filePath("ST/Purchases.STF"))) << "the template stays";
    EXPECT_TRUE(messages.Empty()) << messages.errors.join("; ").toStdString();
}

TEST_F(NewScheduleTest, TheToolbarNewCancelledOrWithoutTemplatesOpensNothing)
{
    RecordingMessages messages;
    QAction *newButton = ToolButton("New");
    ASSERT_NE(newButton, nullptr);
    EXPECT_EQ(newButton->toolTip(), "New Schedule");
    MenuAction("&File", "&New..");
    ASSERT_TRUE(newButton->isEnabled());
    // The default fill rejects the template list, so no tab is added.
    newButton->trigger();
    EXPECT_EQ(m_templateDialogs, 1);
    EXPECT_EQ(m_page->TabBar()->count(), 1);

    // Create with nothing to choose tells so and keeps the list open.
    QDir(m_root.filePath("ST")).removeRecursively();
    QDir(m_root.path()).mkpath("ST");
    m_fillTemplates = [](TTemplateListDlg &dialog) {
        EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
        QTest::mouseClick(dialog.CreateButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    };
    newButton->trigger();
    // With no templates, Create gives this information message; the fill then rejects the
    // still-open list.
    EXPECT_EQ(messages.informations, QStringList{"No templates exist for this file type."});
    EXPECT_EQ(m_page->TabBar()->count(), 1);

    // A new schedule needs an open audit folder.
    SetCurrentAudit(nullptr);
    // Without a current audit, the menu item and the toolbar action are both disabled.
    EXPECT_FALSE(MenuAction("&File", "&New..")->isEnabled());
    EXPECT_FALSE(newButton->isEnabled());
    // Calling NewFromTemplate directly fails without showing the template list, so the count stays
    // at 2.
    EXPECT_FALSE(m_page->NewFromTemplate());
    EXPECT_EQ(m_templateDialogs, 2);
}

} // namespace
} // namespace lm
