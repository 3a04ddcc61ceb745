/*
 * Runs the built program as a separate process over a throwaway folder tree. The environment
 * points the program's home, runtime and data folders there and selects the offscreen platform, so
 * no display is needed. Setup copies the default state folder in as AZ and the sample audits under
 * home. Tests read the recent work list in home to see which audit folder the program opened.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The built program over a fresh program folder: state AZ and a copy of the sample audits.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir root(m_root.path());
        for (const char *folder : {"home", "runtime", "data"})
            root.mkpath(QLatin1String(folder));
        // The runtime folder is made owner-only, as the XDG base directory rules require of a
        // runtime folder.
        QFile::setPermissions(Path(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Setup fails if either source folder is missing or any file fails to copy.
        ASSERT_TRUE(CopyTree(QStringLiteral(LM_DEFAULT_FOLDER), Path(QStringLiteral("home/AZ"))));
        ASSERT_TRUE(CopyTree(QStringLiteral(LM_SAMPLE_AUDITS), Path(QStringLiteral("home/Sample Audits"))));
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("LEVYMARCH_HOME"), Path(QStringLiteral("home")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("runtime")));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    QString Path(const QString &relative) const { return QDir(m_root.path()).filePath(relative); }
    QString Sample(const QString &relative) const { return Path(QStringLiteral("home/Sample Audits/") + relative); }

    // Every launch gets the prepared environment, never the test's own.
    void Start(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral(LM_APP_PATH), arguments);
    }

    // Copies files and subfolders recursively and stops at the first failure. It returns false
    // when the source is missing, a target folder cannot be made, or any one copy fails.
    // QFile::copy does not overwrite, so the targets must not exist yet.
    static bool CopyTree(const QString &source, const QString &target)
    {
        QDir from(source);
        if (!from.exists() || !QDir().mkpath(target))
            return false;
        for (const QFileInfo &entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString destination = QDir(target).filePath(entry.fileName());
            if (!(entry.isDir() ? CopyTree(entry.filePath(), destination) : QFile::copy(entry.filePath(), destination)))
                return false;
        }
        return true;
    }

    // Polls every 100 ms for up to 60 seconds and returns true as soon as the condition holds.
    static bool WaitFor(const std::function<bool()> &condition)
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            if (condition())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // The file is read as Latin-1 and gives an empty string when absent, so a startsWith check
    // fails rather than erroring.
    QString RecentWork() const
    {
        QFile file(Path(QStringLiteral("home/RecentWorkList.TXT")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
};

TEST_F(ProgramTest, ASecondLaunchHandsItsFileToTheFirstAndEnds)
{
    QProcess first;
    Start(first, {});
    ASSERT_TRUE(first.waitForStarted(30000));
    // The first instance listens once its socket is in the runtime folder.
    ASSERT_TRUE(WaitFor([this] {
        // QDir::System is needed because a local socket is neither a file nor a folder, so the
        // default filters would not list it.
        return !QDir(Path(QStringLiteral("runtime"))).entryList({QStringLiteral("levymarch-*")}, QDir::System).isEmpty();
    }));

    QProcess second;
    // The second launch gets a schedule path. It must end normally with code 0 while the first
    // keeps running.
    Start(second, {Sample(QStringLiteral("Prairie Hardware.AUD/Purchases Without Tax.SCD"))});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first instance opened the schedule's folder: it heads the recent work list.
    EXPECT_TRUE(WaitFor([this] { return RecentWork().startsWith(QStringLiteral("Prairie Hardware")); }))
        << RecentWork().toStdString();
    // Killed so it does not outlive the temporary folder.
    first.kill();
    first.waitForFinished(30000);
}

TEST_F(ProgramTest, TheScreenshotOptionWritesThePictureOfTheStartedWindow)
{
    const QString picture = Path(QStringLiteral("shot.png"));
    QProcess program;
    // The screenshot run opens an audit folder, writes the picture and ends by itself. Any error
    // output is shown if the exit code is not 0.
    Start(program, {QStringLiteral("--screenshot"), picture, Sample(QStringLiteral("Lakeshore Hospitality.AUD"))});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 300);
    EXPECT_GT(image.height(), 200);
    EXPECT_TRUE(RecentWork().startsWith(QStringLiteral("Lakeshore Hospitality")));
    // No file named after the picture with the ".LM$" suffix may remain.
    EXPECT_FALSE(QFileInfo::exists(picture + QStringLiteral(".LM$")));
}

TEST_F(ProgramTest, TheScreenshotOptionWithoutAFileNameIsAnError)
{
    QProcess program;
    Start(program, {QStringLiteral("--screenshot")});
    ASSERT_TRUE(program.waitForFinished(60000));
    // With no file name after the option, the program exits with code 2 and names the option on
    // standard error.
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardError().contains("--screenshot"));
}

} // namespace
