#include "shell/HelpTargets.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace lm {

namespace {

QString ExistingFile(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return QString();
    const QString path = FindFileCaseless(QDir(folder).filePath(name));
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QUrl HelpTargetUrl(const QString &target)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    const QUrl address(trimmed, QUrl::StrictMode);
    if (address.isValid() && (address.scheme() == u"http" || address.scheme() == u"https")
        && !address.host().isEmpty())
        return address;
    for (const QString &folder : {ProgramFolder(), StateSystemFolder()}) {
        const QString path = ExistingFile(folder, trimmed);
        if (!path.isEmpty())
            return QUrl::fromLocalFile(path);
    }
    if (QDir::isAbsolutePath(trimmed) && QFileInfo(trimmed).isFile())
        return QUrl::fromLocalFile(trimmed);
    return QUrl();
}

bool OpenHelpTarget(const QString &target)
{
    const QUrl url = HelpTargetUrl(target);
    if (!url.isValid()) {
        ShowError(QStringLiteral("%1 is neither a web address nor an existing document.").arg(target));
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        ShowError(QStringLiteral("No program of the desktop opens %1.").arg(url.toDisplayString()));
        return false;
    }
    return true;
}

} // namespace lm
