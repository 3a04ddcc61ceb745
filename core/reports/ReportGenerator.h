#pragma once

#include "reports/ReportRequest.h"

#include <QString>
#include <QStringList>

namespace lm {

class IProgress;
class IReportPrinter;
class TAudit;
class TFindingsMessages;

// The "Reports To Print" names for a state, in order, with their indexes.
struct TReportEntry
{
    int Index = 0;
    QString Name;
};
QList<TReportEntry> ReportList(int stateIndex);
// The names a new request ticks when nothing was saved.
QStringList DefaultReports(int stateIndex);

// One report generation: computes the findings audit by audit, builds the
// report schedules from the templates and prints them through the printer.
class TReportGenerator
{
public:
    TReportGenerator(TAudit &folder, IReportPrinter &printer, TFindingsMessages &messages, IProgress &progress);

    // The whole generation. Gives the name the report is to be saved under
    // (the audit's filing detail path with its extension changed to ".RPT",
    // or ".TXT" for text output). Raises EReportAborted when the user stops
    // it and EFailure when it cannot go on; computation errors and warnings
    // go to the messages and do not stop it.
    QString Generate(const TReportRequest &request);

private:
    TAudit &m_folder;
    IReportPrinter &m_printer;
    TFindingsMessages &m_messages;
    IProgress &m_progress;
};

} // namespace lm
