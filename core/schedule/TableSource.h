#pragma once

#include <QString>

// The readable text form of a schedule that the shipped tables and templates are
// kept in, so that a change to them is a change to a text file (resources/README.md
// describes the format).
namespace lm {

class TSchedule;

// Builds a new, empty `schedule` from the text; false with `error` naming the
// line and the fault.
bool ReadTableSource(const QString &text, TSchedule &schedule, QString &error);

// Reads a source file and writes the schedule file it describes, through a
// temporary file; false with `error` naming the file, the line and the fault.
bool CompileTableSource(const QString &sourceFile, const QString &tableFile, QString &error);

} // namespace lm
