#include "common/IniFile.h"

#include "common/FileUtils.h"
#include "common/Win1252.h"

#include <QFile>

namespace lm {

namespace {

QString OneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}

QString CleanKey(const QString &key)
{
    return OneLine(key).replace(u'=', u' ').trimmed();
}

QString CleanSection(const QString &section)
{
    return OneLine(section).replace(u']', u' ').trimmed();
}

// One pair of matching quotes around a value is not part of it, as Windows reads INI files.
QStringView Unquoted(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

TIniFile::TLoad TIniFile::Load(const QString &path)
{
    Clear();
    QFile file(FindFileCaseless(path));
    if (!file.exists())
        return TLoad::Missing;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return TLoad::Unreadable;
    const QByteArray bytes = file.read(kMaxFileSize);
    if (file.error() != QFileDevice::NoError)
        return TLoad::Unreadable;
    LoadFromBytes(bytes);
    return TLoad::Loaded;
}

void TIniFile::LoadFromBytes(const QByteArray &bytes)
{
    Clear();
    TSection *current = nullptr;
    const QString text = FromWin1252(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed(); // also drops the CR of CR LF
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toString();
            // A repeated section adds to the first one, as look-ups would find only that.
            AddSection(name);
            current = FindSection(name);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!current || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toString();
        if (!HasKey(current->name, key))
            current->entries.push_back({key, Unquoted(line.mid(equals + 1).trimmed()).toString()});
    }
}

QByteArray TIniFile::ToBytes() const
{
    QByteArray bytes;
    for (const TSection &section : m_sections) {
        if (!bytes.isEmpty())
            bytes += "\r\n";
        bytes += '[' + ToWin1252(section.name) + "]\r\n";
        for (const TEntry &entry : section.entries)
            bytes += ToWin1252(entry.key) + '=' + ToWin1252(entry.value) + "\r\n";
    }
    return bytes;
}

bool TIniFile::Save(const QString &path, bool keepBackups) const
{
    return WriteFileSafely(FindFileCaseless(path), ToBytes(), keepBackups);
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const TSection &section : m_sections)
        names << section.name;
    return names;
}

bool TIniFile::HasSection(const QString &section) const
{
    return FindSection(section) != nullptr;
}

QStringList TIniFile::Keys(const QString &section) const
{
    QStringList keys;
    if (const TSection *found = FindSection(section))
        for (const TEntry &entry : found->entries)
            keys << entry.key;
    return keys;
}

bool TIniFile::HasKey(const QString &section, const QString &key) const
{
    if (const TSection *found = FindSection(section))
        for (const TEntry &entry : found->entries)
            if (entry.key.compare(CleanKey(key), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString TIniFile::Value(const QString &section, const QString &key, const QString &fallback) const
{
    if (const TSection *found = FindSection(section))
        for (const TEntry &entry : found->entries)
            if (entry.key.compare(CleanKey(key), Qt::CaseInsensitive) == 0)
                return entry.value;
    return fallback;
}

void TIniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    AddSection(section);
    TSection *found = FindSection(CleanSection(section));
    const QString cleanKey = CleanKey(key);
    for (TEntry &entry : found->entries)
        if (entry.key.compare(cleanKey, Qt::CaseInsensitive) == 0) {
            entry.value = OneLine(value);
            return;
        }
    found->entries.push_back({cleanKey, OneLine(value)});
}

void TIniFile::AddSection(const QString &section)
{
    const QString clean = CleanSection(section);
    if (!FindSection(clean))
        m_sections.push_back({clean, {}});
}

void TIniFile::EraseSection(const QString &section)
{
    const QString clean = CleanSection(section);
    std::erase_if(m_sections, [&](const TSection &s) { return s.name.compare(clean, Qt::CaseInsensitive) == 0; });
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (TSection *found = FindSection(section))
        std::erase_if(found->entries, [&](const TEntry &e) { return e.key.compare(CleanKey(key), Qt::CaseInsensitive) == 0; });
}

void TIniFile::Clear()
{
    m_sections.clear();
}

TIniFile::TSection *TIniFile::FindSection(const QString &section)
{
    const QString clean = CleanSection(section);
    for (TSection &s : m_sections)
        if (s.name.compare(clean, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const TIniFile::TSection *TIniFile::FindSection(const QString &section) const
{
    return const_cast<TIniFile *>(this)->FindSection(section);
}

bool IsTrueText(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("YyXxTt1").contains(text.at(0));
}

} // namespace lm
