#pragma once

#include "reports/ReportPrinter.h"
#include "reports/ReportRequest.h"
#include "schedule/Schedule.h"

#include <QString>
#include <QStringList>

namespace lm {

class IProgress;
class IReportPrinter;
class TAudit;
class TFindingsMessages;
class TReportEngine;

// The "Reports To Print" names for a state, in order, with their indexes.
struct TReportEntry
{
    int Index = 0;
    QString Name;
};
QList<TReportEntry> ReportList(int stateIndex);
// The names a new request ticks when nothing was saved: every report the list
// always shows except "Master Billing" ("Local Recap"), "Distribution",
// "Raw Schedule" and "Forms", which are asked for when needed.
QStringList DefaultReports(int stateIndex);
// The reports the taxpayer's "Reports Printed" names, or the defaults while it
// was never saved.
QStringList ReportsToPrint(const TAudit &folder, int stateIndex);
// Whether the request asks for the report of `index`: its name is looked up in
// the list shown for the state, so a report the state does not show is never printed.
bool ReportTicked(const TReportRequest &request, int index, int stateIndex);

// The name the report is to be saved under: the filing detail path of the audit
// ("All Audits" for every audit) with the scope suffix "State", "Local" or the
// code list, its extension ".TXT" for text output, else ".RPT".
QString ReportFileName(const TAudit &folder, const TReportRequest &request);
// The heading every page shows for the administration filter and the contested status.
QString ScopeHeading(const TReportRequest &request);

// One report generation: computes the findings audit by audit, builds the
// report schedules from the templates and prints them through the printer.
class TReportGenerator
{
public:
    TReportGenerator(TAudit &folder, IReportPrinter &printer, TFindingsMessages &messages, IProgress &progress);

    // The whole generation. Gives the name the report is to be saved under
    // (ReportFileName). Raises EReportAborted when the user stops it and
    // EFailure when it cannot go on or printed nothing ("No report was
    // generated."), the printer's report abandoned in these
    // cases; computation errors and warnings go to the messages and do not stop
    // it. A request naming its files (SchedulesUsed) for one audit sets that
    // audit's "Schedules Used" first.
    QString Generate(const TReportRequest &request);
    // The assessment rows of every audit of the last generation ("Export.atf"),
    // which a final or revised report posts (PrepareAssessmentRows).
    const TSchedule &AllAuditsExport() const { return m_allAuditsExport; }

private:
    void PrintAuditReports(TReportEngine &engine, const TReportRequest &request);
    void PrintGroupReports(TReportEngine &engine, const TReportRequest &request, int group);
    void PrintScheduleReports(TReportEngine &engine, const TReportRequest &request);
    void Print(TReportEngine &engine, TSchedule &report, bool everySubtotalLevel = false,
               const TRowEvent &rowEvent = TRowEvent());
    bool Ticked(const TReportRequest &request, int index) const;

    TAudit &m_folder;
    IReportPrinter &m_printer;
    TFindingsMessages &m_messages;
    IProgress &m_progress;
    int m_stateIndex = 0;
    int m_printedCount = 0;
    TSchedule m_allAuditsExport;
};

} // namespace lm
