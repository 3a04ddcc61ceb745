/*
 * Makes the program's file types known to the desktop through three files: a shared-mime-info
 * package for its own types, a desktop entry whose Exec starts this program, and defaults in
 * mimeapps.list. IsAssociated counts a type only when mimeapps.list names the desktop file first
 * for it and the entry's Exec resolves to this program. ShouldAsk asks when any kind fails that
 * test, unless the program INI's flag says not to. Associate reads mimeapps.list before writing
 * anything, writes the package, the entry and the list in that order, then runs the desktop's
 * cache tools when they are installed.
 */
#include "shell/FileAssociations.h"

#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

namespace lm {

namespace {

// Headers are compared exactly with trimmed lines, so their case matters.
const QString kDefaultsSection = QStringLiteral("[Default Applications]");
const QString kDesktopEntrySection = QStringLiteral("[Desktop Entry]");

// The file's lines: none when it is missing, nothing at all when it exists but
// cannot be read whole (a list cut short must never be written back).
std::optional<QStringList> ReadLines(const QString &path)
{
    QFile file(path);
    // A missing file gives an empty list, so Associate can create it from nothing.
    if (!file.exists())
        return QStringList();
    // A file larger than kMaxFileSize is refused rather than read in part.
    if (!file.open(QIODevice::ReadOnly) || file.size() > TFileAssociations::kMaxFileSize)
        return std::nullopt;
    const QByteArray bytes = file.read(TFileAssociations::kMaxFileSize);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // Dropping the empty piece after the final newline matches the join plus newline used on
    // writing, so blank lines do not pile up with each save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool IsSectionLine(const QString &line)
{
    return line.trimmed().startsWith(u'[');
}

// The value of `key` in the group `section` ("[Default Applications]").
QString GroupValue(const QStringList &lines, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const QString &line : lines) {
        if (IsSectionLine(line)) {
            // Every header switches the group, so a group that appears twice is searched twice;
            // the first matching key wins.
            inSection = line.trimmed() == section;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // equals > 0 skips lines with no '=' and lines starting with it; keys match in any case.
        if (inSection && equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

// The program an Exec value starts: its first argument with the escapes of the
// value, the quoting and the "%%" field code undone.
QString ExecProgram(const QString &value)
{
    QString text;
    // The first pass undoes the value's escapes: "\s" becomes a space, and any other backslash
    // pair gives its second character.
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            c = value[++i];
            if (c == u's')
                c = u' ';
        }
        text += c;
    }
    QString program;
    // A quoted program runs to the closing quote, with a backslash taking the next character as it
    // is, so "/opt/my app/run" %f gives /opt/my app/run.
    if (text.startsWith(u'"')) {
        for (qsizetype i = 1; i < text.size() && text[i] != u'"'; ++i) {
            if (text[i] == u'\\' && i + 1 < text.size())
                ++i;
            program += text[i];
        }
    } else {
        // An unquoted program runs to the first space.
        program = text.section(u' ', 0, 0);
    }
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

bool SameProgram(const QString &a, const QString &b)
{
    // An empty path never matches, so an entry without Exec does not count as this program.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    // Canonical paths resolve links, and they are empty for a missing file, so that case does not
    // match.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Writes a file of the user's desktop. One the user keeps as a link (into a
// folder of settings kept elsewhere, say) is written where the link leads, so
// the link stays a link.
bool WriteDesktopFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty when the link's target does not exist, which takes the error
    // branch.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    if (target.isEmpty()) {
        ShowError(QStringLiteral("%1 is a link that leads nowhere; it is left as it is.").arg(path));
        return false;
    }
    if (!WriteFileSafely(target, bytes)) {
        ShowError(QStringLiteral("%1 cannot be written.").arg(target));
        return false;
    }
    return true;
}

// Sets `key` in the [Default Applications] group, keeping every other line.
void SetDefaultApplication(QStringList &lines, const QString &key, const QString &value)
{
    const QString entry = key + u'=' + value;
    // sectionEnd ends up just after the last non-blank line of the first defaults group. For
    // "[Default Applications]", "a=x", "", "[Other]", the new entry goes at index 2, before the
    // blank line.
    qsizetype sectionEnd = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsSectionLine(lines[i])) {
            // Scanning stops at the header after the first defaults group, so a later group of the
            // same name is never changed.
            if (inSection)
                break;
            inSection = lines[i].trimmed() == kDefaultsSection;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = lines[i].indexOf(u'=');
        if (equals > 0 && lines[i].left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            // An existing key, matched in any case, is overwritten where it stands.
            lines[i] = entry;
            return;
        }
        if (!lines[i].trimmed().isEmpty())
            sectionEnd = i + 1;
    }
    // With no defaults group, a blank line separates the new header from earlier text, and the
    // entry follows the header.
    if (sectionEnd < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << kDefaultsSection;
        sectionEnd = lines.size();
    }
    lines.insert(sectionEnd, entry);
}

// The program path as one argument of a desktop entry's Exec key.
QString ExecArgument(const QString &path)
{
    // Quoting and value escaping run in turn: /opt/a$b becomes "/opt/a\\$b", which ExecProgram
    // reads back as /opt/a$b.
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The value itself escapes backslashes once more, and field codes start with "%".
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

void RunWhenPresent(const QString &program, const QString &folder)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return;
    QProcess process;
    process.start(found, {folder});
    // The wait is at most a minute, and neither the start nor the exit code is checked, so a
    // failing tool does not fail Associate.
    process.waitForFinished(60000);
}

} // namespace

const std::vector<TFileAssociations::TKind> &TFileAssociations::Kinds()
{
    // The order here is the order of the types in the package and in the entry's MimeType list.
    static const std::vector<TKind> kinds = {
        {"SCD", "Levymarch.Schedule"},          {"RTF", "Levymarch.Document"},
        {"PER", "Levymarch.Filing.Detail"},     {"LMF", "Levymarch.Form"},
        {"RPT", "Levymarch.Report"},            {"STF", "Levymarch.Schedule.Template"},
        {"WTF", "Levymarch.Document.Template"}, {"FTF", "Levymarch.Form.Template"},
        {"LMZ", "Levymarch.Zip.File"},          {"TSS", "Levymarch.Spreadsheet"},
        {"TST", "Levymarch.Spreadsheet.Template"}, {"TPD", "Levymarch.Credit.Schedule"},
    };
    return kinds;
}

QString TFileAssociations::MimeType(const TKind &kind)
{
    // A second type for every ".rtf" would take the common one's files from every other program.
    if (QLatin1String(kind.extension) == u"RTF")
        return QStringLiteral("application/rtf");
    // The part of the type name after its first dot, lower-cased with dots turned into dashes,
    // follows the prefix; "Filing.Detail" becomes "filing-detail".
    QString name = QString::fromLatin1(kind.typeName).section(u'.', 1).toLower();
    name.replace(u'.', u'-');
    return QStringLiteral("application/x-levymarch-") + name;
}

TFileAssociations::TFileAssociations(const QString &programPath) : m_programPath(programPath) {}

QString TFileAssociations::MimePackagePath()
{
    return QDir(XdgDataHome()).filePath(QStringLiteral("mime/packages/levymarch.xml"));
}

QString TFileAssociations::DesktopEntryPath()
{
    return QDir(XdgDataHome()).filePath(QStringLiteral("applications/") + QLatin1String(kDesktopFile));
}

QString TFileAssociations::MimeAppsPath()
{
    return QDir(XdgConfigHome()).filePath(QStringLiteral("mimeapps.list"));
}

bool TFileAssociations::IsAssociated(const TKind &kind) const
{
    const std::optional<QStringList> defaults = ReadLines(MimeAppsPath());
    // An unreadable mimeapps.list counts as not associated, and only the first desktop file listed
    // for the type counts.
    if (!defaults
        || GroupValue(*defaults, kDefaultsSection, MimeType(kind)).section(u';', 0, 0).trimmed()
               != QLatin1String(kDesktopFile))
        return false;
    return EntryStartsThisProgram();
}

bool TFileAssociations::EntryStartsThisProgram() const
{
    const std::optional<QStringList> entry = ReadLines(DesktopEntryPath());
    return entry && SameProgram(ExecProgram(GroupValue(*entry, kDesktopEntrySection, QStringLiteral("Exec"))),
                                m_programPath);
}

bool TFileAssociations::ShouldAsk() const
{
    // The flag stops the question even when some kinds are not associated.
    if (DontAskAgain())
        return false;
    for (const TKind &kind : Kinds())
        if (!IsAssociated(kind))
            return true;
    return false;
}

bool TFileAssociations::DontAskAgain()
{
    TIniFile ini;
    ini.Load(ProgramIniPath());
    // The stored value, read by IsTrueText, is returned as the don't-ask flag.
    return IsTrueText(ini.Value(QStringLiteral("FileAssociation"), QStringLiteral("AskForAssociations")));
}

bool TFileAssociations::SetDontAskAgain(bool dontAsk)
{
    const QString path = FindFileCaseless(ProgramIniPath());
    TIniFile ini;
    // Only an unreadable INI stops the save; a missing one does not.
    if (ini.Load(path) == TIniFile::TLoad::Unreadable) {
        ShowError(QStringLiteral("\"Don't ask again\" is not saved: %1 cannot be read.").arg(path));
        return false;
    }
    ini.SetValue(QStringLiteral("FileAssociation"), QStringLiteral("AskForAssociations"), YesNoText(dontAsk));
    if (!ini.Save(path)) {
        ShowError(QStringLiteral("\"Don't ask again\" cannot be saved to %1.").arg(path));
        return false;
    }
    return true;
}

QByteArray TFileAssociations::MimePackage() const
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const TKind &kind : Kinds()) {
        const QString type = MimeType(kind);
        // The common RTF type needs no package entry, so only the program's own types get globs.
        if (!type.startsWith(QStringLiteral("application/x-levymarch-")))
            continue;
        // The extension is lower-cased, and case-sensitive="false" lets any case match.
        xml += QStringLiteral("  <mime-type type=\"%1\">\n"
                              "    <comment>%2</comment>\n"
                              "    <glob pattern=\"*.%3\" case-sensitive=\"false\"/>\n"
                              "  </mime-type>\n")
                   .arg(type, QString::fromLatin1(kind.typeName).toHtmlEscaped(), QString::fromLatin1(kind.extension).toLower());
    }
    xml += QStringLiteral("</mime-info>\n");
    return xml.toUtf8();
}

QByteArray TFileAssociations::DesktopEntry() const
{
    QString types;
    // Every kind's type, the common RTF one included, is listed in the entry, while Associate sets
    // defaults only for the chosen extensions.
    for (const TKind &kind : Kinds())
        types += MimeType(kind) + u';';
    // arg fills only %1 and %2, so "%f" stays as the field code for the opened file.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Levymarch 4\n"
                          "Comment=Workbench for state tax field audits\n"
                          "Exec=%1 %f\n"
                          "MimeType=%2\n"
                          "Terminal=false\n"
                          "Categories=Office;Finance;\n")
        .arg(ExecArgument(m_programPath), types)
        .toUtf8();
}

bool TFileAssociations::Associate(const QStringList &extensions) const
{
    // A line break would end the Exec key and start another.
    if (m_programPath.contains(u'\n') || m_programPath.contains(u'\r')) {
        ShowError(QStringLiteral("A program path with a line break cannot be made known to the desktop."));
        return false;
    }
    // The list is read before anything is written, so an unreadable list leaves all three files as
    // they were.
    std::optional<QStringList> lines = ReadLines(MimeAppsPath());
    if (!lines) {
        ShowError(QStringLiteral("%1 cannot be read; the file associations are left as they are.").arg(MimeAppsPath()));
        return false;
    }
    if (!WriteDesktopFile(MimePackagePath(), MimePackage()) || !WriteDesktopFile(DesktopEntryPath(), DesktopEntry()))
        return false;
    for (const TKind &kind : Kinds())
        if (extensions.contains(QLatin1String(kind.extension), Qt::CaseInsensitive))
            SetDefaultApplication(*lines, MimeType(kind), QLatin1String(kDesktopFile) + u';');
    // The lines are joined with a final newline, the form ReadLines expects when it reads them
    // back.
    if (!WriteDesktopFile(MimeAppsPath(), (lines->join(u'\n') + u'\n').toUtf8()))
        return false;
    // These tools rebuild the desktop's caches from the written files; a tool that is not
    // installed is skipped.
    RunWhenPresent(QStringLiteral("update-mime-database"), QDir(XdgDataHome()).filePath(QStringLiteral("mime")));
    RunWhenPresent(QStringLiteral("update-desktop-database"),
                   QDir(XdgDataHome()).filePath(QStringLiteral("applications")));
    return true;
}

} // namespace lm
