#pragma once

#include <QString>

// Writers that take a whole schedule (redlined rows included) out to the file
// formats of other programs. Each returns false after telling the user what
// went wrong; a failed export leaves no half-written target behind.
namespace lm {

class TSchedule;

bool ExportCsv(const TSchedule &schedule, const QString &fileName);
bool ExportFixedText(const TSchedule &schedule, const QString &fileName);
bool ExportDbf(const TSchedule &schedule, const QString &fileName);
bool ExportWk1(const TSchedule &schedule, const QString &fileName);
bool ExportExcel(const QString &fileName, const TSchedule &schedule);

// The column letter, "_", and the heading with every character that a database
// or dBase field name cannot hold replaced by "_".
QString ExportFieldName(const TSchedule &schedule, int col);
// A table or field name as the exports write it: every character but the ASCII
// letters, digits and "_" becomes "_".
QString CleanExportName(const QString &name);

} // namespace lm
