#pragma once

#include <QString>

namespace lm {

// The desktop's file dialogs as the pages ask for them; pages keep these
// behind an asker function so tests can answer in their place.

// A file name to save under, or empty when cancelled. `proposed` is a file
// name to start with, or a folder to start in.
QString AskSaveFileWithDialog(const QString &title, const QString &filter, const QString &suffix,
                              const QString &proposed);
// A file to open from `folder`, or empty when cancelled.
QString AskOpenFileWithDialog(const QString &title, const QString &filter, const QString &folder);

} // namespace lm
