/*
 * Turns paper and orientation into page inches: Letter is 8.5 by 11, Legal 8.5 by 14, and
 * landscape swaps them.
 */
#include "ReportOutput.h"

namespace lm {

double TPageSetup::WidthInches() const
{
    const double shortSide = 8.5;
    const double longSide = Paper == TPaperSize::Legal ? 14.0 : 11.0;
    return Landscape ? longSide : shortSide;
}

double TPageSetup::HeightInches() const
{
    const double shortSide = 8.5;
    const double longSide = Paper == TPaperSize::Legal ? 14.0 : 11.0;
    return Landscape ? shortSide : longSide;
}

} // namespace lm
