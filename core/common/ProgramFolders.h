#pragma once

#include <QString>

// The folders that decide where system tables come from. Start-up sets them once
// the state is chosen; until then both are empty and no table is provisioned.
namespace lm {

void SetStateSystemFolder(const QString &folder);
QString StateSystemFolder();
void SetDefaultTablesFolder(const QString &folder);
QString DefaultTablesFolder();

// True when `folder` is the state system folder (compared without regard to case).
bool IsStateSystemFolder(const QString &folder);

} // namespace lm
