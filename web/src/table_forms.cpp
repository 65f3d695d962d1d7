// The browser's module for the table and tau-test pages: the plain form,
// table and test.

#include "forms.hpp"

#include <utility>

namespace tool {

forms add_forms(CLI::App& app)
{
    run_function plain = add_plain_form(app);
    app.require_subcommand(0, 1);
    return {std::move(plain), {add_table_command(app), add_test_command(app)}};
}

}  // namespace tool
