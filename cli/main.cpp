/*
 * Serves as the entry point of levymarch-cli. When the command word prints pages it creates a
 * QGuiApplication, drawing offscreen unless a platform is already chosen; otherwise it creates a
 * QCoreApplication. It then consumes the leading --help, --state and --home options in any order
 * and sends the command word with its remaining words to that command's Run function. A missing or
 * unknown command or a bad option prints the full usage to stderr and exits with the usage status;
 * "--help" after a command prints only that command's lines.
 */
#include "AssociationCommands.h"
#include "CliStateChooser.h"
#include "CliSupport.h"
#include "ConfigCommands.h"
#include "FindingsCommands.h"
#include "FolderCommands.h"
#include "InterchangeCommands.h"
#include "ReportCommands.h"
#include "ScheduleCommands.h"
#include "TablesCommands.h"
#include "TaxpayerCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

// The sections appear in this order in the help text, each module supplying its own lines.
QByteArray Usage()
{
    const QString text = QStringLiteral("Usage: levymarch-cli [--home DIR] COMMAND ...\n"
                                        "\n"
                                        "Commands:\n")
        + lm::ScheduleUsage()
        + lm::TablesUsage()
        + lm::InterchangeUsage()
        + lm::ConfigUsage()
        + lm::FolderUsage()
        + lm::FindingsUsage()
        + lm::ReportUsage()
        + lm::TaxpayerUsage()
        + lm::AssociationUsage()
        + QStringLiteral("\n"
                         "Options:\n"
                         "  --home DIR   program folder (sets LEVYMARCH_HOME)\n"
                         "  --state CODE the state (AL ... WY) of a first run whose program folder holds\n"
                         "               no state folder; without it Alabama is chosen\n"
                         "  --help       this text\n"
                         "\n"
                         "Exit status: 0 done, 1 command failed, 2 wrong usage.\n");
    return text.toUtf8();
}

// Whether the command word (the first argument that is neither a leading
// option nor its value) is "report" or "taxpayer-sheet".
bool PrintsPages(int argc, char *argv[])
{
    // This reads raw argv because the application class must be chosen before any application
    // exists. "--home" and "--state" skip their next word; "--home=DIR" starts with "--" and is
    // skipped alone. For "--home /x report" the word "/x" is skipped and the result is true.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--home" || arg == "--state") {
            ++i;
            continue;
        }
        if (!arg.startsWith("--"))
            return arg == "report" || arg == "taxpayer-sheet";
    }
    return false;
}

// The lines of the usage that describe one command word; empty for an unknown one.
QString CommandUsage(const QString &command)
{
    if (command == u"schedule")
        return lm::ScheduleUsage();
    if (command == u"tables")
        return lm::TablesUsage();
    if (command == u"import" || command == u"export")
        return lm::InterchangeUsage();
    if (command == u"config")
        return lm::ConfigUsage();
    if (command == u"folder")
        return lm::FolderUsage();
    if (command == u"findings")
        return lm::FindingsUsage();
    if (command == u"report")
        return lm::ReportUsage();
    if (command == u"taxpayer" || command == u"taxpayer-sheet")
        return lm::TaxpayerUsage();
    if (command == u"associations")
        return lm::AssociationUsage();
    return {};
}

// The full usage goes to stderr and the status is the usage exit code.
int UsageError()
{
    std::fputs(Usage().constData(), stderr);
    return lm::kExitUsage;
}

} // namespace

int main(int argc, char *argv[])
{
    // The printing commands lay their pages out with fonts, which takes the GUI
    // application; without a display they draw offscreen.
    std::unique_ptr<QCoreApplication> app;
    if (PrintsPages(argc, argv)) {
        // This must be set before the QGuiApplication is constructed, which reads the platform
        // name; a platform already set in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments().mid(1);

    // Options are taken only until the first word not starting with "--"; words starting with "--"
    // after the command word belong to the command.
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--"))) {
        const QString option = args.takeFirst();
        if (option == u"--help") {
            std::fputs(Usage().constData(), stdout);
            return lm::kExitOk;
        }
        // Both "--state CODE" and "--state=CODE" are accepted; mid(8) drops the eight characters
        // of "--state=". A missing code is passed on as an empty string, and any code the index
        // lookup rejects or maps to kNoState is a usage error.
        if (option == u"--state" || option.startsWith(QStringLiteral("--state="))) {
            const QString code = option == u"--state" ? (args.isEmpty() ? QString() : args.takeFirst()) : option.mid(8);
            const int index = lm::StateIndexOfCode(code);
            if (index < 0 || index == lm::kNoState)
                return UsageError();
            lm::CliStateChooser().SetStateCode(code);
            continue;
        }
        // Any other "--" word reaches here. Only "--home DIR" or "--home=DIR" with a non-empty
        // value fills `home`, so an unknown option or an empty "--home=" ends in a usage error.
        QString home;
        if (option == u"--home" && !args.isEmpty())
            home = args.takeFirst();
        else if (option.startsWith(QStringLiteral("--home=")))
            home = option.mid(7);
        if (home.isEmpty())
            return UsageError();
        // Absolute, so that the folder stays the same whatever the working folder becomes.
        qputenv("LEVYMARCH_HOME", QFile::encodeName(QDir(home).absolutePath()));
    }

    if (args.isEmpty())
        return UsageError();
    const QString command = args.takeFirst();
    // "--help" anywhere after a command word asks for that command's usage, never for an action.
    if (args.contains(QStringLiteral("--help"))) {
        const QString usage = CommandUsage(command);
        if (usage.isEmpty())
            return UsageError();
        std::fputs(QStringLiteral("Usage: levymarch-cli [--home DIR] COMMAND ...\n\n%1").arg(usage).toUtf8().constData(),
                   stdout);
        return lm::kExitOk;
    }
    // "import" and "export" share one block of usage lines but run through separate functions.
    if (command == u"schedule")
        return lm::RunScheduleCommand(args);
    if (command == u"tables")
        return lm::RunTablesCommand(args);
    if (command == u"import")
        return lm::RunImportCommand(args);
    if (command == u"export")
        return lm::RunExportCommand(args);
    if (command == u"config")
        return lm::RunConfigCommand(args);
    if (command == u"folder")
        return lm::RunFolderCommand(args);
    if (command == u"findings")
        return lm::RunFindingsCommand(args);
    if (command == u"report")
        return lm::RunReportCommand(args);
    if (command == u"taxpayer")
        return lm::RunTaxpayerCommand(args);
    if (command == u"taxpayer-sheet")
        return lm::RunTaxpayerSheetCommand(args);
    if (command == u"associations")
        return lm::RunAssociationCommand(args);
    return UsageError();
}
