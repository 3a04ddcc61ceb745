/*
 * Checks how TReportSettings::FromConfiguration turns configuration values into report settings:
 * the defaults, the fallback or clamping of values that cannot be read or are out of range, and
 * finding a logo file from a bare name. The fixture resets the shared configuration around every
 * test and restores the state system folder, because both are process-wide and one test changes
 * the folder.
 */
#include "ReportSettings.h"

#include "common/ProgramFolders.h"
#include "shell/Configuration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lm;

namespace {

class ReportSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the reset so that TearDown can put back whatever folder the process had.
        m_savedStateFolder = StateSystemFolder();
        Configuration().Reset();
    }
    void TearDown() override
    {
        // Reset first so that no test's values leak into the next one.
        Configuration().Reset();
        SetStateSystemFolder(m_savedStateFolder);
    }

    QString m_savedStateFolder;
};

TEST_F(ReportSettingsTest, TheDefaultsAreTheConfigurationsDefaults)
{
    const TReportSettings settings = TReportSettings::FromConfiguration();
    EXPECT_EQ(settings.Paper, TPaperSize::Letter);
    EXPECT_EQ(settings.Orientation, TOrientation::Portrait);
    EXPECT_DOUBLE_EQ(settings.Margins(false).Bottom, 0.60);
    EXPECT_DOUBLE_EQ(settings.Margins(true).Left, 0.75);
    EXPECT_DOUBLE_EQ(settings.Margins(true).Right, 0.60);
    EXPECT_EQ(settings.FontName, "Arial");
    EXPECT_DOUBLE_EQ(settings.FontSize, 10);
    EXPECT_TRUE(settings.PrintToFit);
    EXPECT_DOUBLE_EQ(settings.MinimumFontSize, 7);
    EXPECT_TRUE(settings.LineNumbers);
    EXPECT_FALSE(settings.LineShading);
    EXPECT_EQ(settings.Heading1, "DEPARTMENT OF REVENUE");
    EXPECT_EQ(settings.Heading2, "Field Audit Section");
    EXPECT_TRUE(settings.LogoPath.isEmpty());
}

TEST_F(ReportSettingsTest, UnreadableOrOutOfRangeValuesFallBack)
{
    // "1" is read as Legal and "2" as Automatic.
    Configuration().SetValue("PaperSize", "1");
    Configuration().SetValue("PageOrientation", "2");
    // The unreadable "abc" and the negative "-1" both come back as 0.25, while the valid 0.5 is
    // kept.
    Configuration().SetValue("MarginTop", "abc");
    Configuration().SetValue("MarginLeft", "0.5");
    Configuration().SetValue("MarginRight", "-1");
    // 40 is lowered to 16 and 3 is raised to 6.
    Configuration().SetValue("PrinterFontSize", "40");
    Configuration().SetValue("MinimumFontSize", "3");
    const TReportSettings settings = TReportSettings::FromConfiguration();
    EXPECT_EQ(settings.Paper, TPaperSize::Legal);
    EXPECT_EQ(settings.Orientation, TOrientation::Automatic);
    EXPECT_DOUBLE_EQ(settings.PortraitMargins.Top, 0.25);
    EXPECT_DOUBLE_EQ(settings.PortraitMargins.Left, 0.5);
    EXPECT_DOUBLE_EQ(settings.PortraitMargins.Right, 0.25);
    EXPECT_DOUBLE_EQ(settings.FontSize, 16);
    EXPECT_DOUBLE_EQ(settings.MinimumFontSize, 6);
    // The minimum never exceeds the font size: with 8 and 12, the minimum becomes 8.
    Configuration().SetValue("PrinterFontSize", "8");
    Configuration().SetValue("MinimumFontSize", "12");
    EXPECT_DOUBLE_EQ(TReportSettings::FromConfiguration().MinimumFontSize, 8);
}

TEST_F(ReportSettingsTest, ALogoNamedWithoutFolderIsLookedForInTheStateSystemFolder)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    QFile logo(QDir(state.path()).filePath("SEAL.BMP"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.close();
    SetStateSystemFolder(state.path());
    // The name differs in case from SEAL.BMP on disk, yet it is found, and the path returned is
    // the file's own.
    Configuration().SetValue("ReportLogo", "seal.bmp");
    EXPECT_EQ(TReportSettings::FromConfiguration().LogoPath, logo.fileName());
    // A name with no file in the folder gives an empty path.
    Configuration().SetValue("ReportLogo", "other.bmp");
    EXPECT_TRUE(TReportSettings::FromConfiguration().LogoPath.isEmpty());
}

} // namespace
