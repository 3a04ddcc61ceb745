/*
 * Checks that each listed dialog fits within the main window's default size of 1024 by 700, and
 * that each listed workbench page, hosted in the fixture's main window at that size, leaves the
 * window's size unchanged. A dialog's size is taken as its minimum size hint or its explicit
 * minimum, whichever is larger in each dimension, after polishing and layout activation. Dialogs
 * come from a table of factories, so each one is built, measured and destroyed in turn. The find
 * and replace dialogs are program-wide instances and are measured in place.
 */
#include "audit/DatabaseSearchDlg.h"
#include "audit/TaxpayerPage.h"
#include "config/ConfigurationPage.h"
#include "config/FileAssociationsDialog.h"
#include "editor/ColPropertyDlg.h"
#include "editor/DeleteConfirmDlg.h"
#include "editor/FindDlg.h"
#include "editor/ReplaceDlg.h"
#include "editor/ScheduleEditorPage.h"
#include "editor/SchedulePropDlg.h"
#include "editor/TemplateListDlg.h"
#include "findings/NewPenaltyDlg.h"
#include "findings/PICalculatorForm.h"
#include "findings/TextViewerForm.h"
#include "gui/shell/MainWindowFixture.h"
#include "interchange/ImportProgressDlg.h"
#include "interchange/TextImportDlg.h"
#include "reports/MessageForm.h"
#include "reports/PreviewForm.h"
#include "reports/ReportGenDlg.h"
#include "reports/ReportStatusForm.h"
#include "reports/SaveReportForm.h"
#include "reports/ReportGenChoices.h"
#include "shell/StateChooserDialog.h"

#include <QLayout>

#include <functional>
#include <memory>
#include <vector>

namespace lm {
namespace {

// The size the main window opens with when no earlier size was kept.
const QSize kDefaultWindowSize(1024, 700);

// A name used in failure messages, paired with a factory that returns a newly created, owned
// widget.
struct TWindowCase
{
    const char *Name;
    std::function<std::unique_ptr<QWidget>()> Make;
};

// Builds a case for any window type with a default constructor.
template <typename TWindow> TWindowCase Window(const char *name)
{
    return {name, [] { return std::unique_ptr<QWidget>(std::make_unique<TWindow>()); }};
}

class DefaultWindowSizeTest : public test::MainWindowTest
{
protected:
    // A window's smallest size once its layout has been set up as for showing it.
    static QSize SmallestSize(QWidget *window)
    {
        // Polishing applies the style, and activating the layout computes its size hints; without
        // these steps, minimumSizeHint can be out of date for a window that has never been shown.
        window->ensurePolished();
        if (window->layout())
            window->layout()->activate();
        // The larger of the hint and the explicit minimum in each dimension, since either one can
        // limit how small the window gets.
        return window->minimumSizeHint().expandedTo(window->minimumSize());
    }
};

TEST_F(DefaultWindowSizeTest, EveryDialogFitsTheDefaultWindowSize)
{
    // The report dialog is built over this choices object, so it must outlive the factory calls
    // below.
    TReportGenChoices reportChoices;
    // A small two-line CSV file, so the text import dialog has a file to open.
    const QString csv = QDir(m_root.path()).filePath(QStringLiteral("rows.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Invoice,Amount\r\n1,2.50\r\n");
    file.close();
    const std::vector<TWindowCase> dialogs = {
        Window<TDatabaseSearchDlg>("Database search"),
        Window<TFileAssociationsDialog>("File associations"),
        Window<TColPropertyDlg>("Column properties"),
        Window<TDeleteConfirmDlg>("Delete confirmation"),
        Window<TSchedulePropDlg>("Schedule properties"),
        Window<TTemplateListDlg>("Template list"),
        Window<TNewPenaltyDlg>("New penalty"),
        Window<TPICalculatorForm>("Penalty and interest calculator"),
        Window<TTextViewerForm>("Text viewer"),
        Window<TImportProgressDlg>("Import progress"),
        {"Text import", [&] { return std::unique_ptr<QWidget>(new TTextImportDlg(csv, {})); }},
        {"Report generation", [&] { return std::unique_ptr<QWidget>(new TReportGenDlg(reportChoices)); }},
        Window<TReportStatusForm>("Report status"),
        Window<TSaveReportForm>("Save report"),
        Window<TStateChooserDialog>("State chooser"),
        Window<TMessageForm>("Message"),
    };
    const auto fits = [](QWidget *window, const char *name) {
        const QSize smallest = SmallestSize(window);
        EXPECT_LE(smallest.width(), kDefaultWindowSize.width()) << name;
        EXPECT_LE(smallest.height(), kDefaultWindowSize.height()) << name;
    };
    for (const TWindowCase &dialog : dialogs)
        fits(dialog.Make().get(), dialog.Name);
    // The find and replace windows are made once for the program.
    fits(&TFindDlg::Shared(), "Find");
    fits(&TReplaceDlg::Shared(), "Replace");
}

// A page shown in the main window at its default size leaves the window's size as it is.
TEST_F(DefaultWindowSizeTest, EveryPageFitsTheMainWindowAtItsDefaultSize)
{
    // The window is sized and its events processed before any page is hosted.
    m_window->resize(kDefaultWindowSize);
    QApplication::processEvents();
    const std::vector<TWindowCase> pages = {
        Window<TConfigurationPage>("Configuration"),
        Window<TPreviewForm>("Preview"),
        Window<TScheduleEditorPage>("Schedule editor"),
        Window<TTaxpayerPage>("Taxpayer"),
    };
    for (const TWindowCase &page : pages) {
        const std::unique_ptr<QWidget> window = page.Make();
        // Each page must be a TWorkbenchPage; qobject_cast returns null otherwise, and the
        // assertion then stops the test.
        auto *hosted = qobject_cast<TWorkbenchPage *>(window.get());
        ASSERT_NE(hosted, nullptr) << page.Name;
        // The size is reset before each page, so one page's effect does not carry into the next
        // check.
        m_window->resize(kDefaultWindowSize);
        m_window->HostPage(hosted);
        QApplication::processEvents();
        // A page that needs more room than the default size would have grown the window.
        EXPECT_EQ(m_window->size(), kDefaultWindowSize) << page.Name;
        // The page leaves the window before the unique_ptr destroys it at the end of the
        // iteration.
        m_window->LeavePage();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace lm
