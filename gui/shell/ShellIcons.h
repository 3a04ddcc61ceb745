#pragma once

#include "audit/FileKind.h"

#include <QIcon>

namespace lm {

// The icons of the explorer and the main toolbar: the desktop theme's
// freedesktop icons, else the style's own standard icons.
enum class TShellIcon {
    TreeGroup,
    AuditFolder,
    FileGroup,
    Schedule,
    Document,
    Spreadsheet,
    Report,
    File,
    Configuration,
    Browse,
    Close,
    Open,
    New,
    Help,
};

QIcon ShellIcon(TShellIcon icon);
// The icon of a file node.
QIcon FileKindIcon(FileKind kind);

} // namespace lm
