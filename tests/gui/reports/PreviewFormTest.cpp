/*
 * Tests the report preview form on its own, with every dialog and outside action replaced by
 * recording callbacks: the save-name dialog, the file, text and print askers, and the file viewer.
 * SetUp points the runtime and home at a fresh temporary directory, writes a three-page
 * LastReport.RPT and an empty audit folder, and shows the form at a fixed size. Each test then
 * calls ShowReport with a pending name and drives the form by actions and keys. File changes,
 * messages and dialog contents are gathered in members so the tests can check them afterwards.
 */
#include "ReportFileWriter.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "common/ProgramFolders.h"
#include "gui/support/SampleFolder.h"
#include "render/ReportSamples.h"
#include "reports/PreviewForm.h"
#include "reports/ReportPageView.h"
#include "reports/SaveReportForm.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace lm {
namespace {

using test::RecordingMessages;

// Returns an empty array when the file can't be opened, so a missing file compares equal only to
// another missing or empty file.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The preview alone, with a fresh program folder holding a three-page
// "LastReport.RPT" and an audit folder to save into.
class PreviewFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The returned value is kept and written back into LEVYMARCH_HOME in TearDown.
        m_home = test::UseFreshRuntimeAndHome(m_root);
        m_folder = m_root.filePath(QStringLiteral("Acme Supply.AUD"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        // LastReport.RPT sits in the program folder; three pages give room to turn forward, back
        // and past the end.
        m_lastReport = ProgramFilePath(QStringLiteral("LastReport.RPT"));
        ASSERT_TRUE(test::WritePagedReport(m_lastReport, 3));
        // The pending name is where an unsaved report is saved by default; it is not created here,
        // so tests can check whether a save wrote it.
        m_pending = QDir(m_folder).filePath(QStringLiteral("Tax Detail DRAFT.RPT"));
        // Each reported file change is collected, and the returned id is kept for removal in
        // TearDown.
        m_listener = AddFileChangeListener([this](const QString &path) { m_changed << path; });

        m_preview = std::make_unique<TPreviewForm>();
        // A fixed size gives the fit-to-width checks a known viewport.
        m_preview->resize(900, 700);
        m_preview->SetDialogRunner([this](QDialog &dialog) {
            // The reference cast throws std::bad_cast if a dialog other than the save form is run,
            // which fails the test.
            auto &form = dynamic_cast<TSaveReportForm &>(dialog);
            m_dialogTexts << form.MessageLabel()->text();
            m_dialogNames << form.NameBox()->text();
            // Records whether the posting box was on show, true when it is not hidden.
            m_postBoxShown << !form.PostBox()->isHidden();
            // An empty m_nameToType leaves the proposed name in the box; otherwise the typed name
            // replaces it before the answer is returned.
            if (!m_nameToType.isEmpty())
                form.NameBox()->setText(m_nameToType);
            return m_dialogAnswer;
        });
        m_preview->SetFileViewer([this](const QString &path) { m_viewed << path; });
        m_preview->show();
        // Waiting for exposure gives the scroll area real sizes and lets key clicks reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_preview.get()));
    }

    void TearDown() override
    {
        // The form is destroyed first; removing the listener then keeps its lambda, which captures
        // this, from being called once the fixture is gone.
        m_preview.reset();
        RemoveFileChangeListener(m_listener);
        qputenv("LEVYMARCH_HOME", m_home);
    }

    void Trigger(const QString &caption)
    {
        // Actions are looked up by their exact caption, ampersand included.
        QAction *action = m_preview->Action(caption);
        ASSERT_NE(action, nullptr) << caption.toStdString();
        // Triggering a disabled QAction does nothing, so a disabled command fails here instead of
        // passing unnoticed.
        ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
        action->trigger();
    }

    void Key(int key)
    {
        // Keys go to the scroll area, where the preview handles page turns, scrolling and Esc.
        QTest::keyClick(m_preview->ScrollArea(), Qt::Key(key));
    }

    QTemporaryDir m_root;
    QByteArray m_home;
    QString m_folder;
    QString m_lastReport;
    QString m_pending;
    int m_listener = 0;
    QStringList m_changed;
    QStringList m_viewed;
    RecordingMessages m_messages;
    std::unique_ptr<TPreviewForm> m_preview;
    QStringList m_dialogTexts;
    QStringList m_dialogNames;
    QList<bool> m_postBoxShown;
    QString m_nameToType;
    // What the save-name dialog returns; Accepted unless a test sets Rejected to answer Don't
    // Save.
    int m_dialogAnswer = QDialog::Accepted;
};

TEST_F(PreviewFormTest, MissingReportSaysSoAndShowsNothing)
{
    // The missing file is reported as an information, not an error, and even the pending name
    // passed in is dropped.
    m_preview->ShowReport(m_root.filePath(QStringLiteral("none.RPT")), m_pending);
    EXPECT_EQ(m_messages.informations, QStringList{QStringLiteral("No report was generated.")});
    EXPECT_TRUE(m_preview->ShownFile().isEmpty());
    EXPECT_TRUE(m_preview->PendingName().isEmpty());
    // With nothing shown, Save is disabled.
    EXPECT_FALSE(m_preview->Action(QStringLiteral("Save"))->isEnabled());
}

TEST_F(PreviewFormTest, ShowsTheReportFittedToWidthWithItsStatus)
{
    m_preview->ShowReport(m_lastReport, m_pending, TWatermark::Draft);
    EXPECT_TRUE(m_messages.Empty());
    EXPECT_EQ(m_preview->ShownFile(), m_lastReport);
    EXPECT_EQ(m_preview->PageCount(), 3);
    // Status panel 2 holds the page position with a leading space; while the report is unsaved,
    // panel 1 names the pending file without folder or extension.
    EXPECT_EQ(m_preview->StatusText(2), QStringLiteral(" Page 1 of 3"));
    EXPECT_EQ(m_preview->StatusText(1), QStringLiteral("Audit Results Not Saved for Tax Detail DRAFT"));
    EXPECT_TRUE(m_preview->FitsWidth());
    const int viewport = m_preview->ScrollArea()->viewport()->width();
    // Fitting to width leaves the page 20 pixels narrower than the viewport, give or take 2: a
    // viewport of 880 gives a page view of 858 to 862.
    EXPECT_NEAR(m_preview->PageView()->width(), viewport - 20, 2);
    // A loaded page has drawing operations to paint.
    EXPECT_FALSE(m_preview->PageView()->Page().Ops.empty());
    // A draft report of a folder that is not case-managed offers no posting.
    EXPECT_FALSE(m_preview->PostingApplies());
    EXPECT_FALSE(m_preview->Action(QStringLiteral("Post"))->isVisible());
    EXPECT_FALSE(m_preview->Action(QStringLiteral("Post"))->isEnabled());
}

TEST_F(PreviewFormTest, MenusAndToolbarCarryTheirCaptionsAndKeys)
{
    const QStringList menus = {QStringLiteral("&File"), QStringLiteral("Casewell"), QStringLiteral("&Page"),
                               QStringLiteral("&Zoom")};
    // The preview's menus come in this order.
    ASSERT_EQ(m_preview->PageMenus().size(), menus.size());
    for (int i = 0; i < menus.size(); ++i)
        EXPECT_EQ(m_preview->PageMenus()[i]->title(), menus[i]);
    // Only four of these commands have shortcuts; an empty QKeySequence asserts that an action has
    // none.
    const std::pair<const char *, QKeySequence> keys[] = {
        {"&Print...", QKeySequence(Qt::Key_F11)},          {"Goto Page..", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"Zoom &In", QKeySequence(Qt::CTRL | Qt::Key_I)},  {"Zoom &Out", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"&Open...", QKeySequence()},                      {"&Save As...", QKeySequence()},
        {"Save as PDF", QKeySequence()},                   {"&Close", QKeySequence()},
        {"&Next Page", QKeySequence()},                    {"&Previous Page", QKeySequence()},
        {"&First Page", QKeySequence()},                   {"&Last Page", QKeySequence()},
        {"Page &Width", QKeySequence()},                   {"&Full Page", QKeySequence()},
        {"Post Assessments", QKeySequence()},
    };
    for (const auto &[caption, key] : keys) {
        QAction *action = m_preview->Action(QString::fromLatin1(caption));
        ASSERT_NE(action, nullptr) << caption;
        EXPECT_EQ(action->shortcut(), key) << caption;
    }
    // Toolbar buttons are checked by their tooltips, which differ from their captions.
    const std::pair<const char *, const char *> hints[] = {
        {"Save", "Save Report"},           {"Cancel", "Abandon Report"},        {"Print", "Print Report"},
        {"Full Page", "Full Page Height"}, {"Full Width", "Full Page Width"},   {"Create PDF", "Convert to PDF Format"},
        {"Post", "Post Assessments to Casewell"},
    };
    for (const auto &[caption, hint] : hints)
        EXPECT_EQ(m_preview->Action(QString::fromLatin1(caption))->toolTip(), QString::fromLatin1(hint)) << caption;
    // The page and zoom buttons only need to exist.
    for (const char *caption : {"First", "Prev", "Next", "Last", "Zoom In", "Zoom Out"})
        EXPECT_NE(m_preview->Action(QString::fromLatin1(caption)), nullptr) << caption;
}

TEST_F(PreviewFormTest, PagesTurnByCommandsAndKeys)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    // Toolbar Next moves from page 1 to 2, as status panel 2 shows.
    Trigger(QStringLiteral("Next"));
    EXPECT_EQ(m_preview->StatusText(2), QStringLiteral(" Page 2 of 3"));
    Trigger(QStringLiteral("Last"));
    EXPECT_EQ(m_preview->CurrentPage(), 3);
    Trigger(QStringLiteral("&Next Page")); // stays on the last page
    EXPECT_EQ(m_preview->CurrentPage(), 3);
    Trigger(QStringLiteral("Prev"));
    EXPECT_EQ(m_preview->CurrentPage(), 2);
    Trigger(QStringLiteral("&First Page"));
    EXPECT_EQ(m_preview->CurrentPage(), 1);
    // The last drawing operation of each sample page is its footer, so it tells which page is on
    // display.
    EXPECT_EQ(m_preview->PageView()->Page().Ops.back().Text, QStringLiteral("Page 1 of 3"));

    // PageDown at the scroll area turns the page instead of scrolling it.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(m_preview->CurrentPage(), 2);
    EXPECT_EQ(m_preview->PageView()->Page().Ops.back().Text, QStringLiteral("Page 2 of 3"));
    QScrollBar *vertical = m_preview->ScrollArea()->verticalScrollBar();
    // The fitted page must be taller than the viewport, or End and Home could not be told apart
    // from no scrolling at all.
    ASSERT_GT(vertical->maximum(), 0);
    Key(Qt::Key_End);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    Key(Qt::Key_Home);
    EXPECT_EQ(vertical->value(), 0);
    Key(Qt::Key_Down);
    // One Down key scrolls two single steps, the same as one wheel notch below.
    EXPECT_EQ(vertical->value(), 2 * vertical->singleStep());
    Key(Qt::Key_PageUp);
    EXPECT_EQ(m_preview->CurrentPage(), 1);
    EXPECT_EQ(vertical->value(), 0); // a turned page shows its top

    // One notch of the wheel scrolls by two steps.
    QWidget *viewport = m_preview->ScrollArea()->viewport();
    // An angle delta of -120 is one notch turned toward the user, which scrolls down.
    QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_EQ(vertical->value(), 2 * vertical->singleStep());
    // Wheel scrolling moves within the page and does not turn it here.
    EXPECT_EQ(m_preview->CurrentPage(), 1);
}

TEST_F(PreviewFormTest, GotoPageAsksForTheNumber)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    QStringList asked;
    std::optional<QString> answer = QStringLiteral("3");
    // The asker replaces the input dialog; returning an empty optional acts as Cancel.
    m_preview->SetTextAsker([&](const QString &caption, const QString &prompt, const QString &initial) {
        asked << caption << prompt << initial;
        return answer;
    });
    Trigger(QStringLiteral("Goto Page.."));
    // The asker gets the caption, the prompt and the current page as the initial text.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Goto Page"), QStringLiteral("Enter page number: "),
                                  QStringLiteral("1")}));
    EXPECT_EQ(m_preview->CurrentPage(), 3);
    // Out-of-range answers (4 with three pages, or 0), non-numeric ones and a cancel each leave
    // the page where it was and show no message.
    for (const std::optional<QString> &ignored :
         {std::optional<QString>(QStringLiteral("4")), std::optional<QString>(QStringLiteral("0")),
          std::optional<QString>(QStringLiteral("two")), std::optional<QString>()}) {
        answer = ignored;
        Trigger(QStringLiteral("Goto Page.."));
        EXPECT_EQ(m_preview->CurrentPage(), 3);
    }
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(PreviewFormTest, ZoomAndFitWidthKeptOnResize)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    // The zoom set by fitting to width is the base for the factors below.
    const double fitted = m_preview->Zoom();
    Trigger(QStringLiteral("Zoom In"));
    EXPECT_FALSE(m_preview->FitsWidth());
    // Zoom In multiplies by 1.25 and drops fitting, so a fitted 0.8 becomes 1.0; Zoom Out divides
    // by the same factor.
    EXPECT_NEAR(m_preview->Zoom(), fitted * 1.25, 1e-9);
    Trigger(QStringLiteral("Zoom &Out"));
    EXPECT_NEAR(m_preview->Zoom(), fitted, 1e-9);
    // The resize is handled through events, and a zoom chosen by hand is not refitted.
    m_preview->resize(700, 700);
    QApplication::processEvents();
    EXPECT_NEAR(m_preview->Zoom(), fitted, 1e-9); // a chosen zoom stays

    Trigger(QStringLiteral("Full Page"));
    // Full Page scales the page so its whole height fits in the viewport.
    EXPECT_LE(m_preview->PageView()->height(), m_preview->ScrollArea()->viewport()->height());
    Trigger(QStringLiteral("Page &Width"));
    EXPECT_TRUE(m_preview->FitsWidth());
    // After Page Width, a resize refits the page to the wider viewport.
    m_preview->resize(1200, 700);
    QApplication::processEvents();
    EXPECT_NEAR(m_preview->PageView()->width(), m_preview->ScrollArea()->viewport()->width() - 20, 2);
}

TEST_F(PreviewFormTest, SaveUnderThePendingNameOverwrites)
{
    // An older file already at the pending name shows that Save overwrites it without asking.
    QFile former(m_pending);
    ASSERT_TRUE(former.open(QIODevice::WriteOnly));
    former.write("an older report");
    former.close();
    m_preview->ShowReport(m_lastReport, m_pending, TWatermark::Draft);
    Trigger(QStringLiteral("Save"));

    // The dialog message starts with a carriage return; the box proposes the pending base name,
    // and the posting box is hidden for this report.
    EXPECT_EQ(m_dialogTexts, QStringList{QStringLiteral("\rPlease enter a name for this report.")});
    EXPECT_EQ(m_dialogNames, QStringList{QStringLiteral("Tax Detail DRAFT")});
    EXPECT_EQ(m_postBoxShown, QList<bool>{false});
    EXPECT_EQ(m_preview->SaveForm()->windowTitle(), QStringLiteral("Save Report"));
    // Saving copies LastReport.RPT byte for byte, and no file is left at the temporary path of the
    // target.
    EXPECT_EQ(ReadAll(m_pending), ReadAll(m_lastReport));
    EXPECT_FALSE(QFile::exists(TempPathOf(m_pending)));
    // The listener hears of the saved file once.
    EXPECT_EQ(m_changed, QStringList{m_pending});
    // After a save the pending name is empty and the preview shows the saved copy, with panel 1
    // marked Saved.
    EXPECT_TRUE(m_preview->PendingName().isEmpty());
    EXPECT_EQ(m_preview->ShownFile(), m_pending);
    EXPECT_EQ(m_preview->StatusText(1), QStringLiteral("Tax Detail DRAFT (Saved)"));
    EXPECT_TRUE(m_messages.Empty());

    // Saved: leaving asks nothing.
    EXPECT_TRUE(m_preview->LeavePage());
    EXPECT_EQ(m_dialogTexts.size(), 1);
}

TEST_F(PreviewFormTest, SaveUnderATypedNameKeepsFolderAndExtension)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    // Moving to page 2 first shows that saving keeps the page on display.
    Trigger(QStringLiteral("Next"));
    m_nameToType = QStringLiteral("Acme Final Copy");
    Trigger(QStringLiteral("&Save As..."));
    // A typed bare name is placed in the pending name's folder and given .RPT; nothing is written
    // at the pending name itself.
    const QString saved = QDir(m_folder).filePath(QStringLiteral("Acme Final Copy.RPT"));
    EXPECT_EQ(ReadAll(saved), ReadAll(m_lastReport));
    EXPECT_FALSE(QFile::exists(m_pending));
    EXPECT_EQ(m_preview->ShownFile(), saved);
    EXPECT_EQ(m_preview->CurrentPage(), 2);
    EXPECT_EQ(m_preview->StatusText(1), QStringLiteral("Acme Final Copy (Saved)"));
}

TEST_F(PreviewFormTest, NameWithAFolderIsRefused)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    // The name reaches out of the audit folder into m_root.
    m_nameToType = QStringLiteral("../elsewhere");
    Trigger(QStringLiteral("Save"));
    EXPECT_EQ(m_messages.errors.size(), 1);
    EXPECT_EQ(m_preview->PendingName(), m_pending);
    // Nothing named elsewhere was written next to the audit folder.
    EXPECT_EQ(QDir(m_root.path()).entryList({QStringLiteral("elsewhere*")}), QStringList());
}

TEST_F(PreviewFormTest, FailedCopyKeepsThePendingName)
{
    // The missing subfolder makes the copy fail.
    const QString unwritable = m_root.filePath(QStringLiteral("missing/Tax Detail DRAFT.RPT"));
    m_preview->ShowReport(m_lastReport, unwritable);
    Trigger(QStringLiteral("Save"));
    EXPECT_EQ(m_messages.errors.size(), 1);
    // After the error the report stays unsaved under the same pending name.
    EXPECT_EQ(m_preview->PendingName(), unwritable);
    EXPECT_EQ(m_preview->StatusText(1), QStringLiteral("Audit Results Not Saved for Tax Detail DRAFT"));
}

TEST_F(PreviewFormTest, WithoutPendingNameSaveAsksForAFile)
{
    // With no pending name, Save goes straight to the file asker and the name dialog is never run.
    m_preview->ShowReport(m_lastReport, QString());
    QStringList asked;
    const QString target = QDir(m_folder).filePath(QStringLiteral("Chosen.RPT"));
    // The fourth argument, a proposed path, is ignored here.
    m_preview->SetSaveFileAsker([&](const QString &title, const QString &filter, const QString &suffix,
                                     const QString &) {
        asked << title << filter << suffix;
        return target;
    });
    Trigger(QStringLiteral("Save"));
    EXPECT_TRUE(m_dialogTexts.isEmpty());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Save Report"), QStringLiteral("Report Files (*.rpt)"),
                                  QStringLiteral("RPT")}));
    EXPECT_EQ(ReadAll(target), ReadAll(m_lastReport));
    EXPECT_EQ(m_preview->StatusText(1), QStringLiteral("Chosen (Saved)"));
}

TEST_F(PreviewFormTest, CancelThenCloseAsksNothing)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    // Cancel abandons the report without asking, so leaving afterwards has nothing to protect.
    Trigger(QStringLiteral("Cancel"));
    EXPECT_TRUE(m_dialogTexts.isEmpty());
    EXPECT_TRUE(m_preview->ShownFile().isEmpty());
    EXPECT_TRUE(m_preview->LeavePage());
    EXPECT_TRUE(m_dialogTexts.isEmpty());
    EXPECT_TRUE(m_messages.Empty());
    EXPECT_FALSE(QFile::exists(m_pending));
}

TEST_F(PreviewFormTest, LeavingAnUnsavedReportAsksForItsName)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    m_dialogAnswer = QDialog::Rejected; // "Don't Save"
    // Esc leaves the page, which asks about the unsaved report through the save dialog.
    Key(Qt::Key_Escape);
    ASSERT_EQ(m_dialogTexts.size(), 1);
    EXPECT_TRUE(m_dialogTexts[0].startsWith(
        QStringLiteral("The last report has not been saved and will be lost with this operation.  You may elect")));
    EXPECT_FALSE(QFile::exists(m_pending));
    EXPECT_TRUE(m_preview->ShownFile().isEmpty());
    // Dropping the report clears the shown file and panel 1.
    EXPECT_TRUE(m_preview->StatusText(1).isEmpty());

    // Closing the folder asks the same, and "Save" keeps the report.
    m_preview->ShowReport(m_lastReport, m_pending);
    m_dialogAnswer = QDialog::Accepted;
    // MayCloseFolder returns true after the answer Save, and the report is written at the pending
    // name.
    EXPECT_TRUE(m_preview->MayCloseFolder());
    EXPECT_EQ(m_dialogTexts.size(), 2);
    EXPECT_EQ(ReadAll(m_pending), ReadAll(m_lastReport));
}

TEST_F(PreviewFormTest, PdfIsWrittenIntoTheFolderAndOpened)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    QStringList proposed;
    // The asker echoes the proposed path back, accepting it as the target.
    m_preview->SetSaveFileAsker([&](const QString &title, const QString &filter, const QString &suffix,
                                     const QString &path) {
        proposed << title << filter << suffix << path;
        return path;
    });
    Trigger(QStringLiteral("Create PDF"));
    // The proposed PDF sits beside the pending name, with the same base name and a capital .PDF
    // extension.
    const QString pdf = QDir(m_folder).filePath(QStringLiteral("Tax Detail DRAFT.PDF"));
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("Save As"), QStringLiteral("PDF Files (*.pdf)"),
                                     QStringLiteral("pdf"), pdf}));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(m_changed, QStringList{pdf});
    // The new PDF is announced as changed and handed to the file viewer.
    EXPECT_EQ(m_viewed, QStringList{pdf});
    EXPECT_EQ(m_preview->PendingName(), m_pending); // a PDF is no saved report
    // The text check runs only where pdftotext is available.
    if (test::HavePdfToText()) {
        EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("Page 3 of 3")));
    }
}

TEST_F(PreviewFormTest, PdfOfTheUnnamedLastReportProposesNoName)
{
    m_preview->ShowReport(m_lastReport, QString());
    QString proposed = QStringLiteral("unset");
    // Returning an empty path cancels, so no PDF is written or viewed.
    m_preview->SetSaveFileAsker([&](const QString &, const QString &, const QString &, const QString &path) {
        proposed = path;
        return QString();
    });
    Trigger(QStringLiteral("Save as PDF"));
    EXPECT_TRUE(proposed.isEmpty()); // no folder open, no name proposed
    EXPECT_TRUE(m_viewed.isEmpty());
}

TEST_F(PreviewFormTest, OpenShowsAnotherReportAndKeepsThePendingName)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    const QString other = QDir(m_folder).filePath(QStringLiteral("Older.RPT"));
    ASSERT_TRUE(test::WritePagedReport(other, 5));
    // The asker checks its title and filter and answers with a five-page report; the third
    // argument is ignored.
    m_preview->SetOpenFileAsker([&](const QString &title, const QString &filter, const QString &) {
        EXPECT_EQ(title, QStringLiteral("Open Report"));
        EXPECT_EQ(filter, QStringLiteral("Report Files (*.rpt)"));
        return other;
    });
    Trigger(QStringLiteral("&Open..."));
    EXPECT_EQ(m_preview->ShownFile(), other);
    EXPECT_EQ(m_preview->StatusText(2), QStringLiteral(" Page 1 of 5"));
    // Opening another report changes what is shown but keeps the pending name of the unsaved one.
    EXPECT_EQ(m_preview->PendingName(), m_pending);
}

TEST_F(PreviewFormTest, DamagedReportIsRefusedAndTheShownOneStays)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    const QString damaged = QDir(m_folder).filePath(QStringLiteral("Damaged.RPT"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the first 100 bytes of a good report are kept, so the file is cut short.
    file.write(ReadAll(m_lastReport).left(100));
    file.close();
    // OpenFile returns false, names the file in its error and leaves the shown report in place.
    EXPECT_FALSE(m_preview->OpenFile(damaged));
    ASSERT_EQ(m_messages.errors.size(), 1);
    EXPECT_TRUE(m_messages.errors[0].contains(damaged));
    EXPECT_EQ(m_preview->ShownFile(), m_lastReport);
}

TEST_F(PreviewFormTest, DamagedNewReportKeepsTheFormerPendingName)
{
    m_preview->ShowReport(m_lastReport, m_pending);
    const QString damaged = QDir(m_folder).filePath(QStringLiteral("Damaged.RPT"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A five-byte file cannot hold a whole report.
    file.write("LMRPT");
    file.close();
    // A damaged new report is refused as a whole: the new pending name is not taken, and the old
    // report and its status stay.
    m_preview->ShowReport(damaged, QDir(m_folder).filePath(QStringLiteral("Other.RPT")));
    EXPECT_EQ(m_messages.errors.size(), 1);
    EXPECT_EQ(m_preview->ShownFile(), m_lastReport);
    EXPECT_EQ(m_preview->PendingName(), m_pending);
    EXPECT_EQ(m_preview->StatusText(1), QStringLiteral("Audit Results Not Saved for Tax Detail DRAFT"));
}

TEST_F(PreviewFormTest, PrintSendsTheChosenPagesAndCopies)
{
    // pdftotext reads the printed PDF back, so without it the test is skipped.
    if (!test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    m_preview->ShowReport(m_lastReport, m_pending);
    // The copy count set on the form reaches the printer.
    m_preview->SetCopies(2);
    const QString printed = m_root.filePath(QStringLiteral("printed.pdf"));
    int copies = 0;
    int offeredFrom = 0, offeredTo = 0;
    // The print asker receives the printer and the offered range 1 to 3, sends output to a PDF
    // file and narrows the range to pages 2 and 3 by writing through the references.
    m_preview->SetPrintAsker([&](QPrinter &printer, int pageCount, int &from, int &to) {
        copies = printer.copyCount();
        offeredFrom = from;
        offeredTo = to;
        EXPECT_EQ(pageCount, 3);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        from = 2;
        to = 3;
        return true;
    });
    Trigger(QStringLiteral("&Print..."));
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(offeredFrom, 1);
    EXPECT_EQ(offeredTo, 3);
    const QString text = test::PdfText(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of 3"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1 of 3")));
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(PreviewFormTest, FolderClientForReportFiles)
{
    // With the form created, it is both the folder client for report files and the report preview.
    EXPECT_EQ(FolderClientFor(fkReport), m_preview.get());
    EXPECT_EQ(ReportPreview(), m_preview.get());
    const QString saved = QDir(m_folder).filePath(QStringLiteral("Saved.RPT"));
    ASSERT_TRUE(test::WritePagedReport(saved, 2));
    ASSERT_TRUE(FolderClientFor(fkReport)->OpenFile(saved));
    // The open-file check ignores letter case, so SAVED.rpt matches Saved.RPT.
    EXPECT_TRUE(m_preview->IsFileOpen(QDir(m_folder).filePath(QStringLiteral("SAVED.rpt"))));
    // A report opened from disk counts as saved.
    EXPECT_EQ(m_preview->StatusText(1), QStringLiteral("Saved (Saved)"));
    // A deleted report lets go without asking.
    EXPECT_TRUE(m_preview->ReleaseFile(saved));
    EXPECT_TRUE(m_preview->ShownFile().isEmpty());
    EXPECT_TRUE(m_dialogTexts.isEmpty());
}

} // namespace
} // namespace lm
