#pragma once

#include "common/Failure.h"

namespace lm {

// The user stopped a report generation; the report is not produced.
class EReportAborted : public EFailure
{
public:
    EReportAborted() : EFailure(QStringLiteral("Report aborted by user.")) {}
};

} // namespace lm
