#pragma once

#include <QString>

namespace lm {

class TSchedule;
struct TImportMarkup;

// Makes an imported schedule ready to mark up: blank rows removed, every imported
// column read-only, the first date column the transaction date, the markup
// columns asked for, and the title "Imported Data From " + the file's name.
// A schedule left without rows gets the warning "No data was imported." and false.
bool FinishImport(TSchedule &schedule, const QString &fileName, const TImportMarkup &markup);

} // namespace lm
