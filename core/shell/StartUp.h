#pragma once

namespace lm {

class IStateChooser;

// Starts the program without windows, for the command-line tool: seeds the
// program folder, loads the configuration (choosing the state at the first
// run), processes the kill-file list and makes the case working folder. False,
// after the message was shown, when the program cannot start.
bool StartHeadless(IStateChooser &chooser);

} // namespace lm
