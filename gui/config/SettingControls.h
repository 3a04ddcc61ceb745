#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace lm {

class TConfiguration;

// The controls that edit the settings of the configuration. A control's object
// name is its setting's key. Line edits and drop-downs hold the text, check
// boxes and radio buttons "Y" or "N", a group box of radio buttons (an option
// group) the index of the chosen button.
class TSettingControls
{
public:
    void Add(QWidget *control);
    const QList<QWidget *> &Controls() const { return m_controls; }
    QWidget *Find(const QString &key) const;

    enum TShow { kAll, kEditableOnly };
    // Every control, or only those inside `within`, from the configuration.
    void Show(const TConfiguration &config, const QWidget *within = nullptr, TShow which = kAll) const;
    // The values of the editable controls into the configuration; read-only
    // controls show values the program keeps and are left out.
    void Collect(TConfiguration &config) const;
    // What every control shows, for telling whether anything was changed.
    QStringList Values() const;

    static QString ControlValue(const QWidget *control);
    static void SetControlValue(QWidget *control, const QString &value);
    static bool IsReadOnly(const QWidget *control);

private:
    QList<QWidget *> m_controls;
};

} // namespace lm
