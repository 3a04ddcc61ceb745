#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace lm {

class TIniFile;

// The preferences of the "Configuration" section of the program INI: every
// setting under its key with its default, and the custom Help menu items.
// The configuration window edits these values; everything else reads them.
class TConfiguration
{
public:
    enum class TKind { Text, Check, Index };
    struct TSetting
    {
        const char *key;
        TKind kind;
        const char *defaultValue;
    };
    struct THelpItem
    {
        QString caption;
        QString command;
    };
    static constexpr int kHelpItems = 15;
    static const char *const kSection; // "Configuration"

    TConfiguration();

    // Every setting, in the order of the configuration window's tabs.
    static const std::vector<TSetting> &Settings();
    static const TSetting *FindSetting(const QString &key);

    // The value as stored ("Y"/"N" for check boxes, the item index for option groups).
    QString Value(const QString &key) const;
    // False for an unknown key.
    bool SetValue(const QString &key, const QString &value);
    bool IsChecked(const QString &key) const;
    void SetChecked(const QString &key, bool checked);
    int IntValue(const QString &key, int fallback) const;

    const std::array<THelpItem, kHelpItems> &HelpItems() const { return m_helpItems; }
    void SetHelpItem(int index, const THelpItem &item);

    // Every setting back to its default, the help items empty.
    void Reset();
    // Reads the section's values over the current ones: a missing key keeps its value.
    void ReadFrom(const TIniFile &ini);
    // Replaces the section with every setting and the 15 help rows.
    void WriteTo(TIniFile &ini) const;

    // The folder that holds the audit folders: DataLocation, else the default one.
    QString DataLocationFolder() const;

    // What the settings mean, with the fallbacks for unreadable values.
    // The main window's colour: white when unreadable.
    quint32 BackgroundColour() const;
    // The auto-save timer's interval: at least a minute.
    int AutoSaveMilliseconds() const;
    // The length of the recent work list: 0 when negative or unreadable.
    int RecentWorkCount() const;

    // The texts a field of the configuration window is rewritten to when it is
    // left: a margin read by the money reader as "0.00", an auto-save interval
    // of at least 60 seconds (60 when unreadable).
    static QString MarginText(const QString &text);
    static QString AutoSaveIntervalText(const QString &text);

private:
    std::vector<QString> m_values;
    std::array<THelpItem, kHelpItems> m_helpItems;
};

// The program's configuration.
TConfiguration &Configuration();

} // namespace lm
