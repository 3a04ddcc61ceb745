#pragma once

#include "schedule/Schedule.h"

namespace lm {

// The identifications the reports print under their heading: "Report.dat" of
// the state system folder or the program folder, two text columns pairing a
// label with a taxpayer or audit field name; without the file a built-in table.
class TReportIdentification
{
public:
    void Load();
    const TSchedule &Table() const { return m_table; }
    // True when the table came from "Report.dat".
    bool FromFile() const { return m_fromFile; }

private:
    void BuildDefault();

    TSchedule m_table;
    bool m_fromFile = false;
};

// The program's table.
TReportIdentification &ReportIdentification();

} // namespace lm
