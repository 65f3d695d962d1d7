// critical-tau adjust FILE: the least-squares adjustment of a levelling
// network with the tau test of every observation, data snooping on request,
// and a drawing of the network or a bar chart of its taus.

#include "adjust_charts.hpp"
#include "adjust_plane.hpp"
#include "gsi_findings.hpp"
#include "subcommand.hpp"
#include "tool_output.hpp"

#include "levelling/adjustment.hpp"
#include "levelling/input_error.hpp"
#include "levelling/network_file.hpp"
#include "levelling/report.hpp"
#include "levelling/snooping.hpp"
#include "textio/input_error.hpp"
#include "textio/number_text.hpp"
#include "textio/translation.hpp"
#include "workbench/table_output.hpp"
#include "workbench_plot/pictures.hpp"
#include "workbench_plot/whole_file.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace tool {

namespace {

using textio::tr;
using textio::tr_format;

// The options every kind of network takes (adjust_options), and each kind's own.
struct adjust_settings : adjust_options {
    std::string fixed_file;
    std::vector<std::string> fixes;  // each "P=H"
    std::optional<double> sigma_km;  // mm per square root of km, for a distance column
    tolerance_options tolerances;    // the field checks of a GSI file
    plane_options plane;
};

const format_names adjust_formats{
    {"text", textio::output_format::text},
    {"csv", textio::output_format::csv},
    {"json", textio::output_format::json},
    {"markdown", textio::output_format::markdown},
};

// The picture must not take the place of any file the network is read from.
void check_picture_is_not_input(const adjust_settings& settings)
{
    if (settings.plot.empty()) {
        return;
    }
    for (const std::string& input : {settings.file, settings.fixed_file, settings.points, settings.datum}) {
        std::error_code error;
        if (!input.empty() && std::filesystem::equivalent(settings.plot, input, error)) {
            throw textio::input_error(tr_format("--plot: the picture would overwrite the input file {}", input));
        }
    }
}

// The files --output-dir writes for a levelling network, by name.
const std::vector<std::string> levelling_tables{"observations.csv", "heights.csv", "snooping.csv", "summary.csv"};

// The tables (table_files: the names of those the network's kind writes)
// must not take the place of any file the network is read from.
void check_tables_are_not_input(const adjust_settings& settings, const std::vector<std::string>& table_files)
{
    if (settings.output_dir.empty()) {
        return;
    }
    if (settings.format != textio::output_format::csv) {
        throw textio::input_error(tr("--output-dir: the tables are written as CSV; give --format csv"));
    }
    for (const std::string& name : table_files) {
        for (const std::string& input : {settings.file, settings.fixed_file, settings.points, settings.datum}) {
            std::error_code error;
            const std::filesystem::path table = std::filesystem::path(settings.output_dir) / name;
            if (!input.empty() && std::filesystem::equivalent(table, input, error)) {
                throw textio::input_error(
                    tr_format("--output-dir: {} would overwrite the input file {}", table.string(), input));
            }
        }
    }
}

levelling::network read_network(const adjust_settings& settings)
{
    levelling::network net;
    if (is_gsi_file(settings.file)) {
        if (!settings.sigma_km) {
            throw textio::input_error(
                tr_format("{}: the lines of a GSI file are weighted by their lengths: give --sigma-km (mm per "
                          "square root of km)",
                          settings.file));
        }
        if (!(*settings.sigma_km > 0.0 && std::isfinite(*settings.sigma_km))) {
            throw textio::input_error(tr_format(
                "sigma_km: must be a number greater than 0 (mm per square root of km), not {}", *settings.sigma_km));
        }
        net.observations = gsi_observations("adjust", settings.file, settings.tolerances.values, *settings.sigma_km);
    } else {
        net.observations = levelling::read_observation_file(settings.file, settings.sigma_km);
    }
    if (!settings.fixed_file.empty()) {
        net.fixed = levelling::read_fixed_height_file(settings.fixed_file);
    }
    for (const std::string& fix : settings.fixes) {
        net.fixed.push_back(levelling::parse_fixed_height(fix));
    }
    if (!settings.datum.empty()) {
        net.datum = datum_names_a_file(settings.datum) ? levelling::read_datum_file(settings.datum)
                                                       : levelling::parse_datum(settings.datum);
    }
    return net;
}

// The adjustment of the network, snooped or not, as the report and the
// picture show it.
struct adjust_outcome {
    levelling::adjustment adjusted;
    std::optional<levelling::snooping_record> snooping;

    const levelling::snooping_record* record() const { return snooping ? &*snooping : nullptr; }
};

adjust_outcome adjust_network(const levelling::network& net, const adjust_settings& settings)
{
    const levelling::adjustment_settings adjustment{settings.alpha, settings.sigma0, search_options_of_tool(),
                                                    settings.exact};
    adjust_outcome outcome;
    if (settings.snoop) {
        levelling::snooping_result result = levelling::snoop(net, adjustment);
        outcome.adjusted = std::move(result.final);
        outcome.snooping = std::move(result.record);
    } else {
        outcome.adjusted = levelling::adjust(net, adjustment);
    }
    return outcome;
}

// One line on standard error for each critical value that is the
// bisection's and not the proven stop, naming its input.
void report_unproven(const adjust_outcome& outcome, double alpha)
{
    const auto report = [alpha](std::int64_t n, std::int64_t r) {
        std::fputs(tr_format("critical-tau adjust: alpha {}, n {}, r {}: {}\n", textio::shortest(alpha), n, r,
                             tr(textio::unproven_note))
                       .c_str(),
                   stderr);
    };
    if (outcome.snooping) {
        for (const levelling::snooping_round& round : outcome.snooping->rounds) {
            if (!round.critical_tau_proven) {
                report(round.n, round.r);
            }
        }
    }
    const critical::critical_result& critical = outcome.adjusted.critical.course;
    if (critical && !critical->stop_proven) {
        report(outcome.adjusted.n, outcome.adjusted.r);
    }
}

// With --output-dir: each table of the report as a CSV file of its own,
// all or none; the rounds of data snooping only with --snoop.
void write_tables(const levelling::network& net, const adjust_outcome& outcome, const adjust_settings& settings)
{
    if (settings.output_dir.empty()) {
        return;
    }
    const std::filesystem::path folder(settings.output_dir);
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) {
        throw workbench_plot::file_error(tr_format("{}: cannot be written ({})", folder.string(), error.message()));
    }
    const std::vector<std::string> tables{
        levelling::render_report(net, outcome.adjusted, outcome.record(), textio::output_format::csv, settings.digits),
        levelling::render_heights_csv(outcome.adjusted),
        outcome.snooping ? levelling::render_snooping_csv(net, *outcome.snooping) : std::string(),
        levelling::render_summary_csv(net, outcome.adjusted, outcome.record()),
    };
    std::vector<workbench_plot::file_to_write> files;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        if (!tables[k].empty()) {
            files.push_back(
                {folder / levelling_tables[k], with_decimal_marks(tables[k], settings.format, settings.decimal_comma)});
        }
    }
    workbench_plot::write_whole_files(files);
}

// The picture asked for, drawn once the report is out; its positions are
// read before, so that a bad file of them stops the run with nothing written.
std::function<void()> picture_of(const levelling::network& net, const adjust_outcome& outcome,
                                 const adjust_settings& settings)
{
    if (settings.plot.empty()) {
        return [] {};
    }
    if (settings.points.empty()) {
        return [chart = tau_chart(net, outcome.adjusted, outcome.record(), settings.digits), path = settings.plot] {
            workbench_plot::write_bar_chart(path, chart);
        };
    }
    const std::vector<levelling::point_position> positions = levelling::read_position_file(settings.points);
    return [chart = network_drawing(net, outcome.adjusted, outcome.record(), positions, settings.digits),
            path = settings.plot] { workbench_plot::write_network_chart(path, chart); };
}

// The units and the standard deviations of distances and angles, which a
// levelling network has none of.
void check_no_plane_options(const plane_options& plane)
{
    const std::pair<bool, const char*> given[] = {
        {!plane.distance_unit.empty(), "--distance-unit"},
        {!plane.angle_unit.empty(), "--angle-unit"},
        {!plane.distance_sigma_unit.empty(), "--distance-sigma-unit"},
        {!plane.angle_sigma_unit.empty(), "--angle-sigma-unit"},
        {!plane.sigma_distance.empty(), "--sigma-distance"},
        {plane.sigma_angle.has_value(), "--sigma-angle"},
    };
    for (const auto& [set, option] : given) {
        if (set) {
            throw textio::input_error(tr_format(
                "{}: for plane networks (a file with a \"kind\" column); this is a levelling network", option));
        }
    }
}

// The plane network's run, with the options both kinds share.
int run_plane(const adjust_settings& settings)
{
    if (!settings.fixed_file.empty() || !settings.fixes.empty() || settings.sigma_km) {
        throw textio::input_error(tr("--fixed, --fix and --sigma-km are for levelling networks; a plane network's "
                                     "fixed points are in its points file"));
    }
    check_tolerances_apply(settings.tolerances, settings.file);
    check_picture_name(settings.plot);
    check_picture_is_not_input(settings);
    check_tables_are_not_input(settings, plane_tables);
    with_decimal_marks("", settings.format, settings.decimal_comma);
    return run_plane_adjust(settings, settings.plane);
}

// Exit status 0 whether or not gross errors are found (3 with
// fail_on_outlier when one is flagged or removed, 1 when nothing could be
// tested), 1 when the critical value cannot be computed or the arithmetic
// fails its own check.
int run_adjust(const adjust_settings& settings)
{
    if (!is_gsi_file(settings.file) && is_plane_file(settings.file)) {
        return run_plane(settings);
    }
    if (settings.design) {
        throw textio::input_error(tr("--design plans a plane network (observations with a \"kind\" column and "
                                     "points with their planned coordinates), not a levelling network"));
    }
    if (settings.plane.iterations || settings.plane.relative) {
        throw textio::input_error(tr("--iterations and --relative are for plane networks (a file with a \"kind\" "
                                     "column)"));
    }
    check_no_plane_options(settings.plane);
    check_tolerances_apply(settings.tolerances, settings.file);
    check_picture_name(settings.plot);
    check_picture_is_not_input(settings);
    check_tables_are_not_input(settings, levelling_tables);
    with_decimal_marks("", settings.format, settings.decimal_comma);
    if (!settings.points.empty() && settings.plot.empty()) {
        throw textio::input_error(tr("--points: the positions are for the drawing of --plot, which is not asked for"));
    }
    const levelling::network net = read_network(settings);
    adjust_outcome outcome;
    try {
        outcome = adjust_network(net, settings);
    } catch (const levelling::input_error& error) {
        if (error.kind() != levelling::problem::unconnected_points) {
            throw;
        }
        throw textio::input_error(std::string(error.what()) + ' ' +
                                  tr("(--fix POINT=HEIGHT or --fixed FILE; --datum free, --datum P1,P2 or --datum "
                                     "FILE)"));
    } catch (const levelling::internal_error& error) {
        std::fputs(tr_format("critical-tau adjust: {}\n", error.what()).c_str(), stderr);
        return exit_run_time_error;
    }
    const std::function<void()> draw = picture_of(net, outcome, settings);
    int status = print_result(with_decimal_marks(
        levelling::render_report(net, outcome.adjusted, outcome.record(), settings.format, settings.digits),
        settings.format, settings.decimal_comma));
    draw();
    write_tables(net, outcome, settings);
    if (const critical::math_error* failure = outcome.adjusted.critical.course.failure()) {
        std::fputs(
            tr_format("critical-tau adjust: the critical value cannot be computed: {}\n", failure->report_text(" "))
                .c_str(),
            stderr);
        return exit_run_time_error;
    }
    report_unproven(outcome, settings.alpha);
    const bool found = outcome.adjusted.flagged > 0 || (outcome.snooping && !outcome.snooping->rounds.empty());
    if (status == 0 && settings.fail_on_outlier && found) {
        status = exit_gross_error;
    }
    if (status == 0 && settings.fail_on_outlier && outcome.adjusted.critical.course.not_computed()) {
        std::fputs(tr_format("critical-tau adjust: --fail-on-outlier: nothing was tested, r = {} (the course "
                             "computes no critical tau for r <= 1)\n",
                             outcome.adjusted.r)
                       .c_str(),
                   stderr);
        status = exit_run_time_error;
    }
    return status;
}

}  // namespace

subcommand add_adjust_command(CLI::App& app)
{
    CLI::App& adjust =
        add_subcommand(app, "adjust", tr("the adjustment of a levelling or plane network, with the tau test"));
    const auto settings = std::make_shared<adjust_settings>();
    adjust
        .add_option("FILE", settings->file,
                    tr("CSV with a header: from, to, dh and sigma (or distance with --sigma-km), or a digital "
                       "level's FILE.gsi with --sigma-km"))
        ->required();
    adjust.add_option("--fixed", settings->fixed_file, tr("CSV with a header: point, height (metres)"));
    adjust.add_option("--fix", settings->fixes, tr("a fixed height POINT=HEIGHT (metres); may be repeated"))
        ->type_name("P=H")
        ->allow_extra_args(false);
    adjust
        .add_option("--datum", settings->datum,
                    tr("a free network's datum: \"free\" (every point not fixed), points P1,P2,... or, for "
                       "levelling, a CSV file with a header: point, height (their approximate heights); the heights "
                       "or coordinates keep the least sum of squared corrections over these points"))
        ->type_name("free|P1,P2|FILE");
    taking_decimal_comma(
        adjust.add_option("--sigma-km", settings->sigma_km,
                          tr("mm per square root of km: sigma = sigma_km sqrt(distance) for a distance column")));
    taking_decimal_comma(
        adjust.add_option("--sigma0", settings->sigma0, tr("a-priori standard deviation of unit weight")))
        ->capture_default_str();
    taking_decimal_comma(adjust.add_option("--alpha", settings->alpha,
                                           tr("level of the global test and of the tau test (between 0 and 1)")))
        ->capture_default_str();
    adjust.add_flag("--exact", settings->exact, tr("show the continuous critical value beside the course one"));
    adjust.add_flag(
        "--snoop", settings->snoop,
        tr("data snooping: remove the largest flagged observation and adjust again, until none is flagged"));
    add_tolerance_options(adjust, settings->tolerances);
    adjust.add_option("--digits", settings->digits, tr("decimals shown (0 to 17)"))
        ->check(CLI::Range(0, textio::max_digits))
        ->capture_default_str();
    add_format_option(adjust, settings->format, adjust_formats);
    add_decimal_comma_flag(adjust, settings->decimal_comma);
    adjust.add_flag("--fail-on-outlier", settings->fail_on_outlier,
                    tr("exit status 3 when an observation is flagged or removed by snooping, 1 when r <= 1 leaves "
                       "nothing tested"));
    adjust.add_option("--plot", settings->plot,
                      tr("FILE.svg or FILE.png: the network drawn with --points, otherwise a bar per observation"));
    adjust.add_option("--points", settings->points,
                      tr("CSV with a header: point, x, y, for the drawing of --plot; for a plane network its points: "
                         "name, x, y, status (fixed or approximate)"));
    adjust.add_option("--output-dir", settings->output_dir,
                      tr("with --format csv: every table also as a file in this folder: observations.csv, "
                         "heights.csv, summary.csv and, with --snoop, snooping.csv"));
    adjust
        .add_option("--iterations", settings->plane.iterations,
                    tr("plane networks: stop after N steps (1: the linear adjustment by hand); by default iterate "
                       "until the largest correction is below 0.1 mm, at most 20 steps"))
        ->check(CLI::Range(1, 1000));
    adjust.add_flag("--design", settings->design,
                    tr("plane networks: a design (pre-analysis) from the planned coordinates and the sigmas alone: "
                       "r, MDB, a-priori sds and ellipses; the observations' values may be empty and are not used"));
    adjust.add_flag("--relative", settings->plane.relative,
                    tr("plane networks: the relative error ellipse of every observed pair as well"));
    adjust.add_option("--distance-unit", settings->plane.distance_unit,
                      tr("plane networks: the unit of distances without a unit column (m, mm; default m)"));
    adjust.add_option("--angle-unit", settings->plane.angle_unit,
                      tr("plane networks: the unit of angles without a unit column (gon, mgon, cc, deg, dms, "
                         "arcsec; default gon)"));
    adjust.add_option("--distance-sigma-unit", settings->plane.distance_sigma_unit,
                      tr("plane networks: the unit of distances' sigmas without a sigma_unit column (default mm)"));
    adjust.add_option("--angle-sigma-unit", settings->plane.angle_sigma_unit,
                      tr("plane networks: the unit of angles' sigmas without a sigma_unit column (default cc for "
                         "gon, arcsec for degrees)"));
    adjust
        .add_option("--sigma-distance", settings->plane.sigma_distance,
                    tr("plane networks: A,B: a distance's sigma A mm + B ppm where its sigma cell is empty"))
        ->type_name("A,B");
    taking_decimal_comma(
        adjust.add_option("--sigma-angle", settings->plane.sigma_angle,
                          tr("plane networks: the sigma of a direction, angle or azimuth whose sigma cell is empty")));
    adjust.footer(tr("Adjusts the heights by least squares and lists every observation with its tau,\n"
                     "largest first, \"*\" where it exceeds the critical tau.  Heights need a fixed height\n"
                     "in each group of points, or a datum (--datum).  Exit status 0 (3 with\n"
                     "--fail-on-outlier and a gross error, 1 with it when r <= 1 leaves nothing\n"
                     "tested), 2 for a bad command line or file, 1 when the critical value cannot be\n"
                     "computed or a file cannot be written.  A critical tau marked \"?\" is the\n"
                     "bisection's, not the proven stop of the step-by-step search; standard error\n"
                     "says so too."));
    return {&adjust, [settings] { return run_adjust(*settings); }};
}

}  // namespace tool
