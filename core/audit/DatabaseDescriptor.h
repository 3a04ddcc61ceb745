#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace lm {

// A taxpayer database that the database search can look in: one ".dbi" file
// (INI) of the state system folder.
//   [Database Settings]
//   Caption        the search window's caption (empty: keep the window's own)
//   Driver         QSQLITE (default), QPSQL or QODBC; an Access file (".mdb",
//                  ".accdb") named without a driver is read directly
//   DatabaseFile   the database file (relative: beside the ".dbi"); for QPSQL
//                  the database name, for QODBC the data source name
//   Host, Port, UserName   QPSQL/QODBC only (no password is kept here: the
//                  driver's own credential store supplies it)
//   TableName      the table searched
//   DisplayFields  fields shown in the result grid, separated by ";"
//   SearchFields   fields with a search box each, separated by ";"
//   [Field Mappings]
//   <control name> = terms separated by "+": a field of the table (its value)
//                  or any other text, used literally without its double quotes
struct TDatabaseDescriptor
{
    QString Name; // the file name without extension
    QString Path; // the ".dbi" file
    QString Caption;
    QString Driver;
    QString DatabaseFile;
    QString Host;
    int Port = -1;
    QString UserName;
    QString TableName;
    QStringList DisplayFields;
    QStringList SearchFields;
    // Control name and its terms, in file order.
    std::vector<std::pair<QString, QString>> FieldMappings;

    // Whether the database is an Access file read without a driver.
    bool IsAccessFile() const;
    // DatabaseFile as a path: relative ones beside the descriptor.
    QString DatabasePath() const;
};

// The ".dbi" files of a folder, sorted by name without regard to case; none
// for an empty folder name.
QStringList FindDatabaseDescriptors(const QString &folder);
// Reads a descriptor; nothing when the file cannot be read as INI.
std::optional<TDatabaseDescriptor> ReadDatabaseDescriptor(const QString &path);

} // namespace lm
