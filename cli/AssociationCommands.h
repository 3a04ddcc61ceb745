#pragma once

#include <QString>
#include <QStringList>

// The `associations` commands of levymarch-cli: which of the program's file
// kinds the desktop opens with it, and making it their program.
namespace lm {

int RunAssociationCommand(const QStringList &args);
QString AssociationUsage();

} // namespace lm
