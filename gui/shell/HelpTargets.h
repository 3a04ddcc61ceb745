#pragma once

#include <QString>
#include <QUrl>

namespace lm {

// What the Help menu may open: web addresses (http, https) and documents that
// exist; nothing is ever run as a command.

// A web address as is; else a file of that name in the program folder, else
// in the state system folder, else the name as written when it is an existing
// file. An invalid address when it is none of these.
QUrl HelpTargetUrl(const QString &target);

// Opens the address with the desktop's program for it; an error message when
// it is no web address nor existing document, or the desktop cannot open it.
bool OpenHelpTarget(const QString &target);

} // namespace lm
