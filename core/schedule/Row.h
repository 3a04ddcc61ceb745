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
    std::unique_ptr<uint8_t[]> Cells;

    bool HasNote() const { return m_note != nullptr; }
    // Windows-1252, at most 255 characters, lines split by CR LF.
    QByteArray Note() const { return m_note ? *m_note : QByteArray(); }
    void SetNote(const QByteArray &note) { m_note = note.isEmpty() ? nullptr : std::make_unique<QByteArray>(note); }

private:
    // Most rows carry no note: kept apart, it costs such a row one pointer.
    std::unique_ptr<QByteArray> m_note;
};

} // namespace lm
