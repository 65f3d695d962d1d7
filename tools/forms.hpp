#pragma once
// Which forms of critical-tau a build offers: every one in the installed
// program (tools/all_forms.cpp); the browser edition builds one module for
// the tables and the tau test and one for the adjustment (web/src/), so that
// each page downloads only what it runs.

#include "subcommand.hpp"

#include <CLI/CLI.hpp>

#include <vector>

namespace tool {

struct forms {
    run_function plain;                   // empty where the build has no plain form
    std::vector<subcommand> subcommands;  // in the order the help lists them
};

// Adds the build's forms to the app, at most one subcommand per command line.
forms add_forms(CLI::App& app);

}  // namespace tool
