#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace lm {

// The file kinds the program opens from the desktop, made known per user the
// freedesktop way: a shared-mime-info package with one type per kind, a
// desktop entry for the program, and the user's default applications.
class TFileAssociations
{
public:
    struct TKind
    {
        const char *extension; // without the dot
        const char *typeName;  // "Levymarch.Schedule"
    };
    static const std::vector<TKind> &Kinds();
    // "application/x-levymarch-schedule"; RTF documents keep the common "application/rtf".
    static QString MimeType(const TKind &kind);

    static constexpr const char *kDesktopFile = "levymarch.desktop";

    // `programPath`: the program the desktop entry starts.
    explicit TFileAssociations(const QString &programPath);

    // True when the user's default application for the kind's type is our
    // desktop entry, and that entry starts this program.
    bool IsAssociated(const TKind &kind) const;
    // Asked at start: unless "Don't ask again" was chosen, while a kind is not associated.
    bool ShouldAsk() const;
    // "Don't ask again", kept at once in the program INI.
    static bool DontAskAgain();
    static bool SetDontAskAgain(bool dontAsk);

    // Writes the types and the desktop entry and makes the program the default
    // for the given extensions; then has the desktop's caches refreshed. A file
    // kept as a link is written where the link leads. False, after a message,
    // when the user's default applications cannot be read (they are never
    // written over then) or a file cannot be written.
    bool Associate(const QStringList &extensions) const;

    // Below XdgDataHome() and XdgConfigHome().
    static QString MimePackagePath();
    static QString DesktopEntryPath();
    static QString MimeAppsPath();

    // Longer files are no settings of the user's desktop: reading stops there.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

private:
    bool EntryStartsThisProgram() const;
    QByteArray MimePackage() const;
    QByteArray DesktopEntry() const;
    QString m_programPath;
};

} // namespace lm
