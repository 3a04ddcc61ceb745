#pragma once

#include <QString>

#include <functional>

// The boot log: "Bootlog.txt" in the program folder, written only when the
// program was started with /LOG. Every entry opens, appends, flushes and closes
// the file, so the log survives a crash; one lock keeps entries of several
// threads whole.
namespace lm {

// With `enabled` the log is created empty (an old one emptied) and written from
// now on; without it nothing is written.
void StartBootLog(bool enabled);
// One line: "mm/dd/yy hh:nn:ssa/p", two blanks, the message, CR LF.
void BootLog(const QString &message);
// The clock of the time stamps (a day value); tests set a fixed one, nullptr
// restores the real clock.
void SetBootLogClock(std::function<double()> clock);

} // namespace lm
