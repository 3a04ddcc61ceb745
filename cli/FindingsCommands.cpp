/*
 * Computes the findings of one audit, or of every audit in a folder, and prints them as JSON on
 * standard output. ReadRequest parses the words into a TFindingsRequest. RunFindingsCommand then
 * starts the program, opens the folder and picks the audit indexes. It sets the scope and filters
 * once on the engine's options. For each audit it sets the interest date, prepares and computes
 * the findings, turns the engine's state into JSON and, with --record, records them. The JSON is
 * built by hand from Field, Object and List with fixed indents. Once the audits are chosen, it is
 * written out together with the collected messages, even when an audit fails.
 */
#include "FindingsCommands.h"

#include "CliFolders.h"
#include "CliStateChooser.h"
#include "CliSupport.h"
#include "ScopeOptions.h"

#include "audit/Audit.h"
#include "common/Dates.h"
#include "common/Failure.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Progress.h"
#include "findings/FindingsMessages.h"
#include "findings/ReportEngine.h"
#include "schedule/SystemTables.h"
#include "shell/StartUp.h"

#include <cstdio>
#include <optional>

namespace lm {

namespace {

const QString kUsage = QStringLiteral(
    "findings PATH [--audit NAME | --all] [--interest-date mm/dd/yyyy] [--scope all|state|locals|codes:LIST] "
    "[--admin all|state|not-state|only:TEXT|except:TEXT] [--contested normal|contested|uncontested] [--record]");

// The parsed command line. Path is the single bare word; the other members hold the options.
struct TFindingsRequest
{
    QString Path;
    QString AuditName;
    bool All = false;
    // Empty unless --interest-date was given; then the option's text is used even when it is
    // empty.
    std::optional<QString> InterestDate;
    TScopeChoice Choice;
    bool Record = false;
};

// Reads the words after "findings"; an empty text, or the fault.
QString ReadRequest(QStringList args, TFindingsRequest &request)
{
    QString scopeFault;
    while (!args.isEmpty()) {
        const QString word = args.takeFirst();
        // An option that takes a value matches only when a word follows it. A trailing --audit or
        // --interest-date falls through to the later branches, where a word starting with -- is
        // unexpected.
        const bool hasValue = !args.isEmpty();
        if (word == u"--all") {
            request.All = true;
        } else if (word == u"--record") {
            request.Record = true;
        } else if (word == u"--audit" && hasValue) {
            request.AuditName = args.takeFirst();
        } else if (word == u"--interest-date" && hasValue) {
            request.InterestDate = args.takeFirst();
        } else if (ReadScopeOption(word, args, request.Choice, scopeFault)) {
            if (!scopeFault.isEmpty())
                return scopeFault;
        } else if (word.startsWith(QStringLiteral("--")) || !request.Path.isEmpty()) {
            return QStringLiteral("Unexpected argument: %1").arg(word);
        } else {
            request.Path = word;
        }
    }
    if (request.Path.isEmpty())
        return QStringLiteral("No audit folder named.");
    if (request.All && !request.AuditName.isEmpty())
        return QStringLiteral("--audit and --all exclude each other.");
    return QString();
}

// Cents, ties to even, as a JSON string; a zero is never "-0.00".
QString Amount(long double value)
{
    // Rounds to cents before formatting, so -0.004 becomes -0.00, which is printed as 0.00. The
    // result is quoted, so amounts are JSON strings, not numbers.
    const QString text = FormatFixed(RoundToCents(value), 0, 2);
    return QStringLiteral("\"%1\"").arg(text == u"-0.00" ? QStringLiteral("0.00") : text);
}

// A member whose name is a plain word, which needs no escaping.
QString Field(const char *name, const QString &json)
{
    // For example, Field("tax", "\"1.00\"") gives "tax": "1.00".
    return u'"' + QLatin1String(name) + QStringLiteral("\": ") + json;
}

QString Object(const QStringList &fields)
{
    return u'{' + fields.join(QStringLiteral(", ")) + u'}';
}

// A list of items, one per line at `indent`.
QString List(const QStringList &items, const QString &indent)
{
    if (items.isEmpty())
        return QStringLiteral("[]");
    // Puts each item on its own line two spaces deeper than indent, with the closing bracket back
    // at indent. An empty list stays [].
    return QStringLiteral("[\n") + indent + QStringLiteral("  ") + items.join(QStringLiteral(",\n") + indent + QStringLiteral("  "))
        + u'\n' + indent + u']';
}

QString GroupJson(TReportEngine &engine, int group)
{
    const TFindingsState &state = engine.State();
    QStringList periods;
    // Builds one object per period with the group's ten amounts; each table is read at (period,
    // group).
    for (int p = 0; p < state.PeriodCount(); ++p)
        periods << Object({Field("measure", Amount(state.GroupMeasure.At(p, group))),
                           Field("tax", Amount(state.GroupTax.At(p, group))),
                           Field("credit", Amount(state.GroupCredit.At(p, group))),
                           Field("adjTax", Amount(state.GroupAdjTax.At(p, group))),
                           Field("netTaxDue", Amount(state.NetTaxDue(p, group))),
                           Field("adjInterest", Amount(state.GroupAdjInterest.At(p, group))),
                           Field("interest", Amount(state.GroupInterest.At(p, group))),
                           Field("refundInterest", Amount(state.GroupRefundInterest.At(p, group))),
                           Field("adjPenalty", Amount(state.GroupAdjPenalty.At(p, group))),
                           Field("penalty", Amount(state.GroupPenalty.At(p, group)))});
    // Takes the code from the same index of GroupList that the caller walks, so each code matches
    // its amounts.
    const QString code = state.GroupList().at(group);
    return QStringLiteral("{\n") + QStringLiteral("          ") + Field("code", JsonText(code)) + QStringLiteral(",\n          ")
        + Field("description", JsonText(SummaryGroupDescription(engine.SummaryGroups(), code)))
        + QStringLiteral(",\n          ") + Field("periods", List(periods, QStringLiteral("          ")))
        + QStringLiteral("\n        }");
}

QString KeyJson(TReportEngine &engine, int key)
{
    const TFindingsState &state = engine.State();
    QStringList periods;
    // A key carries only its measure and tax for each period.
    for (int p = 0; p < state.PeriodCount(); ++p)
        periods << Object({Field("measure", Amount(state.KeyMeasure.At(p, key))),
                           Field("tax", Amount(state.KeyTax.At(p, key)))});
    const QString code = state.KeyList().at(key);
    return QStringLiteral("{\n          ") + Field("key", JsonText(code)) + QStringLiteral(",\n          ")
        + Field("group", JsonText(engine.SummaryGroupOf(code))) + QStringLiteral(",\n          ")
        + Field("periods", List(periods, QStringLiteral("          "))) + QStringLiteral("\n        }");
}

QString AuditJson(TReportEngine &engine)
{
    const TFindingsState &state = engine.State();
    QStringList periods;
    for (int p = 0; p < state.PeriodCount(); ++p)
        periods << JsonText(FormatDate(engine.PeriodEnd(p), QStringLiteral("mm/dd/yyyy")));
    QStringList groups;
    for (int g = 0; g < int(state.GroupList().size()); ++g)
        groups << GroupJson(engine, g);
    QStringList keys;
    for (int k = 0; k < int(state.KeyList().size()); ++k)
        keys << KeyJson(engine, k);
    // Reads the totals after ComputeFindings; "total" is totals.Total(), not a sum made here.
    const TFindingsTotals totals = engine.Totals();
    const QString indent = QStringLiteral("      ");
    // The indents match this object's depth inside the top-level "audits" list, so the output
    // reads as pretty-printed JSON.
    return QStringLiteral("{\n") + indent + Field("name", JsonText(engine.AuditName())) + QStringLiteral(",\n") + indent
        + Field("taxType", JsonText(engine.Audit().GetAuditField(engine.AuditName(), QStringLiteral("Tax Type"))))
        + QStringLiteral(",\n") + indent + Field("periods", u'[' + periods.join(QStringLiteral(", ")) + u']')
        + QStringLiteral(",\n") + indent + Field("groups", List(groups, indent)) + QStringLiteral(",\n") + indent
        + Field("keys", List(keys, indent)) + QStringLiteral(",\n") + indent
        + Field("totals", Object({Field("tax", Amount(totals.Tax)), Field("interest", Amount(totals.Interest)),
                                  Field("penalty", Amount(totals.Penalty)), Field("total", Amount(totals.Total()))}))
        + QStringLiteral("\n    }");
}

void Write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Writes the UTF-8 bytes straight to stdout, with no locale conversion.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// The interest date of an audit: the option's, else the audit's own, else today.
bool SetInterestDate(TReportEngine &engine, const TFindingsRequest &request, int index)
{
    // Uses the audit's own field only when no option was given. An option given as an empty text
    // stays empty and does not fall back to today.
    QString text = request.InterestDate.value_or(
        engine.Audit().GetAuditField(engine.Audit().AuditName(index), QStringLiteral("Interest Date")).trimmed());
    if (!request.InterestDate && text.isEmpty())
        text = FormatDate(Today(), QStringLiteral("mm/dd/yyyy"));
    // False stops the loop; the audits done before this one stay in the output.
    return ReadInterestDate(engine.Options(), text, engine.Messages());
}

} // namespace

int RunFindingsCommand(const QStringList &args)
{
    TFindingsRequest request;
    const QString fault = ReadRequest(args, request);
    if (!fault.isEmpty())
        return UsageError(kUsage, fault);
    // Starts the program first, because FolderPathOf reads the data location from the
    // configuration.
    if (!StartHeadless(CliStateChooser()))
        return kExitFailed;
    TAudit audit(FolderPathOf(request.Path));
    // With --record the folder is opened for change, so leftover unsaved files refuse the command.
    if (!OpenFolder(audit, request.Path, request.Record))
        return kExitFailed;

    std::vector<int> indexes;
    // --all takes every audit, --audit takes one by name, and neither takes the first. A folder
    // without audits stops below.
    if (request.All) {
        for (int index = 0; index < audit.AuditCount(); ++index)
            indexes.push_back(index);
    } else if (!request.AuditName.isEmpty()) {
        const int index = audit.AuditIndex(request.AuditName);
        // A negative index means no audit has that name.
        if (index < 0) {
            ShowError(QStringLiteral("Invalid Audit Name"));
            return kExitFailed;
        }
        indexes.push_back(index);
    } else if (audit.AuditCount() > 0) {
        indexes.push_back(0);
    }
    if (indexes.empty()) {
        ShowError(QStringLiteral("%1 has no audits.").arg(request.Path));
        return kExitFailed;
    }

    TFindingsMessages messages;
    NullProgress progress;
    TReportEngine engine(audit, messages, progress);
    // The scope and filters are set once and hold for every audit in the loop.
    TRunOptions &options = engine.Options();
    SetCodeScope(options, request.Choice.Scope, request.Choice.ScopeCodes, SystemTables().TaxRates());
    options.AdminFilter = request.Choice.Admin;
    options.AdminText = request.Choice.AdminText;
    options.ContestedStatus = request.Choice.Contested;

    QStringList audits;
    bool computed = true;
    for (int index : indexes) {
        // With --all the options get -1, not the audit's index; PrepareAudit still gets the index
        // itself.
        options.AuditIndex = request.All ? -1 : index;
        // The first audit whose date, computation or recording fails ends the loop.
        if (!SetInterestDate(engine, request, index)) {
            computed = false;
            break;
        }
        try {
            engine.PrepareAudit(index);
            engine.ComputeFindings();
        } catch (const EFailure &failure) {
            messages.ReportError(failure.Message());
            computed = false;
            break;
        }
        // Takes the JSON before recording, so an audit whose recording fails still appears.
        audits << AuditJson(engine);
        if (request.Record && !engine.RecordFindings()) {
            computed = false;
            break;
        }
    }
    QStringList lines;
    // Collects the messages of every audit of the run, in order.
    for (const QString &line : messages.Lines())
        lines << JsonText(line);
    Write(QStringLiteral("{\n  ") + Field("audits", List(audits, QStringLiteral("  "))) + QStringLiteral(",\n  ")
          + Field("messages", List(lines, QStringLiteral("  "))) + QStringLiteral("\n}\n"));
    // Exits with kExitFailed when any step failed, even though the JSON was printed.
    return computed ? kExitOk : kExitFailed;
}

QString FindingsUsage()
{
    return QStringLiteral(
        "  findings PATH [--audit NAME | --all] [--interest-date mm/dd/yyyy] [--scope all|state|locals|codes:LIST]\n"
        "           [--admin all|state|not-state|only:TEXT|except:TEXT] [--contested normal|contested|uncontested]\n"
        "           [--record]\n"
        "                                  computes the findings of an audit (the first when none is named) and\n"
        "                                  prints them as JSON; --record also writes the totals into TAXPAYER.INI\n");
}

} // namespace lm
