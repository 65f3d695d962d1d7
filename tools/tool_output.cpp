#include "tool_output.hpp"

#include "commands.hpp"
#include "workbench/input_error.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/format.h>

#include <cstdio>

namespace workbench_commands::detail {

int print_result(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("critical-tau: the result cannot be written to standard output\n", stderr);
        return exit_run_time_error;
    }
    return 0;
}

void check_picture_name(const std::string& plot)
{
    if (!plot.empty() && !workbench_plot::picture_kind_of(plot)) {
        throw workbench::input_error(fmt::format("--plot: \"{}\" does not end in .svg or .png", plot));
    }
}

}  // namespace workbench_commands::detail
