/*
 * Drives LoadConfiguration, SaveConfiguration and ApplyConfiguration against a program folder
 * built by the fixture. A first run has no levymarch.ini: it takes its state from a state folder
 * or from the chooser, and seeds values from that folder's State.ini. A later run reads the
 * program INI, then applies and deletes the state folder's RunOnce.ini, but only after its values
 * are saved. An unreadable INI is reported, and an unreadable program INI or first-run State.ini
 * blocks saving. Other tests cover the text rules of configuration fields, the recent work list
 * and the mirror folder path.
 */
#include "ProgramFolderFixture.h"

#include "common/IniFile.h"
#include "common/ProgramFolders.h"
#include "shell/BootLog.h"
#include "shell/Configuration.h"
#include "shell/ConfigurationFiles.h"
#include "shell/Customization.h"
#include "shell/FileAssociations.h"
#include "shell/RecentWorkList.h"
#include "shell/States.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

using namespace lm;
using lm::test::TFixedChooser;

namespace {

class ConfigurationFilesTest : public lm::test::ProgramFolderTest
{
protected:
    QString ProgramIni() const { return HomePath(QStringLiteral("levymarch.ini")); }

    // Uses EXPECT rather than ASSERT so it can return a value; a failed load is recorded and the
    // ini is returned as it stands.
    TIniFile LoadIni(const QString &path) const
    {
        TIniFile ini;
        EXPECT_EQ(ini.Load(path), TIniFile::TLoad::Loaded);
        return ini;
    }

    // Reads a key from the Configuration section of levymarch.ini as saved on disk, not from
    // memory.
    QString Saved(const QString &key) const
    {
        return LoadIni(ProgramIni()).Value(QStringLiteral("Configuration"), key);
    }

    // An INI file that exists but cannot be read: too large to be one.
    static void WriteUnreadableIni(const QString &path, const QByteArray &head)
    {
        WriteFile(path, head);
        QFile file(path);
        ASSERT_TRUE(file.resize(TIniFile::kMaxFileSize + 1));
    }
};

TEST_F(ConfigurationFilesTest, FirstRunTakesTheStateFolderAndItsStateIni)
{
    MakeTableFolder(QStringLiteral("AZ"), "AZ");
    // File name, section and keys differ in case from the usual ones and still match; State=Alaska
    // is ignored because the state comes from the folder, and HelpCaption16 lies beyond the help
    // items.
    WriteFile(HomePath(QStringLiteral("AZ/state.INI")),
              "[configuration]\r\nDEPARTMENT=Department of Revenue\r\nreportheading2=Audit Division\r\n"
              "State=Alaska\r\nhelpcaption2=Rates\r\nHELPCOMMAND2=https://rates.example.invalid/\r\n"
              "HelpCaption16=Ignored\r\n");
    TFixedChooser chooser;
    LoadConfiguration(chooser);

    EXPECT_EQ(chooser.asked, 0);
    // Index 2 is the state whose folder is AZ, found without asking the chooser.
    EXPECT_EQ(StateIndex(), 2);
    EXPECT_EQ(StateSystemFolder(), HomePath(QStringLiteral("AZ")));
    const TConfiguration &config = Configuration();
    EXPECT_EQ(config.Value(QStringLiteral("State")), u"Arizona");
    EXPECT_EQ(config.Value(QStringLiteral("Department")), u"Department of Revenue");
    EXPECT_EQ(config.Value(QStringLiteral("ReportHeading2")), u"Audit Division");
    // Keys State.ini does not name keep their defaults.
    EXPECT_EQ(config.Value(QStringLiteral("ReportHeading1")), u"DEPARTMENT OF REVENUE");
    EXPECT_EQ(config.Value(QStringLiteral("EditorFontName")), u"Arial");
    // HelpItems is zero-based, so item [1] holds HelpCaption2 and HelpCommand2.
    EXPECT_EQ(config.HelpItems()[1].caption, u"Rates");
    EXPECT_EQ(config.HelpItems()[1].command, u"https://rates.example.invalid/");
    for (const auto &item : config.HelpItems())
        EXPECT_NE(item.caption, u"Ignored");
    // A first run writes no program INI of its own.
    EXPECT_FALSE(QFileInfo::exists(ProgramIni()));
}

TEST_F(ConfigurationFilesTest, FirstRunWithoutStateFolderAsksAndMakesTheFolder)
{
    MakeTableFolder(QStringLiteral("Default"), "Default");
    // With no state folder the chooser is asked once, and its answer, 44, is Texas; the TX folder
    // is made from Default's files.
    TFixedChooser chooser(44);
    LoadConfiguration(chooser);
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(StateIndex(), 44);
    EXPECT_EQ(Configuration().Value(QStringLiteral("State")), u"Texas");
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("TX/Marker.txt"))), "Default");
}

TEST_F(ConfigurationFilesTest, ProgramIniIsReadAndItsStateApplied)
{
    MakeTableFolder(QStringLiteral("AZ"), "AZ");
    MakeTableFolder(QStringLiteral("Default"), "Default");
    // The program INI's State=Nevada wins over the AZ folder and the missing NV folder is made;
    // keys the file does not name, such as UseTimedSaves, keep their defaults.
    WriteFile(ProgramIni(), "[TMainForm]\r\nWindowState=2\r\n[Configuration]\r\nState=Nevada\r\nUseBackups=N\r\n");
    TFixedChooser chooser;
    LoadConfiguration(chooser);
    EXPECT_EQ(chooser.asked, 0);
    EXPECT_EQ(StateIndex(), 28);
    EXPECT_TRUE(QFileInfo(HomePath(QStringLiteral("NV"))).isDir());
    EXPECT_FALSE(Configuration().IsChecked(QStringLiteral("UseBackups")));
    EXPECT_TRUE(Configuration().IsChecked(QStringLiteral("UseTimedSaves")));
}

TEST_F(ConfigurationFilesTest, RunOnceIsAppliedSavedAndDeleted)
{
    MakeTableFolder(QStringLiteral("AZ"), "AZ");
    WriteFile(ProgramIni(), "[TMainForm]\r\nWindowState=2\r\n[Configuration]\r\nState=Arizona\r\nDivision=Audit\r\n");
    WriteFile(HomePath(QStringLiteral("RecentWorkList.TXT")), "Acme Tools\r\nBaker Supply\r\n");
    // The upper-case file name still finds the file.
    WriteFile(HomePath(QStringLiteral("AZ/RUNONCE.ini")), "[Configuration]\r\nUseBackups=N\r\n");
    StartBootLog(true);
    TFixedChooser chooser;
    LoadConfiguration(chooser);

    EXPECT_FALSE(Configuration().IsChecked(QStringLiteral("UseBackups")));
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("AZ/RUNONCE.ini"))));
    // Division read from the program INI is saved back along with the RunOnce value.
    EXPECT_EQ(Saved(QStringLiteral("UseBackups")), u"N");
    EXPECT_EQ(Saved(QStringLiteral("Division")), u"Audit");
    EXPECT_EQ(Saved(QStringLiteral("HelpCaption15")), u"");
    // The other sections of the program INI and the recent list survive the save.
    EXPECT_EQ(LoadIni(ProgramIni()).Value(QStringLiteral("TMainForm"), QStringLiteral("WindowState")), u"2");
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("RecentWorkList.TXT"))), "Acme Tools\r\nBaker Supply\r\n");
    EXPECT_TRUE(ReadFile(HomePath(QStringLiteral("Bootlog.txt"))).contains("  Loading RunOnce.ini\r\n"));
}

TEST_F(ConfigurationFilesTest, RunOnceStaysWhenItsValuesCannotBeSaved)
{
    MakeTableFolder(QStringLiteral("AZ"), "AZ");
    WriteFile(HomePath(QStringLiteral("AZ/RunOnce.ini")), "[Configuration]\r\nUseBackups=N\r\n");
    // The temporary file of the program INI cannot be made.
    QDir().mkpath(HomePath(QStringLiteral("levymarch.ini.LM$")));
    TFixedChooser chooser;
    LoadConfiguration(chooser);
    EXPECT_TRUE(QFileInfo::exists(HomePath(QStringLiteral("AZ/RunOnce.ini"))));
    // The RunOnce value is not applied either, so UseBackups keeps its default.
    EXPECT_TRUE(Configuration().IsChecked(QStringLiteral("UseBackups")));
    EXPECT_TRUE(m_messages.errors.contains(
        QStringLiteral("The configuration cannot be saved to %1.").arg(ProgramIni())));
}

TEST_F(ConfigurationFilesTest, UnreadableProgramIniIsNoFirstRunAndNothingIsSavedOverIt)
{
    MakeTableFolder(QStringLiteral("AZ"), "AZ");
    WriteFile(HomePath(QStringLiteral("AZ/State.ini")), "[Configuration]\r\nDepartment=From State.ini\r\n");
    WriteFile(HomePath(QStringLiteral("AZ/RunOnce.ini")), "[Configuration]\r\nUseBackups=N\r\n");
    WriteUnreadableIni(ProgramIni(), "[Configuration]\r\nState=Arizona\r\nDivision=Audit\r\n");
    TFixedChooser chooser;
    LoadConfiguration(chooser);

    EXPECT_EQ(UnreadableConfigurationFile(), ProgramIni());
    ASSERT_FALSE(m_messages.errors.isEmpty());
    EXPECT_TRUE(m_messages.errors[0].contains(ProgramIni()));
    // Not a first run: State.ini seeds nothing; the state comes from the program folder.
    EXPECT_EQ(Configuration().Value(QStringLiteral("Department")), u"");
    EXPECT_EQ(Configuration().Value(QStringLiteral("Division")), u"");
    EXPECT_EQ(StateIndex(), 2);
    // RunOnce.ini cannot be saved, so it is not applied and stays for a start that can.
    EXPECT_TRUE(QFileInfo::exists(HomePath(QStringLiteral("AZ/RunOnce.ini"))));
    EXPECT_TRUE(Configuration().IsChecked(QStringLiteral("UseBackups")));

    m_messages.errors.clear();
    // Both savers refuse and report an error rather than overwrite the file that could not be
    // read, and neither leaves its temporary file behind.
    EXPECT_FALSE(SaveConfiguration());
    EXPECT_FALSE(TFileAssociations::SetDontAskAgain(true));
    EXPECT_EQ(m_messages.errors.size(), 2);
    for (const QString &error : m_messages.errors)
        EXPECT_TRUE(error.contains(ProgramIni())) << error.toStdString();
    EXPECT_EQ(QFileInfo(ProgramIni()).size(), TIniFile::kMaxFileSize + 1);
    EXPECT_TRUE(ReadFile(ProgramIni()).startsWith("[Configuration]\r\nState=Arizona\r\n"));
    EXPECT_FALSE(QFileInfo::exists(ProgramIni() + QStringLiteral(".LM$")));
}

TEST_F(ConfigurationFilesTest, UnreadableStateIniAtTheFirstRunIsReportedAndNothingSaved)
{
    MakeTableFolder(QStringLiteral("AZ"), "AZ");
    // Only a first run reads State.ini, so this test writes no program INI.
    WriteUnreadableIni(HomePath(QStringLiteral("AZ/State.ini")), "[Configuration]\r\nDepartment=Revenue\r\n");
    TFixedChooser chooser;
    LoadConfiguration(chooser);
    EXPECT_EQ(StateIndex(), 2);
    EXPECT_EQ(UnreadableConfigurationFile(), HomePath(QStringLiteral("AZ/State.ini")));
    // The failure is reported exactly once.
    EXPECT_EQ(m_messages.errors.filter(HomePath(QStringLiteral("AZ/State.ini"))).size(), 1);
    // A saved configuration would make the next start no first run, and State.ini would never seed it.
    EXPECT_FALSE(SaveConfiguration());
    EXPECT_FALSE(QFileInfo::exists(ProgramIni()));
}

TEST_F(ConfigurationFilesTest, UnreadableRunOnceIsNotAppliedKeptAndReported)
{
    MakeTableFolder(QStringLiteral("AZ"), "AZ");
    WriteFile(ProgramIni(), "[Configuration]\r\nState=Arizona\r\n");
    const QString runOnce = HomePath(QStringLiteral("AZ/RunOnce.ini"));
    WriteUnreadableIni(runOnce, "[Configuration]\r\nUseBackups=N\r\n");
    TFixedChooser chooser;
    LoadConfiguration(chooser);
    EXPECT_TRUE(Configuration().IsChecked(QStringLiteral("UseBackups")));
    EXPECT_TRUE(QFileInfo::exists(runOnce));
    // (The stand-in table folder adds the messages of the missing tables.)
    EXPECT_EQ(m_messages.errors.filter(runOnce).size(), 1);
    // No RunOnce value was applied, so nothing was saved and the program INI is byte for byte as
    // written.
    EXPECT_EQ(ReadFile(ProgramIni()), "[Configuration]\r\nState=Arizona\r\n");
    // The program INI itself was read: the configuration can be saved.
    EXPECT_TRUE(UnreadableConfigurationFile().isEmpty());
    EXPECT_TRUE(SaveConfiguration());
}

TEST_F(ConfigurationFilesTest, ApplyingFillsTheInformationValuesAndReloadsTheCustomisation)
{
    MakeTableFolder(QStringLiteral("AZ"), "AZ");
    // ExeVersion from the file is replaced by the running program's version; TemplateVersion and
    // HelpVersion come from the section named for the state, found in any case, so [Alaska] is
    // skipped.
    WriteFile(ProgramIni(), "[Configuration]\r\nState=Arizona\r\nExeVersion=0.1\r\n"
                            "[Alaska]\r\nTemplateVersion=1999.1\r\n"
                            "[arizona]\r\ntemplateversion=2024.3\r\nHelpVersion=12\r\n");
    TFixedChooser chooser;
    LoadConfiguration(chooser);
    const TConfiguration &config = Configuration();
    EXPECT_EQ(config.Value(QStringLiteral("ExeVersion")), ProgramVersion());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+")).match(ProgramVersion()).hasMatch());
    EXPECT_EQ(config.Value(QStringLiteral("TemplateVersion")), u"2024.3");
    EXPECT_EQ(config.Value(QStringLiteral("HelpVersion")), u"12");
    // "mm/dd/yyyy  hh:nna/p" of this very program's file.
    const QString exeDate = config.Value(QStringLiteral("ExeDate"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}  \\d\\d:\\d\\d[ap]$")).match(exeDate).hasMatch())
        << exeDate.toStdString();
    // Reads the running executable's modification date through /proc/self/exe, so this check works
    // only on Linux.
    EXPECT_TRUE(exeDate.startsWith(QFileInfo(QStringLiteral("/proc/self/exe")).lastModified().toString(
        QStringLiteral("MM/dd/yyyy  "))));

    // Until the state folder has a Hints.ini, the customisation reads the program INI;
    // ApplyConfiguration reloads it from the new file.
    EXPECT_EQ(Customization().SourceFile(), ProgramIni());
    WriteFile(HomePath(QStringLiteral("AZ/Hints.ini")), "[Main Hints]\r\nbtnOpen=Opens a folder\r\n");
    ApplyConfiguration();
    EXPECT_EQ(Customization().SourceFile(), HomePath(QStringLiteral("AZ/Hints.ini")));
    EXPECT_EQ(Customization().Hint(QStringLiteral("Main Hints"), QStringLiteral("btnOpen")), u"Opens a folder");
}

TEST_F(ConfigurationFilesTest, BootLogOfTheLoadNamesTheStepsAndNoValues)
{
    MakeTableFolder(QStringLiteral("AZ"), "AZ");
    WriteFile(ProgramIni(), "[Configuration]\r\nState=Arizona\r\nFtpPassword=s3cret-pass\r\n");
    StartBootLog(true);
    // A clock value with no fraction stamps every line at midnight, 12:00:00a.
    SetBootLogClock([] { return 40000.0; });
    TFixedChooser chooser;
    LoadConfiguration(chooser);
    EXPECT_EQ(Configuration().Value(QStringLiteral("FtpPassword")), u"s3cret-pass");
    const QByteArray log = ReadFile(HomePath(QStringLiteral("Bootlog.txt")));
    EXPECT_EQ(log, "07/06/09 12:00:00a  Loading levymarch.ini\r\n"
                   "07/06/09 12:00:00a  Reading Controls\r\n"
                   "07/06/09 12:00:00a  Reading Custom Help Items\r\n"
                   "07/06/09 12:00:00a  levymarch.ini Loaded\r\n"
                   "07/06/09 12:00:00a  Building system tree.\r\n"
                   "07/06/09 12:00:00a  Loading system tables.\r\n");
    // A secret value read from the file must not reach the log.
    EXPECT_FALSE(log.contains("s3cret"));
}

TEST_F(ConfigurationFilesTest, SaveKeepsOtherSectionsAndTheSecretAsIs)
{
    // The sections around Configuration must survive a rewrite of it.
    WriteFile(ProgramIni(), "[MainForm]\r\nExplorer=200\r\n[Configuration]\r\nObsoleteKey=1\r\n[Menu Settings]\r\n"
                            "AutoHide=Y\r\n");
    Configuration().SetValue(QStringLiteral("FtpPassword"), QStringLiteral("pa;ss=word"));
    ASSERT_TRUE(SaveConfiguration());
    const TIniFile ini = LoadIni(ProgramIni());
    EXPECT_EQ(ini.Sections().size(), 3);
    EXPECT_EQ(ini.Value(QStringLiteral("MainForm"), QStringLiteral("Explorer")), u"200");
    EXPECT_EQ(ini.Value(QStringLiteral("Menu Settings"), QStringLiteral("AutoHide")), u"Y");
    EXPECT_FALSE(ini.HasKey(QStringLiteral("Configuration"), QStringLiteral("ObsoleteKey")));
    EXPECT_EQ(ini.Value(QStringLiteral("Configuration"), QStringLiteral("FtpPassword")), u"pa;ss=word");
    // The section holds exactly the settings table's keys plus 30 more, so no leftover key such as
    // ObsoleteKey remains.
    EXPECT_EQ(ini.Keys(QStringLiteral("Configuration")).size(), int(TConfiguration::Settings().size()) + 30);
}

TEST_F(ConfigurationFilesTest, FormerUpdateHostsGiveWayToTheCurrentOne)
{
    const QString current = QString::fromLatin1(TConfiguration::FindSetting(QStringLiteral("UpdateURL"))->defaultValue);
    // Former update locations match in any case, with or without a scheme or trailing slash, and
    // give the default UpdateURL; another path on a former host, or another host, is kept.
    EXPECT_EQ(CurrentUpdateUrl(QStringLiteral("http://update.levymarch-legacy.invalid/lm4/")), current);
    EXPECT_EQ(CurrentUpdateUrl(QStringLiteral("HTTP://UPDATE.Levymarch-Legacy.invalid")), current);
    EXPECT_EQ(CurrentUpdateUrl(QStringLiteral("lm3.fieldaudit-updates.invalid/files")), current);
    EXPECT_EQ(CurrentUpdateUrl(QStringLiteral("http://update.levymarch-legacy.invalid/beta/")),
              u"http://update.levymarch-legacy.invalid/beta/");
    EXPECT_EQ(CurrentUpdateUrl(QStringLiteral("https://updates.district.invalid/lm4/")),
              u"https://updates.district.invalid/lm4/");
}

TEST_F(ConfigurationFilesTest, AppliedValuesAndTheirFallbacks)
{
    TConfiguration &config = Configuration();
    config.SetValue(QStringLiteral("BackgroundColor"), QStringLiteral("teal"));
    config.SetValue(QStringLiteral("AutoSaveInterval"), QStringLiteral("30"));
    config.SetChecked(QStringLiteral("UseTimedSaves"), false);
    config.SetValue(QStringLiteral("ProxyServer"), QStringLiteral("proxy.district.invalid:8080"));
    ApplyConfiguration();
    // A colour that is not a number falls back to 16777215, and an interval below 60 seconds is
    // raised to 60, given in milliseconds.
    EXPECT_EQ(AppliedConfiguration().backgroundColour, 16777215u);
    EXPECT_EQ(AppliedConfiguration().autoSaveMilliseconds, 60000);
    EXPECT_FALSE(AppliedConfiguration().autoSaveEnabled);
    // RemovableDrive was never set here, so this is its value when unset.
    EXPECT_EQ(AppliedConfiguration().removableDrive, u"A:\\");
    EXPECT_EQ(AppliedConfiguration().proxyServer, u"proxy.district.invalid:8080");

    config.SetValue(QStringLiteral("BackgroundColor"), QStringLiteral("12632256"));
    config.SetValue(QStringLiteral("AutoSaveInterval"), QStringLiteral("61"));
    ApplyConfiguration();
    EXPECT_EQ(AppliedConfiguration().backgroundColour, 12632256u);
    EXPECT_EQ(AppliedConfiguration().autoSaveMilliseconds, 61000);
}

TEST(ConfigurationRules, FieldsAreRewrittenWhenLeft)
{
    const struct
    {
        const char *typed;
        const char *interval;
        const char *margin;
    } cases[] = {
        {"30", "60", "30.00"},  {"61", "61", "61.00"},   {"60", "60", "60.00"}, {"abc", "60", "0.00"},
        {"", "60", "0.00"},     {" 600 ", "600", "600.00"}, {"-5", "60", "-5.00"}, {".5", "60", "0.50"},
        {"$1,234.5", "60", "1234.50"}, {"0.256", "60", "0.26"},
    };
    // An interval must be a whole number of at least 60 once trimmed, else 60. A margin drops $
    // and thousands commas, rounds to two places and keeps its sign; anything it cannot parse
    // becomes 0.00.
    for (const auto &c : cases) {
        EXPECT_EQ(TConfiguration::AutoSaveIntervalText(QLatin1String(c.typed)), QLatin1String(c.interval)) << c.typed;
        EXPECT_EQ(TConfiguration::MarginText(QLatin1String(c.typed)), QLatin1String(c.margin)) << c.typed;
    }
}

TEST_F(ConfigurationFilesTest, RecentWorkKeepsTheLastFoldersMostRecentFirst)
{
    // Only the two newest folders are kept, newest first.
    Configuration().SetValue(QStringLiteral("RecentWorkCount"), QStringLiteral("2"));
    AddRecentWork(QStringLiteral("Acme Tools"));
    AddRecentWork(QStringLiteral("Baker Supply"));
    AddRecentWork(QStringLiteral("Cole Farms"));
    EXPECT_EQ(RecentWork().Items(), (QStringList{"Cole Farms", "Baker Supply"}));
    // A folder already listed, in any case, moves to the front under its new spelling instead of
    // appearing twice; the list is saved to RecentWorkList.TXT with CRLF endings.
    AddRecentWork(QStringLiteral("baker supply"));
    EXPECT_EQ(RecentWork().Items(), (QStringList{"baker supply", "Cole Farms"}));
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("RecentWorkList.TXT"))), "baker supply\r\nCole Farms\r\n");

    // A negative or non-numeric count keeps no recent work at all.
    for (const char *count : {"-3", "many"}) {
        Configuration().SetValue(QStringLiteral("RecentWorkCount"), QLatin1String(count));
        AddRecentWork(QStringLiteral("Acme Tools"));
        EXPECT_TRUE(RecentWork().Items().isEmpty()) << count;
    }
}

TEST_F(ConfigurationFilesTest, MirrorFolderNamesTheUser)
{
    const QByteArray oldUser = qgetenv("USER");
    qputenv("USER", "ann");
    // %USERID is replaced, in any case, by the USER variable.
    Configuration().SetValue(QStringLiteral("MirrorFolder"), QStringLiteral("/srv/mirror/%USERID/audits"));
    EXPECT_EQ(MirrorFolderPath(), u"/srv/mirror/ann/audits");
    EXPECT_EQ(MirrorFolderPath(QStringLiteral("/mnt/%userid")), u"/mnt/ann");
    // Without USER the placeholder is still replaced, and UserName is not empty.
    qunsetenv("USER");
    EXPECT_FALSE(MirrorFolderPath().contains(u"%USERID"));
    EXPECT_FALSE(UserName().isEmpty());
    qputenv("USER", oldUser);
}

} // namespace
