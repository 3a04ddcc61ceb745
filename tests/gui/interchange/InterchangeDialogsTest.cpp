/*
 * Drives the schedule editor page's import and export through its real dialogs, with a dialog
 * runner installed in place of a modal loop. Each dialog the page opens is recorded by window
 * title in m_dialogs and handed to the next function queued in m_fills. That function inspects and
 * sets the dialog's widgets and then accepts or rejects it; with the queue empty, the runner
 * rejects. A successful import must open exactly one new untitled, never-saved tab with the
 * expected headings, row count and first row. Faulty files, cancels and column-limit refusals must
 * open nothing. Exports are read back with the same import readers, or through SQLite for the
 * Access export.
 */
#include "audit/Audit.h"
#include "editor/ScheduleEditorPage.h"
#include "editor/ScheduleGrid.h"
#include "gui/support/SampleFolder.h"
#include "interchange/DelimitedTextSource.h"
#include "interchange/ImportColumnsDlg.h"
#include "interchange/ImportProgressDlg.h"
#include "interchange/TextImportDlg.h"
#include "interchange/WorksheetImportDlg.h"
#include "interchange/XlsSource.h"
#include "schedule/Schedule.h"
#include "shell/Configuration.h"
#include "support/RecordingMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace lm {
namespace {

using test::RecordingMessages;

constexpr int kCustomer = 3;   // C: a Text column of the sample Sales Journal
constexpr int kSaleAmount = 5; // E: a Numeric column with a total

// Path of a checked-in test data file under the interchange data folder.
QString Fixture(const char *name)
{
    return QStringLiteral(LM_TEST_DATA "/interchange/data/") + QLatin1String(name);
}

// An ASSERT inside a void helper only returns from the helper. The calling test goes on running,
// and its later checks show the failure.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Columns are numbered from 1 through ColCount.
QStringList Headings(const TSchedule &schedule)
{
    QStringList headings;
    for (int col = 1; col <= schedule.ColCount(); ++col)
        headings << schedule.ColumnHeading(col);
    return headings;
}

// Texts of every column of one row; the tests ask for row 1 as the first data row.
QStringList RowTexts(const TSchedule &schedule, int row)
{
    QStringList texts;
    for (int col = 1; col <= schedule.ColCount(); ++col)
        texts << schedule.GetCellText(col, row);
    return texts;
}

// The editor page over an open copy of a sample audit folder; the dialogs are
// answered by the test's runner in place of a modal loop.
class InterchangeDialogsTest : public ::testing::Test
{
protected:
    using TFill = std::function<void(QDialog &)>;

    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_home = test::UseFreshRuntimeAndHome(m_root);
        // The backup setting is saved here and turned off for the test, and TearDown puts the
        // saved value back.
        m_backups = Configuration().Value("UseBackups");
        Configuration().SetChecked("UseBackups", false);

        // Works on a copy, so imports and exports never touch the sample folder itself.
        m_folder = test::CopySampleFolder(m_root, QStringLiteral("Lakeshore Hospitality.AUD"));
        ASSERT_FALSE(m_folder.isEmpty());

        m_page = std::make_unique<TScheduleEditorPage>();
        m_page->resize(1000, 600);
        m_page->show();
        m_audit = std::make_unique<TAudit>(m_folder);
        ASSERT_TRUE(m_audit->Activate());
        // The runner replaces exec for every dialog the page opens. The title is recorded even
        // when no fill is left, so an unexpected dialog still shows up in m_dialogs.
        m_page->SetDialogRunner([this](QDialog &dialog) {
            m_dialogs << dialog.windowTitle();
            if (m_fills.empty())
                return int(QDialog::Rejected);
            const TFill fill = m_fills.front();
            m_fills.pop_front();
            fill(dialog);
            // Returns whatever result the fill left: Accepted after an accept the dialog allowed,
            // Rejected after reject or after an accept the dialog refused.
            return dialog.result();
        });
    }

    void TearDown() override
    {
        // The page goes first. The current audit is then cleared before the audit object it may
        // point to is destroyed.
        m_page.reset();
        SetCurrentAudit(nullptr);
        m_audit.reset();
        Configuration().SetValue("UseBackups", m_backups);
        qputenv("LEVYMARCH_HOME", m_home);
    }

    // The imported schedule of the current tab.
    const TSchedule *Imported() const { return m_page->Grid()->Schedule(); }

    QTemporaryDir m_root;
    QString m_folder;
    QByteArray m_home;
    QString m_backups;
    std::unique_ptr<TAudit> m_audit;
    std::unique_ptr<TScheduleEditorPage> m_page;
    std::deque<TFill> m_fills;
    QStringList m_dialogs;
};

template <typename TDialog>
TDialog &As(QDialog &dialog)
{
    // When the dialog is not a TDialog, the failure message names its window title.
    auto *typed = qobject_cast<TDialog *>(&dialog);
    EXPECT_NE(typed, nullptr) << dialog.windowTitle().toStdString();
    return *typed;
}

void AcceptAsIs(QDialog &dialog)
{
    dialog.accept();
}

// One import scenario. The Fills answer the dialogs in the order they open, Dialogs lists the
// titles expected, and Rows and FirstRow describe the resulting schedule.
struct TImportCase
{
    const char *Name;
    QString File;
    std::vector<std::function<void(QDialog &)>> Fills;
    QStringList Dialogs;
    QStringList Headings;
    int Rows;
    QStringList FirstRow;
};

TEST_F(InterchangeDialogsTest, FilesImportIntoANewUntitledSchedule)
{
    const QString tabText = m_root.filePath("tabbed.txt");
    // Three data rows, one of them only a tab. The blank one must be dropped, which leaves 2 rows.
    WriteBytes(tabText, "Invoice\tAmount\r\nB7\t12.50\r\n\t\r\nB8\t3\r\n");
    const TImportCase cases[] = {
        {"csv without Exempt, with a taxable measure",
         Fixture("sales.csv"),
         {[](QDialog &dialog) {
             auto &columns = As<TImportColumnsDlg>(dialog);
             // All 5 CSV columns start checked, against a limit of 24.
             EXPECT_EQ(columns.CountLabel()->text(), "5 of 5");
             EXPECT_EQ(columns.LimitLabel()->text(), "(24 Max)");
             EXPECT_EQ(columns.LastRowEdit()->text(), "???");
             // Unchecking the fifth column and asking for a taxable measure gives 4 of 5. The
             // limit drops to 23 because the measure adds the Taxable Amount column seen in the
             // headings.
             columns.ColumnList()->item(4)->setCheckState(Qt::Unchecked);
             columns.TaxableMeasureBox()->setChecked(true);
             EXPECT_EQ(columns.CountLabel()->text(), "4 of 5");
             EXPECT_EQ(columns.LimitLabel()->text(), "(23 Max)");
             // Pressing the OK button, rather than calling accept, tests the button's own path.
             QTest::mouseClick(columns.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
         }},
         {"Import Data"},
         {"Invoice", "Date", "Customer", "Amount", "Taxable Amount"},
         4,
         {"A1001", "01/05/2007", "Smith, John", "1234.5", ""}},
        {"xls, rows 2 to 3 of the sheet Sales, with a sequence column",
         Fixture("sales.xls"),
         {[](QDialog &dialog) {
             auto &columns = As<TImportColumnsDlg>(dialog);
             // The Table Data button is offered for a workbook, and the sheet Sales is selected.
             EXPECT_TRUE(columns.TableDataButton()->isVisibleTo(&columns));
             EXPECT_EQ(columns.TableList()->currentText(), "Sales");
             // The click opens Table Data through the runner while this fill is still running. The
             // second fill answers it, which is why the titles come out in that order.
             columns.TableDataButton()->click();
             // After the table data is viewed, the last row is known to be 4.
             EXPECT_EQ(columns.LastRowEdit()->text(), "4");
             // The boxes of the previous import are kept.
             EXPECT_TRUE(columns.TaxableMeasureBox()->isChecked());
             columns.TaxableMeasureBox()->setChecked(false);
             columns.SequenceBox()->setChecked(true);
             // Only rows 2 to 3 are imported, which gives the 2 rows expected. The sequence box
             // adds Seq# as the first column, numbered from 1.
             columns.OnlyRowsButton()->setChecked(true);
             columns.FirstRowEdit()->setText("2");
             columns.LastRowEdit()->setText("3");
             columns.accept();
         },
          [](QDialog &tableData) {
              const auto *grid = tableData.findChild<QTableWidget *>();
              ASSERT_NE(grid, nullptr);
              EXPECT_EQ(grid->rowCount(), 4);
              EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Customer");
              EXPECT_EQ(grid->item(0, 2)->text(), "Smith, John");
          }},
         {"Import Data", "Table Data"},
         {"Seq#", "Invoice", "Date", "Customer", "Amount", "Exempt"},
         2,
         {"1", "A1002", "02/14/2007", "Lake Shore Inn Dock 4", "12.00", "1"}},
        {"tab-delimited text, its blank row removed",
         tabText,
         {[](QDialog &dialog) {
              auto &text = As<TTextImportDlg>(dialog);
              // The preview shows the file's CRLF line ends as LF.
              EXPECT_TRUE(text.Preview()->toPlainText().startsWith("Invoice\tAmount\nB7"));
              text.TabButton()->setChecked(true);
              text.accept();
          },
          [](QDialog &dialog) {
              // The sequence box is cleared here because it is still checked from the previous
              // case.
              As<TImportColumnsDlg>(dialog).SequenceBox()->setChecked(false);
              dialog.accept();
          }},
         {"Text File Import", "Import Data"},
         {"Invoice", "Amount"},
         2,
         {"B7", "12.50"}},
        {"Lotus worksheet with the dialog's defaults",
         Fixture("sales.wk1"),
         {[](QDialog &dialog) {
             auto &worksheet = As<TWorksheetImportDlg>(dialog);
             // The worksheet dialog's defaults are accepted unchanged.
             EXPECT_EQ(worksheet.CellRangeEdit()->text(), "B10..O9999");
             EXPECT_TRUE(worksheet.HeadingsBox()->isChecked());
             EXPECT_TRUE(worksheet.IgnoreColumnSeparatorsBox()->isChecked());
             EXPECT_TRUE(worksheet.IgnoreRowSeparatorsBox()->isChecked());
             worksheet.accept();
         }},
         {"Import Data"},
         {"Invoice", "Date", "Amount", "Qty", "Where"},
         3,
         {"A1001", "01/05/07", "1234.5", "3", "Main St"}},
    };
    for (const TImportCase &c : cases) {
        SCOPED_TRACE(c.Name);
        RecordingMessages messages;
        m_dialogs.clear();
        // Each case starts with its own queue and an empty title list.
        m_fills.assign(c.Fills.begin(), c.Fills.end());
        const int before = m_page->TabBar()->count();
        ASSERT_TRUE(m_page->ImportFile(c.File));
        EXPECT_EQ(m_dialogs, c.Dialogs);
        ASSERT_EQ(m_page->TabBar()->count(), before + 1);
        // A new tab that has never been saved is named Untitled with the modified mark.
        EXPECT_EQ(m_page->TabBar()->tabText(m_page->CurrentIndex()), "Untitled *");
        const TScheduleDocument &document = m_page->Documents().At(m_page->CurrentIndex());
        EXPECT_TRUE(document.Path().isEmpty());
        EXPECT_TRUE(document.NeverSaved());
        const TSchedule *schedule = Imported();
        ASSERT_NE(schedule, nullptr);
        EXPECT_EQ(Headings(*schedule), c.Headings);
        EXPECT_EQ(schedule->RowCount(), c.Rows);
        EXPECT_EQ(RowTexts(*schedule, 1), c.FirstRow);
        // The title names the source file without its folder.
        EXPECT_EQ(schedule->Title(), "Imported Data From " + QFileInfo(c.File).fileName());
        // Column 2 is read-only in every case's result.
        EXPECT_TRUE(schedule->ColumnReadOnly(2));
        EXPECT_TRUE(messages.Empty()) << messages.errors.join("|").toStdString();
    }
}

TEST_F(InterchangeDialogsTest, TheColumnDialogKeepsOkWithinTheLimit)
{
    QByteArray header;
    QByteArray record;
    // Builds a CSV of 25 columns, F1 to F25, with one record holding 1 to 25, one column more than
    // the limit of 24.
    for (int i = 1; i <= 25; ++i) {
        header += (i > 1 ? "," : "") + QByteArray("F") + QByteArray::number(i);
        record += (i > 1 ? "," : "") + QByteArray::number(i);
    }
    const QString wide = m_root.filePath("wide.csv");
    WriteBytes(wide, header + "\r\n" + record + "\r\n");
    RecordingMessages messages;
    m_fills = {[](QDialog &dialog) {
        auto &columns = As<TImportColumnsDlg>(dialog);
        // Only 24 of the 25 columns start checked, the most the limit allows.
        EXPECT_EQ(columns.CountLabel()->text(), "24 of 25");
        EXPECT_TRUE(columns.OkEnabled());
        // The taxable checkbox column lowers the limit to 23, so the 24 checked columns are now
        // over it and OK is disabled.
        columns.TaxableCheckboxBox()->setChecked(true);
        EXPECT_EQ(columns.LimitLabel()->text(), "(23 Max)");
        EXPECT_FALSE(columns.OkEnabled());
        columns.accept(); // refused while over the limit
        EXPECT_EQ(columns.result(), QDialog::Rejected);
        // Unchecking one column brings the count to 23, back within the limit.
        columns.ColumnList()->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(columns.OkEnabled());
        // With every column unchecked, OK is disabled again.
        for (int i = 0; i < columns.ColumnList()->count(); ++i)
            columns.ColumnList()->item(i)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(columns.OkEnabled()); // a schedule needs a column
        // Only the last column is kept, so the schedule has F25 and the IsTax column added by the
        // checkbox.
        columns.ColumnList()->item(24)->setCheckState(Qt::Checked);
        columns.accept();
    }};
    ASSERT_TRUE(m_page->ImportFile(wide));
    EXPECT_EQ(Headings(*Imported()), QStringList({"F25", "IsTax"}));
    EXPECT_EQ(RowTexts(*Imported(), 1).first(), "25");

    // The markup boxes are kept for the next import.
    m_fills = {[](QDialog &dialog) {
        EXPECT_TRUE(As<TImportColumnsDlg>(dialog).TaxableCheckboxBox()->isChecked());
        // The kept checkbox lowers the limit, so this time only 23 columns start checked.
        EXPECT_EQ(As<TImportColumnsDlg>(dialog).CountLabel()->text(), "23 of 25");
        dialog.reject();
    }};
    // Rejecting the column dialog makes the import fail. The one tab from the first import stays
    // the only one.
    EXPECT_FALSE(m_page->ImportFile(wide));
    EXPECT_EQ(m_page->TabBar()->count(), 1);
    EXPECT_TRUE(messages.Empty());
}

TEST_F(InterchangeDialogsTest, CancelInTheProgressWindowOpensNothing)
{
    RecordingMessages messages;
    bool clicked = false;
    m_fills = {[&clicked](QDialog &dialog) {
        // Pressed while the reader runs: the first record lets the window's events in.
        QTimer::singleShot(0, [&clicked] {
            // Looks among the top-level windows for a visible progress dialog and presses its
            // Cancel button.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<TImportProgressDlg *>(widget); progress && progress->isVisible()) {
                    QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
                    clicked = true;
                }
        });
        // The column dialog is accepted so that reading starts and the queued click can fire
        // during it.
        dialog.accept();
    }};
    // Cancel makes the import fail, with no tab opened and no message shown.
    EXPECT_FALSE(m_page->ImportFile(Fixture("sales.xls")));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(m_page->TabBar()->count(), 0);
    EXPECT_TRUE(messages.Empty());
}

TEST_F(InterchangeDialogsTest, AFaultyFileGetsTheReadersMessageAndOpensNothing)
{
    const QString fake = m_root.filePath("fake.xls");
    // 4096 bytes of text under a .xls name.
    WriteBytes(fake, QByteArray(4096, 'x'));
    const QString ragged = m_root.filePath("ragged.csv");
    // The third line has three fields against two headings, so the reader fails at that row.
    WriteBytes(ragged, "A,B\r\n1,2\r\n3,4,5\r\n");
    struct
    {
        QString File;
        QString Message;
        QStringList Dialogs;
    } cases[] = {
        {fake, "not an Excel 97-2003 workbook", {}},
        {ragged,
         "Unable to import file.\r\nLevymarch encountered an error in row: 3.\r\nToo many fields were found.\r\n",
         {"Import Data"}},
    };
    // The fake workbook fails before any dialog opens. The ragged CSV fails only after its column
    // dialog has been accepted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        RecordingMessages messages;
        m_dialogs.clear();
        // Whichever dialog opens is accepted unchanged.
        m_fills = {AcceptAsIs};
        EXPECT_FALSE(m_page->ImportFile(c.File));
        EXPECT_EQ(m_dialogs, c.Dialogs);
        ASSERT_EQ(messages.errors.size(), 1);
        EXPECT_TRUE(messages.errors[0].contains(c.Message)) << messages.errors[0].toStdString();
        EXPECT_EQ(m_page->TabBar()->count(), 0);
    }
}

TEST_F(InterchangeDialogsTest, TheOpenScheduleExportsToCsvAndExcel)
{
    // Opens the sample's Sales Journal so that an open schedule exists to export.
    ASSERT_TRUE(m_page->OpenFile(QDir(m_folder).filePath("Sales Journal.SCD")));
    const TSchedule &schedule = *m_page->Grid()->Schedule();
    struct
    {
        TScheduleExporter::TKind Kind;
        QString Title;
        QString Suffix;
    } cases[] = {
        {TScheduleExporter::Csv, "Export to ASCII Delimited", "CSV"},
        {TScheduleExporter::Excel, "Export to Excel", "XLS"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Title.toStdString());
        RecordingMessages messages;
        const QString target = m_root.filePath("out." + c.Suffix.toLower());
        QString asked;
        QString proposed;
        // Replaces the save dialog: it records the title, suffix and proposed name, then returns
        // the target path.
        m_page->SetSaveFileAsker([&](const QString &title, const QString &, const QString &suffix,
                                     const QString &proposal) {
            asked = title + "|" + suffix;
            proposed = proposal;
            return target;
        });
        ASSERT_TRUE(m_page->ExportCurrent(c.Kind));
        EXPECT_EQ(asked, c.Title + "|" + c.Suffix);
        // The proposal is the schedule's own path with the export suffix.
        EXPECT_EQ(proposed, QDir(m_folder).filePath("Sales Journal." + c.Suffix));

        // The export is read back with the matching import reader.
        std::unique_ptr<TImportSource> reader;
        if (c.Kind == TScheduleExporter::Csv)
            reader = std::make_unique<TDelimitedTextSource>(u',');
        else
            reader = std::make_unique<TXlsSource>(true);
        ASSERT_TRUE(reader->Open(target));
        TSchedule back;
        NullProgress progress;
        ASSERT_TRUE(reader->Import(back, TImportOptions(), progress));
        EXPECT_GE(back.RowCount(), schedule.RowCount());
        // Cells are compared with the schedule's text trimmed, so leading or trailing spaces are
        // not expected to come back.
        EXPECT_EQ(back.GetCellText(kCustomer, 1), schedule.GetCellText(kCustomer, 1).trimmed());
        EXPECT_EQ(back.GetCellText(kCustomer, schedule.RowCount()),
                  schedule.GetCellText(kCustomer, schedule.RowCount()).trimmed());
        // The CSV round trip compares the amount as text, and the Excel one compares its numeric
        // value.
        if (c.Kind == TScheduleExporter::Csv)
            EXPECT_EQ(back.GetCellText(kSaleAmount, 1), schedule.GetCellText(kSaleAmount, 1).trimmed());
        else
            EXPECT_DOUBLE_EQ(double(back.GetCellValue(kSaleAmount, 1)), double(schedule.GetCellValue(kSaleAmount, 1)));
        EXPECT_TRUE(messages.Empty()) << messages.errors.join("|").toStdString();
    }
}

TEST_F(InterchangeDialogsTest, CancelledExportsWriteNothing)
{
    ASSERT_TRUE(m_page->OpenFile(QDir(m_folder).filePath("Sales Journal.SCD")));
    const QString target = m_root.filePath("out.db");
    m_page->SetSaveFileAsker([&](const QString &, const QString &, const QString &, const QString &) { return target; });
    // "Access Export" asks for the table name, proposed from the file's name.
    m_fills = {[](QDialog &dialog) {
        // The proposed table name replaces the space in Sales Journal with an underscore.
        EXPECT_EQ(As<QInputDialog>(dialog).textValue(), "Sales_Journal");
        // Rejecting the table-name dialog cancels the export before any file is written.
        dialog.reject();
    }};
    EXPECT_FALSE(m_page->ExportCurrent(TScheduleExporter::Access));
    EXPECT_EQ(m_dialogs, QStringList({"Access Export"}));
    EXPECT_FALSE(QFile::exists(target));

    // An empty path from the save asker stands for a cancelled save dialog.
    m_page->SetSaveFileAsker([](const QString &, const QString &, const QString &, const QString &) { return QString(); });
    EXPECT_FALSE(m_page->ExportCurrent(TScheduleExporter::Csv));
    // No out.* file of any kind may exist after the two cancelled exports.
    EXPECT_TRUE(QDir(m_root.path()).entryList({"out.*"}).isEmpty());
}

TEST_F(InterchangeDialogsTest, AccessExportWritesTheTableNamedInItsBox)
{
    ASSERT_TRUE(m_page->OpenFile(QDir(m_folder).filePath("Sales Journal.SCD")));
    const int rows = m_page->Grid()->Schedule()->RowCount();
    const QString target = m_root.filePath("audit.db");
    QString asked;
    m_page->SetSaveFileAsker([&](const QString &title, const QString &, const QString &, const QString &) {
        asked = title;
        return target;
    });
    m_fills = {[](QDialog &dialog) {
        EXPECT_EQ(As<QInputDialog>(dialog).labelText(), "Enter Table Name: ");
        // The table Q1 Sales is created as Q1_Sales, as the query below shows.
        As<QInputDialog>(dialog).setTextValue("Q1 Sales");
        dialog.accept();
    }};
    RecordingMessages messages;
    ASSERT_TRUE(m_page->ExportCurrent(TScheduleExporter::Access));
    EXPECT_EQ(asked, "Export to Access");
    EXPECT_TRUE(messages.Empty()) << messages.errors.join("|").toStdString();
    {
        // A named connection keeps the default connection untouched. The block ends the
        // QSqlDatabase object before removeDatabase is called, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "readBack");
        db.setDatabaseName(target);
        ASSERT_TRUE(db.open());
        QSqlQuery query("SELECT COUNT(*) FROM \"Q1_Sales\"", db);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), rows);
    }
    QSqlDatabase::removeDatabase("readBack");
}

} // namespace
} // namespace lm
