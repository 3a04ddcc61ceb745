#pragma once

#include "ReportOutput.h"

#include <QString>

namespace lm {

enum class TOrientation { Portrait, Landscape, Automatic };

struct TPageMargins
{
    double Top = 0.25;
    double Bottom = 0.60;
    double Left = 0.25;
    double Right = 0.25;
};

// The report settings of the configuration, read once per report.
struct TReportSettings
{
    TPaperSize Paper = TPaperSize::Letter;
    TOrientation Orientation = TOrientation::Portrait;
    TPageMargins PortraitMargins;
    TPageMargins LandscapeMargins{0.25, 0.25, 0.75, 0.60};
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10;
    bool PrintToFit = true;
    double MinimumFontSize = 7;
    bool LineShading = false;
    bool LineNumbers = true;
    QString Heading1 = QStringLiteral("DEPARTMENT OF REVENUE");
    QString Heading2 = QStringLiteral("Field Audit Section");
    QString LogoPath;   // the logo file found; empty when there is none
    bool GrayscaleLogo = true;
    QString TemplateVersion;

    const TPageMargins &Margins(bool landscape) const { return landscape ? LandscapeMargins : PortraitMargins; }

    // From the program's configuration. Unreadable numbers keep their
    // defaults; font sizes are kept within 6 to 16 points.
    static TReportSettings FromConfiguration();
};

} // namespace lm
