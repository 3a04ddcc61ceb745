#pragma once

#include <QString>

namespace lm {

class TSchedule;

// The checks of a committed cell of an adjustment schedule: a typed Tax Code
// that the Tax Rates table does not know, and a code without a rate on the
// row's transaction date. They run only while "Use Data Validation" is on and
// for ".SCD" files, and never change the entry. The first problem's message,
// or an empty text.
QString CheckEntry(TSchedule &schedule, int col, int row);

} // namespace lm
