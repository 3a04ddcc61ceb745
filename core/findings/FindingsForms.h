#pragma once

#include <QString>

namespace lm {

class TReportEngine;

// Reads the findings of a fill-in form listed in "Schedules Used": the form
// engine registers one. Without it a form is reported and left out.
class IFindingsFormProcessor
{
public:
    virtual ~IFindingsFormProcessor() = default;
    // Adds the form's measures and credits into the engine's ScheduleMeasure and
    // key matrices, and its penalties and comments into the engine's filing detail.
    virtual void ProcessFindingsForm(TReportEngine &engine, const QString &path) = 0;
};

void SetFindingsFormProcessor(IFindingsFormProcessor *processor);
IFindingsFormProcessor *FindingsFormProcessor();

} // namespace lm
