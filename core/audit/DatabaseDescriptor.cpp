/*
 * Finds the ".dbi" descriptor files of a folder and reads one into a TDatabaseDescriptor through
 * TIniFile. Settings come from the "Database Settings" section and control mappings from "Field
 * Mappings". The descriptor's own path is looked up caselessly. DatabasePath later resolves
 * DatabaseFile against the folder of that looked-up path. IsAccessFile decides on an empty driver
 * together with the file's extension.
 */
#include "audit/DatabaseDescriptor.h"

#include "common/FileUtils.h"
#include "common/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lm {

namespace {

const QString kSettings = QStringLiteral("Database Settings");
const QString kMappings = QStringLiteral("Field Mappings");

// Splits a ";"-separated list, trims each entry and drops blank ones: "A; ;B;" gives "A" and "B".
QStringList FieldList(const QString &text)
{
    QStringList fields;
    for (const QString &field : text.split(u';'))
        if (!field.trimmed().isEmpty())
            fields << field.trimmed();
    return fields;
}

} // namespace

bool TDatabaseDescriptor::IsAccessFile() const
{
    // A driver named explicitly wins even for an ".mdb" file: only an empty Driver with an Access
    // extension counts.
    return Driver.isEmpty()
        && (DatabaseFile.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)
            || DatabaseFile.endsWith(QStringLiteral(".accdb"), Qt::CaseInsensitive));
}

QString TDatabaseDescriptor::DatabasePath() const
{
    if (DatabaseFile.isEmpty())
        return QString();
    // Descriptors written on Windows separate folders with backslashes.
    QString file = DatabaseFile;
    file.replace(u'\\', u'/');
    // A relative name is joined to the folder of Path before cleanPath and the caseless lookup,
    // e.g. "data\tp.db" beside "/s/x.dbi" becomes "/s/data/tp.db".
    if (QDir::isRelativePath(file))
        file = QFileInfo(Path).dir().filePath(file);
    return FindFileCaseless(QDir::cleanPath(file));
}

QStringList FindDatabaseDescriptors(const QString &folder)
{
    // No state chosen: no folder, and not the current directory.
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    QStringList names;
    for (const QString &name : dir.entryList(QDir::Files))
        if (name.endsWith(QStringLiteral(".dbi"), Qt::CaseInsensitive))
            names << name;
    // The order ignores case, so "b.dbi" comes before "C.dbi", which a plain comparison would put
    // first.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList paths;
    for (const QString &name : names)
        paths << dir.filePath(name);
    return paths;
}

std::optional<TDatabaseDescriptor> ReadDatabaseDescriptor(const QString &path)
{
    TIniFile ini;
    if (ini.Load(path) != TIniFile::TLoad::Loaded)
        return std::nullopt;
    TDatabaseDescriptor descriptor;
    descriptor.Path = FindFileCaseless(path);
    const QString fileName = QFileInfo(descriptor.Path).fileName();
    descriptor.Name = fileName.left(fileName.lastIndexOf(u'.'));
    descriptor.Caption = ini.Value(kSettings, QStringLiteral("Caption"));
    // Stored upper-cased, so "qpsql" in the file reads as "QPSQL".
    descriptor.Driver = ini.Value(kSettings, QStringLiteral("Driver")).toUpper();
    descriptor.DatabaseFile = ini.Value(kSettings, QStringLiteral("DatabaseFile"));
    descriptor.Host = ini.Value(kSettings, QStringLiteral("Host"));
    bool portRead = false;
    const int port = ini.Value(kSettings, QStringLiteral("Port")).toInt(&portRead);
    // A port that is not a number or lies outside 1..65535 becomes -1, the struct's default; "0"
    // and "70000" both give -1.
    descriptor.Port = portRead && port > 0 && port <= 65535 ? port : -1;
    descriptor.UserName = ini.Value(kSettings, QStringLiteral("UserName"));
    descriptor.TableName = ini.Value(kSettings, QStringLiteral("TableName"));
    descriptor.DisplayFields = FieldList(ini.Value(kSettings, QStringLiteral("DisplayFields")));
    descriptor.SearchFields = FieldList(ini.Value(kSettings, QStringLiteral("SearchFields")));
    // A control named twice takes its first mapping, as the INI's reader does.
    QStringList controls;
    // Controls are compared without case, so "Name" after "NAME" is skipped, and the mappings kept
    // stay in file order.
    for (const QString &control : ini.Keys(kMappings))
        if (!controls.contains(control, Qt::CaseInsensitive)) {
            controls << control;
            descriptor.FieldMappings.emplace_back(control, ini.Value(kMappings, control));
        }
    return descriptor;
}

} // namespace lm
