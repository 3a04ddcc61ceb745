/*
 * Works out the program's folders from environment variables, the user's home and the running
 * program's location, and keeps two process-wide folder settings that callers set and later read.
 * Paths passing through Clean are made absolute against the current directory and normalised, so
 * later comparisons see one spelling.
 */
#include "common/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

namespace lm {

namespace {

QString g_stateFolder;
QString g_defaultFolder;

QString Clean(const QString &folder)
{
    // An empty folder stays empty rather than becoming the current directory.
    return folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString EnvironmentFolder(const char *name)
{
    return Clean(qEnvironmentVariable(name));
}

QString XdgBaseFolder(const char *name, const QString &homeRelativeFallback)
{
    const QString value = qEnvironmentVariable(name);
    // A relative or empty value falls back to the folder below the home directory.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QDir::home().filePath(homeRelativeFallback);
}

} // namespace

QString ProgramFolder()
{
    const QString home = EnvironmentFolder("LEVYMARCH_HOME");
    if (!home.isEmpty())
        return home;
    return QDir(XdgDataHome()).filePath(QStringLiteral("levymarch"));
}

QString XdgDataHome() { return XdgBaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }
QString XdgConfigHome() { return XdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")); }

QString ProgramFilePath(const QString &name) { return QDir(ProgramFolder()).filePath(name); }
QString ProgramIniPath() { return ProgramFilePath(QStringLiteral("levymarch.ini")); }
QString DefaultDataLocation() { return ProgramFilePath(QStringLiteral("Sample Audits")); }
QString UpdateFolder() { return ProgramFilePath(QStringLiteral("Update")); }
QString CaseWorkingFolder() { return ProgramFilePath(QStringLiteral("Fathomly Audits")); }

QString ResourceFolder()
{
    const QString given = EnvironmentFolder("LEVYMARCH_RESOURCES");
    if (!given.isEmpty())
        return given;
    // The running program's own folder; every target of the build sits one level below its root.
    const QDir programDir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir();
    // The first candidate holding a "Default" folder wins; when neither does, the result is empty.
    for (const QString &candidate : {QStringLiteral("../resources"), QStringLiteral("../share/levymarch")}) {
        const QString folder = Clean(programDir.filePath(candidate));
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("Default"))).isDir())
            return folder;
    }
    return QString();
}

void SetStateSystemFolder(const QString &folder) { g_stateFolder = Clean(folder); }
QString StateSystemFolder() { return g_stateFolder; }
void SetDefaultTablesFolder(const QString &folder) { g_defaultFolder = Clean(folder); }

QString DefaultTablesFolder()
{
    // Unset means the program folder's "Default"; a folder set for tests takes its place.
    return g_defaultFolder.isEmpty() ? ProgramFilePath(QStringLiteral("Default")) : g_defaultFolder;
}

bool IsStateSystemFolder(const QString &folder)
{
    // Always false while no state folder is set, even for an empty argument.
    return !g_stateFolder.isEmpty() && Clean(folder).compare(g_stateFolder, Qt::CaseInsensitive) == 0;
}

} // namespace lm
