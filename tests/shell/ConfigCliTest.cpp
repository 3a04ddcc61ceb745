/*
 * Runs the built program's config command in a fresh temporary home folder. Each test checks the
 * command's output, its exit code and the levymarch.ini it leaves behind. Config puts --home and
 * any given options before config and its arguments. IniBytes reads the raw file, so a test can
 * show that a failed command changed nothing. Exit code 1 marks a refused key, value or file, and
 * 2 a malformed command line.
 */
#include "common/IniFile.h"
#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using lm::test::TRun;

// `config` through the built program, in a fresh program folder seeded from the build's resources.
class ConfigCliTest : public ::testing::Test
{
protected:
    // Every path the tests use lies in m_root, so nothing can run without it.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString Home() const { return m_root.filePath(QStringLiteral("home")); }
    QString ProgramIni() const { return QDir(Home()).filePath(QStringLiteral("levymarch.ini")); }

    TRun Config(const QStringList &args, const QStringList &options = {}) const
    {
        return lm::test::RunCli(QStringList{QStringLiteral("--home"), Home()} + options
                                + QStringList{QStringLiteral("config")} + args);
    }

    QByteArray IniBytes() const
    {
        QFile file(ProgramIni());
        // An absent file reads as empty, which still compares equal between two reads.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir m_root;
};

TEST_F(ConfigCliTest, FirstRunChoosesAlabamaAndSaysSo)
{
    // With no program INI the first run picks a state itself, names it on stderr, and seeds that
    // state's folder and the shared folders.
    const TRun run = Config({QStringLiteral("get"), QStringLiteral("editorfontname")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, u"Arial\n");
    EXPECT_TRUE(run.Err.contains(u"Alabama")) << run.Err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(Home()).filePath(QStringLiteral("AL/Tax Rates.tab"))).isFile());
    EXPECT_TRUE(QFileInfo(QDir(Home()).filePath(QStringLiteral("Default"))).isDir());
    EXPECT_TRUE(QFileInfo(QDir(Home()).filePath(QStringLiteral("Fathomly Audits"))).isDir());
}

TEST_F(ConfigCliTest, StateOptionChoosesTheStateOfTheFirstRun)
{
    // --state takes a two-letter code in any case and stores the state's full name; a first run
    // given a state writes nothing to stderr.
    const TRun run = Config({QStringLiteral("get"), QStringLiteral("State")}, {QStringLiteral("--state"), QStringLiteral("az")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, u"Arizona\n");
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(Home()).filePath(QStringLiteral("AZ"))).isDir());
    // An unknown state code is a usage error, exit code 2.
    EXPECT_EQ(Config({QStringLiteral("get"), QStringLiteral("State")}, {QStringLiteral("--state=XX")}).ExitCode, 2);
}

TEST_F(ConfigCliTest, SetSavesEveryValueAndGetReadsThemBack)
{
    // Keys are matched in any case, a boolean given as no is stored as N, and a state code is
    // saved as the state's full name.
    const TRun set = Config({QStringLiteral("set"), QStringLiteral("usebackups=no"), QStringLiteral("AutoSaveInterval=90"),
                             QStringLiteral("helpcaption3=Rates"), QStringLiteral("HelpCommand3=https://rates.example.invalid/"),
                             QStringLiteral("State=NV"), QStringLiteral("FtpPassword=pa;ss=word")},
                            {QStringLiteral("--state"), QStringLiteral("AZ")});
    ASSERT_EQ(set.ExitCode, 0) << set.Err.toStdString();
    EXPECT_TRUE(set.Out.isEmpty());

    lm::TIniFile ini;
    ASSERT_EQ(ini.Load(ProgramIni()), lm::TIniFile::TLoad::Loaded);
    const QString section = QStringLiteral("Configuration");
    EXPECT_EQ(ini.Value(section, QStringLiteral("UseBackups")), u"N");
    EXPECT_EQ(ini.Value(section, QStringLiteral("AutoSaveInterval")), u"90");
    EXPECT_EQ(ini.Value(section, QStringLiteral("HelpCaption3")), u"Rates");
    EXPECT_EQ(ini.Value(section, QStringLiteral("State")), u"Nevada");
    // The password is kept as it is, as every install reads it.
    EXPECT_EQ(ini.Value(section, QStringLiteral("FtpPassword")), u"pa;ss=word");

    // The keys are asked for in other cases than they were set in; HelpCaption15 was never set and
    // reads back as an empty line.
    const struct
    {
        const char *key;
        const char *value;
    } reads[] = {{"UseBackups", "N"}, {"autosaveinterval", "90"}, {"HELPCOMMAND3", "https://rates.example.invalid/"},
                 {"State", "Nevada"}, {"FtpPassword", "pa;ss=word"}, {"HelpCaption15", ""}};
    for (const auto &read : reads) {
        const TRun get = Config({QStringLiteral("get"), QLatin1String(read.key)});
        EXPECT_EQ(get.ExitCode, 0) << read.key;
        EXPECT_EQ(get.Out, QLatin1String(read.value) + u'\n') << read.key;
    }
    // The state was applied when it was set.
    EXPECT_TRUE(QFileInfo(QDir(Home()).filePath(QStringLiteral("NV"))).isDir());
}

TEST_F(ConfigCliTest, UnknownKeysFailAndSaveNothing)
{
    ASSERT_EQ(Config({QStringLiteral("set"), QStringLiteral("Division=Audit")}).ExitCode, 0);
    const QByteArray before = IniBytes();
    // A set that pairs a valid key with an unknown one fails as a whole, so Section=East is not
    // saved either; HelpCaption16 lies beyond the help keys.
    for (const QStringList &args : {QStringList{"get", "NoSuchKey"}, QStringList{"get", "HelpCaption16"},
                                    QStringList{"set", "Section=East", "NoSuchKey=1"},
                                    QStringList{"set", "State=Atlantis"}}) {
        const TRun run = Config(args);
        EXPECT_EQ(run.ExitCode, 1) << args.join(u' ').toStdString();
        EXPECT_FALSE(run.Err.isEmpty());
        EXPECT_TRUE(run.Out.isEmpty());
    }
    EXPECT_TRUE(Config({QStringLiteral("get"), QStringLiteral("NoSuchKey")}).Err.contains(u"Unknown configuration key: NoSuchKey"));
    EXPECT_EQ(IniBytes(), before);
    // A set pair without =, a get without a key and an unknown subcommand are usage errors, exit
    // code 2.
    EXPECT_EQ(Config({QStringLiteral("set"), QStringLiteral("Division")}).ExitCode, 2);
    EXPECT_EQ(Config({QStringLiteral("get")}).ExitCode, 2);
    EXPECT_EQ(Config({QStringLiteral("list")}).ExitCode, 2);
}

TEST_F(ConfigCliTest, StateIsAppliedBeforeItIsSaved)
{
    // Saving Division first makes a program INI to compare against.
    ASSERT_EQ(Config({QStringLiteral("set"), QStringLiteral("Division=Audit")}, {QStringLiteral("--state"), QStringLiteral("AZ")})
                  .ExitCode, 0);
    const QByteArray before = IniBytes();
    // Nevada's system folder cannot be made: a file has its name.
    QFile blocker(QDir(Home()).filePath(QStringLiteral("NV")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The state folder is made before anything is written, so when that fails the file stays as it
    // was, Section included.
    const TRun run = Config({QStringLiteral("set"), QStringLiteral("Section=East"), QStringLiteral("State=Nevada")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(u"NV")) << run.Err.toStdString();
    EXPECT_EQ(IniBytes(), before);

    // A state whose folder can be made is seeded with its tables and reads back under its full
    // name.
    ASSERT_EQ(Config({QStringLiteral("set"), QStringLiteral("State=CA")}).ExitCode, 0);
    EXPECT_TRUE(QFileInfo(QDir(Home()).filePath(QStringLiteral("CA/Tax Rates.tab"))).isFile());
    EXPECT_EQ(Config({QStringLiteral("get"), QStringLiteral("State")}).Out, u"California\n");
}

TEST_F(ConfigCliTest, ValuesWindows1252CannotHoldAreRefused)
{
    ASSERT_EQ(Config({QStringLiteral("set"), QStringLiteral("Department=Département du Trésor")}).ExitCode, 0);
    const QByteArray before = IniBytes();
    // The accented value is stored one byte per character with CRLF endings, as Windows-1252 text.
    EXPECT_TRUE(before.contains("Department=D\xE9partement du Tr\xE9sor\r\n"));
    for (const QString &value : {QStringLiteral("Division=Revenue \u7A0E"), QStringLiteral("Section=\u03A9 East")}) {
        // Each command also sets UseBackups=N, which must not be saved when the other value is
        // refused.
        const TRun run = Config({QStringLiteral("set"), QStringLiteral("UseBackups=N"), value});
        EXPECT_EQ(run.ExitCode, 1) << value.toStdString();
        EXPECT_TRUE(run.Err.contains(u"Windows-1252")) << run.Err.toStdString();
    }
    EXPECT_EQ(IniBytes(), before);
}

TEST_F(ConfigCliTest, UnreadableProgramIniFailsAndIsKept)
{
    ASSERT_EQ(Config({QStringLiteral("set"), QStringLiteral("Division=Audit")}).ExitCode, 0);
    QFile ini(ProgramIni());
    // One byte over kMaxFileSize makes the file too large to load.
    ASSERT_TRUE(ini.resize(lm::TIniFile::kMaxFileSize + 1));
    for (const QStringList &args : {QStringList{"get", "Division"}, QStringList{"set", "Division=East"}}) {
        const TRun run = Config(args);
        EXPECT_EQ(run.ExitCode, 1) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.contains(ProgramIni())) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
    }
    // Neither command rewrites or shrinks the file, and its original text is still there.
    EXPECT_EQ(QFileInfo(ProgramIni()).size(), lm::TIniFile::kMaxFileSize + 1);
    EXPECT_TRUE(IniBytes().contains("Division=Audit\r\n"));
}

} // namespace
