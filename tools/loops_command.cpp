// critical-tau loops FILE: the misclosures of a levelling network's
// independent loops and of its lines between fixed heights, against the
// tolerance k sqrt(L), before any adjustment.

#include "gsi_findings.hpp"
#include "subcommand.hpp"
#include "tool_output.hpp"

#include "levelling/loops.hpp"
#include "levelling/network_file.hpp"
#include "textio/number_text.hpp"
#include "textio/translation.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tool {

namespace {

using textio::tr;

struct loops_settings {
    std::string file;
    std::string fixed_file;
    std::vector<std::string> fixes;  // each "P=H"
    std::optional<double> sigma_km;
    std::optional<double> tolerance;     // k, mm per square root of km
    tolerance_options field_tolerances;  // the field checks of a GSI file
    int digits = 2;
    textio::output_format format = textio::output_format::text;
    bool decimal_comma = false;
};

const format_names loops_formats{
    {"text", textio::output_format::text},
    {"csv", textio::output_format::csv},
    {"json", textio::output_format::json},
    {"markdown", textio::output_format::markdown},
};

// Exit status 0 whether or not a loop exceeds its tolerance, 2 for a bad
// command line or file.
int run_loops(const loops_settings& settings)
{
    with_decimal_marks("", settings.format, settings.decimal_comma);
    check_tolerances_apply(settings.field_tolerances, settings.file);
    levelling::network net;
    // Misclosures need no standard deviations: a file without them is read
    // unweighted, as is a GSI file without --sigma-km.
    if (is_gsi_file(settings.file)) {
        net.observations = gsi_observations("loops", settings.file, settings.field_tolerances.values,
                                            settings.sigma_km.value_or(levelling::unweighted_sigma));
    } else if (settings.sigma_km) {
        net.observations = levelling::read_observation_file(settings.file, settings.sigma_km);
    } else {
        net.observations = levelling::read_unweighted_observation_file(settings.file);
    }
    if (!settings.fixed_file.empty()) {
        net.fixed = levelling::read_fixed_height_file(settings.fixed_file);
    }
    for (const std::string& fix : settings.fixes) {
        net.fixed.push_back(levelling::parse_fixed_height(fix));
    }
    const levelling::loop_check check = levelling::loop_misclosures(net, settings.tolerance);
    return print_result(with_decimal_marks(levelling::render_loops(net, check, settings.format, settings.digits),
                                           settings.format, settings.decimal_comma));
}

}  // namespace

subcommand add_loops_command(CLI::App& app)
{
    CLI::App& loops =
        add_subcommand(app, "loops", tr("the misclosures of a levelling network's loops, before the adjustment"));
    const auto settings = std::make_shared<loops_settings>();
    loops
        .add_option("FILE", settings->file,
                    tr("CSV with a header: from, to, dh and distance (km), or a digital level's GSI file (.gsi)"))
        ->required();
    loops.add_option("--fixed", settings->fixed_file,
                     tr("CSV with a header: point, height (metres): the lines between them are checked too"));
    loops.add_option("--fix", settings->fixes, tr("a fixed height POINT=HEIGHT (metres); may be repeated"))
        ->type_name("P=H")
        ->allow_extra_args(false);
    taking_decimal_comma(
        loops.add_option("--sigma-km", settings->sigma_km,
                         tr("mm per square root of km: sigma = sigma_km sqrt(distance) for a distance column")));
    taking_decimal_comma(loops.add_option("--loop-tolerance", settings->tolerance,
                                          tr("K, mm per square root of km: each misclosure against K sqrt(L), L "
                                             "the loop's length in km")))
        ->type_name("K");
    loops.add_option("--digits", settings->digits, tr("decimals shown (0 to 17)"))
        ->check(CLI::Range(0, textio::max_digits))
        ->capture_default_str();
    add_tolerance_options(loops, settings->field_tolerances);
    add_format_option(loops, settings->format, loops_formats);
    add_decimal_comma_flag(loops, settings->decimal_comma);
    loops.footer(tr("Lists a basis of independent loops (one per observation outside a spanning tree)\n"
                    "and the lines from one fixed height to another, each with its misclosure w and,\n"
                    "with --loop-tolerance, whether |w| <= K sqrt(L).  Exit status 0, 2 for a bad\n"
                    "command line or file."));
    return {&loops, [settings] { return run_loops(*settings); }};
}

}  // namespace tool
