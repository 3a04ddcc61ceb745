/*
 * Lists the reports each state offers and drives one report generation. kReports fixes the list
 * and its order; ReportList filters it by state and renames "Master Billing" for kAlabama, and
 * ReportTicked matches the request's names against that list ignoring case. Generate checks the
 * request, sets up a TReportEngine with the scope, administration filter, contested status and
 * interest date, opens the printer, then for each chosen audit computes the findings and prints
 * the audit's, each group's and each schedule's reports in a fixed order through Print, which
 * counts them. Any exception after the printer opens abandons the output and is rethrown, and a
 * run that printed nothing fails as well.
 */
#include "reports/ReportGenerator.h"

#include "audit/Audit.h"
#include "audit/FileKind.h"
#include "common/Dates.h"
#include "common/Failure.h"
#include "findings/FindingsMessages.h"
#include "findings/InterestOffset.h"
#include "findings/ReportAborted.h"
#include "findings/ReportEngine.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportPrinter.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "shell/States.h"

#include <algorithm>
#include <iterator>

namespace lm {

namespace {

struct TListedReport
{
    int Index;
    const char *Name;
    int OnlyState; // -1: every state
};

// The dialog shows reports in this order; the order of printing is set by PrintAuditReports
// instead.
const TListedReport kReports[] = {
    {kMasterBilling, "Master Billing", -1},
    {kDebitCreditOffset, "Debit/Credit Offset", kNevada},
    {kLocationSummary, "Location Summary", -1},
    {kBillingSummary, "Billing Summary", -1},
    {kBillingSheet, "Billing Sheet", -1},
    {kTaxDetail, "Tax Detail", -1},
    {kInterestDetail, "Interest Detail", -1},
    {kPenaltyDetail, "Penalty Detail", -1},
    {kCombinedSummary, "Combined Summary", -1},
    {kFormattedSchedule, "Formatted Schedule", -1},
    {kProcessingDocument, "Processing Document", kSouthCarolina},
    {kDistribution, "Distribution", -1},
    {kFilingDetailReport, "Filing Detail", -1},
    {kScheduleSummary, "Schedule Summary", -1},
    {kRawSchedule, "Raw Schedule", -1},
    {kGuardianAdLitem, "Guardian Ad Litem", kSouthCarolina},
    {kForms, "Forms", -1},
};

// The interest date of the generation: as asked, else the chosen audit's, else today.
QString InterestDateText(const TAudit &folder, const TReportRequest &request)
{
    // Example: a request date of "  " with a saved "03/01/2020" uses the saved date; with neither,
    // today's date is used, written "mm/dd/yyyy".
    QString text = request.InterestDate.trimmed();
    if (text.isEmpty() && request.AuditIndex >= 0 && request.AuditIndex < folder.AuditCount())
        text = folder.GetAuditField(folder.AuditName(request.AuditIndex), QStringLiteral("Interest Date")).trimmed();
    return text.isEmpty() ? FormatDate(Today(), QStringLiteral("mm/dd/yyyy")) : text;
}

} // namespace

QList<TReportEntry> ReportList(int stateIndex)
{
    QList<TReportEntry> list;
    for (const TListedReport &report : kReports) {
        // An OnlyState of -1 lists the report everywhere; "Debit/Credit Offset", for example,
        // appears only for kNevada.
        if (report.OnlyState >= 0 && report.OnlyState != stateIndex)
            continue;
        QString name = QString::fromLatin1(report.Name);
        // Since ReportTicked matches by the names given here, a request naming "Master Billing"
        // does not tick this entry under kAlabama.
        if (report.Index == kMasterBilling && stateIndex == kAlabama)
            name = QStringLiteral("Local Recap");
        list.append({report.Index, name});
    }
    return list;
}

// The reports only some states list are asked for when needed.
QStringList DefaultReports(int stateIndex)
{
    QStringList names;
    for (const TReportEntry &entry : ReportList(stateIndex)) {
        // Every entry of ReportList comes from kReports, so the lookup finds its row and reads its
        // OnlyState.
        const auto listed = std::find_if(std::begin(kReports), std::end(kReports),
                                         [&entry](const TListedReport &report) { return report.Index == entry.Index; });
        const bool everyState = listed != std::end(kReports) && listed->OnlyState < 0;
        // Leaving out these four and the three state-only reports gives a default of ten reports.
        const bool askedWhenNeeded = entry.Index == kMasterBilling || entry.Index == kDistribution
            || entry.Index == kRawSchedule || entry.Index == kForms;
        if (everyState && !askedWhenNeeded)
            names << entry.Name;
    }
    return names;
}

QStringList ReportsToPrint(const TAudit &folder, int stateIndex)
{
    QStringList printed;
    for (const QString &name : folder.GetTaxpayerField(QStringLiteral("Reports Printed")).split(u';'))
        if (!name.trimmed().isEmpty())
            printed << name.trimmed();
    // A field that is blank or holds only separators yields the defaults.
    return printed.isEmpty() ? DefaultReports(stateIndex) : printed;
}

bool ReportTicked(const TReportRequest &request, int index, int stateIndex)
{
    // An index that the state does not list is never ticked, whatever names the request holds.
    for (const TReportEntry &entry : ReportList(stateIndex))
        if (entry.Index == index)
            return request.Reports.contains(entry.Name, Qt::CaseInsensitive);
    return false;
}

QString ReportFileName(const TAudit &folder, const TReportRequest &request)
{
    // The suffix tells the scopes' files apart; with "Only Codes", for example, " 12 " gives "12".
    QString suffix;
    switch (request.Scope) {
    case TCodeScope::StateOnly:
        suffix = QStringLiteral("State");
        break;
    case TCodeScope::LocalsOnly:
        suffix = QStringLiteral("Local");
        break;
    case TCodeScope::OnlyCodes:
        suffix = request.OnlyCodes.trimmed();
        break;
    case TCodeScope::AllCodes:
        break;
    }
    // -1 asks for the file of the whole folder rather than of one audit.
    const QString path = folder.FilingDetailPath(request.PrintAll ? -1 : request.AuditIndex, suffix);
    const int dot = path.lastIndexOf(u'.');
    // The part after the last dot is replaced, so "Name.abc" becomes "Name.TXT" for text output
    // and "Name.RPT" otherwise; with no dot, or a dot only at position 0, the extension is
    // appended.
    return (dot > 0 ? path.left(dot) : path) + (request.PrintToAscii ? QStringLiteral(".TXT") : QStringLiteral(".RPT"));
}

QString ScopeHeading(const TReportRequest &request)
{
    QString heading;
    switch (request.AdminFilter) {
    case TAdminFilter::StateAdministeredOnly:
        // With "State Only" scope the state-administered heading is left out. A contested suffix
        // with no heading then starts with a space.
        if (request.Scope != TCodeScope::StateOnly)
            heading = QStringLiteral("STATE ADMINISTERED");
        break;
    case TAdminFilter::AllExceptStateAdministered:
        heading = QStringLiteral("NON-STATE ADMINISTERED");
        break;
    case TAdminFilter::OnlyAdministeredBy:
        heading = QStringLiteral("ADMINISTERED BY: ") + request.AdminText;
        break;
    case TAdminFilter::ExceptAdministeredBy:
        heading = QStringLiteral("NOT ADMINISTERED BY: ") + request.AdminText;
        break;
    case TAdminFilter::AllCodes:
        break;
    }
    if (request.ContestedStatus == kContestedReport)
        heading += QStringLiteral(" (CONTESTED)");
    else if (request.ContestedStatus == kUncontestedReport)
        heading += QStringLiteral(" (UNCONTESTED)");
    return heading;
}

TReportGenerator::TReportGenerator(TAudit &folder, IReportPrinter &printer, TFindingsMessages &messages,
                                   IProgress &progress)
    : m_folder(folder), m_printer(printer), m_messages(messages), m_progress(progress)
{
}

bool TReportGenerator::Ticked(const TReportRequest &request, int index) const
{
    return ReportTicked(request, index, m_stateIndex);
}

QString TReportGenerator::Generate(const TReportRequest &request)
{
    m_messages.Clear();
    // The state index is read once per generation, so every ReportTicked call below uses the same
    // list.
    m_stateIndex = StateIndex();
    m_printedCount = 0;
    if (m_folder.AuditCount() == 0)
        throw EFailure(QStringLiteral("The folder has no audits."));
    // A generation of every audit skips this check and starts from audit 0.
    if (!request.PrintAll && (request.AuditIndex < 0 || request.AuditIndex >= m_folder.AuditCount()))
        throw EFailure(QStringLiteral("Invalid Audit Name"));
    const int chosen = request.PrintAll ? 0 : request.AuditIndex;
    // Only a single-audit run writes its ticked schedules to the audit before the engine reads
    // them; in a run of every audit, each audit uses its own saved list.
    if (!request.PrintAll && !request.SchedulesUsed.isEmpty())
        m_folder.SetAuditField(m_folder.AuditName(chosen), QStringLiteral("Schedules Used"),
                               request.SchedulesUsed.join(u';'));

    TReportEngine engine(m_folder, m_messages, m_progress);
    engine.PrepareAudit(chosen);
    TRunOptions &options = engine.Options();
    options.AuditIndex = request.PrintAll ? -1 : chosen;
    SetCodeScope(options, request.Scope, request.OnlyCodes, SystemTables().TaxRates());
    options.AdminFilter = request.AdminFilter;
    options.AdminText = request.AdminText;
    options.ContestedStatus = request.ContestedStatus;
    const QString interestDate = InterestDateText(m_folder, request);
    // This is checked before BeginReport, so a bad date leaves no printer output to abandon.
    if (!ReadInterestDate(options, interestDate, m_messages))
        throw EFailure(QStringLiteral("Invalid interest date specfied \"%1\"").arg(interestDate));

    const QString fileName = ReportFileName(m_folder, request);
    TReportStart start;
    start.TextOutput = request.PrintToAscii;
    start.TextFile = request.PrintToAscii ? fileName : QString();
    start.PrintTaxpayerBlock = true;
    start.Folder = &m_folder;
    start.AuditIndex = chosen;
    start.Watermark = request.Watermark;
    start.PrintAnnotations = request.PrintAnnotations;
    start.PrintRedlines = request.PrintRedlines;
    // The builders' comments name the audit, the schedules and the tax type.
    start.PrintComments = true;
    // BeginReport is called before the try, and everything after it runs inside it, so any later
    // failure, an abort included, reaches AbandonReport.
    m_printer.BeginReport(start);
    try {
        m_printer.SetScopeText(ScopeHeading(request));

        TSchedule offset;
        if (Ticked(request, kDebitCreditOffset)) {
            // The master billing rows would be collected per audit here; that
            // report is not built yet.
            BuildInterestOffset(engine, offset, [](int) {});
            m_printer.SetAuditCaption(QStringLiteral("All Taxes"));
            Print(engine, offset);
        }

        // The template is loaded once per generation and its result is not checked.
        LoadReportTemplate(QStringLiteral("Export.atf"), m_allAuditsExport);

        for (int index = 0; index < m_folder.AuditCount(); ++index) {
            if (!request.PrintAll && index != chosen)
                continue;
            // For each audit, PrepareAudit, ComputeFindings and RecordFindings must run in this
            // order before any builder reads the findings.
            engine.PrepareAudit(index);
            engine.ComputeFindings();
            // Each audit's export rows come from the distribution of its
            // findings to the tax codes, which is not built yet: the all-audits
            // export keeps the template's columns without rows.
            engine.RecordFindings();
            engine.Step(QStringLiteral("Preparing Reports"));
            m_printer.SetAuditIndex(index);
            m_printer.SetAuditCaption(engine.TaxTypeName());
            PrintAuditReports(engine, request);
        }
        // A cancel that comes after the last report still abandons the output instead of ending
        // it.
        engine.CheckAbort();
        // Every ticked report may lack its template or its rows: an empty
        // report would only replace the last one with a blank.
        if (m_printedCount == 0)
            throw EFailure(QStringLiteral("No report was generated."));
    } catch (...) {
        m_printer.AbandonReport();
        throw;
    }
    // EndReport runs outside the try, so when writing fails the output is not abandoned again.
    if (!m_printer.EndReport())
        throw EFailure(QStringLiteral("The report could not be written."));
    return fileName;
}

void TReportGenerator::Print(TReportEngine &engine, TSchedule &report, bool everySubtotalLevel,
                             const TRowEvent &rowEvent)
{
    // The count rises only after PrintSchedule returns, so an abort or a printing failure is not
    // counted.
    engine.CheckAbort();
    SetPrintWidths(report);
    m_printer.PrintSchedule(report, true, rowEvent, everySubtotalLevel);
    ++m_printedCount;
}

void TReportGenerator::PrintAuditReports(TReportEngine &engine, const TReportRequest &request)
{
    // One schedule is reused; each builder fills it again before the matching Print.
    TSchedule report;
    if (Ticked(request, kLocationSummary) && BuildLocationSummary(engine, report))
        Print(engine, report);
    if (Ticked(request, kBillingSummary) && BuildBillingSummary(engine, report))
        Print(engine, report);
    // Sorted once per audit, before the group loop prints any group's Interest Detail.
    if (Ticked(request, kInterestDetail))
        engine.Interest().DetailSchedule().Sort(QStringLiteral("ABD"));

    // The group count comes from the state's group list, not from the findings, and the Processing
    // Documents of all groups print after every group's own reports.
    const int groups = int(engine.State().GroupList().size());
    for (int group = 0; group < groups; ++group)
        PrintGroupReports(engine, request, group);
    if (Ticked(request, kProcessingDocument)) {
        for (int group = 0; group < groups; ++group)
            if (BuildBillingSheet(engine, group, TBillingKind::ProcessingDocument, report))
                Print(engine, report);
    }
    // "Distribution" comes with the distribution of the findings to the tax codes.
    if (Ticked(request, kFilingDetailReport) && BuildFilingDetailReport(engine, report))
        Print(engine, report);
    PrintScheduleReports(engine, request);
    // "Guardian Ad Litem" comes with the distribution too.
}

void TReportGenerator::PrintGroupReports(TReportEngine &engine, const TReportRequest &request, int group)
{
    TSchedule report;
    if (Ticked(request, kBillingSheet) && BuildBillingSheet(engine, group, TBillingKind::BillingSheet, report))
        Print(engine, report);
    if (Ticked(request, kTaxDetail)) {
        // BuildTaxDetail gets key by value as the first key and writes the next start back into
        // it; with 7 keys the copies start at 0, 3 and 6, and the last returns -1, which ends the
        // loop.
        int key = 0;
        while (key >= 0 && BuildTaxDetail(engine, group, key, report, key))
            Print(engine, report);
    }
    if (Ticked(request, kInterestDetail) && BuildInterestDetail(engine, group, report))
        Print(engine, report, true);
    if (Ticked(request, kPenaltyDetail) && BuildPenaltyDetail(engine, group, report))
        Print(engine, report);
    if (Ticked(request, kCombinedSummary) && BuildCombinedSummary(engine, group, report))
        Print(engine, report);
    if (Ticked(request, kFormattedSchedule)) {
        for (const QString &file : engine.SchedulesUsed()) {
            // Only files of schedule kind get a Formatted Schedule; a file whose builder finds no
            // rows for the group is skipped.
            if (FileKindOf(file) != fkSchedule || !BuildFormattedSchedule(engine, file, group, report))
                continue;
            Print(engine, report, true, FormattedScheduleEvent(engine));
        }
    }
}

void TReportGenerator::PrintScheduleReports(TReportEngine &engine, const TReportRequest &request)
{
    const bool summary = Ticked(request, kScheduleSummary);
    const bool raw = Ticked(request, kRawSchedule);
    const QStringList files = engine.SchedulesUsed();
    TSchedule report;
    for (int s = 0; s < files.size(); ++s) {
        // A fill-in form prints its own pages ("Forms"), which the forms engine draws.
        if (FileKindOf(files.at(s)) != fkSchedule)
            continue;
        // Unless page numbers run on, each schedule starts a new report number, shared by its
        // Summary copies and its Raw Schedule.
        if ((summary || raw) && !request.ContinuousPageNumbers)
            m_printer.NewReportNumber();
        if (summary) {
            int key = 0;
            // s is the file's position in SchedulesUsed, which is how BuildScheduleSummary
            // identifies the schedule; copies repeat as for the Tax Detail.
            while (key >= 0 && BuildScheduleSummary(engine, s, key, report, key))
                Print(engine, report);
        }
        if (raw && LoadRawSchedule(engine, files.at(s), report))
            Print(engine, report);
    }
}

} // namespace lm
