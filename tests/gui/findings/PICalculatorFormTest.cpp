/*
 * Drives the interest calculator window with real keystrokes and clicks, and checks its figures
 * against the interest engine itself. SetUp points the state system folder at an empty temporary
 * folder and the default tables at the shipped folder. It then loads the system tables, resets the
 * configuration, and shows the form as of 05/15/2024. TearDown undoes each step, so later tests
 * see the default folders again. The tests cover the window's labels and defaults, both interest
 * methods on debit and credit amounts, a date that cannot be read, a missing rate table, and the
 * details file with its text viewer.
 */
#include "common/Dates.h"
#include "common/Money.h"
#include "common/ProgramFolders.h"
#include "findings/Interest.h"
#include "findings/PICalculatorForm.h"
#include "findings/TextViewerForm.h"
#include "gui/support/SampleFolder.h"
#include "schedule/SystemTables.h"
#include "shell/Configuration.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace lm {
namespace {

// Turns a test date into the day number the form and the engine use. A text that cannot be parsed
// gives -1 rather than an empty optional, so callers always get a number.
double Day(const char *text)
{
    return ParseDateText(QString::fromLatin1(text)).value_or(-1);
}

// The calculator over the shipped interest rates, with no folder open: its
// details go to a fresh program folder.
class PICalculatorFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp stops the test before its body runs, so no test works without
        // its temporary folder.
        ASSERT_TRUE(m_root.isValid());
        // The bytes returned here are written back to LEVYMARCH_HOME in TearDown.
        m_home = test::UseFreshRuntimeAndHome(m_root);
        // The tables loaded below end up in this folder: the missing-rate-table test deletes
        // Interest Rates.tab from it.
        QDir(m_root.path()).mkpath(QStringLiteral("ST"));
        SetStateSystemFolder(m_root.filePath(QStringLiteral("ST")));
        SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
        // The tables are loaded only after both folders are set, so they are read from the folders
        // just chosen.
        SystemTables().LoadSystemTables();
        Configuration().Reset();

        m_form = std::make_unique<TPICalculatorForm>();
        // FormShow takes the day that stands for today. It fills the interest date with that day
        // and derives the due date shown in the first test.
        m_form->FormShow(Day("05/15/2024"));
        m_form->show();
        // Focus moves from setFocus and Tab reach the boxes only in the active window, and the
        // window system may take a moment to activate it.
        QApplication::setActiveWindow(m_form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void TearDown() override
    {
        // The form is destroyed first, while the folders it was shown with are still set.
        m_form.reset();
        // With both folders cleared and the tables reloaded, later tests get the default tables
        // rather than this test's copies.
        SetStateSystemFolder(QString());
        SetDefaultTablesFolder(QString());
        SystemTables().LoadSystemTables();
        Configuration().Reset();
        qputenv("LEVYMARCH_HOME", m_home);
    }

    // Types into the box as the user does and leaves it with Tab.
    static void TypeAndLeave(QLineEdit *box, const QString &text)
    {
        // Selecting everything first makes the typed text replace what the box held. The Tab moves
        // focus away, and the tests expect the form to reformat the box and recompute at that
        // point.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // A radio button takes a click on its indicator, at its left.
    static void Click(QRadioButton *button)
    {
        // The click lands 6 pixels from the left edge at half the button's height.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // The engine's figure for the same amount and dates, formatted as the window shows it.
    static QString EngineInterest(long double amount, const char *dueDate, const char *interestDate, bool compound)
    {
        // Builds the expected figure independently: a separate calculation with the current
        // settings and its own rate table. A failed load is only a non-fatal expectation, so a
        // text is still returned and compared. ComputeInterest takes the interest date before the
        // due date, the reverse of this helper's parameters.
        TInterestCalculation calculation;
        calculation.SetSettings(TInterestSettings::Current(QString()));
        EXPECT_TRUE(calculation.LoadRateTable());
        return FormatCreditAmount(
            calculation.ComputeInterest(false, QString(), compound, amount, Day(interestDate), Day(dueDate)));
    }

    QString LabelOf(QWidget *box) const
    {
        // Returns the text of the label whose buddy is the box, or an empty string if no label is
        // bound to it.
        for (const QLabel *label : m_form->findChildren<QLabel *>())
            if (label->buddy() == box)
                return label->text();
        return QString();
    }

    // Members are destroyed in reverse order, so the temporary folder outlives the form.
    QTemporaryDir m_root;
    QByteArray m_home;
    std::unique_ptr<TPICalculatorForm> m_form;
};

TEST_F(PICalculatorFormTest, OpensWithTodayAndTheDueDateOfTwoMonthsBack)
{
    EXPECT_EQ(m_form->windowTitle(), u"Interest Calculator");
    EXPECT_EQ(LabelOf(m_form->DueDateBox()), u"Due Date");
    EXPECT_EQ(LabelOf(m_form->InterestDateBox()), u"Interest Date");
    EXPECT_EQ(LabelOf(m_form->AmountBox()), u"TAX");
    EXPECT_EQ(LabelOf(m_form->InterestBox()), u"INTEREST");
    EXPECT_EQ(LabelOf(m_form->TotalBox()), u"TOTAL");
    EXPECT_EQ(LabelOf(m_form->PenaltiesBox()), u"PENALTIES");
    EXPECT_EQ(LabelOf(m_form->DateFiledBox()), u"Date Filed");
    EXPECT_EQ(m_form->findChild<QGroupBox *>()->title(), u"Interest Method ");
    EXPECT_EQ(m_form->SimpleButton()->text(), u"Simple");
    EXPECT_EQ(m_form->CompoundedButton()->text(), u"Compounded");
    EXPECT_EQ(m_form->DetailsButton()->text(), u"Interest Details >>");
    EXPECT_EQ(m_form->CloseButton()->text(), u"Close");

    // The interest date is the day passed to FormShow in SetUp.
    EXPECT_EQ(m_form->InterestDateBox()->text(), u"05/15/2024");
    EXPECT_EQ(m_form->DueDateBox()->text(), u"04/20/2024"); // the end of March + 20 days
    // Compounded is the method selected when the form opens.
    EXPECT_TRUE(m_form->CompoundedButton()->isChecked());
    EXPECT_TRUE(m_form->AmountBox()->text().isEmpty());
    EXPECT_TRUE(m_form->InterestBox()->text().isEmpty());
    EXPECT_TRUE(m_form->InterestBox()->isReadOnly());
    EXPECT_TRUE(m_form->TotalBox()->isReadOnly());
    // Penalties and Date Filed are present but disabled.
    EXPECT_FALSE(m_form->PenaltiesBox()->isEnabled());
    EXPECT_FALSE(m_form->DateFiledBox()->isEnabled());
}

TEST_F(PICalculatorFormTest, ComputesTheEnginesInterestOnTheAmount)
{
    // 11 days at 6.5 % a year on 100,000.00: simple 100,000 × 11 × 0.065 / 365 = 195.89;
    // compounded 100,000 × ((1 + 0.065 / 365) ^ 11 - 1) = 196.06.
    TypeAndLeave(m_form->DueDateBox(), QStringLiteral("1/20/19"));
    // Both date spellings are accepted, and each box is rewritten as MM/DD/YYYY on leaving.
    TypeAndLeave(m_form->InterestDateBox(), QStringLiteral("Jan 31 2019"));
    EXPECT_EQ(m_form->DueDateBox()->text(), u"01/20/2019");
    EXPECT_EQ(m_form->InterestDateBox()->text(), u"01/31/2019");

    // The dollar sign is accepted, and the missing separators are added. Since both dates are
    // already set, leaving the amount box computes interest and total at once.
    TypeAndLeave(m_form->AmountBox(), QStringLiteral("$100000"));
    EXPECT_EQ(m_form->AmountBox()->text(), u"100,000.00");
    EXPECT_EQ(m_form->InterestBox()->text(), u"196.06");
    EXPECT_EQ(m_form->TotalBox()->text(), u"100,196.06");

    // Switching the method recomputes without leaving any box.
    Click(m_form->SimpleButton());
    EXPECT_EQ(m_form->InterestBox()->text(), u"195.89");
    EXPECT_EQ(m_form->TotalBox()->text(), u"100,195.89");

    // Across the half-yearly rate rows and two leap years, both ways, and a credit at the refund rates.
    struct
    {
        const char *amount;
        // The typed amount as a number; the CR prefix stands for a negative (credit) amount.
        long double value;
    } const amounts[] = {{"12,345.67", 12345.67L}, {"CR 2500", -2500.0L}};
    // Each pass selects Compounded again, because the previous pass ends on Simple.
    for (const auto &amount : amounts) {
        SCOPED_TRACE(amount.amount);
        TypeAndLeave(m_form->DueDateBox(), QStringLiteral("03/20/2019"));
        TypeAndLeave(m_form->InterestDateBox(), QStringLiteral("05/15/2024"));
        Click(m_form->CompoundedButton());
        TypeAndLeave(m_form->AmountBox(), QLatin1String(amount.amount));
        // The expected figure comes from the engine rather than a fixed number, so the test
        // follows the shipped rate rows.
        const QString compounded = EngineInterest(amount.value, "03/20/2019", "05/15/2024", true);
        EXPECT_EQ(m_form->InterestBox()->text(), compounded);
        // The total is the amount plus the interest as parsed back from its shown text, so the
        // rounding of the shown interest counts.
        EXPECT_EQ(m_form->TotalBox()->text(),
                  FormatCreditAmount(amount.value + ParseNumber(compounded)));
        Click(m_form->SimpleButton());
        const QString simple = EngineInterest(amount.value, "03/20/2019", "05/15/2024", false);
        EXPECT_EQ(m_form->InterestBox()->text(), simple);
        // Over this five-year span the two methods must give different figures, so the click on
        // Simple is seen to take effect.
        EXPECT_NE(simple, compounded);
    }
    // The last amount typed, CR 2500, stays in the box with its prefix and separators, and the
    // credit's interest is shown as a credit too.
    EXPECT_EQ(m_form->AmountBox()->text(), u"CR 2,500.00");
    EXPECT_TRUE(m_form->InterestBox()->text().startsWith(u"CR "));
}

TEST_F(PICalculatorFormTest, ADateThatIsNoDateStaysAsTypedAndGivesNoResult)
{
    test::RecordingMessages messages;
    TypeAndLeave(m_form->AmountBox(), QStringLiteral("1000"));
    // A valid date pair gives a result first, so the blank boxes afterwards show that the bad date
    // cleared it.
    EXPECT_FALSE(m_form->InterestBox()->text().isEmpty());

    TypeAndLeave(m_form->DueDateBox(), QStringLiteral("13/45/2019"));
    // An unreadable date is left exactly as typed, not reformatted.
    EXPECT_EQ(m_form->DueDateBox()->text(), u"13/45/2019");
    // The amount is changed to force a recompute while the due date is bad.
    TypeAndLeave(m_form->AmountBox(), QStringLiteral("2000"));
    EXPECT_TRUE(m_form->InterestBox()->text().isEmpty());
    EXPECT_TRUE(m_form->TotalBox()->text().isEmpty());

    // The details button reports one error and then writes no file and opens no viewer.
    QTest::mouseClick(m_form->DetailsButton(), Qt::LeftButton);
    EXPECT_EQ(messages.errors, QStringList{"The interest details need a due date and an interest date."});
    EXPECT_FALSE(QFile::exists(ProgramFilePath(QStringLiteral("Interest Details.txt"))));
    EXPECT_EQ(m_form->TextViewer(), nullptr);
}

TEST_F(PICalculatorFormTest, WithoutTheRateTableItSaysSoAndGivesNoResult)
{
    test::RecordingMessages messages;
    // The default folder is cleared before the state copy of the rate table is deleted, so
    // FormShow has nowhere to read the rates from.
    SetDefaultTablesFolder(QString());
    ASSERT_TRUE(QFile::remove(m_root.filePath(QStringLiteral("ST/Interest Rates.tab"))));
    const QString kNoRates =
        QStringLiteral("The interest cannot be computed: the rates of \"Interest Rates.tab\" could not be read.");
    // Showing the form again reloads the rates, and that is where the error arises.
    m_form->FormShow(Day("05/15/2024"));
    // ASSERT rather than EXPECT, because last() needs a non-empty list.
    ASSERT_FALSE(messages.errors.isEmpty());
    EXPECT_EQ(messages.errors.last(), kNoRates);

    // After clearing, only messages raised from here on are checked. The equality below shows that
    // leaving the amount box reported nothing, and that the details click reported the missing
    // rates once.
    messages.errors.clear();
    TypeAndLeave(m_form->AmountBox(), QStringLiteral("1000"));
    EXPECT_TRUE(m_form->InterestBox()->text().isEmpty());
    EXPECT_TRUE(m_form->TotalBox()->text().isEmpty());
    QTest::mouseClick(m_form->DetailsButton(), Qt::LeftButton);
    EXPECT_EQ(messages.errors, QStringList{kNoRates});
    EXPECT_FALSE(QFile::exists(ProgramFilePath(QStringLiteral("Interest Details.txt"))));
    EXPECT_EQ(m_form->TextViewer(), nullptr);
}

TEST_F(PICalculatorFormTest, InterestDetailsAreWrittenAndShownInTheTextViewer)
{
    test::RecordingMessages messages;
    TypeAndLeave(m_form->DueDateBox(), QStringLiteral("01/20/2019"));
    TypeAndLeave(m_form->InterestDateBox(), QStringLiteral("01/31/2019"));
    TypeAndLeave(m_form->AmountBox(), QStringLiteral("100000"));
    QTest::mouseClick(m_form->DetailsButton(), Qt::LeftButton);
    // Empty means no message of any kind was recorded during the details request.
    EXPECT_TRUE(messages.Empty());

    const QString path = ProgramFilePath(QStringLiteral("Interest Details.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file uses CRLF line ends and two-digit years in its heading, unlike the four-digit years
    // in the boxes.
    EXPECT_TRUE(bytes.startsWith("DUE DATE: 01/20/19   TAX AMOUNT: 100,000.00   INTEREST DATE: 01/31/19\r\n"
                                 "From        Through    APR"));
    // The period's interest in the file matches the 196.06 shown in the box.
    EXPECT_TRUE(bytes.endsWith("Interest For Period =       196.06\r\n\r\n\r\n"));

    TTextViewerForm *viewer = m_form->TextViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), u"Interest Details.txt");
    EXPECT_TRUE(viewer->TextBox()->isReadOnly());
    // The viewer shows the file's text with CRLF turned into LF.
    EXPECT_EQ(viewer->TextBox()->toPlainText(), QString::fromLatin1(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(m_form->InterestBox()->text(), u"196.06") << "the details recalculate the same figure";

    // Asked again, the file is written anew and the same viewer shows it.
    TypeAndLeave(m_form->AmountBox(), QStringLiteral("50000"));
    QTest::mouseClick(m_form->DetailsButton(), Qt::LeftButton);
    // The same viewer object is reused rather than a second one opened.
    EXPECT_EQ(m_form->TextViewer(), viewer);
    EXPECT_TRUE(viewer->TextBox()->toPlainText().startsWith(u"DUE DATE: 01/20/19   TAX AMOUNT: 50,000.00"));
    // A single heading shows that the text was replaced, not appended.
    EXPECT_EQ(viewer->TextBox()->toPlainText().count(u"DUE DATE"), 1);
}

TEST_F(PICalculatorFormTest, TheTextViewerRefusesAFileItCannotShow)
{
    test::RecordingMessages messages;
    // A stand-alone viewer, not the form's, so ShowFile is tested directly.
    TTextViewerForm viewer;
    EXPECT_FALSE(viewer.ShowFile(m_root.filePath(QStringLiteral("missing.txt"))));
    ASSERT_EQ(messages.errors.size(), 1);
    // On failure, the streamed message prints the actual error text.
    EXPECT_TRUE(messages.errors.first().startsWith(u"The file ")) << messages.errors.first().toStdString();

    const QString large = m_root.filePath(QStringLiteral("large.txt"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizing the empty file one byte past the limit gives a file just over kMaxFileSize without
    // writing its contents.
    ASSERT_TRUE(file.resize(TTextViewerForm::kMaxFileSize + 1));
    file.close();
    EXPECT_FALSE(viewer.ShowFile(large));
    EXPECT_EQ(messages.errors.size(), 2);
    EXPECT_TRUE(messages.errors.last().endsWith(u"is too large to be shown."));
    // Neither refused file makes the viewer appear.
    EXPECT_FALSE(viewer.isVisible());
}

} // namespace
} // namespace lm
