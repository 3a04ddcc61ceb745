/*
 * Implements the progress sink that ignores reports and never aborts.
 */
#include "common/Progress.h"

namespace lm {

void NullProgress::SetCaption(const QString &) {}
void NullProgress::SetPosition(qint64, qint64) {}
bool NullProgress::Aborted() { return false; }

} // namespace lm
