#pragma once

#include <QColor>

namespace lm {

// Colours of the configuration are kept as the number of a Windows colour:
// red in the low byte, then green, then blue.
QColor ColourOfNumber(quint32 number);
quint32 NumberOfColour(const QColor &colour);

} // namespace lm
