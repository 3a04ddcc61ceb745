/*
 * Searches one taxpayer table, either through a Qt SQL connection (SQLite, PostgreSQL or ODBC) or
 * through the Access reader TMdbSource, and hands back matching rows as text. Open resolves the
 * descriptor's table and every display and search field against the names the database reports,
 * and keeps the database's own spelling in m_table and m_fields. Search needs that state: it maps
 * each criterion to those spellings, then takes the Access path when m_access is set and the SQL
 * path otherwise. Both paths stop at kRecordLimit and set m_truncated. MappedValues later turns a
 * chosen record into control values.
 */
#include "audit/TaxpayerDatabase.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "interchange/MdbSource.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <atomic>

namespace lm {

namespace {

// Both the driver used when the descriptor names none and the only one that gets a file check, a
// read-only open and a probe query.
const QString kSqlite = QStringLiteral("QSQLITE");

// Each search has a connection of its own, so two windows never share one.
QString UniqueConnectionName()
{
    // QSqlDatabase keys connections by name, and addDatabase under a name already in use would
    // replace that search's connection; the atomic keeps numbers distinct across threads, the
    // first being 1.
    static std::atomic<int> count{0};
    return QStringLiteral("levymarch-taxpayer-search-%1").arg(++count);
}

// The bound value of "field LIKE ? ESCAPE '\'": the text taken literally, then
// anything after it.
QString LikePrefix(const QString &text)
{
    // Each backslash, percent and underscore gets a backslash before it, so the database reads it
    // literally: "50%" becomes "50\%%" and matches only values beginning with "50%".
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped + u'%';
}

// The Access reader tells its failures to the user; while it runs for the
// search they are kept as the search's error text instead, so that the
// window shows one message, not two.
class TMessageKeeper : public IMessageHandler
{
public:
    // Installs itself for its lifetime and restores the handler found at construction, so it must
    // live inside the call whose messages it catches.
    TMessageKeeper() : m_previous(MessageHandler()) { SetMessageHandler(this); }
    ~TMessageKeeper() override { SetMessageHandler(&m_previous); }
    TMessageKeeper(const TMessageKeeper &) = delete;
    TMessageKeeper &operator=(const TMessageKeeper &) = delete;

    // A later error or warning replaces an earlier one; only the last is kept as the error text.
    void ShowError(const QString &text) override { m_text = text; }
    void ShowWarning(const QString &text) override { m_text = text; }
    void ShowInformation(const QString &) override {}
    // Any question asked while the keeper is installed is answered no.
    bool Confirm(const QString &) override { return false; }
    QString Text() const { return m_text; }

private:
    IMessageHandler &m_previous;
    QString m_text;
};

} // namespace

// First field matching without regard to case wins; Values.value gives an empty string when the
// row has fewer values than names.
QString TSearchRecord::Value(const QString &field) const
{
    for (qsizetype i = 0; i < FieldNames.size(); ++i)
        if (FieldNames[i].compare(field, Qt::CaseInsensitive) == 0)
            return Values.value(i);
    return QString();
}

// The connection name is fixed once per object and reused by every Open.
TTaxpayerDatabase::TTaxpayerDatabase(TDatabaseDescriptor descriptor)
    : m_descriptor(std::move(descriptor))
    , m_connectionName(UniqueConnectionName())
{
}

TTaxpayerDatabase::~TTaxpayerDatabase()
{
    Close();
}

void TTaxpayerDatabase::Close()
{
    // The handle from database() is a temporary gone before removeDatabase, which Qt expects when
    // a connection is removed; passing false keeps database() from opening it again.
    m_access.reset();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString TTaxpayerDatabase::DatabaseName() const
{
    // Messages name the bare file when there is one, else the descriptor's name.
    return m_descriptor.DatabaseFile.isEmpty() ? m_descriptor.Name : BareFileName(m_descriptor.DatabaseFile);
}

bool TTaxpayerDatabase::Open()
{
    // Everything from an earlier open is dropped first, so a failed reopen leaves m_table empty
    // and Search reports the database as not open.
    Close();
    m_table.clear();
    m_fields.clear();
    m_error.clear();
    if (m_descriptor.TableName.isEmpty()) {
        m_error = QStringLiteral("The database descriptor %1 names no table (TableName).").arg(m_descriptor.Name);
        return false;
    }
    if (m_descriptor.DatabaseFile.isEmpty()) {
        m_error = QStringLiteral("The database descriptor %1 names no database (DatabaseFile).").arg(m_descriptor.Name);
        return false;
    }
    const bool opened = m_descriptor.IsAccessFile() ? OpenAccess() : OpenSql();
    // A missing field also closes the connection and empties the names; m_error keeps the reason.
    if (!opened || !CheckFields()) {
        Close();
        m_table.clear();
        m_fields.clear();
        return false;
    }
    return true;
}

bool TTaxpayerDatabase::OpenSql()
{
    const QString driver = m_descriptor.Driver.isEmpty() ? kSqlite : m_descriptor.Driver;
    // Only these three drivers are accepted; any other name is refused before a connection is
    // made.
    if (driver != kSqlite && driver != u"QPSQL" && driver != u"QODBC") {
        m_error = QStringLiteral("The database driver %1 of %2 is not one of QSQLITE, QPSQL and QODBC.")
                      .arg(driver, m_descriptor.Name);
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        m_error = QStringLiteral("The database driver %1 is not installed.").arg(driver);
        return false;
    }
    // SQLite would make an empty database of a name that does not exist.
    const QString path = m_descriptor.DatabasePath();
    if (driver == kSqlite && !QFileInfo(path).isFile()) {
        m_error = QStringLiteral("The database file %1 was not found.").arg(path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connectionName);
    if (driver == kSqlite) {
        db.setDatabaseName(path);
        // The search only reads, so the file is opened read-only.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    } else {
        // For server drivers DatabaseFile is the database's name on the server, not a path.
        db.setDatabaseName(m_descriptor.DatabaseFile);
        db.setHostName(m_descriptor.Host);
        db.setPort(m_descriptor.Port);
        db.setUserName(m_descriptor.UserName);
    }
    if (!db.open()) {
        m_error = QStringLiteral("The database %1 could not be opened: %2").arg(DatabaseName(), db.lastError().text());
        return false;
    }
    // SQLite opens any file and lists no tables of one that is not a
    // database; only a query tells.
    if (driver == kSqlite) {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"))) {
            m_error = QStringLiteral("The database %1 could not be read: %2")
                          .arg(DatabaseName(), probe.lastError().text());
            return false;
        }
    }
    // Views are listed with tables, so a descriptor may name a view.
    const QStringList tables = db.tables(QSql::TableType(QSql::Tables | QSql::Views));
    if (db.lastError().isValid()) {
        m_error = QStringLiteral("The database %1 could not be read: %2").arg(DatabaseName(), db.lastError().text());
        return false;
    }
    if (!FindTable(tables))
        return false;
    // The columns come in the table's order and with its spelling.
    const QSqlRecord record = db.record(m_table);
    for (int i = 0; i < record.count(); ++i)
        m_fields << record.fieldName(i);
    return true;
}

bool TTaxpayerDatabase::OpenAccess()
{
    // The reader is moved into m_access only when the table is selected, so a failure leaves
    // m_access empty.
    auto access = std::make_unique<TMdbSource>();
    // Stays installed until return, so failures of both Open and SelectTable land in its text.
    TMessageKeeper messages;
    if (!access->Open(m_descriptor.DatabasePath())) {
        m_error = messages.Text();
        return false;
    }
    if (!FindTable(access->TableNames()))
        return false;
    if (!access->SelectTable(m_table)) {
        m_error = messages.Text();
        return false;
    }
    for (const TImportField &field : access->Fields())
        m_fields << field.Name;
    m_access = std::move(access);
    return true;
}

bool TTaxpayerDatabase::FindTable(const QStringList &tables)
{
    // The first name equal without regard to case wins and is kept as the database spells it;
    // quoted identifiers heed case in PostgreSQL, so the query must use that spelling.
    for (const QString &table : tables)
        if (table.compare(m_descriptor.TableName, Qt::CaseInsensitive) == 0) {
            m_table = table;
            return true;
        }
    m_error = QStringLiteral("The table %1 was not found in the database %2.").arg(m_descriptor.TableName, DatabaseName());
    return false;
}

QString TTaxpayerDatabase::FieldNamed(const QString &name) const
{
    for (const QString &field : m_fields)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return QString();
}

bool TTaxpayerDatabase::CheckFields()
{
    // Display fields are checked before search fields; the first missing one is the one reported.
    for (const QString &field : m_descriptor.DisplayFields + m_descriptor.SearchFields)
        if (FieldNamed(field).isEmpty()) {
            m_error = QStringLiteral("The field %1 was not found in the table %2 of the database %3.")
                          .arg(field, m_table, DatabaseName());
            return false;
        }
    return true;
}

bool TTaxpayerDatabase::ReadCriteria(const std::vector<std::pair<QString, QString>> &criteria,
                                     std::vector<std::pair<QString, QString>> &checked)
{
    for (const auto &[field, text] : criteria) {
        // Blank texts add no condition; criteria that are all blank give a query with no WHERE, so
        // every row up to the limit.
        if (text.trimmed().isEmpty())
            continue;
        const QString name = FieldNamed(field);
        if (name.isEmpty()) {
            m_error = QStringLiteral("The field %1 was not found in the table %2 of the database %3.")
                          .arg(field, m_table, DatabaseName());
            return false;
        }
        checked.emplace_back(name, text.trimmed());
    }
    return true;
}

bool TTaxpayerDatabase::Search(const std::vector<std::pair<QString, QString>> &criteria,
                               std::vector<TSearchRecord> &records)
{
    // Records, truncation and error are reset before any check, so a failed search hands back no
    // rows.
    records.clear();
    m_truncated = false;
    m_error.clear();
    std::vector<std::pair<QString, QString>> checked;
    if (m_table.isEmpty()) {
        m_error = QStringLiteral("The database %1 is not open.").arg(DatabaseName());
        return false;
    }
    if (!ReadCriteria(criteria, checked))
        return false;
    return m_access ? SearchAccess(checked, records) : SearchSql(checked, records);
}

bool TTaxpayerDatabase::SearchSql(const std::vector<std::pair<QString, QString>> &criteria,
                                  std::vector<TSearchRecord> &records)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const QSqlDriver *driver = db.driver();
    // The table name is quoted by the driver, so names with spaces or reserved words still work.
    QString sql = QStringLiteral("SELECT * FROM ") + driver->escapeIdentifier(m_table, QSqlDriver::TableName);
    // PostgreSQL's LIKE heeds case, unlike that of SQLite and of Access.
    const QString like = db.driverName() == u"QPSQL" ? QStringLiteral(" ILIKE") : QStringLiteral(" LIKE");
    QStringList conditions;
    for (const auto &[field, text] : criteria)
        conditions << driver->escapeIdentifier(field, QSqlDriver::FieldName) + like + QStringLiteral(" ? ESCAPE '\\'");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    QSqlQuery query(db);
    // Rows are read once in order, so the driver need not keep them for going back.
    query.setForwardOnly(true);
    bool done = query.prepare(sql);
    // Values bind by position, in the same order as the conditions were joined.
    for (const auto &[field, text] : criteria)
        query.addBindValue(LikePrefix(text));
    // Chaining keeps exec from running after a failed prepare, and one message covers both.
    done = done && query.exec();
    if (!done) {
        m_error = QStringLiteral("The search in %1 failed: %2").arg(DatabaseName(), query.lastError().text());
        return false;
    }
    const QSqlRecord columns = query.record();
    QStringList names;
    for (int i = 0; i < columns.count(); ++i)
        names << columns.fieldName(i);
    // The limit is tested before a row is added: a 10001st row sets m_truncated, while exactly
    // 10000 rows leave it false.
    while (query.next()) {
        if (records.size() == size_t(kRecordLimit)) {
            m_truncated = true;
            break;
        }
        TSearchRecord record;
        record.FieldNames = names;
        for (int i = 0; i < names.size(); ++i)
            record.Values << (query.isNull(i) ? QString() : query.value(i).toString());
        records.push_back(std::move(record));
    }
    // next() returns false on a failure as well as at the end; the rows read before a failure are
    // dropped.
    if (query.lastError().isValid()) {
        m_error = QStringLiteral("The search in %1 failed: %2").arg(DatabaseName(), query.lastError().text());
        records.clear();
        return false;
    }
    return true;
}

// Jet compares LIKE without regard to case; the prefixes are matched the same way here.
bool TTaxpayerDatabase::SearchAccess(const std::vector<std::pair<QString, QString>> &criteria,
                                     std::vector<TSearchRecord> &records)
{
    std::vector<std::pair<qsizetype, QString>> tests;
    for (const auto &[field, text] : criteria)
        tests.emplace_back(m_fields.indexOf(field), text);
    // Called for each row the reader hands over; a row that fails a test is skipped and true
    // returned, while reaching the limit sets m_truncated and returns false.
    const auto take = [&](const std::vector<QString> &values) {
        // startsWith takes % and _ literally, as the escaped LIKE of the SQL path does.
        for (const auto &[index, text] : tests)
            if (index < 0 || size_t(index) >= values.size()
                || !values[size_t(index)].startsWith(text, Qt::CaseInsensitive))
                return true;
        if (records.size() == size_t(kRecordLimit)) {
            m_truncated = true;
            return false;
        }
        TSearchRecord record;
        record.FieldNames = m_fields;
        for (const QString &value : values)
            record.Values << value;
        records.push_back(std::move(record));
        return true;
    };
    if (!m_access->ReadRecords(take)) {
        m_error = QStringLiteral("The database %1 could not be read: %2").arg(DatabaseName(), m_access->ErrorText());
        records.clear();
        return false;
    }
    return true;
}

// Each mapping's terms are split on '+' and trimmed; a term naming a record field (any case) gives
// its value, any other term is kept with its double quotes removed. City + ", " + State, with Reno
// and NV, gives "Reno, NV".
QHash<QString, QString> MappedValues(const TDatabaseDescriptor &descriptor, const TSearchRecord &record)
{
    QHash<QString, QString> values;
    for (const auto &[control, terms] : descriptor.FieldMappings) {
        QString value;
        for (const QString &part : terms.split(u'+')) {
            const QString term = part.trimmed();
            const bool isField = record.FieldNames.contains(term, Qt::CaseInsensitive);
            value += isField ? record.Value(term) : QString(term).remove(u'"');
        }
        values.insert(control, value);
    }
    return values;
}

} // namespace lm
