/*
 * Applies rows of the customisation table to a window's controls. Each control is looked up by its
 * object name, and each label by the object name of its buddy. ApplyRow then sets the hint,
 * caption, enabled state, visibility and default value from the row.
 */
#include "common/ControlCustomisation.h"

#include "shell/Customization.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace lm {

namespace {

// A control without a row is left as it is. clearHint wins over any hint, and an empty caption
// keeps the current text. The enabled flag is picked by mode. Only controls that are neither
// labels nor buttons take a default value, and only when a setter was given.
void ApplyRow(QWidget *control, const QString &key, bool isLabel, bool integrated,
              const TDefaultValueSetter &setDefault)
{
    const std::optional<TControlCustomization> custom = Customization().ControlCustomization(key);
    if (!custom)
        return;
    if (custom->clearHint)
        control->setToolTip(QString());
    else if (!custom->hint.isEmpty())
        control->setToolTip(custom->hint);
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!custom->caption.isEmpty()) {
        if (isLabel)
            static_cast<QLabel *>(control)->setText(custom->caption);
        else if (button)
            button->setText(custom->caption);
    }
    control->setEnabled(integrated ? custom->enabledIntegrated : custom->enabledStandalone);
    control->setVisible(custom->visible);
    if (!isLabel && !button && !custom->defaultValue.isEmpty() && setDefault)
        setDefault(control, custom->defaultValue);
}

} // namespace

void ApplyCustomisation(const QList<QWidget *> &controls, const QWidget *within, bool integrated,
                        const TDefaultValueSetter &setDefault)
{
    // With no table loaded, no control is touched.
    if (!Customization().IsLoaded())
        return;
    for (QWidget *control : controls)
        ApplyRow(control, control->objectName(), false, integrated, setDefault);
    // A label takes the row of the control it labels.
    for (QLabel *label : within->findChildren<QLabel *>())
        if (label->buddy())
            ApplyRow(label, label->buddy()->objectName(), true, integrated, setDefault);
}

} // namespace lm
