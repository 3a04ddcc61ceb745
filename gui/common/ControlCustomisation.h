#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace lm {

// Sets a control to the default value of its customisation row.
using TDefaultValueSetter = std::function<void(QWidget *control, const QString &value)>;

// Applies the loaded customisation table (Config.dat) to a window: each of
// `controls` by its object name, and each label inside `within` by the name of
// the control it labels (labels without one are left alone). A row gives the
// hint, the caption of labels and buttons, the enabled state (integrated or
// standalone mode) and the visibility; other controls take its default value
// through `setDefault` when one is given. Nothing happens when no table is loaded.
void ApplyCustomisation(const QList<QWidget *> &controls, const QWidget *within, bool integrated,
                        const TDefaultValueSetter &setDefault = {});

} // namespace lm
