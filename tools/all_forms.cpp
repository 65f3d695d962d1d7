// Every form of critical-tau: the plain form, table, test, adjust and loops.

#include "forms.hpp"

#include <utility>

namespace tool {

forms add_forms(CLI::App& app)
{
    run_function plain = add_plain_form(app);
    // At most one subcommand.  Set before they are added: CLI11 copies it into each.
    app.require_subcommand(0, 1);
    // A braced list is evaluated in order: the help lists them so.
    return {std::move(plain),
            {add_table_command(app), add_test_command(app), add_adjust_command(app), add_lines_command(app),
             add_loops_command(app)}};
}

}  // namespace tool
