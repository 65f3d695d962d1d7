#pragma once
// The critical value as the dialogue calls it: its answers passed by
// reference and written back, the warning records for too few degrees of
// freedom, and the run-time error report of a failed computation.

#include "dialogue/degrees_of_freedom_warning.hpp"

#include <cstdint>

namespace dialogue {

// Computes tau from the overall level alpha (rewritten to 0.05, widened from
// single precision, when it is exactly 0), the number of observations and
// the degrees of freedom.  For degrees of freedom of 1 or less it writes the
// two warning records to the console and leaves alpha and tau unchanged.  A
// failed computation raises a records::run_time_error of category MATH.
void critical_tau(double& alpha, std::int32_t& n_observations, std::int32_t& degrees_of_freedom, double& tau);

// The computation calls the checkpoint now and then, on the dialogue's
// thread, so that a paused run can hold that thread between two search
// points.  nullptr: no checkpoint.
using checkpoint_function = void (*)();
void set_search_checkpoint(checkpoint_function checkpoint) noexcept;

}  // namespace dialogue
