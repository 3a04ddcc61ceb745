/*
 * Holds an INI file as an ordered list of sections, each an ordered list of key/value entries,
 * with a hash index beside each list that maps a case-insensitive name to its position.
 * LoadFromBytes decodes Windows-1252 text line by line into this model. The getters and setters
 * clean names the same way before looking them up through the indexes, and ToBytes writes the
 * model back in order with CR LF endings. Every change to a list must leave its index matching:
 * appends add one index entry, while an erase shifts later positions and so rebuilds the whole
 * index.
 */
#include "common/IniFile.h"

#include "common/FileUtils.h"
#include "common/Win1252.h"

#include <QFile>

namespace lm {

namespace {

// Each CR LF, lone CR and lone LF becomes one blank; CR LF is replaced first so that it yields a
// single blank rather than two: "a\r\nb" becomes "a b".
QString OneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}

// A key read back ends at its first "=", so "=" becomes a blank; the trim matches how
// LoadFromBytes trims keys, so "  Rate " and "Rate" find the same entry.
QString CleanKey(const QString &key)
{
    return OneLine(key).replace(u'=', u' ').trimmed();
}

// A section name read back ends at its first "]"; a blank in its place keeps the rest of the name,
// so "A]B" is stored as "A B".
QString CleanSection(const QString &section)
{
    return OneLine(section).replace(u']', u' ').trimmed();
}

// One pair of matching quotes around a value is not part of it, as Windows reads INI files.
QStringView Unquoted(QStringView value)
{
    // Both ends must carry the same quote character: 'x' gives x, while a value opening with a
    // double quote and closing with a single one, or a lone quote, stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

TIniFile::TName IndexKey(const QString &name)
{
    return {name};
}

} // namespace

// Folded code point by code point, as the comparison without regard to case folds.
size_t qHash(const TIniFile::TName &name, size_t seed) noexcept
{
    // A surrogate pair is joined into one code point before folding, so a character outside the
    // basic plane folds as a whole; a lone surrogate is folded as it stands.
    const QString &text = name.text;
    size_t hash = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        hash = hash * 31 + QChar::toCaseFolded(c);
    }
    // Mixed, so that names alike but for their last characters spread over the table.
    return ::qHash(hash, seed);
}

qsizetype TIniFile::TSection::IndexOf(const QString &cleanKey) const
{
    // Gives -1 when absent; the key must already be cleaned, since nothing here cleans it.
    return entryIndex.value(IndexKey(cleanKey), -1);
}

// The new entry's position is the size before the push; callers check IndexOf first, because
// inserting a name already indexed would move its index entry to the new position.
void TIniFile::TSection::Add(const QString &key, const QString &value)
{
    entryIndex.insert(IndexKey(key), qsizetype(entries.size()));
    entries.push_back({key, value});
}

// Needed after an erase: every later entry moved down one place, so the stored positions would
// each point one past their entries.
void TIniFile::TSection::Reindex()
{
    entryIndex.clear();
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i)
        entryIndex.insert(IndexKey(entries[size_t(i)].key), i);
}

TIniFile::TLoad TIniFile::Load(const QString &path)
{
    // Emptied first, so each failure return below leaves an empty INI rather than the previous
    // contents.
    Clear();
    QFile file(FindFileCaseless(path));
    if (!file.exists())
        return TLoad::Missing;
    // A file larger than kMaxFileSize is refused outright rather than read in part.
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
    // Splitting on LF alone handles both CR LF and LF endings, since the trim removes the CR.
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed(); // also drops the CR of CR LF
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header without "]" takes the rest of the line as its name, so "[Main" names Main;
            // text after "]" is ignored.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toString();
            // A repeated section adds to the first one, as look-ups would find only that.
            AddSection(name);
            // Looked up again because AddSection does nothing for a name already present; adding a
            // section may move m_sections, but current is reassigned right after each add.
            current = FindSection(name);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines before the first header, lines without "=", and lines with nothing before it (such
        // as "=x") are dropped.
        if (!current || equals <= 0)
            continue;
        // A repeated key keeps its first value, as look-ups would find only that.
        const QString key = line.left(equals).trimmed().toString();
        if (current->IndexOf(key) < 0)
            current->Add(key, Unquoted(line.mid(equals + 1).trimmed()).toString());
    }
}

QByteArray TIniFile::ToBytes() const
{
    QByteArray bytes;
    for (const TSection &section : m_sections) {
        // Every section after the first is preceded by a blank line, e.g.
        // "[A]\r\nk=v\r\n\r\n[B]\r\n"; an empty INI gives no bytes.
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
    const TSection *found = FindSection(section);
    return found && found->IndexOf(CleanKey(key)) >= 0;
}

QString TIniFile::Value(const QString &section, const QString &key, const QString &fallback) const
{
    const TSection *found = FindSection(section);
    const qsizetype index = found ? found->IndexOf(CleanKey(key)) : -1;
    // The entry is only read when found is not null, because a missing section gives -1.
    return index < 0 ? fallback : found->entries[size_t(index)].value;
}

void TIniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    // AddSection does nothing for an existing section, so the FindSection that follows never
    // returns null here.
    AddSection(section);
    TSection *found = FindSection(section);
    const QString cleanKey = CleanKey(key);
    const qsizetype index = found->IndexOf(cleanKey);
    // An existing key keeps its stored spelling and position; only its value changes.
    if (index >= 0)
        found->entries[size_t(index)].value = OneLine(value);
    else
        found->Add(cleanKey, OneLine(value));
}

void TIniFile::AddSection(const QString &section)
{
    const QString clean = CleanSection(section);
    // The check uses the cleaned name, so "Main" and "MAIN " are one section, and the first
    // spelling is the one kept.
    if (FindSection(clean))
        return;
    m_sectionIndex.insert(IndexKey(clean), qsizetype(m_sections.size()));
    m_sections.push_back({clean, {}, {}});
}

void TIniFile::EraseSection(const QString &section)
{
    const auto found = m_sectionIndex.constFind(IndexKey(CleanSection(section)));
    if (found == m_sectionIndex.cend())
        return;
    // Sections after the erased one move down a place, so every stored position is rebuilt.
    m_sections.erase(m_sections.begin() + *found);
    ReindexSections();
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    TSection *found = FindSection(section);
    const qsizetype index = found ? found->IndexOf(CleanKey(key)) : -1;
    if (index < 0)
        return;
    found->entries.erase(found->entries.begin() + index);
    found->Reindex();
}

void TIniFile::Clear()
{
    m_sections.clear();
    m_sectionIndex.clear();
}

TIniFile::TSection *TIniFile::FindSection(const QString &section)
{
    const auto found = m_sectionIndex.constFind(IndexKey(CleanSection(section)));
    // The pointer stays valid only until m_sections next grows or shrinks.
    return found == m_sectionIndex.cend() ? nullptr : &m_sections[size_t(*found)];
}

void TIniFile::ReindexSections()
{
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < qsizetype(m_sections.size()); ++i)
        m_sectionIndex.insert(IndexKey(m_sections[size_t(i)].name), i);
}

const TIniFile::TSection *TIniFile::FindSection(const QString &section) const
{
    // The const overload reuses the non-const one; the lookup itself changes nothing.
    return const_cast<TIniFile *>(this)->FindSection(section);
}

bool IsTrueText(const QString &text)
{
    // Only the first character counts: "Yes", "x" and "1" are true, while "N", "0" and an empty
    // text are false.
    return !text.isEmpty() && QStringLiteral("YyXxTt1").contains(text.at(0));
}

} // namespace lm
