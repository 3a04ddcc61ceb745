#include "shell/ConfigurationFiles.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "shell/BootLog.h"
#include "shell/Configuration.h"
#include "shell/Customization.h"
#include "shell/RecentWorkList.h"
#include "shell/ReportIdentification.h"
#include "shell/States.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace lm {

namespace {

TAppliedConfiguration g_applied;

// The hosts the program fetched its updates from before.
const char *const kFormerUpdateHosts[] = {"update.levymarch-legacy.invalid", "lm3.fieldaudit-updates.invalid",
                                          "ftp.levymarch-legacy.invalid"};

QString StateFile(const QString &name)
{
    return StateSystemFolder().isEmpty() ? QString()
                                         : FindFileCaseless(QDir(StateSystemFolder()).filePath(name));
}

// A configuration file that exists but cannot be read: the values in memory
// stand in for it, and nothing is saved until a load reads every file again,
// so that what it holds is not overwritten with what little is known.
QString g_unreadableFile;

void ReportUnreadable(const QString &path)
{
    g_unreadableFile = path;
    ShowError(QStringLiteral("The configuration file %1 cannot be read: the default settings are used, "
                             "and the configuration is not saved.").arg(path));
}

void ReadProgramIni(TConfiguration &config, const TIniFile &ini, const QString &path)
{
    const QString name = BareFileName(path);
    BootLog(QStringLiteral("Loading ") + name);
    BootLog(QStringLiteral("Reading Controls"));
    config.ReadFrom(ini);
    BootLog(QStringLiteral("Reading Custom Help Items"));
    BootLog(name + QStringLiteral(" Loaded"));
}

// First run: the state of the program folder, seeded from its State.ini. The
// folder the state was found in decides the state, whatever State.ini says.
void ReadFirstRun(TConfiguration &config, IStateChooser &chooser)
{
    const int index = DetectState(chooser);
    SetState(index);
    const QString path = StateFile(QStringLiteral("State.ini"));
    TIniFile stateIni;
    const TIniFile::TLoad load = stateIni.Load(path);
    if (load == TIniFile::TLoad::Loaded)
        config.ReadFrom(stateIni);
    else if (load == TIniFile::TLoad::Unreadable)
        ReportUnreadable(path);
    config.SetValue(QStringLiteral("State"), StateName(index));
}

void LoadRecentWork()
{
    if (QFileInfo(FindFileCaseless(TRecentWorkList::DefaultPath())).isFile())
        RecentWork().Load(TRecentWorkList::DefaultPath());
}

void ApplyRunOnce(TConfiguration &config)
{
    const QString path = StateFile(QStringLiteral("RunOnce.ini"));
    TIniFile runOnce;
    const TIniFile::TLoad load = runOnce.Load(path);
    if (load == TIniFile::TLoad::Missing)
        return;
    if (load == TIniFile::TLoad::Unreadable) {
        ShowError(QStringLiteral("%1 cannot be read: its settings are not applied, and it is kept.").arg(path));
        return;
    }
    // Its values count once they are saved; until then it stays for the next start.
    const TConfiguration before = config;
    config.ReadFrom(runOnce);
    if (!SaveConfiguration()) {
        config = before;
        return;
    }
    BootLog(QStringLiteral("Loading RunOnce.ini"));
    QFile::remove(path);
}

// The date of the running program's file, as the Update tab shows it.
QString ProgramFileDate()
{
    const QDateTime modified = QFileInfo(QStringLiteral("/proc/self/exe")).lastModified();
    if (!modified.isValid())
        return QString();
    return FormatDateTime(DateTimeValue(modified), QStringLiteral("mm/dd/yyyy  hh:nna/p"));
}

// The values of the Update tab that the program works out itself. The updater
// keeps the state's template and documentation versions in the program INI,
// in a section named after the state.
void FillInformationValues(TConfiguration &config)
{
    config.SetValue(QStringLiteral("ExeVersion"), ProgramVersion());
    config.SetValue(QStringLiteral("ExeDate"), ProgramFileDate());
    TIniFile ini;
    ini.Load(ProgramIniPath());
    const QString state = StateIndex() == kNoState ? QString() : StateName(StateIndex());
    config.SetValue(QStringLiteral("TemplateVersion"),
                    state.isEmpty() ? QString() : ini.Value(state, QStringLiteral("TemplateVersion")));
    config.SetValue(QStringLiteral("HelpVersion"),
                    state.isEmpty() ? QString() : ini.Value(state, QStringLiteral("HelpVersion")));
}

} // namespace

const TAppliedConfiguration &AppliedConfiguration()
{
    return g_applied;
}

void LoadConfiguration(IStateChooser &chooser)
{
    TConfiguration &config = Configuration();
    g_unreadableFile.clear();
    // Saving writes the list too, so it is read before anything saves.
    LoadRecentWork();
    const QString iniPath = FindFileCaseless(ProgramIniPath());
    TIniFile ini;
    switch (ini.Load(iniPath)) {
    case TIniFile::TLoad::Loaded:
        ReadProgramIni(config, ini, iniPath);
        break;
    case TIniFile::TLoad::Missing:
        ReadFirstRun(config, chooser);
        break;
    case TIniFile::TLoad::Unreadable:
        ReportUnreadable(iniPath);
        break;
    }

    int index = StateIndexOfName(config.Value(QStringLiteral("State")).trimmed());
    if (index < 0 || index == kNoState) {
        index = DetectState(chooser);
        config.SetValue(QStringLiteral("State"), StateName(index));
    }
    SetState(index);

    ApplyRunOnce(config);
    config.SetValue(QStringLiteral("UpdateURL"), CurrentUpdateUrl(config.Value(QStringLiteral("UpdateURL"))));
    ApplyConfiguration();
}

QString UnreadableConfigurationFile()
{
    return g_unreadableFile;
}

bool SaveConfiguration()
{
    const QString path = FindFileCaseless(ProgramIniPath());
    // The program INI holds the windows' sections too: only this one is replaced.
    TIniFile ini;
    QString unreadable = g_unreadableFile;
    if (unreadable.isEmpty() && ini.Load(path) == TIniFile::TLoad::Unreadable)
        unreadable = path;
    if (!unreadable.isEmpty()) {
        ShowError(QStringLiteral("The configuration is not saved: %1 cannot be read.").arg(unreadable));
        return false;
    }
    Configuration().WriteTo(ini);
    if (!ini.Save(path)) {
        ShowError(QStringLiteral("The configuration cannot be saved to %1.").arg(path));
        return false;
    }
    if (!RecentWork().Save(TRecentWorkList::DefaultPath()))
        ShowError(QStringLiteral("The recent work list cannot be saved to %1.").arg(TRecentWorkList::DefaultPath()));
    ApplyConfiguration();
    return true;
}

void ApplyConfiguration()
{
    TConfiguration &config = Configuration();
    LoadRecentWork();
    g_applied.backgroundColour = config.BackgroundColour();
    g_applied.autoSaveEnabled = config.IsChecked(QStringLiteral("UseTimedSaves"));
    g_applied.autoSaveMilliseconds = config.AutoSaveMilliseconds();
    g_applied.removableDrive = config.Value(QStringLiteral("FloppyDrive"));
    g_applied.proxyServer = config.Value(QStringLiteral("ProxyServer"));
    FillInformationValues(config);
    Customization().Load();
    ReportIdentification().Load();
}

QString ProgramVersion()
{
    return QStringLiteral(LEVYMARCH_VERSION);
}

void AddRecentWork(const QString &folderName)
{
    RecentWork().Add(folderName, Configuration().RecentWorkCount());
    if (!RecentWork().Save(TRecentWorkList::DefaultPath()))
        ShowError(QStringLiteral("The recent work list cannot be saved to %1.").arg(TRecentWorkList::DefaultPath()));
}

QString UserName()
{
    const QString user = qEnvironmentVariable("USER").trimmed();
    if (!user.isEmpty())
        return user;
    const passwd *account = ::getpwuid(::getuid());
    return account && account->pw_name ? QString::fromLocal8Bit(account->pw_name) : QString();
}

QString MirrorFolderPath()
{
    return MirrorFolderPath(Configuration().Value(QStringLiteral("MirrorFolder")));
}

QString MirrorFolderPath(const QString &folder)
{
    return QString(folder).replace(QStringLiteral("%USERID"), UserName(), Qt::CaseInsensitive);
}

QString CurrentUpdateUrl(const QString &url)
{
    if (url.contains(QStringLiteral("beta"), Qt::CaseInsensitive))
        return url;
    QUrl address(url.trimmed());
    if (address.host().isEmpty())
        address = QUrl(QStringLiteral("http://") + url.trimmed());
    const QString host = address.host();
    for (const char *former : kFormerUpdateHosts)
        if (host.compare(QLatin1String(former), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(TConfiguration::FindSetting(QStringLiteral("UpdateURL"))->defaultValue);
    return url;
}

} // namespace lm
