#pragma once

namespace lm {

// Puts what a new program folder needs into it from the installed resources:
// the "Default" state tables and the "Sample Audits" data location, each only
// when the program folder has none (nothing of the user's is ever replaced),
// and the update folder. Runs at every start, so a part the user removed comes
// back. False, after saying why, when there is nothing to seed from or a copy
// failed.
bool SeedProgramFolder();

} // namespace lm
