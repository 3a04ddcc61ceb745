#pragma once

#include <QString>

class QWidget;

namespace lm {

// A dialog's position in the program INI, "Left" and "Top" of its own
// section, so that it opens where the user last left it.
void RestoreWindowPosition(QWidget *window, const QString &section);
void SaveWindowPosition(const QWidget *window, const QString &section);

} // namespace lm
