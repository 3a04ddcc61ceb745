#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lm {

// Writes an OLE2 compound file (the container of .xls workbooks) holding one
// stream made of `parts` in order, and syncs it to disk. False, with no file
// left behind and the reason in `error`, when it cannot be written.
bool WriteCompoundFile(const QString &fileName, const QString &streamName, const QList<QByteArray> &parts,
                       QString &error);

} // namespace lm
