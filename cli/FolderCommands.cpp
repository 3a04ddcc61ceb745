/*
 * Implements the folder subcommands of the command line tool. RunFolderCommand checks the
 * subcommand word, starts the program headless and hands the remaining words to one handler, which
 * checks its own arguments and returns an exit status. Handlers that work on one folder build a
 * TAudit from the path word, open it through the shared CLI helpers and write their result to
 * standard output. show hand-builds JSON so that fields keep their file order. set changes fields
 * in memory and then saves the folder, with a handler that agrees to every confirmation when --yes
 * or a Folder ID change asks for it.
 */
#include "FolderCommands.h"

#include "CliFolders.h"
#include "CliStateChooser.h"
#include "CliSupport.h"
#include "ScheduleCommands.h"

#include "audit/Audit.h"
#include "audit/AuditFolderList.h"
#include "common/Failure.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "schedule/Schedule.h"
#include "shell/Configuration.h"
#include "shell/StartUp.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cstdio>
#include <memory>

namespace lm {

namespace {

// Writes the UTF-8 bytes of text to standard output as they are, adding no newline, so each caller
// ends its own lines.
void Write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// The fields of one section in the order of TAXPAYER.INI, which a JSON object of Qt would sort.
QString FieldsJson(const QStringList &keys, const QStringList &values, const QString &indent)
{
    // keys and values are parallel, so values needs at least as many entries as keys. Each field
    // line is indented four spaces past indent and the closing brace sits at indent, so nested
    // objects line up; with no keys the object is an empty line between its braces.
    QStringList lines;
    for (qsizetype i = 0; i < keys.size(); ++i)
        lines << indent + QStringLiteral("    ") + JsonText(keys[i]) + QStringLiteral(": ") + JsonText(values[i]);
    return QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + u'\n' + indent + u'}';
}

// Prints one line per audit folder of the data location: folder name, numeric kind and Legal Name,
// separated by tabs. Any argument is a usage error.
int List(const QStringList &args)
{
    if (!args.isEmpty())
        return UsageError(QStringLiteral("folder list"));
    for (const TAuditFolderInfo &folder : ListAuditFolders(Configuration().DataLocationFolder()))
        Write(folder.FolderName + u'\t' + QString::number(folder.Kind) + u'\t' + folder.LegalName + u'\n');
    return kExitOk;
}

int New(const QStringList &args)
{
    if (args.size() > 1)
        return UsageError(QStringLiteral("folder new [NAME]"));
    // With no NAME the folder is based on "NewTaxpayer"; the printed path is taken from the
    // created audit, not from the name given.
    const QString base = args.isEmpty() ? QStringLiteral("NewTaxpayer") : args[0];
    const std::unique_ptr<TAudit> audit = CreateAuditFolder(Configuration().DataLocationFolder(), base);
    // A null audit means no folder was made: exit failed with nothing printed.
    if (!audit)
        return kExitFailed;
    Write(audit->FolderPath() + u'\n');
    return kExitOk;
}

// A folder of version 3.0 or a compressed one is shown without opening it,
// since opening converts or uncompresses it: a look must change nothing.
int ShowUnopened(const TAudit &audit, const QString &pathArg)
{
    // Only Folder and Kind are printed, from what TAudit knows before opening. Kind 2 gets the
    // version 3.0 notice and any other kind the compressed one.
    const int kind = audit.FolderKind();
    Write(QStringLiteral("{\n    \"Folder\": ") + JsonText(audit.FolderPath()) + QStringLiteral(",\n    \"Kind\": ")
          + QString::number(kind) + QStringLiteral("\n}\n"));
    if (kind == 2)
        ShowInformation(QStringLiteral("%1 is a folder of version 3.0: it is converted when it is first opened for "
                                       "a change (folder set, folder filing-detail) or in the program.")
                            .arg(pathArg));
    else
        ShowInformation(QStringLiteral("%1 is compressed: uncompressing audit folders is not supported yet.")
                            .arg(pathArg));
    return kExitOk;
}

int Show(const QStringList &args)
{
    if (args.size() != 1)
        return UsageError(QStringLiteral("folder show PATH"));
    // The path word is resolved by FolderPathOf, while messages quote the word as typed.
    TAudit audit(FolderPathOf(args[0]));
    // FolderExists is checked before FolderKind is read, so a missing path fails here rather than
    // being classed by kind.
    if (!FolderExists(audit, args[0]))
        return kExitFailed;
    // Kinds 2 and 3 are left unopened; every other kind is opened with the false flag of
    // OpenFolder, where set and filing-detail pass true.
    if (audit.FolderKind() == 2 || audit.FolderKind() == 3)
        return ShowUnopened(audit, args[0]);
    if (!OpenFolder(audit, args[0], false))
        return kExitFailed;

    QStringList keys;
    QStringList values;
    // Taxpayer fields are numbered from 1 while TaxpayerValues is indexed from 0, hence field - 1.
    for (int field = 1; field <= kTaxpayerFieldCount; ++field) {
        keys << TaxpayerFieldKey(field);
        values << audit.TaxpayerValues()[size_t(field - 1)];
    }
    QString json = QStringLiteral("{\n    \"Folder\": ") + JsonText(audit.FolderPath())
        + QStringLiteral(",\n    \"Taxpayer\": ") + FieldsJson(keys, values, QStringLiteral("    "))
        + QStringLiteral(",\n    \"Audits\": [");
    // keys is reused for the audit field keys, shared by every audit's Fields object, while values
    // is refilled for each audit.
    keys.clear();
    for (int field = 1; field <= kAuditFieldCount; ++field)
        keys << AuditFieldKey(field);
    QStringList audits;
    for (int index = 0; index < audit.AuditCount(); ++index) {
        values.clear();
        for (int field = 1; field <= kAuditFieldCount; ++field)
            values << audit.Audit(index).Value(field);
        audits << QStringLiteral("\n        {\n            \"Name\": ") + JsonText(audit.AuditName(index))
                + QStringLiteral(",\n            \"Fields\": ") + FieldsJson(keys, values, QStringLiteral("            "))
                + QStringLiteral("\n        }");
    }
    // With no audits this yields "[]"; otherwise each entry began with its own line break, and the
    // bracket closes on a new line indented four spaces.
    json += audits.join(u',') + (audits.isEmpty() ? QString() : QStringLiteral("\n    ")) + QStringLiteral("],\n    \"Files\": [");
    QStringList groups;
    for (const TFileGroup &group : audit.Groups()) {
        QStringList files;
        for (const TFileSpec &file : group.Files)
            files << JsonText(QFileInfo(file.Path).fileName());
        groups << QStringLiteral("\n        {\"Group\": %1, \"Code\": %2, \"Files\": [%3]}")
                      .arg(JsonText(group.Caption))
                      .arg(group.GroupCode)
                      .arg(files.join(QStringLiteral(", ")));
    }
    // The Files array always closes on its own line, so with no groups it prints as "[" and "]" on
    // two lines.
    json += groups.join(u',') + QStringLiteral("\n    ]\n}\n");
    Write(json);
    return kExitOk;
}

// Shared by the --add-audit check and the rename after a Tax Type or Location ID change, so both
// report the same text.
QString InvalidAuditNameText(const QString &name)
{
    return QStringLiteral("\"%1\" is not a valid audit name: it must not be blank nor hold \"]\" or a line break.")
        .arg(name);
}

// An audit is named after its Tax Type and Location ID, as the taxpayer window
// names it; its files follow the new name when the folder is saved.
bool RenameAfterFields(TAudit &audit, const QString &auditName)
{
    // An empty Tax Type renames nothing, and an unchanged derived name is a no-op; both count as
    // success.
    const QString taxType = audit.GetAuditField(auditName, QStringLiteral("Tax Type"));
    const QString wanted = AuditNameOf(taxType, audit.GetAuditField(auditName, QStringLiteral("Location ID")));
    if (taxType.isEmpty() || wanted == auditName)
        return true;
    if (!IsValidAuditName(wanted)) {
        ShowError(InvalidAuditNameText(wanted));
        return false;
    }
    // A clash with another audit fails before RenameAudit, leaving the audit under its old name;
    // Set then exits without saving.
    if (audit.AuditIndex(wanted) >= 0) {
        ShowError(QStringLiteral("An audit named %1 already exists.").arg(wanted));
        return false;
    }
    audit.RenameAudit(audit.AuditIndex(auditName), wanted);
    return true;
}

// Answers every question of the core with OK/Yes: the user asked for the change
// on the command line (a "Folder ID" assignment is the consent to rename the folder).
class TAgreeingMessages : public StderrMessageHandler
{
public:
    // Every confirmation is answered yes; Set installs this handler only around Save.
    bool Confirm(const QString &) override { return true; }
};

// Words are read in order: --audit and --add-audit take the next word, the first plain word is the
// folder path, and each later plain word must be KEY=VALUE. An option given as the last word,
// without its value, reaches the unknown-option branch and is a usage error.
int Set(QStringList args)
{
    const QString usage = QStringLiteral("folder set PATH [--audit NAME] [--add-audit NAME] [--yes] KEY=VALUE...");
    QString auditName;
    QString newAudit;
    bool adding = false;
    bool agree = false;
    QStringList assignments;
    QString pathArg;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == u"--audit" && !args.isEmpty()) {
            auditName = args.takeFirst();
        } else if (arg == u"--add-audit" && !args.isEmpty()) {
            newAudit = args.takeFirst();
            adding = true;
        } else if (arg == u"--yes") {
            agree = true;
        } else if (arg.startsWith(QStringLiteral("--"))) {
            return UsageError(usage);
        } else if (pathArg.isEmpty()) {
            pathArg = arg;
        } else if (arg.indexOf(u'=') > 0) {
            assignments << arg;
        } else {
            return UsageError(usage, QStringLiteral("Not KEY=VALUE: %1").arg(arg));
        }
    }
    // --add-audit alone is enough: it adds an audit even with no assignments.
    if (pathArg.isEmpty() || (assignments.isEmpty() && !adding))
        return UsageError(usage);
    if (adding && !auditName.isEmpty() && auditName != newAudit)
        return UsageError(usage, QStringLiteral("--audit and --add-audit name different audits."));
    // From here auditName is the added audit, so the assignments go to its fields.
    if (adding)
        auditName = newAudit;
    if (adding && !IsValidAuditName(newAudit)) {
        ShowError(InvalidAuditNameText(newAudit));
        return kExitFailed;
    }

    TAudit audit(FolderPathOf(pathArg));
    if (!OpenFolder(audit, pathArg, true))
        return kExitFailed;
    const QString oldPath = audit.FolderPath();
    bool namingChanged = false;
    try {
        // All changes happen in memory inside the try; an EFailure or an early return here leaves
        // the folder unsaved.
        if (adding) {
            if (audit.AuditIndex(newAudit) >= 0) {
                ShowError(QStringLiteral("An audit named %1 already exists.").arg(newAudit));
                return kExitFailed;
            }
            audit.AddAudit(newAudit);
        }
        for (const QString &assignment : assignments) {
            // Split at the first '=' only, so the value may hold more: "Folder ID=A=B" sets Folder
            // ID to "A=B".
            const qsizetype equals = assignment.indexOf(u'=');
            const QString key = assignment.left(equals);
            const QString value = assignment.mid(equals + 1);
            if (auditName.isEmpty())
                audit.SetTaxpayerField(key, value);
            else
                audit.SetAuditField(auditName, key, value);
            // A naming field change triggers RenameAfterFields once, after all assignments, so Tax
            // Type and Location ID are both set before the new name is derived.
            namingChanged |= key == u"Tax Type" || key == u"Location ID";
            // Only a taxpayer Folder ID counts as consent; a Folder ID set within an audit does
            // not.
            agree |= auditName.isEmpty() && key == u"Folder ID";
        }
        if (namingChanged && !RenameAfterFields(audit, auditName))
            return kExitFailed;
    } catch (const EFailure &failure) {
        ShowError(failure.Message());
        return kExitFailed;
    }

    TAgreeingMessages agreeing;
    // The agreeing handler lives in this stack frame, so null is set right after Save, before the
    // frame ends.
    if (agree)
        SetMessageHandler(&agreeing);
    const bool saved = audit.Save();
    SetMessageHandler(nullptr);
    if (!saved) {
        ShowError(QStringLiteral("%1 was not saved.").arg(audit.FilePath(QStringLiteral("TAXPAYER.INI"))));
        return kExitFailed;
    }
    // A changed folder path after Save is printed so scripts can follow a Folder ID rename.
    if (audit.FolderPath() != oldPath)
        Write(audit.FolderPath() + u'\n');
    return kExitOk;
}

int FilingDetail(QStringList args)
{
    const QString usage = QStringLiteral("folder filing-detail PATH --audit NAME [--rebuild]");
    // --rebuild may stand anywhere and is removed first; then --audit and its value are taken out
    // and only the path may remain. Example: "X --audit A --rebuild" leaves [X, --audit, A], then
    // [X].
    const bool rebuild = args.removeAll(QStringLiteral("--rebuild")) > 0;
    const qsizetype option = args.indexOf(QStringLiteral("--audit"));
    if (option < 0 || option + 1 >= args.size())
        return UsageError(usage);
    const QString auditName = args[option + 1];
    args.remove(option, 2);
    if (args.size() != 1)
        return UsageError(usage);

    TAudit audit(FolderPathOf(args[0]));
    if (!OpenFolder(audit, args[0], true))
        return kExitFailed;
    const int index = audit.AuditIndex(auditName);
    if (index < 0) {
        ShowError(QStringLiteral("Invalid Audit Name"));
        return kExitFailed;
    }
    const QString path = audit.FilingDetailPath(index);
    // An existing filing detail holds what the auditor entered: only --rebuild touches it.
    const bool exists = FileExistsCaseless(path);
    // Without --rebuild a missing detail is created and an existing one left as is; in every
    // successful case the file is then printed.
    try {
        if (rebuild && !audit.RebuildFilingDetail(index, path))
            return kExitFailed;
        if (!rebuild && !exists && !audit.CreateFilingDetail(index, path))
            return kExitFailed;
    } catch (const EFailure &failure) {
        ShowError(failure.Message());
        return kExitFailed;
    }
    TSchedule schedule;
    // The detail is found again caselessly, since the file on disk may differ in case from
    // FilingDetailPath.
    if (!schedule.LoadFromFile(FindFileCaseless(path)))
        return kExitFailed;
    WriteScheduleCsv(schedule, false);
    return kExitOk;
}

} // namespace

int RunFolderCommand(const QStringList &args)
{
    // An empty argument list gives an empty command, which is not in the list and so is a usage
    // error.
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    const QStringList commands = {"list", "new", "show", "set", "filing-detail"};
    if (!commands.contains(command))
        return UsageError(QStringLiteral("folder list|new|show|set|filing-detail ..."));
    // The subcommand is checked before StartHeadless, so a mistyped word fails without starting up
    // the program.
    if (!StartHeadless(CliStateChooser()))
        return kExitFailed;
    if (command == u"list")
        return List(rest);
    if (command == u"new")
        return New(rest);
    if (command == u"show")
        return Show(rest);
    if (command == u"set")
        return Set(rest);
    return FilingDetail(rest);
}

QString FolderUsage()
{
    return QStringLiteral(
        "  folder list                     the audit folders of the data location: name, kind, Legal Name\n"
        "  folder new [NAME]               makes a new audit folder and prints its path\n"
        "  folder show PATH                taxpayer fields, audits and files as JSON\n"
        "  folder set PATH [--audit NAME] [--add-audit NAME] [--yes] KEY=VALUE...\n"
        "                                  sets taxpayer or audit fields and saves the folder;\n"
        "                                  \"Folder ID=NEW\" renames the folder and prints its new path\n"
        "  folder filing-detail PATH --audit NAME [--rebuild]\n"
        "                                  makes the audit's filing detail when missing (--rebuild: again,\n"
        "                                  keeping the entered columns) and prints it\n");
}

} // namespace lm
