// The browser's module for the adjustment page: adjust alone.

#include "forms.hpp"

namespace tool {

forms add_forms(CLI::App& app)
{
    app.require_subcommand(0, 1);
    return {{}, {add_adjust_command(app), add_loops_command(app)}};
}

}  // namespace tool
