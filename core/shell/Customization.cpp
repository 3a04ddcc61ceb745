/*
 * Loads the state's customisation from the first file found, trying Config.dat, then Hints.ini,
 * then the program INI. A Config.dat that loads becomes a table sorted for lookups by control
 * name, and its field rows give tokens and captions. A source ending in .ini, in any case, fills
 * only the hint sections and the show and hide pauses. Load clears everything first, so a missing
 * or failed source leaves the table unloaded, no hints and pauses of 500 and 2500. The free
 * functions forward to the one static instance.
 */
#include "shell/Customization.h"

#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

namespace lm {

namespace {

// The file in the state system folder, else in the program folder; empty when neither has it.
QString FindStateOrProgramFile(const QString &name)
{
    // The state system folder is searched first only when one is set; the program folder always
    // comes last.
    QStringList folders;
    if (!StateSystemFolder().isEmpty())
        folders << StateSystemFolder();
    folders << ProgramFolder();
    for (const QString &folder : folders) {
        const QString path = FindFileCaseless(QDir(folder).filePath(name));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

// Check-box columns as the table is meant to hold them; a text cell counts by the Y/N rule.
bool CellIsOn(const TSchedule &table, int col, int row)
{
    // A real check-box column gives its checked flag; any other column is read as text by
    // IsTrueText.
    return table.ColumnType(col) == ctCheckBox ? table.GetChecked(col, row) : IsTrueText(table.GetCellText(col, row));
}

const char *const kHintSections[] = {"R/G Hints", "Taxpayer Hints", "Main Hints"};

} // namespace

void TCustomization::Load()
{
    // Everything is reset before the search, so a reload after a file disappears keeps nothing of
    // the former source.
    m_table.Reset();
    m_loaded = false;
    m_hints.clear();
    m_showPause = 500;
    m_hidePause = 2500;
    m_source = FindStateOrProgramFile(QStringLiteral("Config.dat"));
    if (m_source.isEmpty())
        m_source = FindStateOrProgramFile(QStringLiteral("Hints.ini"));
    // The program INI is the last resort, and only when it exists as a file.
    if (m_source.isEmpty() && QFileInfo(FindFileCaseless(ProgramIniPath())).isFile())
        m_source = FindFileCaseless(ProgramIniPath());
    if (m_source.isEmpty())
        return;
    // An INI source gives hints only; m_loaded stays false, so ControlCustomization and the field
    // lookups find nothing.
    if (m_source.endsWith(QStringLiteral(".INI"), Qt::CaseInsensitive)) {
        LoadHints(m_source);
        return;
    }
    // BinarySearch in ControlCustomization relies on this sort.
    if (m_table.LoadFromFile(m_source)) {
        m_table.Sort(QStringLiteral("B"));
        m_loaded = true;
    } else {
        // A failed load drops whatever was read, so no partial table is left behind.
        m_table.Reset();
    }
}

void TCustomization::LoadHints(const QString &path)
{
    TIniFile ini;
    ini.Load(path);
    for (const char *name : kHintSections) {
        const QString section = QLatin1String(name);
        // operator[] creates each section's entry even when the INI lacks that section.
        QHash<QString, QString> &hints = m_hints[section.toUpper()];
        // Keys are upper-cased so that Hint matches in any case; a key repeated in another case
        // replaces the earlier value.
        for (const QString &key : ini.Keys(section))
            hints.insert(key.toUpper(), ini.Value(section, key));
    }
    const QString settings = QStringLiteral("Settings");
    bool ok = false;
    // A value that is not a number, or is negative, falls back to the default: "abc" or "-5" gives
    // 500.
    m_showPause = ini.Value(settings, QStringLiteral("Show Pause"), QStringLiteral("500")).trimmed().toInt(&ok);
    if (!ok || m_showPause < 0)
        m_showPause = 500;
    m_hidePause = ini.Value(settings, QStringLiteral("Hide Pause"), QStringLiteral("2500")).trimmed().toInt(&ok);
    if (!ok || m_hidePause < 0)
        m_hidePause = 2500;
}

std::optional<TControlCustomization> TCustomization::ControlCustomization(const QString &controlName) const
{
    int row = 0;
    // There is no result when only hints were loaded, when the name is empty, or when no row has
    // that control name.
    if (!m_loaded || controlName.isEmpty() || !m_table.BinarySearch(kControl, controlName, row))
        return std::nullopt;
    TControlCustomization result;
    const QString hint = m_table.GetCellText(kHint, row).trimmed();
    // "<NONE>" in any case clears the hint and leaves hint empty; an empty cell also leaves it
    // empty, which means keep.
    result.clearHint = hint.compare(QLatin1String("<NONE>"), Qt::CaseInsensitive) == 0;
    if (!result.clearHint)
        result.hint = hint;
    result.caption = m_table.GetCellText(kCaption, row).trimmed();
    result.token = m_table.GetCellText(kToken, row).trimmed();
    result.defaultValue = m_table.GetCellText(kDefault, row).trimmed();
    result.enabledIntegrated = CellIsOn(m_table, kEnabledIntegrated, row);
    result.enabledStandalone = CellIsOn(m_table, kEnabledStandalone, row);
    result.visible = CellIsOn(m_table, kVisible, row);
    return result;
}

QString TCustomization::FieldColumn(const QString &fieldName, int column) const
{
    int row = 0;
    if (!m_loaded || fieldName.isEmpty() || !m_table.FindExact(fieldName, kField, row, 1))
        return fieldName;
    // A found row with an empty cell returns the field name, just as a missing row does.
    const QString value = m_table.GetCellText(column, row).trimmed();
    return value.isEmpty() ? fieldName : value;
}

QString TCustomization::FieldToken(const QString &fieldName) const
{
    return FieldColumn(fieldName, kToken);
}

QString TCustomization::FieldCaption(const QString &fieldName) const
{
    return FieldColumn(fieldName, kCaption);
}

QString TCustomization::Hint(const QString &section, const QString &controlName) const
{
    // A missing section or control gives QHash's default value, an empty string.
    return m_hints.value(section.toUpper()).value(controlName.toUpper());
}

TCustomization &Customization()
{
    static TCustomization customization;
    return customization;
}

QString FieldToken(const QString &fieldName)
{
    return Customization().FieldToken(fieldName);
}

QString FieldCaption(const QString &fieldName)
{
    return Customization().FieldCaption(fieldName);
}

} // namespace lm
