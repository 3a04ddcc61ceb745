#include "ReportCommands.h"

#include "CliFolders.h"
#include "CliStateChooser.h"
#include "CliSupport.h"
#include "ScopeOptions.h"

#include "audit/Audit.h"
#include "common/Failure.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "common/Progress.h"
#include "findings/FindingsMessages.h"
#include "reports/ReportGenerator.h"
#include "shell/StartUp.h"
#include "shell/States.h"

#include "ReportFileWriter.h"
#include "ReportPrinter.h"
#include "ReportRenderer.h"
#include "TextReportOutput.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace lm {

namespace {

const QString kUsage = QStringLiteral(
    "report PATH [--audit NAME | --all] [--interest-date mm/dd/yyyy] [--reports \"NAME;NAME\"] "
    "[--watermark none|copy|draft|revised|final] [--scope all|state|locals|codes:LIST] "
    "[--admin all|state|not-state|only:TEXT|except:TEXT] [--contested normal|contested|uncontested] --out FILE");

enum class TOutputKind { Pdf, ReportFile, Text };

struct TReportCommand
{
    QString Path;
    QString AuditName;
    bool All = false;
    QString InterestDate;
    bool ReportsGiven = false;
    QStringList Reports;
    TWatermark Watermark = TWatermark::Draft;
    TScopeChoice Choice;
    QString Out;
    TOutputKind Kind = TOutputKind::Pdf;
};

QString ReadWatermark(const QString &word, TWatermark &watermark)
{
    const QStringList words = {"none", "copy", "draft", "revised", "final"};
    const TWatermark marks[] = {TWatermark::None, TWatermark::Copy, TWatermark::Draft, TWatermark::Revised,
                                TWatermark::Final};
    const int index = int(words.indexOf(word));
    if (index < 0)
        return QStringLiteral("Unknown watermark: %1").arg(word);
    watermark = marks[index];
    return QString();
}

// Reads the words after "report"; an empty text, or the fault.
QString ReadCommand(QStringList args, TReportCommand &command)
{
    QString fault;
    while (!args.isEmpty()) {
        const QString word = args.takeFirst();
        const bool hasValue = !args.isEmpty();
        if (word == u"--all") {
            command.All = true;
        } else if (word == u"--audit" && hasValue) {
            command.AuditName = args.takeFirst();
        } else if (word == u"--interest-date" && hasValue) {
            command.InterestDate = args.takeFirst();
        } else if (word == u"--reports" && hasValue) {
            command.ReportsGiven = true;
            for (const QString &name : args.takeFirst().split(u';'))
                if (!name.trimmed().isEmpty())
                    command.Reports << name.trimmed();
        } else if (word == u"--watermark" && hasValue) {
            fault = ReadWatermark(args.takeFirst(), command.Watermark);
        } else if (word == u"--out" && hasValue) {
            command.Out = args.takeFirst();
        } else if (!ReadScopeOption(word, args, command.Choice, fault)) {
            if (word.startsWith(QStringLiteral("--")) || !command.Path.isEmpty())
                return QStringLiteral("Unexpected argument: %1").arg(word);
            command.Path = word;
        }
        if (!fault.isEmpty())
            return fault;
    }
    if (command.Path.isEmpty())
        return QStringLiteral("No audit folder named.");
    if (command.All && !command.AuditName.isEmpty())
        return QStringLiteral("--audit and --all exclude each other.");
    if (command.Out.isEmpty())
        return QStringLiteral("No output file named (--out).");
    const QString suffix = QFileInfo(command.Out).suffix().toLower();
    if (suffix == u"pdf")
        command.Kind = TOutputKind::Pdf;
    else if (suffix == u"rpt")
        command.Kind = TOutputKind::ReportFile;
    else if (suffix == u"txt")
        command.Kind = TOutputKind::Text;
    else
        return QStringLiteral("The output file must end in .pdf, .rpt or .txt: %1").arg(command.Out);
    return QString();
}

void WriteError(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

} // namespace

int RunReportCommand(const QStringList &args)
{
    TReportCommand command;
    const QString fault = ReadCommand(args, command);
    if (!fault.isEmpty())
        return UsageError(kUsage, fault);
    // Refused before the findings are recorded, for every kind of output alike.
    const QString outFolder = QFileInfo(command.Out).absolutePath();
    if (!QFileInfo(outFolder).isDir()) {
        WriteError(QStringLiteral("The report could not be written. The folder %1 does not exist.").arg(outFolder));
        return kExitFailed;
    }
    if (!StartHeadless(CliStateChooser()))
        return kExitFailed;
    TAudit audit(FolderPathOf(command.Path));
    // The generation records the findings in the folder.
    if (!OpenFolder(audit, command.Path, true))
        return kExitFailed;
    if (audit.AuditCount() == 0) {
        ShowError(QStringLiteral("%1 has no audits.").arg(command.Path));
        return kExitFailed;
    }

    TReportRequest request;
    request.PrintAll = command.All;
    request.AuditIndex = command.AuditName.isEmpty() ? 0 : audit.AuditIndex(command.AuditName);
    if (request.AuditIndex < 0) {
        ShowError(QStringLiteral("Invalid Audit Name"));
        return kExitFailed;
    }
    request.InterestDate = command.InterestDate;
    request.Reports = command.ReportsGiven ? command.Reports : ReportsToPrint(audit, StateIndex());
    QStringList listed;
    for (const TReportEntry &entry : ReportList(StateIndex()))
        listed << entry.Name;
    for (const QString &name : request.Reports)
        if (!listed.contains(name, Qt::CaseInsensitive))
            WriteError(QStringLiteral("Warning: \"%1\" is not a report of this state; it is not printed.").arg(name));
    request.Watermark = command.Watermark;
    request.PrintToAscii = command.Kind == TOutputKind::Text;
    request.Scope = command.Choice.Scope;
    request.OnlyCodes = command.Choice.ScopeCodes;
    request.AdminFilter = command.Choice.Admin;
    request.AdminText = command.Choice.AdminText;
    request.ContestedStatus = command.Choice.Contested;

    // A PDF is drawn from a report file of its own, so the last report the
    // window's preview shows is left alone.
    QTemporaryDir work;
    if (command.Kind == TOutputKind::Pdf && !work.isValid()) {
        ShowError(QStringLiteral("No temporary folder could be made for the report."));
        return kExitFailed;
    }
    const QString reportFile =
        command.Kind == TOutputKind::ReportFile ? command.Out : work.filePath(QStringLiteral("Report.RPT"));
    TReportPrinter printer;
    printer.SetOutputFactory([&](const TReportStart &start) -> std::unique_ptr<IReportOutput> {
        if (start.TextOutput)
            return std::make_unique<TTextReportOutput>(command.Out);
        return std::make_unique<TReportFileWriter>(reportFile);
    });

    TFindingsMessages messages;
    messages.SetListener(WriteError);
    NullProgress progress;
    TReportGenerator generator(audit, printer, messages, progress);
    try {
        generator.Generate(request);
    } catch (const EFailure &failure) {
        if (!messages.Lines().contains(QStringLiteral("Error: ") + failure.Message()))
            WriteError(failure.Message());
        if (!printer.ErrorText().isEmpty())
            WriteError(printer.ErrorText());
        return kExitFailed;
    }
    if (command.Kind == TOutputKind::Pdf) {
        QString error;
        if (!RenderReportToPdf(reportFile, command.Out, &error)) {
            WriteError(error);
            return kExitFailed;
        }
    }
    return kExitOk;
}

QString ReportUsage()
{
    return QStringLiteral(
        "  report PATH [--audit NAME | --all] [--interest-date mm/dd/yyyy] [--reports \"NAME;NAME\"]\n"
        "         [--watermark none|copy|draft|revised|final] [--scope ...] [--admin ...] [--contested ...]\n"
        "         --out FILE\n"
        "                                  generates the reports of an audit (the first when none is named)\n"
        "                                  or of all: those the report dialog ticks by default unless\n"
        "                                  --reports names them; writes FILE as PDF (.pdf), report file\n"
        "                                  (.rpt) or text (.txt); the messages go to standard error\n");
}

} // namespace lm
