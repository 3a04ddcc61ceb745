/*
 * Writes a schedule into a table of a SQLite file or ODBC data source through Qt SQL.
 * ExportDatabase cleans the table name, opens a connection under a name of its own and hands it to
 * WriteTable. WriteTable asks before replacing a table of the same name, drops it, creates the new
 * table from AccessCreateTableSql and inserts the rows through one prepared statement, inside a
 * transaction when the driver offers one. The connection is removed afterwards, and a SQLite file
 * this call created is deleted again when the export fails.
 */
#include "interchange/DatabaseExport.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "interchange/ScheduleExport.h"
#include "schedule/Schedule.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cmath>

namespace lm {

namespace {

const QString kOverwriteQuestion = QStringLiteral("A table by that name already exists in this database.  Overwrite?");

QString ErrorClassName(QSqlError::ErrorType type)
{
    switch (type) {
    case QSqlError::ConnectionError:
        return QStringLiteral("ConnectionError");
    case QSqlError::StatementError:
        return QStringLiteral("StatementError");
    case QSqlError::TransactionError:
        return QStringLiteral("TransactionError");
    default:
        return QStringLiteral("UnknownError");
    }
}

void ShowDatabaseError(const QSqlError &error)
{
    ShowError(QStringLiteral("An error has occured.\r\n") + ErrorClassName(error.type()) + QStringLiteral("\r\n")
              + error.text());
}

// Each call opens its own connection, so that exports never share one.
QString UniqueConnectionName()
{
    // A process-wide atomic counter, so names stay distinct even when exports run on several
    // threads at once.
    static std::atomic<int> count{0};
    return QStringLiteral("levymarch-export-%1").arg(++count);
}

QString Quoted(const QSqlDriver &driver, const QString &name, QSqlDriver::IdentifierType type)
{
    return driver.escapeIdentifier(name, type);
}

// Returns the table's name as the database spells it, matched without regard to case, so the DROP
// below names it exactly. It is empty when there is no such table.
QString ExistingTable(const QSqlDatabase &db, const QString &name)
{
    const QStringList tables = db.tables();
    for (const QString &table : tables)
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    return QString();
}

// One positional placeholder per column in schedule order; InsertRows binds column n at position
// n-1.
QString InsertSql(const TSchedule &schedule, const QString &tableName, const QSqlDriver &driver)
{
    QStringList fields;
    QStringList placeholders;
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        fields << Quoted(driver, DatabaseFieldName(schedule, col), QSqlDriver::FieldName);
        placeholders << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + Quoted(driver, tableName, QSqlDriver::TableName) + QStringLiteral(" (")
        + fields.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + placeholders.join(QStringLiteral(", "))
        + QStringLiteral(")");
}

// A whole day goes in as a date, a day with a time of day as a date and time.
// The time is the clock time the schedule holds, kept in UTC: in local time a
// daylight-saving change would move it, or drop a time in the skipped hour.
QVariant DateValue(double date)
{
    constexpr qint64 kMillisecondsPerDay = 86400000;
    int year = 0;
    int month = 0;
    int day = 0;
    // A non-finite value, a value that does not decode, and the value -kFileDateOffset all go in
    // as a typed null date.
    if (date == -kFileDateOffset || !std::isfinite(date) || !DecodeDate(date, year, month, day))
        return QVariant(QMetaType::fromType<QDate>());
    const QDate calendarDate(year, month, day);
    // The fraction of the day in milliseconds: 45000.25 gives 21,600,000, that is 06:00.
    const qint64 milliseconds = std::llround((date - std::floor(date)) * double(kMillisecondsPerDay));
    if (milliseconds == 0)
        return calendarDate;
    // A fraction that rounds up to a whole day (within half a millisecond of midnight) becomes the
    // next day without a time.
    if (milliseconds >= kMillisecondsPerDay)
        return calendarDate.addDays(1);
    return QDateTime(calendarDate, QTime::fromMSecsSinceStartOfDay(int(milliseconds)), Qt::UTC);
}

QVariant CellValue(const TSchedule &schedule, int col, int row)
{
    switch (schedule.ColumnType(col)) {
    case ctDate:
        return DateValue(schedule.GetDate(col, row));
    case ctNumeric: {
        const long double value = schedule.GetRawNumber(col, row);
        // A typed null double, so the column receives NULL rather than a zero or a non-finite
        // value.
        if (IsBlankNumber(value) || !std::isfinite(double(value)))
            return QVariant(QMetaType::fromType<double>());
        return double(value);
    }
    default:
        return schedule.GetCellText(col, row);
    }
}

bool InsertRows(QSqlQuery &query, const TSchedule &schedule)
{
    for (int row = 1; row <= schedule.RowCount(); ++row) {
        for (int col = 1; col <= schedule.ColCount(); ++col)
            query.bindValue(col - 1, CellValue(schedule, col, row));
        // The same prepared statement runs once per row. The first failing row stops the loop, and
        // its error stays on the query for WriteTable to show.
        if (!query.exec())
            return false;
    }
    return true;
}

bool WriteTable(QSqlDatabase &db, const TSchedule &schedule, const QString &tableName)
{
    if (!db.open()) {
        ShowDatabaseError(db.lastError());
        return false;
    }
    const QSqlDriver &driver = *db.driver();
    const QString existing = ExistingTable(db, tableName);
    // Declining returns false without a message, before anything in the database changes.
    if (!existing.isEmpty() && !Confirm(kOverwriteQuestion))
        return false;

    // Without its transaction a failure could leave the old table dropped: stop.
    const bool inTransaction = driver.hasFeature(QSqlDriver::Transactions);
    if (inTransaction && !db.transaction()) {
        ShowDatabaseError(db.lastError());
        return false;
    }
    QSqlQuery query(db);
    bool ok = existing.isEmpty()
        || query.exec(QStringLiteral("DROP TABLE ") + Quoted(driver, existing, QSqlDriver::TableName));
    // The CREATE cleans the name again. ExportDatabase has already cleaned it, so CREATE and
    // INSERT name the same table.
    ok = ok && query.exec(AccessCreateTableSql(schedule, tableName, driver));
    ok = ok && query.prepare(InsertSql(schedule, tableName, driver));
    ok = ok && InsertRows(query, schedule);
    if (ok && (!inTransaction || db.commit()))
        return true;

    // The query's error is shown when it has one; otherwise the database's error is shown (a
    // transaction or commit failure). The statement is finished before the rollback.
    ShowDatabaseError(query.lastError().isValid() ? query.lastError() : db.lastError());
    query.finish();
    if (inTransaction)
        db.rollback();
    return false;
}

} // namespace

QString CleanTableName(const QString &name)
{
    return CleanExportName(name.trimmed());
}

QString ProposedTableName(const TSchedule &schedule)
{
    const QString bareName = BareFileName(schedule.FileName());
    // The last dot starts the extension, so "a.b.scd" keeps "a.b" before cleaning; a name without
    // a dot is kept whole.
    const qsizetype dot = bareName.lastIndexOf(u'.');
    return CleanTableName(dot < 0 ? bareName : bareName.left(dot));
}

QString DatabaseFieldName(const TSchedule &schedule, int col)
{
    return CleanExportName(ExportFieldName(schedule, col));
}

QString AccessCreateTableSql(const TSchedule &schedule, const QString &tableName, const QSqlDriver &driver)
{
    QStringList fields;
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        const TColumnDef &def = schedule.ColumnDef(col);
        QString type;
        switch (def.DataType) {
        case ctDate:
            type = QStringLiteral("DATE");
            break;
        case ctNumeric:
            // Precision is the column Width and scale its Decimals: Width 12 with 2 decimals gives
            // NUMERIC(12,2).
            type = QStringLiteral("NUMERIC(%1,%2)").arg(def.Width).arg(def.Decimals);
            break;
        case ctCheckBox:
            type = QStringLiteral("CHAR(1)");
            break;
        default:
            type = QStringLiteral("CHAR(%1)").arg(def.Width);
            break;
        }
        fields << Quoted(driver, DatabaseFieldName(schedule, col), QSqlDriver::FieldName) + u' ' + type;
    }
    return QStringLiteral("CREATE TABLE ") + Quoted(driver, CleanTableName(tableName), QSqlDriver::TableName)
        + QStringLiteral(" (") + fields.join(QStringLiteral(", ")) + u')';
}

bool ExportDatabase(const TDatabaseTarget &target, const TSchedule &schedule, const QString &tableName)
{
    const QString name = CleanTableName(tableName);
    // An empty cleaned name fails with no message.
    if (name.isEmpty())
        return false;
    const bool sqlite = target.Kind == TDatabaseTarget::SqliteFile;
    // Checked before the connection opens, since opening a QSQLITE database creates a missing
    // file.
    const bool created = sqlite && !QFileInfo::exists(target.Name);
    const QString connection = UniqueConnectionName();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"),
                                                    connection);
        db.setDatabaseName(target.Name);
        ok = WriteTable(db, schedule, name);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // A database file made for this export goes again when nothing was written to it.
    if (!ok && created)
        QFile::remove(target.Name);
    return ok;
}

} // namespace lm
