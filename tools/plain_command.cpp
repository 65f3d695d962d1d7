// critical-tau ALPHA N R: the values behind the window's result, for
// teachers and for exactness checks, from the same critical_tau code.  The
// app's own positionals and --exact, not a subcommand.

#include "search_display.hpp"
#include "subcommand.hpp"
#include "tool_output.hpp"

#include "critical/critical_value.hpp"
#include "dialogue/critical_tau.hpp"
#include "textio/decimal_comma.hpp"
#include "textio/number_text.hpp"
#include "textio/translation.hpp"
#include "workbench/exact_value.hpp"
#include "workbench/number_list.hpp"
#include "workbench/table_output.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tool {

namespace {

using textio::tr;

// The plain form's text on a bad command line, unchanged for the scripts
// that read it.
constexpr const char* usage_text =
    textio::tr_noop("usage: critical-tau ALPHA N R\n"
                    "  ALPHA  overall significance level as a decimal fraction (0.05 for 5 %;\n"
                    "         0 is replaced by 0.05, widened from single precision)\n"
                    "  N      number of observations (integer)\n"
                    "  R      degrees of freedom (integer)\n"
                    "Prints one line: t (the Student t quantile with its offset of 0.0005) and\n"
                    "tau, each with 17 significant digits, and the number of search points,\n"
                    "separated by tabs.  For R of 1 or less nothing is computed: it prints an\n"
                    "empty line and the warning the dialogue shows, tau stays 0, exit status 0.\n"
                    "A failed computation prints the run-time error report to standard error\n"
                    "(exit status 1); a bad command line prints this text (exit status 2).\n");

constexpr const char* plain_help_footer =
    textio::tr_noop("The plain form prints one line: t (the Student t quantile with its offset of\n"
                    "0.0005), tau, each with 17 significant digits, and the number of search\n"
                    "points, separated by tabs.  With --exact three more follow: the exact\n"
                    "two-sided Student t quantile with R - 1 degrees of freedom at the\n"
                    "per-observation level, the tau it gives, and the course tau minus that tau\n"
                    "(\"-\" each where the exact quantile does not exist, e.g. ALPHA outside 0..1).\n"
                    "For R of 1 or less nothing is computed: an empty line and the warning the\n"
                    "dialogue shows, exit status 0.  A failed computation prints the run-time\n"
                    "error report (exit status 1); a bad command line the usage (exit status 2).\n"
                    "ALPHA 0 is replaced by 0.05, widened from single precision, as in the window.");

struct plain_settings {
    // ALPHA N R as typed, read below as the scripts expect.
    std::array<std::string, 3> arguments;
    std::size_t arguments_given = 0;
    bool exact = false;
};

// The report as the terminal shows it: the caption on its own line, then the
// report text with its line break.
void print_run_time_error(const critical::math_error& error)
{
    // The caption is the window's own, in every language.
    std::fprintf(stderr, "run-time error \n%s\n", error.report_text("\n").c_str());
}

// The exact quantile, its tau and the course tau minus that tau, each after a tab.
std::string exact_columns(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom, double course_tau)
{
    const std::optional<workbench::exact_value> exact =
        workbench::exact_critical_value(alpha, n_observations, degrees_of_freedom);
    if (!exact) {
        return "\t-\t-\t-";
    }
    return fmt::format("\t{:.17g}\t{:.17g}\t{:.17g}", exact->t, exact->tau, course_tau - exact->tau);
}

// t, tau and the search points with 17 significant digits, separated by
// tabs; with exact the exact t, its tau and the course tau minus that tau
// follow ("-" each where no exact quantile exists).  For r <= 1 an empty
// line and the dialogue's warning; a failed computation prints the run-time
// error report to standard error, and a value that is the bisection's a line
// saying so.  A long search shows its progress on a terminal.
int print_critical_value(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom, bool exact)
{
    search_display display;
    const critical::critical_result value =
        critical::compute_critical_value(alpha, n_observations, degrees_of_freedom, display.options());
    display.finish();
    if (value.not_computed()) {
        return print_result(fmt::format("\n{}\n", dialogue::degrees_of_freedom_warning));
    }
    if (const critical::math_error* failure = value.failure()) {
        print_run_time_error(*failure);
        return exit_run_time_error;
    }
    // {:.17g} writes what printf's %.17g writes.
    std::string line = fmt::format("{:.17g}\t{:.17g}\t{}", value->t, value->tau, value->search_steps);
    if (exact) {
        // The level used: a 0 has become 0.05.
        line += exact_columns(value->alpha, n_observations, degrees_of_freedom, value->tau);
    }
    const int status = print_result(line + '\n');
    if (!value->stop_proven) {
        // One line naming the input: "critical-tau: alpha 1e-14, n 1, r 5: the bisection's value, ...".
        std::fputs(textio::tr_format("critical-tau: alpha {}, n {}, r {}: {}\n", textio::shortest(value->alpha),
                                     n_observations, degrees_of_freedom, textio::tr(textio::unproven_note))
                       .c_str(),
                   stderr);
    }
    return status;
}

int run_plain(const plain_settings& settings)
{
    if (settings.arguments_given != settings.arguments.size()) {
        return plain_form_usage();
    }
    const std::optional<double> alpha =
        workbench::parse_number<double>(textio::with_decimal_point(settings.arguments[0]));
    const std::optional<std::int32_t> n_observations = workbench::parse_number<std::int32_t>(settings.arguments[1]);
    const std::optional<std::int32_t> degrees_of_freedom = workbench::parse_number<std::int32_t>(settings.arguments[2]);
    if (!alpha || !n_observations || !degrees_of_freedom) {
        return plain_form_usage();
    }
    return print_critical_value(*alpha, *n_observations, *degrees_of_freedom, settings.exact);
}

}  // namespace

int plain_form_usage()
{
    std::fputs(tr(usage_text), stderr);
    return exit_usage;
}

run_function add_plain_form(CLI::App& app)
{
    const auto settings = std::make_shared<plain_settings>();
    constexpr std::array<std::pair<const char*, const char*>, 3> plain_arguments{{
        {"ALPHA", textio::tr_noop("the plain form: overall significance level (0.05 for 5 %)")},
        {"N", textio::tr_noop("the plain form: number of observations")},
        {"R", textio::tr_noop("the plain form: degrees of freedom")},
    }};
    for (std::size_t i = 0; i < plain_arguments.size(); ++i) {
        app.add_option(plain_arguments[i].first, settings->arguments[i], tr(plain_arguments[i].second))
            ->type_name("")
            ->each([settings](const std::string&) { ++settings->arguments_given; });
    }
    app.add_flag("--exact", settings->exact,
                 tr("the plain form: the exact quantile and its tau after the three values"));
    app.footer(tr(plain_help_footer));
    return [settings] { return run_plain(*settings); };
}

}  // namespace tool
