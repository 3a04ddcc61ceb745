#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The Windows-style INI files of the system (TAXPAYER.INI, State.ini, the program
// INI, ...): sections and keys keep their order, names are found without regard
// to case, text is Windows-1252 and lines end in CR LF.
namespace lm {

class TIniFile
{
public:
    enum class TLoad { Loaded, Missing, Unreadable };
    // Reads a file (its name found whatever its case). Missing, or unreadable
    // (including too large to be an INI file), leaves the INI empty; callers
    // must not write an unreadable file over with what little they know.
    TLoad Load(const QString &path);
    void LoadFromBytes(const QByteArray &bytes);
    QByteArray ToBytes() const;
    // Writes `path` + ".LM$", syncs it and commits it in place of `path` (an
    // existing file of that name in another case is the one replaced).
    bool Save(const QString &path, bool keepBackups = false) const;

    QStringList Sections() const;
    bool HasSection(const QString &section) const;
    QStringList Keys(const QString &section) const;
    bool HasKey(const QString &section, const QString &key) const;
    // The value, or `fallback` when the section or the key is missing.
    QString Value(const QString &section, const QString &key, const QString &fallback = QString()) const;

    // Adds the section (at the end) and the key (at the end of its section) when new.
    // A line break in a value, key or section name, a "]" in a section name and
    // a "=" in a key would end them early in the file: each is written as a blank.
    void SetValue(const QString &section, const QString &key, const QString &value);
    void AddSection(const QString &section);
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);
    void Clear();

    // The largest file Load reads.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // A name found without regard to case: hashed and compared case-folded,
    // sharing the text of the entry it stands for.
    struct TName
    {
        QString text;
        friend bool operator==(const TName &a, const TName &b)
        {
            return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
        }
    };

private:
    struct TEntry
    {
        QString key;
        QString value;
    };
    // Entries in file order, found through an index by case-folded key, so that
    // loading and look-ups take the same time whatever the file holds.
    struct TSection
    {
        QString name;
        std::vector<TEntry> entries;
        QHash<TName, qsizetype> entryIndex;

        // The position of the key in `entries`, or -1.
        qsizetype IndexOf(const QString &cleanKey) const;
        void Add(const QString &key, const QString &value);
        void Reindex();
    };

    TSection *FindSection(const QString &section);
    const TSection *FindSection(const QString &section) const;
    void ReindexSections();

    std::vector<TSection> m_sections;
    QHash<TName, qsizetype> m_sectionIndex;
};

size_t qHash(const TIniFile::TName &name, size_t seed) noexcept;

// The check-box rule of the INI files: checked when the first character is one
// of Y y X x T t 1.
bool IsTrueText(const QString &text);
inline QString YesNoText(bool value) { return value ? QStringLiteral("Y") : QStringLiteral("N"); }

} // namespace lm
