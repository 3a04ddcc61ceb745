#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>

namespace lm {

// One schedule row: its state and its fixed-length cell record.
struct TRow
{
    uint8_t Highlight = 0; // 0 none, 1 yellow, 2 aqua, 3 lime green, 4 red
    bool Redlined = false;
    uint8_t Flags = 0;     // bit 1 (value 2) mirrors Highlight != 0
    QByteArray Note;       // Windows-1252, at most 255 characters, lines split by CR LF
    std::unique_ptr<uint8_t[]> Cells;

    bool HasNote() const { return !Note.isEmpty(); }
};

} // namespace lm
