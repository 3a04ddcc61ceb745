/*
 * Reads Access databases through mdbtools for the database import. Open reads the catalog, lists
 * the user tables and ends by selecting the first one. OpenTable reads a table's columns, lists
 * those of supported types as fields and binds one buffer per field. NextRecord fetches a row into
 * those buffers and converts each to a string. TState owns the mdbtools handle, table and bound
 * buffers: CloseTable frees a table before another replaces it, and Close frees the table before
 * the database. Failures while opening a table or rewinding are kept in m_error rather than shown.
 */
#include "interchange/MdbSource.h"

#include "common/FileUtils.h"
#include "common/Messages.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#include <glib.h>
#include <mdbtools.h>

namespace lm {

namespace {

// Room for one bound value: mdbtools writes at most its bind size into it.
constexpr size_t kBindSize = MDB_BIND_SIZE;

// `listed` comes back false for any type not handled here; OpenTable then skips that column
// altogether.
TFieldKind KindOf(int type, bool &listed)
{
    listed = true;
    switch (type) {
    case MDB_TEXT:
        return TFieldKind::Text;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return TFieldKind::Integer;
    case MDB_BOOL:
        return TFieldKind::Boolean;
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_NUMERIC:
        return TFieldKind::Number;
    case MDB_DATETIME:
        return TFieldKind::Date;
    default:
        listed = false;
        return TFieldKind::Text;
    }
}

QString TypeName(int type)
{
    switch (type) {
    case MDB_TEXT: return QStringLiteral("Text");
    case MDB_BYTE: return QStringLiteral("Byte");
    case MDB_INT: return QStringLiteral("Integer");
    case MDB_LONGINT: return QStringLiteral("Long Integer");
    case MDB_BOOL: return QStringLiteral("Yes/No");
    case MDB_FLOAT: return QStringLiteral("Single");
    case MDB_DOUBLE: return QStringLiteral("Double");
    case MDB_MONEY: return QStringLiteral("Currency");
    case MDB_NUMERIC: return QStringLiteral("Decimal");
    case MDB_DATETIME: return QStringLiteral("Date/Time");
    default: return QString();
    }
}

} // namespace

struct TMdbSource::TState
{
    MdbHandle *Mdb = nullptr;
    MdbTableDef *Table = nullptr;
    // Columns holds the value mdb_bind_column takes for each listed field, one above the table's
    // column index.
    std::vector<int> Columns;                // table column of each listed field
    std::vector<std::vector<char>> Buffers;  // bound values, one per listed field
    // Lengths is written by mdbtools on each fetch with the byte length of the matching buffer's
    // value.
    std::vector<int> Lengths;
};

TMdbSource::TMdbSource()
    : m_state(std::make_unique<TState>())
{
}

TMdbSource::~TMdbSource()
{
    Close();
}

void TMdbSource::CloseTable()
{
    // The table is freed before the vectors, so no binding is left pointing into a buffer that is
    // about to be cleared.
    if (m_state->Table)
        mdb_free_tabledef(m_state->Table);
    m_state->Table = nullptr;
    m_state->Columns.clear();
    m_state->Buffers.clear();
    m_state->Lengths.clear();
}

void TMdbSource::Close()
{
    CloseTable();
    if (m_state->Mdb)
        mdb_close(m_state->Mdb);
    m_state->Mdb = nullptr;
}

QString TMdbSource::KindDescription() const
{
    return QStringLiteral("MDB File (Microsoft Access File)");
}

bool TMdbSource::Open(const QString &fileName)
{
    // Reopening releases any earlier database and table first.
    Close();
    m_fileName = fileName;
    m_tables.clear();
    const QString name = BareFileName(fileName);
    // Checking existence first gives a missing file its own message rather than the "damaged" one.
    if (!QFile::exists(fileName)) {
        ShowError(QStringLiteral("%1 could not be opened: the file does not exist.").arg(name));
        return false;
    }
    const QByteArray path = QFile::encodeName(fileName);
    m_state->Mdb = mdb_open(path.constData(), MDB_NOFLAGS);
    if (!m_state->Mdb || !mdb_read_catalog(m_state->Mdb, MDB_TABLE)) {
        Close();
        ShowError(QStringLiteral("%1 is not an Access database, or it is damaged.").arg(name));
        return false;
    }
    // Dates come out as month/day/year and booleans as numbers; NextRecord relies on the latter to
    // read "1" as a checked box.
    mdb_set_date_fmt(m_state->Mdb, "%m/%d/%Y");
    mdb_set_shortdate_fmt(m_state->Mdb, "%m/%d/%Y");
    mdb_set_boolean_fmt_numbers(m_state->Mdb);
    GPtrArray *catalog = m_state->Mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(catalog, i));
        // Only user tables are listed, and each name is read up to MDB_MAX_OBJ_NAME bytes even
        // without a terminator.
        if (entry && entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            m_tables << QString::fromUtf8(entry->object_name, qsizetype(strnlen(entry->object_name, MDB_MAX_OBJ_NAME)));
    }
    return SelectFirstTable();
}

bool TMdbSource::OpenTable(const QString &name)
{
    CloseTable();
    QByteArray tableName = name.toUtf8();
    m_state->Table = mdb_read_table_by_name(m_state->Mdb, tableName.data(), MDB_TABLE);
    if (!m_state->Table || !mdb_read_columns(m_state->Table)) {
        CloseTable();
        m_error = QStringLiteral("Table %1 of %2 could not be read.").arg(name, BareFileName(m_fileName));
        return false;
    }
    MdbTableDef *table = m_state->Table;
    const bool jet3 = m_state->Mdb->f->jet_version == MDB_VER_JET3;
    // The loop stops at whichever is smaller: num_cols or the length of the column array.
    for (unsigned i = 0; table->columns && i < table->num_cols && i < table->columns->len; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        bool listed = false;
        TImportField field;
        field.Kind = KindOf(column->col_type, listed);
        if (!listed)
            continue;
        field.Name = QString::fromUtf8(column->name, qsizetype(strnlen(column->name, MDB_MAX_OBJ_NAME)));
        field.TypeName = TypeName(column->col_type);
        // Later versions keep text as two bytes a character.
        if (column->col_type == MDB_TEXT)
            field.Size = jet3 ? column->col_size : column->col_size / 2;
        m_fields.push_back(field);
        m_state->Columns.push_back(int(i) + 1);
    }
    // Each buffer is one byte larger than the bind size and zeroed, so the byte past any bound
    // value stays zero.
    m_state->Buffers.assign(m_state->Columns.size(), std::vector<char>(kBindSize + 1, '\0'));
    m_state->Lengths.assign(m_state->Columns.size(), 0);
    for (size_t f = 0; f < m_state->Columns.size(); ++f)
        mdb_bind_column(table, m_state->Columns[f], m_state->Buffers[f].data(), &m_state->Lengths[f]);
    // The record count is the table's own row count, known before any row is read.
    m_recordCount = table->num_rows;
    return Rewind();
}

bool TMdbSource::Rewind()
{
    if (!m_state->Table) {
        m_error = QStringLiteral("%1 could not be read.").arg(BareFileName(m_fileName));
        return false;
    }
    mdb_rewind_table(m_state->Table);
    return true;
}

bool TMdbSource::ReadRecords(const std::function<bool(const std::vector<QString> &values)> &take)
{
    // Cleared first so that an error from an earlier call does not fail this read.
    m_error.clear();
    if (!Rewind())
        return false;
    std::vector<QString> values;
    // A false from `take` stops the loop early, but the result is still true unless an error was
    // recorded.
    while (NextRecord(values))
        if (!take(values))
            break;
    return m_error.isEmpty();
}

bool TMdbSource::NextRecord(std::vector<QString> &values)
{
    if (!m_state->Table || !mdb_fetch_row(m_state->Table))
        return false;
    values.resize(m_fields.size());
    for (size_t f = 0; f < m_fields.size(); ++f) {
        // The length is clamped to 0..kBindSize, so a negative or oversized length never reads
        // past the buffer.
        const int length = std::clamp(m_state->Lengths[f], 0, int(kBindSize));
        QString text = QString::fromUtf8(m_state->Buffers[f].data(), length);
        if (m_fields[f].Kind == TFieldKind::Boolean)
            text = text == u"1" ? QStringLiteral("X") : QString();
        values[f] = text;
    }
    return true;
}

} // namespace lm
