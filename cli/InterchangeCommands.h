#pragma once

#include <QString>
#include <QStringList>

// The `import` and `export` commands of levymarch-cli.
namespace lm {

// `args` are the words after "import" or "export"; the result is the exit status.
int RunImportCommand(const QStringList &args);
int RunExportCommand(const QStringList &args);

// The usage lines of the two commands.
QString InterchangeUsage();

} // namespace lm
