/*
 * Tests the boot log. StartBootLog(false) leaves Bootlog.txt in the home folder as it is, and
 * StartBootLog(true) empties it. Each BootLog call then appends one CRLF line stamped by the clock
 * set with SetBootLogClock. The stamp is a two-digit month/day/year date and a 12-hour time with
 * an a or p suffix, followed by two spaces and the text. Two threads writing at once must never
 * mix their text within a line.
 */
#include "ProgramFolderFixture.h"

#include "common/Dates.h"
#include "shell/BootLog.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <thread>

using namespace lm;

namespace {

using BootLogTest = lm::test::ProgramFolderTest;

// Builds a clock value as EncodeDate's day number plus the fraction of the day gone by; 14:07:09
// adds 50829/86400, about 0.588.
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
    // Hour 14 prints as 02p, hour 0 as 12a and hour 12 as 12p, and the year keeps only its last
    // two digits.
    EXPECT_EQ(ReadFile(path), "03/05/21 02:07:09p  Application Start\r\n"
                              "12/31/21 12:00:01a  Splash screen displayed\r\n"
                              "01/01/22 12:30:59p  Creating forms..\r\n");
}

TEST_F(BootLogTest, EntriesOfTwoThreadsStayWholeLines)
{
    constexpr int kEntries = 400;
    StartBootLog(true);
    const auto writer = [](char thread) {
        for (int i = 0; i < kEntries; ++i)
            BootLog(QStringLiteral("%1 entry %2 of a line long enough to be written in more than one piece")
                        .arg(QLatin1Char(thread)).arg(i));
    };
    std::thread first(writer, 'A');
    std::thread second(writer, 'B');
    first.join();
    second.join();

    const QByteArray log = ReadFile(HomePath(QStringLiteral("Bootlog.txt")));
    ASSERT_TRUE(log.endsWith("\r\n"));
    // chopped(1) drops only the final \n, so every line still ends in \r, which the pattern
    // requires; a line torn by the other thread fails the match.
    const QList<QByteArray> lines = log.chopped(1).split('\n');
    ASSERT_EQ(lines.size(), 2 * kEntries);
    const QRegularExpression whole(QStringLiteral(
        "^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d[ap]  ([AB]) entry (\\d+) of a line long enough to be "
        "written in more than one piece\r$"));
    // next[0] counts A's entries and next[1] B's, indexed by whether the captured letter is B.
    int next[2] = {0, 0};
    for (const QByteArray &line : lines) {
        const QRegularExpressionMatch match = whole.match(QString::fromLatin1(line));
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        // Each thread's entries keep their order.
        int &expected = next[match.captured(1) == u"B"];
        EXPECT_EQ(match.captured(2).toInt(), expected);
        ++expected;
    }
    EXPECT_EQ(next[0], kEntries);
    EXPECT_EQ(next[1], kEntries);
}

} // namespace
