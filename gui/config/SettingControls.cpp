/*
 * Keeps an ordered list of controls, each keyed by its object name, and moves values between them
 * and a TConfiguration. Show writes stored values into the controls, Collect reads edited values
 * back, and Values takes a snapshot of the displayed text. Each of them walks the list in the
 * order Add was called. ControlValue and SetControlValue convert between a widget's state and its
 * stored text for each kind of widget. Only a line edit with its read-only flag set counts as
 * read-only.
 */
#include "config/SettingControls.h"

#include "common/IniFile.h"
#include "shell/Configuration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace lm {

namespace {

// The radio buttons of an option group, in the order they were made.
QList<QRadioButton *> OptionButtons(const QWidget *group)
{
    // Only direct children count. A radio button inside a nested widget is not part of the option
    // group, and it does not shift the stored indices.
    return group->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void TSettingControls::Add(QWidget *control)
{
    m_controls.append(control);
}

QWidget *TSettingControls::Find(const QString &key) const
{
    // Keys match regardless of case, so "askforassociations" finds "AskForAssociations". If two
    // names differ only in case, the first one added wins.
    for (QWidget *control : m_controls)
        if (control->objectName().compare(key, Qt::CaseInsensitive) == 0)
            return control;
    return nullptr;
}

void TSettingControls::Show(const TConfiguration &config, const QWidget *within, TShow which) const
{
    // A null `within` means the whole list. kEditableOnly leaves read-only line edits showing what
    // they already show.
    for (QWidget *control : m_controls)
        if ((!within || within->isAncestorOf(control)) && (which == kAll || !IsReadOnly(control)))
            SetControlValue(control, config.Value(control->objectName()));
}

void TSettingControls::Collect(TConfiguration &config) const
{
    for (const QWidget *control : m_controls)
        if (!IsReadOnly(control))
            config.SetValue(control->objectName(), ControlValue(control));
}

QStringList TSettingControls::Values() const
{
    QStringList values;
    for (const QWidget *control : m_controls)
        values << ControlValue(control);
    return values;
}

QString TSettingControls::ControlValue(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return YesNoText(button->isChecked());
    // Returns the position of the first checked direct radio button. With none checked the result
    // is "0", which is the same text as when the first button is checked.
    if (const auto *group = qobject_cast<const QGroupBox *>(control)) {
        const QList<QRadioButton *> buttons = OptionButtons(group);
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                return QString::number(i);
        return QStringLiteral("0");
    }
    // Any other kind of widget yields an empty string, and Collect stores that empty string under
    // the widget's name.
    return QString();
}

void TSettingControls::SetControlValue(QWidget *control, const QString &value)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(value);
        // Moving the cursor to the start makes a value longer than the box show its beginning
        // instead of its end.
        edit->setCursorPosition(0);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(value);
        } else {
            // A value outside the list is kept as it was stored, not dropped.
            int index = combo->findText(value, Qt::MatchFixedString);
            // The lookup ignores case. A stored "B4" that is not in the list is appended and
            // selected. An empty value that is not in the list leaves index at -1, which clears
            // the selection instead of adding a blank item.
            if (index < 0 && !value.isEmpty()) {
                combo->addItem(value);
                index = combo->count() - 1;
            }
            combo->setCurrentIndex(index);
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setChecked(IsTrueText(value));
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        const QList<QRadioButton *> buttons = OptionButtons(group);
        bool ok = false;
        // Text that is not a number, or that is out of range, changes nothing, and the previously
        // checked button stays checked. For example, "5" with three buttons is ignored.
        const int index = value.trimmed().toInt(&ok);
        if (ok && index >= 0 && index < buttons.size())
            buttons[index]->setChecked(true);
    }
}

bool TSettingControls::IsReadOnly(const QWidget *control)
{
    const auto *edit = qobject_cast<const QLineEdit *>(control);
    return edit && edit->isReadOnly();
}

} // namespace lm
