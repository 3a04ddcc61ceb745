#include "common/ProgramFolders.h"

#include <QDir>

namespace lm {

namespace {

QString g_stateFolder;
QString g_defaultFolder;

QString Clean(const QString &folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

void SetStateSystemFolder(const QString &folder) { g_stateFolder = Clean(folder); }
QString StateSystemFolder() { return g_stateFolder; }
void SetDefaultTablesFolder(const QString &folder) { g_defaultFolder = Clean(folder); }
QString DefaultTablesFolder() { return g_defaultFolder; }

bool IsStateSystemFolder(const QString &folder)
{
    return !g_stateFolder.isEmpty() && Clean(folder).compare(g_stateFolder, Qt::CaseInsensitive) == 0;
}

} // namespace lm
