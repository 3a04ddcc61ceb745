/*
 * Runs the `report` command. ReadCommand turns the words into a TReportCommand, and
 * RunReportCommand checks the output folder. It then starts the program headless, opens the audit
 * folder and fills a TReportRequest, which TReportGenerator prints through a TReportPrinter.
 * TReportOutputFile picks the destination from the file's extension, and its calls must come in
 * this order: SetPath while reading, FolderExists before anything is recorded, Connect before
 * generation, and Finish after it. Connect chooses the report file that Finish turns into a PDF.
 */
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

// Holds the parsed options. ReportsGiven tells an explicit --reports apart from no --reports at
// all, even when the given list trims to nothing.
struct TReportCommand
{
    QString Path;
    QString AuditName;
    bool All = false;
    QString InterestDate;
    bool ReportsGiven = false;
    QStringList Reports;
    // Draft unless --watermark names another.
    TWatermark Watermark = TWatermark::Draft;
    TScopeChoice Choice;
    QString Out;
    TReportOutputFile Output;
};

// Maps the word's position in `words` to the same position in `marks`, so both lists must keep the
// same order. Matching is case-sensitive, so "Draft" is refused. On an unknown word `watermark` is
// left as it was and the fault text is returned.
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
    // An option that takes a value consumes the next word only when one remains. A trailing
    // "--audit" with no value therefore falls through to the scope check and then to the
    // unexpected-argument branch.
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
            // Repeated --reports options add to one list, and empty names, as in "A;;B" or a
            // trailing semicolon, are dropped.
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
        // A fault from --watermark or a scope option stops the reading at once.
        if (!fault.isEmpty())
            return fault;
    }
    if (command.Path.isEmpty())
        return QStringLiteral("No audit folder named.");
    if (command.All && !command.AuditName.isEmpty())
        return QStringLiteral("--audit and --all exclude each other.");
    if (command.Out.isEmpty())
        return QStringLiteral("No output file named (--out).");
    // The extension is checked last, so its fault appears only after the other checks pass.
    return command.Output.SetPath(command.Out);
}

// Writes the line as UTF-8 with a newline straight to standard error.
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
    if (!command.Output.FolderExists())
        return kExitFailed;
    if (!StartHeadless(CliStateChooser()))
        return kExitFailed;
    TAudit audit(FolderPathOf(command.Path));
    // The generation records the findings in the folder.
    if (!OpenFolder(audit, command.Path, true))
        return kExitFailed;
    // A folder that opens but holds no audits is refused, since index 0 below would name nothing.
    if (audit.AuditCount() == 0) {
        ShowError(QStringLiteral("%1 has no audits.").arg(command.Path));
        return kExitFailed;
    }

    TReportRequest request;
    request.PrintAll = command.All;
    // With no --audit the first audit, index 0, is used, and --all travels separately in PrintAll.
    // A negative index from AuditIndex is taken as an unknown name.
    request.AuditIndex = command.AuditName.isEmpty() ? 0 : audit.AuditIndex(command.AuditName);
    if (request.AuditIndex < 0) {
        ShowError(QStringLiteral("Invalid Audit Name"));
        return kExitFailed;
    }
    request.InterestDate = command.InterestDate;
    // Without --reports, the list is what ReportsToPrint gives for this audit and the current
    // state.
    request.Reports = command.ReportsGiven ? command.Reports : ReportsToPrint(audit, StateIndex());
    QStringList listed;
    for (const TReportEntry &entry : ReportList(StateIndex()))
        listed << entry.Name;
    // Names missing from the state's report list, compared without regard to case, only draw a
    // warning. They stay in the request.
    for (const QString &name : request.Reports)
        if (!listed.contains(name, Qt::CaseInsensitive))
            WriteError(QStringLiteral("Warning: \"%1\" is not a report of this state; it is not printed.").arg(name));
    request.Watermark = command.Watermark;
    request.PrintToAscii = command.Output.IsText();
    request.Scope = command.Choice.Scope;
    request.OnlyCodes = command.Choice.ScopeCodes;
    request.AdminFilter = command.Choice.Admin;
    request.AdminText = command.Choice.AdminText;
    request.ContestedStatus = command.Choice.Contested;

    TReportPrinter printer;
    // The printer must be connected before Generate, because the output factory decides where each
    // report's pages go.
    if (!command.Output.Connect(printer))
        return kExitFailed;

    TFindingsMessages messages;
    // Findings messages are sent to standard error as they arrive.
    messages.SetListener(WriteError);
    NullProgress progress;
    TReportGenerator generator(audit, printer, messages, progress);
    try {
        generator.Generate(request);
    } catch (const EFailure &failure) {
        // The failure is written only when the messages did not already carry it as an "Error: "
        // line, so it is not shown twice. The printer's own error text follows.
        if (!messages.Lines().contains(QStringLiteral("Error: ") + failure.Message()))
            WriteError(failure.Message());
        if (!printer.ErrorText().isEmpty())
            WriteError(printer.ErrorText());
        return kExitFailed;
    }
    // For a PDF the file is only drawn here, from the report file the generation wrote.
    if (!command.Output.Finish())
        return kExitFailed;
    return kExitOk;
}

TReportOutputFile::TReportOutputFile() = default;

TReportOutputFile::~TReportOutputFile() = default;

// The kind follows the lower-cased suffix, so "OUT.PDF" is a PDF. Any other suffix, or none,
// returns the fault and leaves m_kind unchanged, but m_path is still stored.
QString TReportOutputFile::SetPath(const QString &path)
{
    m_path = path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"pdf")
        m_kind = TKind::Pdf;
    else if (suffix == u"rpt")
        m_kind = TKind::ReportFile;
    else if (suffix == u"txt")
        m_kind = TKind::Text;
    else
        return QStringLiteral("The output file must end in .pdf, .rpt or .txt: %1").arg(path);
    return QString();
}

bool TReportOutputFile::FolderExists() const
{
    // For a bare name such as "out.pdf" this is the current folder.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    WriteError(QStringLiteral("The report could not be written. The folder %1 does not exist.").arg(folder));
    return false;
}

bool TReportOutputFile::Connect(TReportPrinter &printer)
{
    m_reportFile = m_path;
    // For .rpt and .txt the pages go straight to m_path. For a PDF they go to Report.RPT inside a
    // temporary folder that this object owns until it is destroyed, and Finish reads that file
    // back.
    if (m_kind == TKind::Pdf) {
        m_work = std::make_unique<QTemporaryDir>();
        if (!m_work->isValid()) {
            ShowError(QStringLiteral("No temporary folder could be made for the report."));
            return false;
        }
        m_reportFile = m_work->filePath(QStringLiteral("Report.RPT"));
    }
    // The factory captures this, so this object must outlive the printer's use of it. Text output
    // writes m_path itself and ignores m_reportFile.
    printer.SetOutputFactory([this](const TReportStart &) -> std::unique_ptr<IReportOutput> {
        if (m_kind == TKind::Text)
            return std::make_unique<TTextReportOutput>(m_path);
        return std::make_unique<TReportFileWriter>(m_reportFile);
    });
    return true;
}

bool TReportOutputFile::Finish()
{
    // Only a PDF needs a second step. The other kinds are complete once generation ends.
    if (m_kind != TKind::Pdf)
        return true;
    QString error;
    if (RenderReportToPdf(m_reportFile, m_path, &error))
        return true;
    WriteError(error);
    return false;
}

// The help text for the command. It lists the same options as kUsage, spread over several lines
// with an explanation.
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
