/*
 * Holds helpers shared by the command-line commands: saving a schedule with a message on failure,
 * reporting usage errors, and quoting text for CSV and JSON output.
 */
#include "CliSupport.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "schedule/Schedule.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace lm {

int SaveSchedule(TSchedule &schedule, const QString &path, bool keepBackups)
{
    QString reason;
    if (schedule.SaveSafely(path, keepBackups, &reason))
        return kExitOk;
    // The reason from SaveSafely is appended to the message, and the exit code says the save
    // failed.
    ShowError(QStringLiteral("Could not save %1. %2.").arg(BareFileName(path), reason));
    return kExitFailed;
}

int UsageError(const QString &usage, const QString &message)
{
    if (!message.isEmpty())
        ShowError(message);
    ShowError(QStringLiteral("Usage: levymarch-cli ") + usage);
    return kExitUsage;
}

namespace {

QByteArray CsvField(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Quotes only when needed. a,b becomes "a,b", and say "hi" becomes "say ""hi""". Plain text
    // passes through unquoted.
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\r') && !bytes.contains('\n'))
        return bytes;
    return '"' + bytes.replace("\"", "\"\"") + '"';
}

} // namespace

QByteArray CsvLine(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(fields[i]);
    }
    return line + '\n';
}

QString JsonText(const QString &text)
{
    // A one-element array is the plain way to have Qt quote a string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The compact form of a one-element array is ["..."]. Dropping its first and last byte leaves
    // the quoted and escaped string.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace lm
