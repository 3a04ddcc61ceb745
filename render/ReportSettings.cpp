/*
 * Builds the report settings from the program's configuration, starting from the defaults of
 * TReportSettings and replacing a value only when its entry is present and acceptable. Numbers are
 * read by NumberOr and then held to a range for margins and font sizes. The logo name becomes the
 * path of an existing file, or stays empty.
 */
#include "ReportSettings.h"

#include "common/FileUtils.h"
#include "common/Money.h"
#include "common/ProgramFolders.h"
#include "shell/Configuration.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lm {

namespace {

constexpr double kSmallestFont = 6;
constexpr double kLargestFont = 16;

// Blank text and text that ReadDecimal rejects both give `fallback`, so a missing key and a
// mistyped one behave alike.
double NumberOr(const QString &key, double fallback)
{
    const QString text = Configuration().Value(key).trimmed();
    if (text.isEmpty())
        return fallback;
    long double value = 0;
    return ReadDecimal(text, value) ? double(value) : fallback;
}

double MarginOr(const QString &key, double fallback)
{
    const double value = NumberOr(key, fallback);
    // Only values from 0 up to but not including 4 are taken: "0.5" gives 0.5, while "4", "-0.1"
    // or "abc" keep the default.
    return value >= 0 && value < 4 ? value : fallback;
}

double FontSizeOr(const QString &key, double fallback)
{
    // The fallback is clamped too; "20" gives 16 and "3" gives 6.
    return std::clamp(NumberOr(key, fallback), kSmallestFont, kLargestFont);
}

// A logo named without a folder lives in the state system folder.
QString FindLogo(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QString();
    QString path = name.trimmed();
    // A name with no folder part is looked up in the state system folder; without that folder
    // there is no logo.
    if (BareFileName(path) == path) {
        if (StateSystemFolder().isEmpty())
            return QString();
        path = QDir(StateSystemFolder()).filePath(path);
    }
    // The file is matched without regard to case and must exist as a regular file, else the result
    // is empty.
    path = FindFileCaseless(path);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

TReportSettings TReportSettings::FromConfiguration()
{
    const TConfiguration &config = Configuration();
    TReportSettings settings;
    // Only the value 1 selects legal paper; any other value, including a missing one read as 0,
    // gives letter.
    settings.Paper = config.IntValue(QStringLiteral("PaperSize"), 0) == 1 ? TPaperSize::Legal : TPaperSize::Letter;
    switch (config.IntValue(QStringLiteral("PageOrientation"), 0)) {
    case 1:
        settings.Orientation = TOrientation::Landscape;
        break;
    case 2:
        settings.Orientation = TOrientation::Automatic;
        break;
    default:
        settings.Orientation = TOrientation::Portrait;
        break;
    }
    TPageMargins &portrait = settings.PortraitMargins;
    portrait.Top = MarginOr(QStringLiteral("MarginTop"), portrait.Top);
    portrait.Bottom = MarginOr(QStringLiteral("MarginBottom"), portrait.Bottom);
    portrait.Left = MarginOr(QStringLiteral("MarginLeft"), portrait.Left);
    portrait.Right = MarginOr(QStringLiteral("MarginRight"), portrait.Right);
    TPageMargins &landscape = settings.LandscapeMargins;
    landscape.Top = MarginOr(QStringLiteral("lsMarginTop"), landscape.Top);
    landscape.Bottom = MarginOr(QStringLiteral("lsMarginBottom"), landscape.Bottom);
    landscape.Left = MarginOr(QStringLiteral("lsMarginLeft"), landscape.Left);
    landscape.Right = MarginOr(QStringLiteral("lsMarginRight"), landscape.Right);
    const QString fontName = config.Value(QStringLiteral("PrinterFontName")).trimmed();
    if (!fontName.isEmpty())
        settings.FontName = fontName;
    settings.FontSize = FontSizeOr(QStringLiteral("PrinterFontSize"), settings.FontSize);
    settings.PrintToFit = config.IsChecked(QStringLiteral("PrintToFit"));
    // Read after FontSize because the minimum is capped by it: a size of 8 with a minimum of 9
    // gives a minimum of 8.
    settings.MinimumFontSize =
        std::min(FontSizeOr(QStringLiteral("MinimumFontSize"), settings.MinimumFontSize), settings.FontSize);
    settings.LineShading = config.IsChecked(QStringLiteral("LineShading"));
    settings.LineNumbers = config.IsChecked(QStringLiteral("UseLineNumbers"));
    settings.Heading1 = config.Value(QStringLiteral("ReportHeading1"));
    settings.Heading2 = config.Value(QStringLiteral("ReportHeading2"));
    settings.LogoPath = FindLogo(config.Value(QStringLiteral("ReportLogo")));
    settings.GrayscaleLogo = config.IsChecked(QStringLiteral("GrayscaleLogo"));
    settings.TemplateVersion = config.Value(QStringLiteral("TemplateVersion"));
    return settings;
}

} // namespace lm
