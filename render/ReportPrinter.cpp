/*
 * Lays out schedules as pages on an IReportOutput. BeginReport resets all state and gets an output
 * from the factory. Each PrintSchedule picks printable columns, the orientation (fixed by the
 * first schedule of the document), and a font size. It splits the columns into passes across the
 * page, and for each pass starts a page and prints every row with its subtotal lines. StartPage
 * draws the footer, watermark, headings and column headings of each page. m_y is the vertical
 * position in inches, and EnsureRoom starts a page when a block would pass m_bodyBottom. EndReport
 * gives the last page total and ends the document, while CheckAbort abandons the output and
 * throws.
 */
#include "ReportPrinter.h"

#include "ReportFileWriter.h"
#include "TextReportOutput.h"
#include "audit/Audit.h"
#include "common/Dates.h"
#include "common/Failure.h"
#include "common/FileUtils.h"
#include "common/ProgramFolders.h"
#include "common/Progress.h"
#include "findings/ReportAborted.h"
#include "schedule/Schedule.h"
#include "shell/ConfigurationFiles.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

// Room left of the columns for row numbers. ColumnsLeft and AvailableWidth both subtract it, so
// planning and drawing agree.
constexpr double kLineNumberWidth = 0.19;
// Room between a tab's edge and its text: half the room TabWidthInches adds.
constexpr double kTabPadding = 0.065;
// Space a rule takes below the text above it, as a share of the line height.
// Plain text has no room between its lines: there a rule takes a line of its own.
constexpr double kRuleSpace = 0.5;
constexpr double kHeadingSize1 = 15;
constexpr double kHeadingSize2 = 10;
constexpr double kScopeSize = 8;
constexpr double kBlankLineSize = 12;
constexpr double kFooterSize = 10;
constexpr double kVersionSize = 7;
constexpr double kWatermarkSize = 25;
constexpr double kScheduleHeadingSize = 12;
constexpr double kCommentSize = 9;
constexpr double kLineNumberSize = 6;
constexpr int kMaxHeadingLines = 3;
// A text whose characters' advances add up to this share of a width fits
// it whatever the kerning does.
constexpr double kSureFit = 0.9;
// A font that never reports the size asked for is tried this many 0.02-point
// steps down; then the last size tried is used.
constexpr int kFontMatchSteps = 50;
// Fifty steps of 0.02 point reach at most 1 point below the size asked for.
constexpr double kFontMatchStep = 0.02;
// Print-to-fit shrinks the body font in quarter-point steps.
constexpr double kFitStep = 0.25;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);

QString WatermarkText(TWatermark watermark)
{
    switch (watermark) {
    case TWatermark::Copy:
        return QStringLiteral("COPY");
    case TWatermark::Draft:
        return QStringLiteral("DRAFT");
    case TWatermark::Revised:
        return QStringLiteral("REVISED");
    case TWatermark::Final:
        return QStringLiteral("FINAL");
    default:
        // Other watermark values give an empty text, so PrintWatermark draws nothing.
        return QString();
    }
}

// "-1,234.56" is printed "(1,234.56)".
QString NegativeInParentheses(const QString &text)
{
    if (!text.contains(u'-'))
        return text;
    // Each minus becomes an opening parenthesis, and one closing parenthesis is appended.
    return QString(text).replace(u'-', u'(') + u')';
}

std::unique_ptr<IReportOutput> DefaultOutput(const TReportStart &start)
{
    if (start.TextOutput)
        return std::make_unique<TTextReportOutput>(start.TextFile);
    // Without text output, the report goes to LastReport.RPT under the program's files.
    return std::make_unique<TReportFileWriter>(ProgramFilePath(QStringLiteral("LastReport.RPT")));
}

// Puts the schedule's print flags back however the printing ends.
class TPrintFlagsGuard
{
public:
    explicit TPrintFlagsGuard(TSchedule &schedule) : m_schedule(schedule), m_modified(schedule.Modified())
    {
        // Modified is read before the flags change, so the destructor can put back whatever
        // SetNoPrint does to it.
        m_schedule.SaveNoPrintFlags();
    }
    ~TPrintFlagsGuard()
    {
        m_schedule.RestoreNoPrintFlags();
        m_schedule.SetModified(m_modified);
    }
    TPrintFlagsGuard(const TPrintFlagsGuard &) = delete;
    TPrintFlagsGuard &operator=(const TPrintFlagsGuard &) = delete;

private:
    TSchedule &m_schedule;
    bool m_modified;
};

} // namespace

TReportPrinter::TReportPrinter() : m_factory(DefaultOutput) {}

TReportPrinter::~TReportPrinter() = default;

void TReportPrinter::SetOutputFactory(TOutputFactory factory)
{
    // A null factory brings back the default.
    m_factory = factory ? std::move(factory) : TOutputFactory(DefaultOutput);
}

// ---- the report

void TReportPrinter::BeginReport(const TReportStart &start)
{
    // An output left unfinished by an earlier report is abandoned, not reused.
    if (m_output)
        m_output->Abandon();
    m_output.reset();
    m_aborted = false;
    m_start = start;
    m_settings = TReportSettings::FromConfiguration();
    m_scopeText.clear();
    m_auditCaption.clear();
    m_auditIndex = start.AuditIndex;
    m_pageInReport = 0;
    m_reportNumber = 1;
    m_rowCounter = 0;
    m_plainMode = false;
    m_documentBegun = false;
    m_fontSize = m_settings.FontSize;
    m_logo = QImage();
    // The grayscale conversion runs only after a successful load; a failed load leaves a null
    // image, and PrintPageHeadings then draws no logo.
    if (!m_settings.LogoPath.isEmpty() && m_logo.load(m_settings.LogoPath) && m_settings.GrayscaleLogo)
        m_logo = m_logo.convertToFormat(QImage::Format_Grayscale8);
    m_outputFont.reset();
    m_advances.clear();
    m_output = m_factory(start);
    if (!m_output)
        throw EFailure(QStringLiteral("The report file cannot be written."));
}

void TReportPrinter::BeginDocument(bool landscape)
{
    // Only the first call takes effect, so one document keeps one orientation, and
    // ChooseOrientation returns m_landscape from then on.
    if (m_documentBegun)
        return;
    m_documentBegun = true;
    m_landscape = landscape;
    m_margins = m_settings.Margins(landscape);
    m_setup.Paper = m_settings.Paper;
    m_setup.Landscape = landscape;
    m_output->BeginDocument(m_setup);
}

void TReportPrinter::NewReportNumber()
{
    if (!m_output)
        return;
    // Closes the current report's count. For example, a first report of 4 pages sets TotPages1 to
    // 4, the value its footers' "{TotPages1}" shows.
    m_output->SetPageTotal(QStringLiteral("TotPages%1").arg(m_reportNumber), m_pageInReport);
    ++m_reportNumber;
    m_pageInReport = 0;
}

bool TReportPrinter::EndReport()
{
    if (!m_output)
        return false;
    // A report that printed no schedule still gets a document, in the configured orientation.
    BeginDocument(m_settings.Orientation == TOrientation::Landscape);
    m_output->SetPageTotal(QStringLiteral("TotPages%1").arg(m_reportNumber), m_pageInReport);
    const bool written = m_output->EndDocument();
    m_error = written ? QString() : m_output->ErrorText();
    m_output.reset();
    return written;
}

void TReportPrinter::AbandonReport()
{
    if (m_output)
        m_output->Abandon();
    m_output.reset();
    m_schedule = nullptr;
}

void TReportPrinter::CheckAbort()
{
    // Aborting is sticky: once set, every later call abandons and throws again.
    if (!m_aborted && m_progress && m_progress->Aborted())
        m_aborted = true;
    if (m_aborted) {
        AbandonReport();
        throw EReportAborted();
    }
}

// ---- geometry and fonts

double TReportPrinter::PageRight() const
{
    return m_setup.WidthInches() - m_margins.Right;
}

double TReportPrinter::ColumnsLeft() const
{
    // Columns start right of the line-number strip when line numbers are shown.
    return PageLeft() + (m_settings.LineNumbers ? kLineNumberWidth : 0);
}

double TReportPrinter::PrintedRight() const
{
    if (m_tabs.empty())
        return PageRight();
    // The right edge of the current pass's last tab, so rules and shading stop where the columns
    // stop.
    return m_tabs.back().Left + m_tabs.back().Column.Width;
}

double TReportPrinter::AvailableWidth(bool landscape) const
{
    TPageSetup setup;
    setup.Paper = m_settings.Paper;
    setup.Landscape = landscape;
    const TPageMargins &margins = m_settings.Margins(landscape);
    // Built from the settings instead of m_setup, so both orientations can be measured before the
    // document begins.
    return setup.WidthInches() - margins.Left - margins.Right - (m_settings.LineNumbers ? kLineNumberWidth : 0);
}

void TReportPrinter::SetFont(double size, bool bold, QRgb colour)
{
    TReportFont font;
    font.Name = m_settings.FontName;
    font.Size = size;
    font.Bold = bold;
    font.Colour = colour;
    // An unchanged font is not set again; in the report file each SetFont makes the next text
    // write a new font operation.
    if (m_outputFont && m_outputFont->Name == font.Name && m_outputFont->Size == font.Size &&
        m_outputFont->Bold == font.Bold && m_outputFont->Colour == font.Colour)
        return;
    m_output->SetFont(font);
    m_outputFont = font;
}

void TReportPrinter::SetBodyFont(bool bold)
{
    SetFont(m_fontSize, bold);
}

double TReportPrinter::BodyLineHeight()
{
    SetBodyFont();
    return m_output->LineHeight();
}

void TReportPrinter::Rule(double left, double right)
{
    m_output->Line(left, m_y, right, m_y, 0.5);
    // A rule takes half a line below it, or a whole line in text output.
    m_y += m_output->LineHeight() * (m_start.TextOutput ? 1 : kRuleSpace);
}

// ---- the page header

void TReportPrinter::StartPage()
{
    m_output->NewPage();
    ++m_pageInReport;
    if (m_progress)
        m_progress->SetCaption(QStringLiteral("Printing page %p").replace(QLatin1String("%p"),
                                                                        QString::number(m_output->PageCount())));
    m_y = m_margins.Top;
    m_pageLine = 0;
    m_bodyBottom = m_setup.HeightInches() - m_margins.Bottom;
    // The footer comes first because it moves m_bodyBottom up to the footer line. Plain mode draws
    // no footer and no headings.
    if (!m_plainMode)
        PrintFooter();
    PrintWatermark();
    if (!m_plainMode) {
        PrintPageHeadings();
        if (m_start.PrintTaxpayerBlock && m_start.Folder && m_start.Folder->AuditCount() > 0)
            PrintTaxpayerBlock();
    }
    // Schedule and column headings repeat only while a schedule is printing.
    if (m_schedule) {
        PrintScheduleHeading();
        PrintColumnHeadings();
    }
    // A fresh page has no body rows yet, so EnsureRoom will not start another page for a block too
    // tall to fit any page.
    m_pageFresh = true;
}

void TReportPrinter::PrintFooter()
{
    SetFont(kFooterSize);
    // The footer's top is one footer line above the bottom margin, and the body ends there.
    const double y = m_setup.HeightInches() - m_margins.Bottom - m_output->LineHeight();
    m_bodyBottom = y;
    const QString fileName = m_schedule ? QFileInfo(BareFileName(m_schedule->FileName())).completeBaseName() : QString();
    m_output->Text((PageLeft() + PageRight()) / 2, y, fileName, TTextAlign::Center);
    // This gives, for example, "Page 3 of {TotPages1}", with the placeholder resolved when the
    // document ends.
    const QString page = FormatDate(Today(), QStringLiteral("mm/dd/yyyy")) + QStringLiteral("  Page ") +
                         QString::number(m_pageInReport) + QStringLiteral(" of ") +
                         IReportOutput::PageTotalPlaceholder(QStringLiteral("TotPages%1").arg(m_reportNumber));
    m_output->Text(PageRight(), y, page, TTextAlign::Right);
    SetFont(kVersionSize);
    m_output->Text(PageLeft(), y,
                   QStringLiteral("Levymarch ") + ProgramVersion() + QStringLiteral(" - ") + m_settings.TemplateVersion,
                   TTextAlign::Left);
}

void TReportPrinter::PrintWatermark()
{
    const QString text = WatermarkText(m_start.Watermark);
    if (text.isEmpty())
        return;
    SetFont(kWatermarkSize, true, kRed);
    m_output->Text(PageRight(), m_margins.Top, text, TTextAlign::Right);
}

void TReportPrinter::PrintPageHeadings()
{
    const double centre = (PageLeft() + PageRight()) / 2;
    if (!m_logo.isNull())
        m_output->Picture(PageLeft(), m_margins.Top, m_logo.width() / 200.0, m_logo.height() / 200.0, m_logo);
    SetFont(kHeadingSize1, true);
    m_output->Text(centre, m_y, m_settings.Heading1, TTextAlign::Center);
    m_y += m_output->LineHeight();
    SetFont(kHeadingSize2);
    m_output->Text(centre, m_y, m_settings.Heading2, TTextAlign::Center);
    m_y += m_output->LineHeight();
    if (!m_scopeText.isEmpty()) {
        SetFont(kScopeSize);
        m_output->Text(PageRight(), m_y, m_scopeText, TTextAlign::Right);
        m_y += m_output->LineHeight();
    }
    SetFont(kBlankLineSize);
    // A blank 12-point line separates the headings from what follows.
    m_y += m_output->LineHeight();
}

void TReportPrinter::PrintScheduleHeading()
{
    const TSchedule &schedule = *m_schedule;
    QStringList codes;
    // Tax codes 1 to 4 are trimmed, and the empty ones are dropped; for example, two codes give "
    // [A1,B2]".
    for (int n = 1; n <= 4; ++n)
        if (!schedule.TaxCode(n).trimmed().isEmpty())
            codes << schedule.TaxCode(n).trimmed();
    const QString codesText = codes.isEmpty() ? QString() : QStringLiteral("  [") + codes.join(u',') + u']';
    const QString title = schedule.Title().trimmed();
    const QString formNumber = schedule.Properties().FormNumber.trimmed();
    // No heading line is drawn when there is neither a title, codes, form number nor audit
    // caption.
    if (title.isEmpty() && codesText.isEmpty() && formNumber.isEmpty() && m_auditCaption.isEmpty())
        return;
    SetFont(kScheduleHeadingSize, true);
    m_output->Text(PageLeft(), m_y, title + codesText, TTextAlign::Left);
    // The form number takes the right side when present; the audit caption then moves to a line of
    // its own below.
    m_output->Text(PageRight(), m_y, formNumber.isEmpty() ? m_auditCaption : formNumber, TTextAlign::Right);
    m_y += m_output->LineHeight();
    if (!formNumber.isEmpty() && !m_auditCaption.isEmpty()) {
        m_output->Text(PageRight(), m_y, m_auditCaption, TTextAlign::Right);
        m_y += m_output->LineHeight();
    }
    const QString comment = schedule.Properties().Comment.trimmed();
    if (m_start.PrintComments && !comment.isEmpty()) {
        SetFont(kCommentSize, false, kBlue);
        // The comment wraps across the full width in blue 9-point text.
        m_y += m_output->MemoText(PageLeft(), PageRight(), m_y, comment);
    }
}

void TReportPrinter::PrintColumnHeadings()
{
    SetBodyFont(true);
    const auto measure = [this](const QString &text) { return m_output->TextWidth(text); };
    std::vector<QStringList> headings;
    int rows = 0;
    for (const TTab &tab : m_tabs) {
        const int col = tab.Column.Column;
        const int count = std::clamp(m_schedule->HeadingLineCount(col), 0, kMaxHeadingLines);
        QStringList lines;
        if (count <= 1)
            lines = SplitHeading(m_schedule->HeadingLine(col, 1), tab.Column.Width - 2 * kTabPadding,
                                 kMaxHeadingLines, measure);
        else
            for (int n = count; n >= 1; --n)
                lines << m_schedule->HeadingLine(col, n);
        rows = std::max(rows, int(lines.size()));
        headings.push_back(lines);
    }
    const double lineHeight = m_output->LineHeight();
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        // Headings align at the bottom. With 3 rows, a one-line heading prints on the third row.
        const int first = rows - int(headings[i].size());
        for (int line = 0; line < headings[i].size(); ++line)
            PrintInTab(m_tabs[i], headings[i][line], m_y + (first + line) * lineHeight);
    }
    m_y += rows * lineHeight;
    Rule(PageLeft(), PrintedRight());
}

bool TReportPrinter::FitsBeyondDoubt(const QString &text, double width)
{
    if (!m_outputFont)
        return false;
    // Advances are cached per name, size and weight; colour does not change widths.
    const QString key = m_outputFont->Name + u'/' + QString::number(m_outputFont->Size) + (m_outputFont->Bold ? u'b' : u'r');
    auto advances = m_advances.find(key);
    if (advances == m_advances.end()) {
        std::array<double, kAsciiAdvances> widths{};
        for (int i = 0; i < kAsciiAdvances; ++i)
            widths[size_t(i)] = m_output->TextWidth(QString(QChar(u' ' + i)));
        advances = m_advances.insert(key, widths);
    }
    double sum = 0;
    for (const QChar c : text) {
        const int index = c.unicode() - u' ';
        if (index < 0 || index >= kAsciiAdvances)
            return false;
        sum += (*advances)[size_t(index)];
    }
    // A sum within 90% of the width passes without kerning; for example, 0.85 inch of advances
    // fits a 1.0-inch space.
    return sum <= width * kSureFit;
}

double TReportPrinter::TextLeft(const TTab &tab, const QString &text) const
{
    // The width is capped at the tab's inner width, so a text too long for the tab still gets a
    // left edge inside it.
    const double width = std::min(m_output->TextWidth(text), std::max(0.0, tab.Column.Width - 2 * kTabPadding));
    switch (tab.Column.Justification) {
    case jRight:
        return tab.Left + tab.Column.Width - kTabPadding - width;
    case jCenter:
        return tab.Left + (tab.Column.Width - width) / 2;
    default:
        return tab.Left + kTabPadding;
    }
}

void TReportPrinter::PrintInTab(const TTab &tab, const QString &text, double y)
{
    // For example, a 1.0-inch tab leaves 0.87 inch for text after 0.065 inch of padding on each
    // side.
    const double inner = std::max(0.0, tab.Column.Width - 2 * kTabPadding);
    const QString fitted =
        FitsBeyondDoubt(text, inner) ? text : FitText(text, inner, [this](const QString &t) { return m_output->TextWidth(t); });
    // A text that FitText reduces to nothing is not drawn.
    if (fitted.isEmpty())
        return;
    switch (tab.Column.Justification) {
    case jRight:
        m_output->Text(tab.Left + tab.Column.Width - kTabPadding, y, fitted, TTextAlign::Right);
        break;
    case jCenter:
        m_output->Text(tab.Left + tab.Column.Width / 2, y, fitted, TTextAlign::Center);
        break;
    default:
        m_output->Text(tab.Left + kTabPadding, y, fitted, TTextAlign::Left);
        break;
    }
}

// ---- columns and font of a schedule

void TReportPrinter::ChooseColumns(TSchedule &schedule, bool detailRows)
{
    const QString groupBy = schedule.GroupBy().toUpper();
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        const TColumnDef &def = schedule.ColumnDef(col);
        if (def.NoPrint)
            continue;
        // GroupBy letters name columns, with A for column 1, so "CB" groups columns 3 and 2.
        const bool grouped = groupBy.contains(QChar(u'A' + col - 1));
        const bool showsTotal = def.ShowTotal && (def.DataType == ctNumeric || def.DataType == ctCheckBox);
        // Empty columns are hidden unless marked to print. Without detail rows, only grouping
        // columns and totalled numeric or checkbox columns remain.
        if (!def.PrintIfEmpty && schedule.IsColumnEmpty(col))
            schedule.SetNoPrint(col, true);
        else if (!detailRows && !grouped && !showsTotal)
            schedule.SetNoPrint(col, true);
    }
}

std::vector<TPrintColumn> TReportPrinter::PrintableColumns(const TSchedule &schedule, double fontSize) const
{
    std::vector<TPrintColumn> columns;
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        int width = 0;
        bool separator = false;
        int justification = 0;
        if (schedule.PrintColumnLayout(col, width, separator, justification))
            columns.push_back({col, TabWidthInches(fontSize, width), justification, separator});
    }
    return columns;
}

int TReportPrinter::PagesAcross(const TSchedule &schedule, double fontSize, bool landscape) const
{
    // The number of passes is how many pages side by side the columns need.
    return int(PlanPasses(PrintableColumns(schedule, fontSize), AvailableWidth(landscape)).size());
}

bool TReportPrinter::ChooseOrientation(const TSchedule &schedule) const
{
    if (m_documentBegun)
        return m_landscape;
    switch (m_settings.Orientation) {
    case TOrientation::Landscape:
        return true;
    case TOrientation::Automatic:
        // Automatic picks landscape only under print-to-fit, and only when landscape needs fewer
        // passes at the minimum font size.
        return m_settings.PrintToFit && PagesAcross(schedule, m_settings.MinimumFontSize, true) <
                                            PagesAcross(schedule, m_settings.MinimumFontSize, false);
    default:
        return false;
    }
}

double TReportPrinter::ChooseFontSize(const TSchedule &schedule)
{
    double size = m_settings.FontSize;
    if (m_settings.PrintToFit) {
        // The minimum never exceeds the configured size. For example, with 10 and 8, sizes 10,
        // 9.75, … are tried until the pass count equals that at 8.
        const double minimum = std::min(m_settings.MinimumFontSize, size);
        const int acrossAtMinimum = PagesAcross(schedule, minimum, m_landscape);
        while (size > minimum && PagesAcross(schedule, size, m_landscape) > acrossAtMinimum)
            size = std::max(minimum, size - kFitStep);
    }
    // The chosen size is then matched to one the font reports, which also leaves that font set.
    return MatchReportedSize(size);
}

double TReportPrinter::MatchReportedSize(double size)
{
    double tried = size;
    for (int step = 0; step <= kFontMatchSteps; ++step) {
        tried = size - step * kFontMatchStep;
        SetFont(tried);
        // This accepts a reported size within 0.005 point. If none matches, the loop ends on the
        // last size tried, 1 point below the start.
        if (std::abs(m_output->ReportedFontSize() - tried) < kFontMatchStep / 4)
            break;
    }
    return tried;
}

void TReportPrinter::SetPass(const std::vector<TPrintColumn> &columns)
{
    m_tabs.clear();
    double x = ColumnsLeft();
    for (const TPrintColumn &column : columns) {
        // Tabs are laid edge to edge from ColumnsLeft, each starting where the previous one ends.
        m_tabs.push_back({column, x});
        x += column.Width;
    }
}

// ---- the body

void TReportPrinter::PrintSchedule(TSchedule &schedule, bool detailRows, const TRowEvent &rowEvent,
                                   bool everySubtotalLevel)
{
    if (!m_output)
        return;
    TPrintFlagsGuard flags(schedule);
    ChooseColumns(schedule, detailRows);
    BeginDocument(ChooseOrientation(schedule));
    m_fontSize = ChooseFontSize(schedule);
    auto passes = PlanPasses(PrintableColumns(schedule, m_fontSize), AvailableWidth(m_landscape));
    // With no printable columns, one empty pass still prints a page with the schedule's headings.
    if (passes.empty())
        passes.emplace_back();
    struct TScheduleScope
    {
        TReportPrinter &printer;
        // Runs even when CheckAbort throws, so no schedule pointer or tab list outlives this call.
        ~TScheduleScope()
        {
            printer.m_schedule = nullptr;
            printer.m_tabs.clear();
        }
    } scope{*this};
    m_schedule = &schedule;
    for (const auto &pass : passes) {
        SetPass(pass);
        // Each pass starts a new page and prints all rows again with its own columns.
        StartPage();
        PrintPass(detailRows, rowEvent, everySubtotalLevel);
    }
}

void TReportPrinter::EnsureRoom(double height)
{
    // A fresh page is never left for another page, even when the block does not fit.
    if (m_y + height > m_bodyBottom && !m_pageFresh)
        StartPage();
}

void TReportPrinter::PrintPass(bool detailRows, const TRowEvent &rowEvent, bool everySubtotalLevel)
{
    TSchedule &schedule = *m_schedule;
    // Row margins are in hundredths of an inch: 5 and 5 add 0.1 inch to each row.
    const double rowMargins = (schedule.Properties().RowTopMargin + schedule.Properties().RowBottomMargin) / 100.0;
    const double rowHeight = BodyLineHeight() + std::max(0.0, rowMargins);
    int levels = 0;
    schedule.BeginSubtotals(levels);
    m_rowCounter = 0;
    for (int row = 1; row <= schedule.RowCount(); ++row) {
        CheckAbort();
        bool redlined = false;
        bool breakFound = false;
        int breakLevel = 0;
        schedule.NextSubtotalRow(redlined, breakFound, breakLevel);
        std::vector<int> subtotalLevels;
        // Only level 0 and the outermost level print, unless every subtotal level is asked for.
        if (breakFound)
            for (int level = 0; level <= breakLevel; ++level)
                if (everySubtotalLevel || level == 0 || level == levels)
                    subtotalLevels.push_back(level);
        const bool printed = !redlined || m_start.PrintRedlines;
        if (printed) {
            ++m_rowCounter;
            // Room is asked for the row plus one line per subtotal it triggers, with extra rows,
            // so the subtotals start on the row's page.
            EnsureRoom((3 + double(subtotalLevels.size())) * rowHeight);
            if (detailRows)
                PrintDetailRow(row, rowEvent);
        }
        if (breakFound) {
            // A hidden redlined row needs room only for its subtotal lines.
            if (!printed)
                EnsureRoom(double(subtotalLevels.size()) * rowHeight);
            for (int level = 0; level <= breakLevel; ++level) {
                if (std::find(subtotalLevels.begin(), subtotalLevels.end(), level) != subtotalLevels.end())
                    PrintSubtotalLine(level, levels, rowEvent);
                // Every level up to the break is rolled up, printed or not, so the totals above it
                // stay complete.
                schedule.RollUpSubtotalLevel(level);
            }
        }
    }
}

void TReportPrinter::ShadeLine(double top, double bottom, int row)
{
    // Subtotal lines pass row 0 and so are never highlighted. Highlight 1 shades at 60% and other
    // highlights at 15%.
    const int highlight = row > 0 ? m_schedule->GetHighlight(row) : 0;
    if (highlight != 0)
        m_output->Shade(PageLeft(), top, PrintedRight(), bottom, QRgb(m_schedule->HighlightColour(row)),
                        highlight == 1 ? 60 : 15);
    else if (m_settings.LineShading && (m_pageLine / 3) % 2 == 1)
        m_output->Shade(PageLeft(), top, PrintedRight(), bottom, kBlack, 5);
    ++m_pageLine;
}

QString TReportPrinter::EventText(TPrintCell &cell, const TRowEvent &rowEvent) const
{
    if (rowEvent)
        rowEvent(cell);
    // The row event may rewrite the text first; subtotal labels keep their minus signs.
    if (!cell.SubtotalLabel && m_schedule->ColumnType(cell.Column) == ctNumeric)
        return NegativeInParentheses(cell.Text);
    return cell.Text;
}

void TReportPrinter::PrintDetailRow(int row, const TRowEvent &rowEvent)
{
    TSchedule &schedule = *m_schedule;
    m_y += std::max(0, schedule.Properties().RowTopMargin) / 100.0;
    const double lineHeight = BodyLineHeight();
    ShadeLine(m_y, m_y + lineHeight, row);
    if (m_settings.LineNumbers) {
        SetFont(kLineNumberSize);
        // Only the last three digits show, so row 1234 prints 234.
        m_output->Text(PageLeft(), m_y, QString::number(m_rowCounter % 1000), TTextAlign::Left);
    }
    for (const TTab &tab : m_tabs) {
        TPrintCell cell;
        cell.Schedule = &schedule;
        cell.Column = tab.Column.Column;
        cell.Row = row;
        cell.Text = schedule.GetCellText(cell.Column, row).trimmed();
        const QString text = EventText(cell, rowEvent);
        SetBodyFont(cell.Bold);
        PrintInTab(tab, text, m_y);
        if (tab.Column.Separator)
            m_output->Line(tab.Left + tab.Column.Width, m_y, tab.Left + tab.Column.Width, m_y + lineHeight, 0.5);
    }
    const bool redlined = schedule.IsRedlined(row);
    // Drawn output strikes a redlined row through its middle; text output gets a notice line below
    // it instead.
    if (redlined && !m_start.TextOutput)
        m_output->Line(PageLeft(), m_y + lineHeight / 2, PrintedRight(), m_y + lineHeight / 2, 0.5);
    m_y += lineHeight;
    if (redlined && m_start.TextOutput) {
        SetBodyFont();
        m_output->Text(ColumnsLeft() + kTabPadding, m_y, QStringLiteral("**** The line above has been redlined ****"),
                       TTextAlign::Left);
        m_y += lineHeight;
    }
    if (m_start.PrintAnnotations && schedule.HasNote(row)) {
        SetFont(m_fontSize, false, kBlue);
        // Notes wrap in blue, indented half an inch from each page margin.
        m_y += m_output->MemoText(PageLeft() + 0.5, PageRight() - 0.5, m_y, schedule.GetNote(row));
    }
    m_y += std::max(0, schedule.Properties().RowBottomMargin) / 100.0;
    m_pageFresh = false;
}

void TReportPrinter::PrintSubtotalLine(int level, int levels, const TRowEvent &rowEvent)
{
    TSchedule &schedule = *m_schedule;
    const double lineHeight = BodyLineHeight();
    ShadeLine(m_y, m_y + lineHeight, 0);
    // For example, with 2 grouping levels, level 0 totals by the second GroupBy letter and level 2
    // gives the grand total.
    const int key = levels - level; // the GroupBy position whose groups this level totals; 0 = all rows
    std::vector<TPrintCell> cells(m_tabs.size());
    std::vector<QString> texts;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        TPrintCell &cell = cells[i];
        cell.Schedule = &schedule;
        cell.Column = m_tabs[i].Column.Column;
        cell.SubtotalLevel = key;
        if (i == 0) {
            cell.SubtotalLabel = true;
            cell.Bold = true;
            if (key > 0) {
                const int keyColumn = schedule.ColumnByLetterOrHeading(schedule.GroupBy().mid(key - 1, 1));
                cell.GroupValue = keyColumn > 0 ? schedule.SubtotalText(keyColumn, level) : QString();
                // An empty group value leaves the label cell empty.
                if (!cell.GroupValue.isEmpty())
                    cell.Text = QStringLiteral("Total (") + cell.GroupValue + u')';
            } else {
                cell.Text = QStringLiteral("Grand Total");
            }
        } else {
            cell.Text = schedule.SubtotalText(cell.Column, level);
        }
        texts.push_back(EventText(cell, rowEvent));
    }
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        SetBodyFont(cells[i].Bold);
        if (i > 0) {
            PrintInTab(m_tabs[i], texts[i], m_y);
            continue;
        }
        // The label runs on over the cells right of it that stay empty.
        TTab label = m_tabs[0];
        size_t next = 1;
        // The label widens over empty cells to its right. If tabs 2 and 3 are empty, it runs to
        // the left of tab 4's text less padding, or to PrintedRight when all are empty.
        while (next < m_tabs.size() && texts[next].isEmpty())
            ++next;
        const double right = next < m_tabs.size() ? TextLeft(m_tabs[next], texts[next]) - kTabPadding : PrintedRight();
        label.Column.Width = right - label.Left;
        label.Column.Justification = jLeft;
        PrintInTab(label, texts[0], m_y);
    }
    m_y += lineHeight;
    // Each subtotal line is followed by a rule across the printed columns.
    Rule(PageLeft(), PrintedRight());
    m_pageFresh = false;
}

} // namespace lm
