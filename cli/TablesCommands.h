#pragma once

#include <QString>
#include <QStringList>

// The `tables` commands of levymarch-cli: compile and info.
namespace lm {

// `args` are the words after "tables"; the result is the exit status.
int RunTablesCommand(const QStringList &args);

// The usage lines of the tables commands, one per command.
QString TablesUsage();

} // namespace lm
