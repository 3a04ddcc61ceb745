#include "shell/ConfigurationFiles.h"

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

void ReadProgramIni(TConfiguration &config, const QString &path)
{
    const QString name = BareFileName(path);
    BootLog(QStringLiteral("Loading ") + name);
    TIniFile ini;
    ini.Load(path);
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
    TIniFile stateIni;
    if (stateIni.Load(StateFile(QStringLiteral("State.ini"))) == TIniFile::TLoad::Loaded)
        config.ReadFrom(stateIni);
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
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    TIniFile runOnce;
    runOnce.Load(path);
    config.ReadFrom(runOnce);
    // Its values are kept once they are saved; until then it stays for the next start.
    if (!SaveConfiguration())
        return;
    BootLog(QStringLiteral("Loading RunOnce.ini"));
    QFile::remove(path);
}

} // namespace

const TAppliedConfiguration &AppliedConfiguration()
{
    return g_applied;
}

void LoadConfiguration(IStateChooser &chooser)
{
    TConfiguration &config = Configuration();
    // Saving writes the list too, so it is read before anything saves.
    LoadRecentWork();
    const QString iniPath = ProgramIniPath();
    if (QFileInfo(iniPath).isFile())
        ReadProgramIni(config, iniPath);
    else
        ReadFirstRun(config, chooser);

    int index = StateIndexOfName(config.Value(QStringLiteral("State")).trimmed());
    if (index < 0 || index == kNoState) {
        index = DetectState(chooser);
        config.SetValue(QStringLiteral("State"), StateName(index));
    }
    SetState(index);
    Customization().Load();
    ReportIdentification().Load();

    ApplyRunOnce(config);
    config.SetValue(QStringLiteral("UpdateURL"), CurrentUpdateUrl(config.Value(QStringLiteral("UpdateURL"))));
    ApplyConfiguration();
}

bool SaveConfiguration()
{
    const QString path = ProgramIniPath();
    QDir().mkpath(ProgramFolder());
    // The program INI holds the windows' sections too: only this one is replaced.
    TIniFile ini;
    ini.Load(path);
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
    const TConfiguration &config = Configuration();
    LoadRecentWork();
    g_applied.backgroundColour = config.BackgroundColour();
    g_applied.autoSaveEnabled = config.IsChecked(QStringLiteral("UseTimedSaves"));
    g_applied.autoSaveMilliseconds = config.AutoSaveMilliseconds();
    g_applied.removableDrive = config.Value(QStringLiteral("FloppyDrive"));
    g_applied.proxyServer = config.Value(QStringLiteral("ProxyServer"));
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
    QString folder = Configuration().Value(QStringLiteral("MirrorFolder"));
    return folder.replace(QStringLiteral("%USERID"), UserName(), Qt::CaseInsensitive);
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
