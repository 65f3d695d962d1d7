#pragma once
// The commands' results on standard output, checked.

#include <string>

namespace workbench_commands::detail {

// Writes text to standard output; a result that cannot be written is
// reported on standard error and gives exit status 1, otherwise 0.
int print_result(const std::string& text);

// Throws input_error when plot is neither empty nor an SVG or PNG name.
void check_picture_name(const std::string& plot);

}  // namespace workbench_commands::detail
