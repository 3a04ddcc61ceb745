#pragma once

#include <QString>
#include <QStringList>

// The `findings` command of levymarch-cli: the findings of an audit as JSON.
namespace lm {

// `args` are the words after "findings"; the result is the exit status.
int RunFindingsCommand(const QStringList &args);
QString FindingsUsage();

} // namespace lm
