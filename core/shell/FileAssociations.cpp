#include "shell/FileAssociations.h"

#include "common/IniFile.h"
#include "common/ProgramFolders.h"
#include "common/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace lm {

namespace {

const QString kDefaultsSection = QStringLiteral("[Default Applications]");

QString EnvironmentFolder(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    // The base directory specification ignores relative paths.
    return QDir::isAbsolutePath(value) ? value : QDir::home().filePath(fallback);
}

QStringList ReadLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.read(TFileAssociations::kMaxFileSize)).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool IsSectionLine(const QString &line)
{
    return line.trimmed().startsWith(u'[');
}

// The value of `key` in the [Default Applications] group of mimeapps.list.
QString DefaultApplication(const QStringList &lines, const QString &key)
{
    bool inSection = false;
    for (const QString &line : lines) {
        if (IsSectionLine(line)) {
            inSection = line.trimmed() == kDefaultsSection;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inSection && equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

// Sets `key` in the [Default Applications] group, keeping every other line.
void SetDefaultApplication(QStringList &lines, const QString &key, const QString &value)
{
    const QString entry = key + u'=' + value;
    qsizetype sectionEnd = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsSectionLine(lines[i])) {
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
            lines[i] = entry;
            return;
        }
        if (!lines[i].trimmed().isEmpty())
            sectionEnd = i + 1;
    }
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
    process.waitForFinished(60000);
}

} // namespace

const std::vector<TFileAssociations::TKind> &TFileAssociations::Kinds()
{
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
    QString name = QString::fromLatin1(kind.typeName).section(u'.', 1).toLower();
    name.replace(u'.', u'-');
    return QStringLiteral("application/x-levymarch-") + name;
}

TFileAssociations::TFileAssociations(const QString &programPath) : m_programPath(programPath) {}

QString TFileAssociations::DataHome()
{
    return EnvironmentFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString TFileAssociations::ConfigHome()
{
    return EnvironmentFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString TFileAssociations::MimePackagePath()
{
    return QDir(DataHome()).filePath(QStringLiteral("mime/packages/levymarch.xml"));
}

QString TFileAssociations::DesktopEntryPath()
{
    return QDir(DataHome()).filePath(QStringLiteral("applications/") + QLatin1String(kDesktopFile));
}

QString TFileAssociations::MimeAppsPath()
{
    return QDir(ConfigHome()).filePath(QStringLiteral("mimeapps.list"));
}

bool TFileAssociations::IsAssociated(const TKind &kind) const
{
    const QString value = DefaultApplication(ReadLines(MimeAppsPath()), MimeType(kind));
    return value.section(u';', 0, 0).trimmed() == QLatin1String(kDesktopFile);
}

bool TFileAssociations::ShouldAsk() const
{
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
    return IsTrueText(ini.Value(QStringLiteral("FileAssociation"), QStringLiteral("AskForAssociations")));
}

bool TFileAssociations::SetDontAskAgain(bool dontAsk)
{
    TIniFile ini;
    ini.Load(ProgramIniPath());
    ini.SetValue(QStringLiteral("FileAssociation"), QStringLiteral("AskForAssociations"), YesNoText(dontAsk));
    return QDir().mkpath(ProgramFolder()) && ini.Save(ProgramIniPath());
}

QByteArray TFileAssociations::MimePackage() const
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const TKind &kind : Kinds()) {
        const QString type = MimeType(kind);
        if (!type.startsWith(QStringLiteral("application/x-levymarch-")))
            continue;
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
    for (const TKind &kind : Kinds())
        types += MimeType(kind) + u';';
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
    if (m_programPath.contains(u'\n') || m_programPath.contains(u'\r'))
        return false;
    if (!WriteFileSafely(MimePackagePath(), MimePackage()) || !WriteFileSafely(DesktopEntryPath(), DesktopEntry()))
        return false;
    // A file too large to be read whole is left alone rather than cut short.
    if (QFileInfo(MimeAppsPath()).size() > kMaxFileSize)
        return false;
    QStringList lines = ReadLines(MimeAppsPath());
    for (const TKind &kind : Kinds())
        if (extensions.contains(QLatin1String(kind.extension), Qt::CaseInsensitive))
            SetDefaultApplication(lines, MimeType(kind), QLatin1String(kDesktopFile) + u';');
    if (!WriteFileSafely(MimeAppsPath(), (lines.join(u'\n') + u'\n').toUtf8()))
        return false;
    RunWhenPresent(QStringLiteral("update-mime-database"), QDir(DataHome()).filePath(QStringLiteral("mime")));
    RunWhenPresent(QStringLiteral("update-desktop-database"),
                   QDir(DataHome()).filePath(QStringLiteral("applications")));
    return true;
}

} // namespace lm
