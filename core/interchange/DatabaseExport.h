#pragma once

#include <QString>

class QSqlDriver;

// The schedule as a table in a database, read by other programs through SQL.
namespace lm {

class TSchedule;

// Where the table goes: a SQLite database file (created when missing), or an
// ODBC data source named by its DSN or given as a whole connection string
// ("DSN=Audits;UID=…" or "DRIVER={…};DATABASE=…").
struct TDatabaseTarget
{
    enum TKind { SqliteFile, OdbcDataSource };
    TKind Kind = SqliteFile;
    QString Name;
};

// A table name as typed or proposed: without surrounding blanks, then
// CleanExportName (the blank, "-", "!" … of the proposed name become "_").
QString CleanTableName(const QString &name);
// The schedule's file name without folder and extension, cleaned: "Q1 Sales.SCD" gives "Q1_Sales".
QString ProposedTableName(const TSchedule &schedule);
// ExportFieldName through CleanExportName: the column letter, "_", the heading.
QString DatabaseFieldName(const TSchedule &schedule, int col);

// "CREATE TABLE name (A_Invoice CHAR(20), B_Date DATE, C_Amount NUMERIC(12,2),
// D_Exempt CHAR(1))" with the names cleaned and quoted as the driver quotes them.
QString AccessCreateTableSql(const TSchedule &schedule, const QString &tableName, const QSqlDriver &driver);

// Writes every row of the schedule (redlined ones too) as a new table, in one
// transaction where the driver has them; a transaction that cannot be begun
// stops the export before anything changes. Where table changes are
// transactional (SQLite, PostgreSQL) a failure leaves the database as it was;
// where they are not (a driver without transactions, or a server that commits
// each table change at once) a failure after the old table is dropped leaves it
// dropped. A table of the same name (in any case) is replaced only when the
// user agrees. Values are always bound: dates as dates, numbers as doubles,
// texts and check boxes as the schedule's text; a blank date or number is NULL.
// False when the cleaned name is empty, when the user keeps the old table, or
// after the database error is shown.
bool ExportDatabase(const TDatabaseTarget &target, const TSchedule &schedule, const QString &tableName);

} // namespace lm
