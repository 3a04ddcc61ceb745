#pragma once

#include "schedule/Schedule.h"

#include <QHash>
#include <QString>

#include <optional>

namespace lm {

// What the customisation table says about one control; the windows apply it.
struct TControlCustomization
{
    QString hint;          // empty: keep the control's own hint
    bool clearHint = false; // "<NONE>": the control shows no hint
    QString caption;       // labels and check boxes; empty: keep
    QString token;         // the case-management token of the control's field
    QString defaultValue;  // other controls; empty: keep
    bool enabledIntegrated = false;
    bool enabledStandalone = false;
    bool visible = false;
};

// The state's customisation of the windows: "Config.dat" (a schedule sorted on
// its control names), else the hints of "Hints.ini", else of the program INI.
// Each is looked for in the state system folder, then in the program folder.
class TCustomization
{
public:
    // Column numbers of the customisation table.
    enum TColumn { kControl = 2, kField = 3, kHint = 5, kCaption = 6, kToken = 7, kDefault = 8,
                   kEnabledIntegrated = 9, kEnabledStandalone = 10, kVisible = 11 };

    void Load();
    // The file the last Load read; empty when there was none.
    QString SourceFile() const { return m_source; }
    // True when the customisation table was loaded (not only hints).
    bool IsLoaded() const { return m_loaded; }

    std::optional<TControlCustomization> ControlCustomization(const QString &controlName) const;
    // Column 7 (token) or 6 (caption) of the field's row when that cell is not
    // empty; else the field name itself.
    QString FieldToken(const QString &fieldName) const;
    QString FieldCaption(const QString &fieldName) const;

    // Hints of the INI file: the section ("R/G Hints", "Taxpayer Hints",
    // "Main Hints") and the control name; empty when none.
    QString Hint(const QString &section, const QString &controlName) const;
    int ShowPause() const { return m_showPause; }
    int HidePause() const { return m_hidePause; }

private:
    QString FieldColumn(const QString &fieldName, int column) const;
    void LoadHints(const QString &path);

    TSchedule m_table;
    bool m_loaded = false;
    QString m_source;
    QHash<QString, QHash<QString, QString>> m_hints; // upper-cased section and control names
    int m_showPause = 500;
    int m_hidePause = 2500;
};

// The program's customisation.
TCustomization &Customization();
QString FieldToken(const QString &fieldName);
QString FieldCaption(const QString &fieldName);

} // namespace lm
