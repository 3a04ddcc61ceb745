#pragma once

#include "config/SettingControls.h"

#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace lm {

class TConfiguration;

// The nine tabs of the configuration page and their controls. The page
// connects the buttons; the controls are bound to the settings by their names.
class TConfigurationTabs
{
public:
    explicit TConfigurationTabs(QTabWidget *tabs);

    TSettingControls &Settings() { return m_settings; }
    const TSettingControls &Settings() const { return m_settings; }
    QTableWidget *HelpGrid() const { return m_helpGrid; }

    // The custom help rows from and into the configuration.
    void ShowHelpItems(const TConfiguration &config) const;
    void CollectHelpItems(TConfiguration &config) const;
    QStringList HelpValues() const;

    // The controls whose state others follow: the FTP fields follow "Use FTP
    // Site", the margin groups the orientation, "Minimum Size" "Print to Fit Page".
    void UpdateDependentControls() const;
    // The mirror folder's availability: "found", "missing" or "disabled".
    void UpdateMirrorStatus() const;

    QPushButton *districtDefaults = nullptr;
    QPushButton *reportDefaults = nullptr;
    QPushButton *checkNow = nullptr;
    QPushButton *reinstall = nullptr;
    QPushButton *viewReadme = nullptr;
    QPushButton *mirrorNow = nullptr;
    QPushButton *clearMirrorList = nullptr;
    QPushButton *clearRecentList = nullptr;
    QPushButton *associate = nullptr;
    QPushButton *browseLogo = nullptr;
    QPushButton *browseBackground = nullptr;
    QPushButton *chooseColour = nullptr;
    QLabel *mirrorStatus = nullptr;
    QGroupBox *ftpGroup = nullptr;
    QGroupBox *portraitMargins = nullptr;
    QGroupBox *landscapeMargins = nullptr;

    // The bound control of a key, cast; nullptr when the key has no such control.
    QLineEdit *Edit(const char *key) const;
    QAbstractButton *Check(const char *key) const;
    QComboBox *List(const char *key) const;
    QGroupBox *Options(const char *key) const;

private:
    QWidget *AddTab(const QString &caption);
    QLineEdit *AddText(QFormLayout *form, const char *key, const QString &caption);
    QLineEdit *AddInformation(QFormLayout *form, const char *key, const QString &caption);
    QComboBox *AddList(QFormLayout *form, const char *key, const QString &caption, const QStringList &items,
                       bool editable);
    QCheckBox *AddCheck(QLayout *layout, const char *key, const QString &caption);
    QRadioButton *AddRadio(QLayout *layout, const char *key, const QString &caption);
    QGroupBox *AddOptions(const char *key, const QString &title, const QStringList &items);
    QLineEdit *NewEdit(QWidget *parent, const char *key);
    QLabel *NewLabel(QWidget *parent, const QString &caption, QWidget *buddy);

    void BuildGeneral();
    void BuildDistrict();
    void BuildUser();
    void BuildUpdate();
    void BuildMirror();
    void BuildEditor();
    void BuildReports();
    void BuildHelp();
    void BuildOptions();
    QGroupBox *BuildMargins(const QString &title, const char *const keys[4]);

    QTabWidget *m_tabs;
    QWidget *m_page = nullptr; // the tab being built
    TSettingControls m_settings;
    QTableWidget *m_helpGrid = nullptr;
};

} // namespace lm
