#pragma once
// The quantile search passes its caller's checkpoint between points, so that
// a paused run can hold the computing thread there.

#include "critical/critical_value.hpp"

#include <functional>

namespace critical::detail {

// Calls checkpoint when it is set.  The checkpoint is foreign code: whatever
// it leaves in the exception flags is not taken for a failure of the next
// search step.
void pass_search_checkpoint(const std::function<void()>& checkpoint);

// Calls the options' checkpoint and, with report_progress, their progress
// function, each when set, under the same rule.
void pass_search_checkpoint(const search_options& options, bool report_progress, const search_progress& progress);

}  // namespace critical::detail
