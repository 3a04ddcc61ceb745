#pragma once

#include <QString>
#include <QStringList>

// The `config` commands of levymarch-cli: the "Configuration" section of the program INI.
namespace lm {

// `args` are the words after "config"; the result is the exit status.
int RunConfigCommand(const QStringList &args);

// The usage lines of the config commands.
QString ConfigUsage();

} // namespace lm
