#pragma once

#include <QString>
#include <QUrl>

namespace lm {

// What the Help menu may open: web addresses (http, https) and documents that
// exist (by their extension: .pdf, .chm, .hlp, .htm, .html, .txt, .rtf, .doc,
// .docx, .odt, .xls, .xlsx, .ods, .csv, .png, .jpg); nothing is ever run.

// A web address as is; else, for a document, the existing file of a full path,
// or the file of a name's bare name in the program folder, else in the state
// system folder. An invalid address when it is none of these.
QUrl HelpTargetUrl(const QString &target);

// Opens the address with the desktop's program for it; an error message when
// it is no web address nor existing document, or the desktop cannot open it.
bool OpenHelpTarget(const QString &target);

} // namespace lm
