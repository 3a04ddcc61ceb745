#pragma once

#include <QByteArray>
#include <QString>

namespace lm {

// Writes `bytes` to path + ".LM$", syncs it and commits it in place of `path`
// (its folder is made when missing), so the file holds either its old or its
// new content. False when that cannot be done; the old file is then untouched.
bool WriteFileSafely(const QString &path, const QByteArray &bytes);

} // namespace lm
