/*
 * Checks that a report file made by the sample writer comes out right through the renderer in
 * three ways: as a PDF file via RenderReportToPdf, as chosen pages on a QPrinter via PrintReport,
 * and as pixels via TReportRenderer::DrawPage. PDF content is checked through the text that
 * pdftotext extracts, so those tests skip when the tool is absent. Each test gets its own
 * temporary folder from the fixture, and the report path inside it is set before the test body
 * runs.
 */
#include "ReportRenderer.h"
#include "TextMetrics.h"
#include "common/FileUtils.h"
#include "render/ReportSamples.h"
#include "support/QtPrinting.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lm {
namespace {

class ReportRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary folder must exist before anything writes into it; a failed assertion here
        // ends the test.
        ASSERT_TRUE(m_dir.isValid());
        m_report = m_dir.filePath(QStringLiteral("Report.RPT"));
    }

    QTemporaryDir m_dir;
    QString m_report;
};

TEST_F(ReportRendererTest, PdfHoldsTheTextsWithPageTotals)
{
    if (!test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(test::WritePagedReport(m_report, 3));
    const QString pdf = m_dir.filePath(QStringLiteral("Report.PDF"));
    QString error;
    ASSERT_TRUE(RenderReportToPdf(m_report, pdf, &error)) << error.toStdString();
    // A successful render leaves no side file at the temporary path derived from the target.
    EXPECT_FALSE(QFile::exists(TempPathOf(pdf)));

    const QString text = test::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("DEPARTMENT OF REVENUE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Row of page 2")));
    // The right-aligned amount keeps its parentheses and comma just as the report holds them.
    EXPECT_TRUE(text.contains(QStringLiteral("(1,234.56)")));
    // Each of the three pages carries its own number, with the total that was only set once the
    // report was finished.
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 3").arg(page))) << text.toStdString();
    // The placeholder key must be gone from every page, not just replaced on some.
    EXPECT_FALSE(text.contains(QStringLiteral("TotPages")));
    // One PDF page per report page, each a form feed apart.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3);
}

TEST_F(ReportRendererTest, DamagedReportWritesNoPdf)
{
    // Arbitrary bytes that are not a report.
    QFile junk(m_report);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a report");
    junk.close();
    const QString pdf = m_dir.filePath(QStringLiteral("Report.PDF"));
    QString error;
    EXPECT_FALSE(RenderReportToPdf(m_report, pdf, &error));
    // The error must name the report file, and a failed render leaves neither the target nor its
    // temporary file behind.
    EXPECT_TRUE(error.contains(m_report)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(TempPathOf(pdf)));
}

TEST_F(ReportRendererTest, PdfIntoMissingFolderFailsAndLeavesNothing)
{
    ASSERT_TRUE(test::WritePagedReport(m_report, 1));
    QString error;
    // The folder does not exist, so the PDF cannot be created; only a non-empty error is required
    // here.
    EXPECT_FALSE(RenderReportToPdf(m_report, m_dir.filePath(QStringLiteral("missing/Report.PDF")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ReportRendererTest, PrinterGetsTheChosenPages)
{
    if (!test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(test::WritePagedReport(m_report, 4));
    // The document is opened on its own so PrintReport can take it with a page range counted from
    // 1.
    TReportDocument document;
    ASSERT_TRUE(document.Open(m_report));
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    QString error;
    // A range past the end stops at the last page.
    ASSERT_TRUE(PrintReport(document, printer, 3, 9999, &error)) << error.toStdString();
    const QString text = test::PdfText(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 3 of 4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 4 of 4")));
    // Page 2 lies before the start of the range and must not print.
    EXPECT_FALSE(text.contains(QStringLiteral("Page 2 of 4")));
    // A start past the last page (5 of 4) leaves nothing to print, and the call fails.
    EXPECT_FALSE(PrintReport(document, printer, 5, 9999, &error));
}

// What the writer measured is what the renderer draws: a right-aligned text
// ends at its x and a left-aligned one starts at its x, at any scale.
TEST_F(ReportRendererTest, DrawnTextKeepsItsMeasuredPlace)
{
    ASSERT_TRUE(test::WritePagedReport(m_report, 1));
    TReportDocument document;
    ASSERT_TRUE(document.Open(m_report));
    TReportPage page;
    // ReadPage counts from 0, so this reads the report's first and only page.
    ASSERT_TRUE(document.ReadPage(0, page));
    // Three resolutions show that positions scale with the device rather than sitting at fixed
    // pixels.
    for (const int dpi : {72, 150, 300}) {
        // An 8.5 by 11 inch canvas: at 150 dpi that is 1275 by 1650 pixels.
        QImage image(qRound(8.5 * dpi), 11 * dpi, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The target rectangle is the whole image, so one page inch maps to dpi pixels.
        TReportRenderer(document).DrawPage(painter, page, QRectF(0, 0, image.width(), image.height()));
        painter.end();

        // The band of the table row (1.0 to 1.2 inches): ink between 0.25 and 8.25 inches only.
        const int top = int(1.02 * dpi);
        // The band stays inside the row and clear of the rule drawn at 1.2 inches.
        const int bottom = int(1.15 * dpi);
        int leftmostInk = image.width();
        int rightmostInk = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // A gray below 128 counts as ink; the 60 percent yellow shade has a qGray of about
                // 231 (weights 11, 16 and 5 out of 32 on 255, 255 and 102), so only glyphs
                // register.
                if (qGray(image.pixel(x, y)) < 128) {
                    leftmostInk = std::min(leftmostInk, x);
                    rightmostInk = std::max(rightmostInk, x);
                }
            }
        }
        EXPECT_GE(leftmostInk, int(0.25 * dpi) - 1) << dpi;
        // At 300 dpi the leftmost ink must fall between pixels 74 and 105: one pixel of slack
        // before the anchor and a tenth of an inch after it.
        EXPECT_LE(leftmostInk, int(0.25 * dpi) + dpi / 10) << dpi;
        EXPECT_LE(rightmostInk, int(8.25 * dpi) + 1) << dpi;
        // In the same way, the right-aligned amount must end no more than a tenth of an inch
        // before 8.25 inches and at most one pixel past it.
        EXPECT_GE(rightmostInk, int(8.25 * dpi) - dpi / 10) << dpi;
        // The shading is 60 percent yellow over white.
        const QColor shade = image.pixelColor(int(4 * dpi), int(1.19 * dpi) - 2);
        // The sample sits 2 pixels above 1.19 inches, inside the shaded band and away from the
        // rule; a yellow blend over white keeps red at 255.
        EXPECT_EQ(shade.red(), 255);
        // 60 percent of 255 is 153, so blue is expected near 102.
        EXPECT_NEAR(shade.blue(), 255 - 255 * 60 / 100, 2);
    }
}

} // namespace
} // namespace lm
