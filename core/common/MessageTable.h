#pragma once

#include <QString>

namespace lm {

// Replaces a few fixed messages by the system's own texts: the first row of the
// table with the same category and key (upper-cased, trimmed) wins, otherwise
// `defaultText` stands. Category 1 and 2: a missing file read by the schedule
// reader (whole load and header only); 3: releasing a case.
QString LookupMessage(const QString &key, int category, const QString &defaultText);

} // namespace lm
