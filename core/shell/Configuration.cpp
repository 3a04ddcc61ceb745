/*
 * Holds the program's settings as a fixed list of keys, kinds and default values, with each
 * setting's current value kept in m_values at the same index. Reset fills the values from the
 * defaults; ReadFrom then overlays what the ini file's Configuration section holds, and WriteTo
 * replaces that section with every setting and every help row. Keys are found without regard to
 * case by a linear search of the list. Configuration() returns the one instance used across the
 * program.
 */
#include "shell/Configuration.h"

#include "common/IniFile.h"
#include "common/Money.h"
#include "common/ProgramFolders.h"

#include <QRegularExpression>

#include <algorithm>

namespace lm {

const char *const TConfiguration::kSection = "Configuration";

namespace {

using TKind = TConfiguration::TKind;

// The position of each entry is also the index of its value in m_values and fixes the order in
// which WriteTo writes the keys. Check settings default to "Y" or "N".
const std::vector<TConfiguration::TSetting> kSettings = {
    // General
    {"Department", TKind::Text, ""},
    {"State", TKind::Text, ""},
    {"Division", TKind::Text, ""},
    {"Section", TKind::Text, ""},
    // District
    {"DistrictName", TKind::Text, ""},
    {"DistrictAddress1", TKind::Text, ""},
    {"DistrictAddress2", TKind::Text, ""},
    {"DistrictAddress3", TKind::Text, ""},
    {"AuditSupervisor", TKind::Text, ""},
    {"SupervisorTitle", TKind::Text, ""},
    {"DistrictTelephone", TKind::Text, ""},
    {"DistrictFax", TKind::Text, ""},
    {"SupervisorEmail", TKind::Text, ""},
    // User
    {"AuditorID", TKind::Text, ""},
    {"AuditorName", TKind::Text, ""},
    {"UserTitle", TKind::Text, ""},
    {"AuditorAddress1", TKind::Text, ""},
    {"AuditorAddress2", TKind::Text, ""},
    {"AuditorTelephone", TKind::Text, ""},
    {"AuditorFax", TKind::Text, ""},
    {"AuditorEmail", TKind::Text, ""},
    {"UserID", TKind::Text, ""},
    {"User1", TKind::Text, ""},
    {"User2", TKind::Text, ""},
    {"User3", TKind::Text, ""},
    {"User4", TKind::Text, ""},
    {"User5", TKind::Text, ""},
    // Update
    {"AutomaticUpdate", TKind::Check, "Y"},
    {"UseURL", TKind::Check, "Y"},
    {"UseFTP", TKind::Check, "N"},
    {"UpdateURL", TKind::Text, "https://updates.levymarch.invalid/lm4/"},
    {"FtpSite", TKind::Text, ""},
    {"FtpUser", TKind::Text, ""},
    {"FtpPassword", TKind::Text, ""},
    {"FtpHostDir", TKind::Text, ""},
    {"FtpUploadDir", TKind::Text, ""},
    {"CheckProgramFiles", TKind::Check, "Y"},
    {"CheckTemplates", TKind::Check, "Y"},
    {"CheckHelp", TKind::Check, "Y"},
    {"ProxyServer", TKind::Text, ""},
    {"LastUpdate", TKind::Text, ""},
    {"NewVersionFlag", TKind::Check, "N"},
    {"ExeDate", TKind::Text, ""},
    {"ExeVersion", TKind::Text, ""},
    {"TemplateVersion", TKind::Text, ""},
    {"HelpVersion", TKind::Text, ""},
    // Mirror
    {"UseMirror", TKind::Check, "N"},
    {"MirrorFolder", TKind::Text, ""},
    {"MirrorOnStartUp", TKind::Check, "Y"},
    {"MirrorInRealTime", TKind::Check, "Y"},
    {"MirrorInBackground", TKind::Check, "Y"},
    // Editor
    {"UseAutoCompletion", TKind::Check, "Y"},
    {"UseImpliedDecimal", TKind::Check, "N"},
    {"EditorFontName", TKind::Text, "Arial"},
    {"EditorFontSize", TKind::Text, "10"},
    {"ValidateData", TKind::Check, "N"},
    {"UseBackups", TKind::Check, "Y"},
    {"UseTimedSaves", TKind::Check, "Y"},
    {"AutoSaveInterval", TKind::Text, "600"},
    // Reports
    {"MarginTop", TKind::Text, "0.25"},
    {"MarginBottom", TKind::Text, "0.60"},
    {"MarginLeft", TKind::Text, "0.25"},
    {"MarginRight", TKind::Text, "0.25"},
    {"lsMarginTop", TKind::Text, "0.25"},
    {"lsMarginBottom", TKind::Text, "0.25"},
    {"lsMarginLeft", TKind::Text, "0.75"},
    {"lsMarginRight", TKind::Text, "0.60"},
    {"PageOrientation", TKind::Index, "0"},
    {"PaperSize", TKind::Index, "0"},
    {"ReportHeading1", TKind::Text, "DEPARTMENT OF REVENUE"},
    {"ReportHeading2", TKind::Text, "Field Audit Section"},
    {"ReportLogo", TKind::Text, ""},
    {"GrayscaleLogo", TKind::Check, "Y"},
    {"UseLineNumbers", TKind::Check, "Y"},
    {"DefaultPrinter", TKind::Text, "Windows Default"},
    {"PrinterFontName", TKind::Text, "Arial"},
    {"PrinterFontSize", TKind::Text, "10"},
    {"PrintToFit", TKind::Check, "Y"},
    {"MinimumFontSize", TKind::Text, "7"},
    {"PrintDirectToPrinter", TKind::Check, "N"},
    {"LinesPerInch", TKind::Text, "6"},
    {"LineShading", TKind::Check, "N"},
    // Help
    {"UseCustomHelp", TKind::Check, "Y"},
    // Options
    {"RecentWorkCount", TKind::Text, "10"},
    {"BackgroundImage", TKind::Text, ""},
    {"BackgroundColor", TKind::Text, "16777215"},
    {"DataLocation", TKind::Text, ""},
    {"ExternalWPExt", TKind::Text, "wpd"},
    {"MonthlyInterest", TKind::Check, "N"},
    {"RefundInterest", TKind::Check, "Y"},
    {"PromoteWeekend", TKind::Check, "Y"},
    {"PromoteHoliday", TKind::Check, "Y"},
    {"FloppyDrive", TKind::Text, "A:\\"},
};

// A linear search without regard to case; -1 for an unknown key, which Value turns into empty text
// and SetValue into false.
int SettingIndex(const QString &key)
{
    for (size_t i = 0; i < kSettings.size(); ++i)
        if (key.compare(QLatin1String(kSettings[i].key), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

TConfiguration::TConfiguration()
{
    Reset();
}

const std::vector<TConfiguration::TSetting> &TConfiguration::Settings()
{
    return kSettings;
}

const TConfiguration::TSetting *TConfiguration::FindSetting(const QString &key)
{
    const int index = SettingIndex(key);
    // The pointer points into the static list, so it stays valid for the whole program run.
    return index < 0 ? nullptr : &kSettings[size_t(index)];
}

QString TConfiguration::Value(const QString &key) const
{
    const int index = SettingIndex(key);
    // An unknown key gives empty text, just as a setting with an empty value does.
    return index < 0 ? QString() : m_values[size_t(index)];
}

bool TConfiguration::SetValue(const QString &key, const QString &value)
{
    const int index = SettingIndex(key);
    // An unknown key stores nothing, so SetChecked with an unknown key has no effect.
    if (index < 0)
        return false;
    // A check box stores its state, whatever spelling of it was given.
    m_values[size_t(index)] = kSettings[size_t(index)].kind == TKind::Check ? YesNoText(IsTrueText(value)) : value;
    return true;
}

bool TConfiguration::IsChecked(const QString &key) const
{
    return IsTrueText(Value(key));
}

void TConfiguration::SetChecked(const QString &key, bool checked)
{
    SetValue(key, YesNoText(checked));
}

int TConfiguration::IntValue(const QString &key, int fallback) const
{
    bool ok = false;
    // The value is trimmed before it is parsed, so " 12 " gives 12, while "12.5" or empty text
    // gives the fallback.
    const int value = Value(key).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void TConfiguration::SetHelpItem(int index, const THelpItem &item)
{
    // An index outside 0 to kHelpItems - 1 is ignored without a message.
    if (index >= 0 && index < kHelpItems)
        m_helpItems[size_t(index)] = item;
}

void TConfiguration::Reset()
{
    m_values.clear();
    for (const TSetting &setting : kSettings)
        m_values.push_back(QString::fromLatin1(setting.defaultValue));
    m_helpItems = {};
}

void TConfiguration::ReadFrom(const TIniFile &ini)
{
    const QString section = QLatin1String(kSection);
    for (size_t i = 0; i < kSettings.size(); ++i) {
        const QString key = QLatin1String(kSettings[i].key);
        // A key that the ini file lacks keeps its current value, which is the default only after
        // Reset. Values go through SetValue, so check settings are stored in their normal form.
        if (ini.HasKey(section, key))
            SetValue(key, ini.Value(section, key));
    }
    // Help rows are found by their prefix and row number, whatever the case; rows past 15 are ignored.
    static const QRegularExpression helpKey(QStringLiteral("^Help(Caption|Command)(\\d+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString &key : ini.Keys(section)) {
        const QRegularExpressionMatch match = helpKey.match(key);
        if (!match.hasMatch())
            continue;
        // The regex admits digits only, so the one case left is a row outside 1 to kHelpItems. A
        // digit string too long for int fails to convert, gives 0 and is skipped with the others.
        const int row = match.captured(2).toInt();
        if (row < 1 || row > kHelpItems)
            continue;
        THelpItem &item = m_helpItems[size_t(row - 1)];
        (match.captured(1).compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0 ? item.caption : item.command) =
            ini.Value(section, key);
    }
}

void TConfiguration::WriteTo(TIniFile &ini) const
{
    const QString section = QLatin1String(kSection);
    // Erasing first drops any key that is not in the list, such as help rows past kHelpItems.
    // Every help row is then written, even an empty one.
    ini.EraseSection(section);
    for (size_t i = 0; i < kSettings.size(); ++i)
        ini.SetValue(section, QLatin1String(kSettings[i].key), m_values[i]);
    for (int row = 1; row <= kHelpItems; ++row) {
        ini.SetValue(section, QStringLiteral("HelpCaption%1").arg(row), m_helpItems[size_t(row - 1)].caption);
        ini.SetValue(section, QStringLiteral("HelpCommand%1").arg(row), m_helpItems[size_t(row - 1)].command);
    }
}

QString TConfiguration::DataLocationFolder() const
{
    const QString location = Value(QStringLiteral("DataLocation")).trimmed();
    // A blank or all-blank DataLocation falls back to DefaultDataLocation.
    return location.isEmpty() ? DefaultDataLocation() : location;
}

quint32 TConfiguration::BackgroundColour() const
{
    constexpr quint32 kWhite = 16777215;
    bool ok = false;
    const quint32 colour = Value(QStringLiteral("BackgroundColor")).trimmed().toUInt(&ok);
    // 16777215 is 0xFFFFFF, the largest 24-bit value. Unreadable text, a negative number such as
    // "-1" and anything larger all give it.
    return ok && colour <= kWhite ? colour : kWhite;
}

int TConfiguration::AutoSaveMilliseconds() const
{
    // The stored text goes through the same clamp as input: "30" and "abc" both give 60000 ms, and
    // the maximum of 86400 s gives 86400000, which fits in an int.
    return AutoSaveIntervalText(Value(QStringLiteral("AutoSaveInterval"))).toInt() * 1000;
}

int TConfiguration::RecentWorkCount() const
{
    // A negative or unreadable count gives 0.
    return qMax(IntValue(QStringLiteral("RecentWorkCount"), 0), 0);
}

QString TConfiguration::MarginText(const QString &text)
{
    return FormatFixed(ParseNumber(text), 0, 2);
}

QString TConfiguration::AutoSaveIntervalText(const QString &text)
{
    constexpr int kMinimumSeconds = 60;
    // Anything past a day is as good as never and would overflow the timer.
    constexpr int kMaximumSeconds = 24 * 60 * 60;
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    // "30" gives "60", "100000" gives "86400", and empty or non-numeric text gives "60".
    return QString::number(ok ? std::clamp(seconds, kMinimumSeconds, kMaximumSeconds) : kMinimumSeconds);
}

TConfiguration &Configuration()
{
    // Built on the first call; C++ makes the initialisation of a function-local static happen
    // once, even when several threads call at the same time.
    static TConfiguration configuration;
    return configuration;
}

} // namespace lm
