#pragma once

#include "ReportFileWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace lm::test {

// A report of `pages` pages; each page says "Page N of" its report's total
// (known only when the report ends) and holds a shaded, lined table row.
inline bool WritePagedReport(const QString &path, int pages)
{
    TReportFileWriter writer(path);
    writer.BeginDocument(TPageSetup());
    for (int page = 1; page <= pages; ++page) {
        writer.NewPage();
        TReportFont heading;
        heading.Size = 15;
        heading.Bold = true;
        writer.SetFont(heading);
        writer.Text(4.25, 0.25, QStringLiteral("DEPARTMENT OF REVENUE"), TTextAlign::Center);
        writer.SetFont(TReportFont());
        writer.Shade(0.25, 1.0, 8.25, 1.2, qRgb(255, 255, 0), 60);
        writer.Text(0.25, 1.0, QStringLiteral("Row of page %1").arg(page), TTextAlign::Left);
        writer.Text(8.25, 1.0, QStringLiteral("(1,234.56)"), TTextAlign::Right);
        writer.Line(0.25, 1.2, 8.25, 1.2, 0.5);
        writer.Text(8.25, 10.2,
                    QStringLiteral("Page %1 of ").arg(page) + IReportOutput::PageTotalPlaceholder("TotPages1"),
                    TTextAlign::Right);
    }
    writer.SetPageTotal(QStringLiteral("TotPages1"), pages);
    return writer.EndDocument();
}

// The text of a PDF as pdftotext reads it; empty when pdftotext is missing or fails.
inline QString PdfText(const QString &pdf)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.start(program, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

} // namespace lm::test
