#pragma once

#include <QString>
#include <QStringList>

// The `taxpayer` commands of levymarch-cli (the taxpayer databases of the state
// system folder and their search) and `taxpayer-sheet` (the taxpayer
// information sheet of an audit folder as a PDF, a report file or a text file).
namespace lm {

// `args` are the words after "taxpayer"; the result is the exit status.
int RunTaxpayerCommand(const QStringList &args);
// `args` are the words after "taxpayer-sheet". The application must be a
// QGuiApplication: the page is laid out with fonts.
int RunTaxpayerSheetCommand(const QStringList &args);

QString TaxpayerUsage();

} // namespace lm
