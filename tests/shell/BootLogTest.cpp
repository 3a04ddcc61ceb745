#include "ProgramFolderFixture.h"

#include "common/Dates.h"
#include "shell/BootLog.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace lm;

namespace {

using BootLogTest = lm::test::ProgramFolderTest;

double At(int year, int month, int day, int hour, int minute, int second)
{
    return EncodeDate(year, month, day) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

TEST_F(BootLogTest, WithoutLogNothingIsWritten)
{
    const QString path = HomePath(QStringLiteral("Bootlog.txt"));
    StartBootLog(false);
    BootLog(QStringLiteral("Application Start"));
    EXPECT_FALSE(QFileInfo::exists(path));

    WriteFile(path, "an old log\r\n");
    StartBootLog(false);
    BootLog(QStringLiteral("Application Start"));
    EXPECT_EQ(ReadFile(path), "an old log\r\n");
}

TEST_F(BootLogTest, LogIsEmptiedAtStartAndGetsOneStampedLinePerEntry)
{
    const QString path = HomePath(QStringLiteral("Bootlog.txt"));
    WriteFile(path, "an old log\r\n");
    StartBootLog(true);
    EXPECT_EQ(ReadFile(path), "");

    double now = At(2021, 3, 5, 14, 7, 9);
    SetBootLogClock([&now] { return now; });
    BootLog(QStringLiteral("Application Start"));
    now = At(2021, 12, 31, 0, 0, 1);
    BootLog(QStringLiteral("Splash screen displayed"));
    now = At(2022, 1, 1, 12, 30, 59);
    BootLog(QStringLiteral("Creating forms.."));
    EXPECT_EQ(ReadFile(path), "03/05/21 02:07:09p  Application Start\r\n"
                              "12/31/21 12:00:01a  Splash screen displayed\r\n"
                              "01/01/22 12:30:59p  Creating forms..\r\n");
}

} // namespace
