#pragma once

#include "ColumnFit.h"
#include "ReportOutput.h"
#include "ReportSettings.h"
#include "reports/ReportPrinter.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lm {

class IProgress;

// Lays schedules out on pages into one report: the page header and footer,
// the taxpayer block, the schedule's heading, its columns fitted to the page
// (a second pass for the columns that do not fit), rows, subtotals and totals.
// One printer serves one report at a time, from BeginReport to EndReport.
class TReportPrinter : public IReportPrinter
{
public:
    using TOutputFactory = std::function<std::unique_ptr<IReportOutput>(const TReportStart &start)>;

    TReportPrinter();
    ~TReportPrinter() override;

    // Where the pages go. The default writes the text file of a text report
    // and the program's report file otherwise.
    void SetOutputFactory(TOutputFactory factory);
    // Shown the page being printed and asked for an abort once per row.
    void SetProgress(IProgress *progress) { m_progress = progress; }

    void BeginReport(const TReportStart &start) override;
    void SetScopeText(const QString &text) override { m_scopeText = text; }
    void SetAuditCaption(const QString &caption) override { m_auditCaption = caption; }
    void SetAuditIndex(int index) override { m_auditIndex = index; }
    void PrintSchedule(TSchedule &schedule, bool detailRows, const TRowEvent &rowEvent, bool everySubtotalLevel) override;
    void NewReportNumber() override;
    bool EndReport() override;
    void AbandonReport() override;

    // The taxpayer information sheet of a folder as a report of its own.
    // False when it could not be written.
    bool PrintTaxpayerSheet(TAudit &folder);

    // Why the last EndReport could not write the report.
    QString ErrorText() const { return m_error; }
    // The body font size the last schedule was printed with.
    double FontSize() const { return m_fontSize; }

private:
    struct TTab
    {
        TPrintColumn Column;
        double Left = 0;
    };

    // Page geometry of the document.
    void BeginDocument(bool landscape);
    double PageLeft() const { return m_margins.Left; }
    double PageRight() const;
    double ColumnsLeft() const;
    double PrintedRight() const;

    void SetFont(double size, bool bold = false, QRgb colour = qRgb(0, 0, 0));
    void SetBodyFont(bool bold = false);
    double BodyLineHeight();

    void StartPage();
    void PrintFooter();
    void PrintWatermark();
    void PrintPageHeadings();
    void PrintTaxpayerBlock();
    void PrintTaxpayerRow(double y, const QString &first, bool bold, int reportLine, const QString &fourth);
    QString AuditorsText(bool shortened) const;
    QString AuditField(const QString &name) const;
    QString FieldValue(const QString &name) const;
    void PrintScheduleHeading();
    void PrintColumnHeadings();
    void Rule(double left, double right);

    // Columns, font and passes of one schedule.
    void ChooseColumns(TSchedule &schedule, bool detailRows);
    std::vector<TPrintColumn> PrintableColumns(const TSchedule &schedule, double fontSize) const;
    int PagesAcross(const TSchedule &schedule, double fontSize, bool landscape) const;
    double AvailableWidth(bool landscape) const;
    bool ChooseOrientation(const TSchedule &schedule) const;
    double ChooseFontSize(const TSchedule &schedule);
    double MatchReportedSize(double size);
    void SetPass(const std::vector<TPrintColumn> &columns);

    void PrintPass(bool detailRows, const TRowEvent &rowEvent, bool everySubtotalLevel);
    void EnsureRoom(double height);
    void ShadeLine(double top, double bottom, int row);
    void PrintDetailRow(int row, const TRowEvent &rowEvent);
    void PrintSubtotalLine(int level, int levels, const TRowEvent &rowEvent);
    void PrintInTab(const TTab &tab, const QString &text, double y);
    // True when the text surely fits the width in the current font: the
    // advances of its characters, known per font, add up to well below it.
    // Most cells fit by far, and this spares measuring each of them.
    bool FitsBeyondDoubt(const QString &text, double width);
    // Where a text printed in the tab (in the current font) begins.
    double TextLeft(const TTab &tab, const QString &text) const;
    QString EventText(TPrintCell &cell, const TRowEvent &rowEvent) const;
    void CheckAbort();

    void PrintSheetRow(const QStringList &labels, const QStringList &values, bool withLabels);
    void PrintSheetHeading(const QString &text, double size);

    TOutputFactory m_factory;
    std::unique_ptr<IReportOutput> m_output;
    // The font last given to the output: most cells keep the font of the one
    // before, and setting it again costs the output a new font.
    std::optional<TReportFont> m_outputFont;
    static constexpr int kAsciiAdvances = 95; // " " to "~"
    QHash<QString, std::array<double, kAsciiAdvances>> m_advances;
    IProgress *m_progress = nullptr;

    TReportStart m_start;
    TReportSettings m_settings;
    QImage m_logo;
    bool m_documentBegun = false;
    bool m_landscape = false;
    TPageMargins m_margins;
    TPageSetup m_setup;

    QString m_scopeText;
    QString m_auditCaption;
    int m_auditIndex = 0;
    int m_pageInReport = 0;
    int m_reportNumber = 1;
    int m_rowCounter = 0;
    bool m_plainMode = false;
    bool m_aborted = false;
    double m_fontSize = 10;
    QString m_error;

    // The page being filled.
    double m_y = 0;
    double m_bodyBottom = 0;
    bool m_pageFresh = true; // nothing of the body printed on it yet
    int m_pageLine = 0;      // body lines printed on it, for the line shading

    // The schedule being printed and the columns of its current pass.
    TSchedule *m_schedule = nullptr;
    std::vector<TTab> m_tabs;
};

} // namespace lm
