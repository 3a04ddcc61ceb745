/*
 * Converts between a configured colour number and a QColor, with red in the low byte, then green,
 * then blue.
 */
#include "common/ConfiguredColour.h"

namespace lm {

QColor ColourOfNumber(quint32 number)
{
    // Example: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

quint32 NumberOfColour(const QColor &colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

} // namespace lm
