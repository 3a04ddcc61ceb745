/*
 * Handles the associations command. With no words, it lists each file kind of the program: its
 * extension, type name, MIME type, and whether the desktop opens it with the levymarch program
 * beside this executable. With one path, the same list is made against that program. With install,
 * a given executable becomes the desktop's program for the named kinds, or for all of them. Every
 * extension is checked against the known kinds before anything is associated. The results are the
 * exit codes of CliSupport.
 */
#include "AssociationCommands.h"

#include "CliSupport.h"

#include "common/Messages.h"
#include "shell/FileAssociations.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace lm {

namespace {

const QString kUsage = QStringLiteral("associations [PROGRAM] | associations install PROGRAM [EXT...]");

// The windows program is installed beside this one.
QString DefaultProgram()
{
    // Resolves /proc/self/exe to the real executable file, so a link to this program still finds
    // the levymarch beside the actual file.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir().filePath(
        QStringLiteral("levymarch"));
}

int List(const TFileAssociations &associations)
{
    for (const TFileAssociations::TKind &kind : TFileAssociations::Kinds()) {
        // Prints one tab-separated line per kind: extension, type name, MIME type, then the status
        // word.
        const QString line = QStringLiteral("%1\t%2\t%3\t%4\n")
                                 .arg(QLatin1String(kind.extension), QLatin1String(kind.typeName),
                                      TFileAssociations::MimeType(kind),
                                      associations.IsAssociated(kind) ? QStringLiteral("associated")
                                                                      : QStringLiteral("not associated"));
        std::fputs(line.toUtf8().constData(), stdout);
    }
    return kExitOk;
}

int Install(const QStringList &args)
{
    if (args.isEmpty())
        return UsageError(kUsage);
    // The program must be an existing executable file. A folder or a non-executable file fails
    // with an error, not with the usage text.
    const QFileInfo program(args[0]);
    if (!program.isFile() || !program.isExecutable()) {
        ShowError(QStringLiteral("Not a program: %1").arg(args[0]));
        return kExitFailed;
    }
    QStringList extensions = args.mid(1);
    // No extensions given means every kind of the program.
    if (extensions.isEmpty())
        for (const TFileAssociations::TKind &kind : TFileAssociations::Kinds())
            extensions << QLatin1String(kind.extension);
    for (const QString &extension : extensions) {
        const auto &kinds = TFileAssociations::Kinds();
        // Each extension must match a kind's extension, ignoring case. The first unknown one stops
        // the command before any association is made, so a partly valid list changes nothing.
        if (std::none_of(kinds.begin(), kinds.end(), [&](const TFileAssociations::TKind &kind) {
                return extension.compare(QLatin1String(kind.extension), Qt::CaseInsensitive) == 0;
            }))
            return UsageError(kUsage, QStringLiteral("Not a file kind of the program: %1").arg(extension));
    }
    // Passes the absolute path, so a relative argument is resolved against the current folder now.
    return TFileAssociations(program.absoluteFilePath()).Associate(extensions) ? kExitOk : kExitFailed;
}

} // namespace

int RunAssociationCommand(const QStringList &args)
{
    if (args.isEmpty())
        return List(TFileAssociations(DefaultProgram()));
    // "install" is checked before the one-word listing, so the bare word install is never taken as
    // a program path to list.
    if (args[0] == u"install")
        return Install(args.mid(1));
    // A single other word is a program path. Two or more words without install are a usage error.
    if (args.size() == 1)
        return List(TFileAssociations(QFileInfo(args[0]).absoluteFilePath()));
    return UsageError(kUsage);
}

QString AssociationUsage()
{
    return QStringLiteral(
        "  associations [PROGRAM]          each file kind, its type and whether the desktop opens it with\n"
        "                                  PROGRAM (by default levymarch beside this program)\n"
        "  associations install PROGRAM [EXT...]\n"
        "                                  makes PROGRAM the desktop's program for the kinds (all by default)\n");
}

} // namespace lm
