#pragma once

#include <QString>
#include <QStringList>

// The `report` command of levymarch-cli: the reports of an audit folder as a
// PDF, a report file or a text file.
namespace lm {

// `args` are the words after "report"; the result is the exit status. The
// application must be a QGuiApplication: the pages are laid out with fonts.
int RunReportCommand(const QStringList &args);
QString ReportUsage();

} // namespace lm
