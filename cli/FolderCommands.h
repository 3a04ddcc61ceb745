#pragma once

#include <QString>
#include <QStringList>

// The `folder` commands of levymarch-cli: list, new, show, set and filing-detail.
namespace lm {

// `args` are the words after "folder"; the result is the exit status.
int RunFolderCommand(const QStringList &args);

// The usage lines of the folder commands.
QString FolderUsage();

} // namespace lm
