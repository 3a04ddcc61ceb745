/*
 * Turns a Help menu entry into a URL and opens it: http and https addresses with a host pass as
 * they are, anything else must be an existing file with a document suffix, found by full path or
 * by bare name in the program folder and then the state system folder.
 */
#include "shell/HelpTargets.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace lm {

namespace {

// What a help item may name: documents the desktop shows, never a program or a launcher.
bool IsDocumentName(const QString &name)
{
    static const QStringList documentSuffixes{
        QStringLiteral("pdf"), QStringLiteral("chm"), QStringLiteral("hlp"),  QStringLiteral("htm"),
        QStringLiteral("html"), QStringLiteral("txt"), QStringLiteral("rtf"), QStringLiteral("doc"),
        QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("xls"), QStringLiteral("xlsx"),
        QStringLiteral("ods"), QStringLiteral("csv"), QStringLiteral("png"),  QStringLiteral("jpg")};
    // The suffix after the last dot, lowercased: "Guide.PDF" passes, "setup.exe" and a name
    // without a suffix do not.
    return documentSuffixes.contains(QFileInfo(name).suffix().toLower());
}

QString ExistingFile(const QString &folder, const QString &bareName)
{
    if (folder.isEmpty())
        return QString();
    const QString path = FindFileCaseless(QDir(folder).filePath(bareName));
    // isFile() rejects a folder of that name and a missing file.
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QUrl HelpTargetUrl(const QString &target)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    // Strict parsing and a required host: "http:guide" is not taken as an address.
    const QUrl address(trimmed, QUrl::StrictMode);
    if (address.isValid() && (address.scheme() == u"http" || address.scheme() == u"https")
        && !address.host().isEmpty())
        return address;
    // Anything not an address must have a document suffix, even when the file exists.
    if (!IsDocumentName(trimmed))
        return QUrl();
    if (QDir::isAbsolutePath(trimmed)) {
        const QString path = FindFileCaseless(QDir::cleanPath(trimmed));
        return QFileInfo(path).isFile() ? QUrl::fromLocalFile(path) : QUrl();
    }
    // A name is looked up in the two folders only: "../" never leads out of them.
    const QString bareName = BareFileName(trimmed);
    // The program folder is tried first, so its file wins over one of the same name in the state
    // system folder; an empty folder is skipped.
    for (const QString &folder : {ProgramFolder(), StateSystemFolder()}) {
        const QString path = ExistingFile(folder, bareName);
        if (!path.isEmpty())
            return QUrl::fromLocalFile(path);
    }
    return QUrl();
}

bool OpenHelpTarget(const QString &target)
{
    const QUrl url = HelpTargetUrl(target);
    // An invalid URL means none of the accepted forms; a valid one can still fail when the desktop
    // has no program for it.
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
