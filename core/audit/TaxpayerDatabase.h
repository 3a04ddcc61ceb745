#pragma once

#include "audit/DatabaseDescriptor.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace lm {

class TMdbSource;

// One record found: the table's field names and the values as text.
struct TSearchRecord
{
    QStringList FieldNames;
    QStringList Values;

    // The value of a field (its name compared without regard to case); empty when none.
    QString Value(const QString &field) const;
};

// The search of one taxpayer database. The table and every field named by the
// descriptor are checked against the database's own names before a query is
// built; the typed texts go into it only as bound values, so any text
// (O'Brien, 50%) is searched for as typed.
class TTaxpayerDatabase
{
public:
    // The records a search hands back at most.
    static constexpr int kRecordLimit = 10000;

    explicit TTaxpayerDatabase(TDatabaseDescriptor descriptor);
    ~TTaxpayerDatabase();
    TTaxpayerDatabase(const TTaxpayerDatabase &) = delete;
    TTaxpayerDatabase &operator=(const TTaxpayerDatabase &) = delete;

    const TDatabaseDescriptor &Descriptor() const { return m_descriptor; }

    // Opens the database and checks the table and field names; false with ErrorText.
    bool Open();
    // The records whose every given search field starts with its text (blank
    // texts are left out; the text is trimmed; letters compared as the
    // database's LIKE compares them), in the table's order, at most
    // kRecordLimit. `criteria` pairs a field of the table (in any case) with
    // its text. False with ErrorText when a field is not the table's or the
    // query failed.
    bool Search(const std::vector<std::pair<QString, QString>> &criteria, std::vector<TSearchRecord> &records);
    // Whether the last search stopped at kRecordLimit.
    bool Truncated() const { return m_truncated; }
    QString ErrorText() const { return m_error; }

private:
    bool OpenSql();
    bool OpenAccess();
    bool SearchSql(const std::vector<std::pair<QString, QString>> &criteria, std::vector<TSearchRecord> &records);
    bool SearchAccess(const std::vector<std::pair<QString, QString>> &criteria, std::vector<TSearchRecord> &records);
    void Close();
    // The table of the descriptor among the database's, or false with the error.
    bool FindTable(const QStringList &tables);
    // Every display and search field among the table's, or false with the error.
    bool CheckFields();
    // A field of the table as the database spells it; empty when it has none of that name.
    QString FieldNamed(const QString &name) const;
    // The criteria with the table's spelling of each field and the trimmed
    // text, blank ones left out; false with the error for an unknown field.
    bool ReadCriteria(const std::vector<std::pair<QString, QString>> &criteria,
                      std::vector<std::pair<QString, QString>> &checked);
    QString DatabaseName() const;

    TDatabaseDescriptor m_descriptor;
    QString m_connectionName;
    std::unique_ptr<TMdbSource> m_access;
    // The table's name and its fields as the database spells them.
    QString m_table;
    QStringList m_fields;
    bool m_truncated = false;
    QString m_error;
};

// The value of every mapped control for a record: its terms joined. The keys
// are the control names as the descriptor spells them.
QHash<QString, QString> MappedValues(const TDatabaseDescriptor &descriptor, const TSearchRecord &record);

} // namespace lm
