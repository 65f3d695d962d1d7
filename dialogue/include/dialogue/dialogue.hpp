#pragma once
// The one fixed dialogue of the tau test, from the banner to the stop.

#include "dialogue/console_window.hpp"

namespace dialogue {

// Runs the whole dialogue in the window on the calling (worker) thread and
// returns the process exit code: 0 after the stop, 1 after a run-time error.
// Connected units are closed before it returns.
int run_dialogue(console_window& window);

}  // namespace dialogue
