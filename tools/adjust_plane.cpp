// critical-tau adjust with a plane network: its files read, the network
// adjusted (and snooped), the report, its tables and its drawing.

#include "adjust_plane.hpp"

#include "tool_output.hpp"

#include "engine/report_parts.hpp"
#include "levelling/network_file.hpp"
#include "plane/adjustment.hpp"
#include "plane/input_error.hpp"
#include "plane/network_file.hpp"
#include "plane/report.hpp"
#include "plane/units.hpp"
#include "textio/input_error.hpp"
#include "textio/number_text.hpp"
#include "textio/translation.hpp"
#include "workbench_plot/pictures.hpp"
#include "workbench_plot/whole_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

namespace tool {

namespace {

using textio::tr;
using textio::tr_format;

plane::unit unit_option(const std::string& option, const std::string& name, plane::unit fallback, bool angle)
{
    if (name.empty()) {
        return fallback;
    }
    const std::optional<plane::unit> u = plane::unit_named(name);
    if (!u || plane::is_angle_unit(*u) != angle) {
        throw textio::input_error(
            tr_format("{}: \"{}\" is no unit of {}", option, name,
                      angle ? tr("angle (gon, mgon, cc, deg, dms, arcsec)") : tr("length (m, mm)")));
    }
    return *u;
}

plane::unit_defaults defaults_of(const plane_options& settings)
{
    plane::unit_defaults defaults;
    defaults.distance = unit_option("--distance-unit", settings.distance_unit, plane::unit::metre, false);
    defaults.angle = unit_option("--angle-unit", settings.angle_unit, plane::unit::gon, true);
    if (!settings.distance_sigma_unit.empty()) {
        defaults.distance_sigma_unit =
            unit_option("--distance-sigma-unit", settings.distance_sigma_unit, plane::unit::millimetre, false);
    }
    if (!settings.angle_sigma_unit.empty()) {
        defaults.angle_sigma_unit = unit_option("--angle-sigma-unit", settings.angle_sigma_unit, plane::unit::cc, true);
    }
    if (!settings.sigma_distance.empty()) {
        const std::size_t comma = settings.sigma_distance.find(',');
        const std::optional<double> mm = plane::plain_number(settings.sigma_distance.substr(0, comma));
        const std::optional<double> ppm = comma == std::string::npos
                                              ? std::optional(0.0)
                                              : plane::plain_number(settings.sigma_distance.substr(comma + 1));
        if (!mm || !ppm || *mm < 0.0 || *ppm < 0.0 || !(*mm + *ppm > 0.0)) {
            throw textio::input_error(tr_format(
                "--sigma-distance: \"{}\" is not A,B (A mm plus B ppm, neither negative)", settings.sigma_distance));
        }
        defaults.distance_sigma = plane::distance_sigma_rule{*mm, *ppm};
    }
    if (settings.sigma_angle) {
        if (!(*settings.sigma_angle > 0.0)) {
            throw textio::input_error(tr("--sigma-angle: must be greater than 0"));
        }
        defaults.angle_sigma = settings.sigma_angle;
    }
    return defaults;
}

// The lines of the network at its adjusted coordinates, each coloured by its
// tau over the critical tau; an angle draws its two lines.
workbench_svg::network_chart drawing_of(const plane::network& net, const plane::adjustment& adjusted,
                                        const engine::snooping_record* snooping, int digits)
{
    workbench_svg::network_chart chart;
    const bool design = adjusted.settings.design;
    chart.title = design ? tr_format("Planned plane network: n {}, r {}", adjusted.n, adjusted.r)
                         : tr_format("Plane network: n {}, r {}, sigma0_hat {}", adjusted.n, adjusted.r,
                                     textio::fixed(adjusted.sigma0_hat, digits));
    const critical::critical_result& course = adjusted.critical.course;
    chart.scale_label = design   ? std::string(tr("1 - r: the weak lines, least controlled, red"))
                        : course ? tr_format("tau / critical tau ({})", textio::fixed(course->tau, digits))
                                 : std::string(tr("no critical tau: the lines are not tested"));
    chart.fixed_label = tr("fixed point");
    std::map<std::string, std::size_t> node_of;
    double largest = 0;
    double low = HUGE_VAL;
    double high = -HUGE_VAL;
    for (const plane::adjusted_point& p : adjusted.points) {
        node_of.emplace(p.name, chart.nodes.size());
        chart.nodes.push_back({p.name, p.x, p.y, p.fixed, std::nullopt});
        if (p.standard) {
            chart.nodes.back().ellipse = workbench_svg::node_ellipse{p.standard->a, p.standard->b, p.standard->azimuth};
            largest = std::max(largest, p.standard->a);
        }
        low = std::min({low, p.x, p.y});
        high = std::max({high, p.x, p.y});
    }
    // The largest ellipse drawn at about a twentieth of the network, the
    // magnification a round 1, 2 or 5 times a power of ten, and the bar
    // a round length near the largest semi-axis.
    if (largest > 0.0 && high > low) {
        const double wanted = (high - low) / 20.0 / largest;
        const double decade = std::pow(10.0, std::floor(std::log10(wanted)));
        chart.magnification = wanted >= 5 * decade ? 5 * decade : wanted >= 2 * decade ? 2 * decade : decade;
        const double bar_decade = std::pow(10.0, std::floor(std::log10(largest)));
        chart.scale_bar = largest >= 5 * bar_decade   ? 5 * bar_decade
                          : largest >= 2 * bar_decade ? 2 * bar_decade
                                                      : bar_decade;
        chart.bar_label = tr_format("standard error ellipses magnified {} times; the bar is {} mm",
                                    textio::shortest(chart.magnification), textio::shortest(chart.scale_bar * 1e3));
    }
    std::map<std::size_t, const engine::adjusted_observation*> tested;
    for (const engine::adjusted_observation& o : adjusted.observations) {
        tested[o.index] = &o;
    }
    std::map<std::size_t, const engine::snooping_round*> removed;
    if (snooping != nullptr) {
        for (const engine::snooping_round& round : snooping->rounds) {
            removed[round.removed] = &round;
        }
    }
    for (std::size_t i = 0; i < net.observations.size(); ++i) {
        const plane::observation& o = net.observations[i];
        workbench_svg::network_edge edge;
        if (const auto r = removed.find(i); r != removed.end()) {
            edge.ratio = r->second->tau / r->second->critical_tau;
            edge.flagged = true;
        } else if (const auto t = tested.find(i); t != tested.end()) {
            edge.controlled = t->second->controlled;
            edge.flagged = t->second->flagged;
            if (design) {
                // A design's lines by how little they are controlled.
                edge.ratio = 1.0 - t->second->redundancy;
            } else if (t->second->tau && course && course->tau > 0.0) {
                edge.ratio = *t->second->tau / course->tau;
            }
        }
        if (o.kind == plane::observation_kind::angle) {
            edge.from = node_of.at(o.at);
            edge.to = node_of.at(o.from);
            chart.edges.push_back(edge);
        }
        edge.from = node_of.at(plane::station(o));
        edge.to = node_of.at(o.to);
        chart.edges.push_back(edge);
    }
    return chart;
}

void write_tables(const plane::network& net, const plane::adjustment& adjusted, const engine::snooping_record* snooping,
                  const adjust_options& options, bool relative)
{
    if (options.output_dir.empty()) {
        return;
    }
    const std::filesystem::path folder(options.output_dir);
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) {
        throw workbench_plot::file_error(tr_format("{}: cannot be written ({})", folder.string(), error.message()));
    }
    const std::vector<std::string> tables{
        plane::render_report(net, adjusted, snooping, textio::output_format::csv, options.digits),
        plane::render_points_csv(adjusted),
        adjusted.orientations.empty() ? std::string() : plane::render_orientations_csv(adjusted),
        relative ? plane::render_relative_csv(adjusted) : std::string(),
        snooping != nullptr ? plane::render_snooping_csv(net, *snooping) : std::string(),
        plane::render_summary_csv(net, adjusted, snooping),
    };
    std::vector<workbench_plot::file_to_write> files;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        if (!tables[k].empty()) {
            files.push_back(
                {folder / plane_tables[k], with_decimal_marks(tables[k], options.format, options.decimal_comma)});
        }
    }
    workbench_plot::write_whole_files(files);
}

}  // namespace

const std::vector<std::string> plane_tables{"observations.csv", "points.csv",   "orientations.csv",
                                            "relative.csv",     "snooping.csv", "summary.csv"};

bool datum_names_a_file(const std::string& setting)
{
    std::error_code error;
    return setting != "free" && (std::filesystem::exists(setting, error) || setting.ends_with(".csv") ||
                                 setting.find('/') != std::string::npos);
}

bool is_plane_file(const std::string& file)
{
    return plane::has_kind_column_file(file);
}

int run_plane_adjust(const adjust_options& options, const plane_options& own)
{
    if (options.points.empty()) {
        throw textio::input_error(
            tr("a plane network (a file with a \"kind\" column) needs its points: --points FILE"));
    }
    if (options.design && (options.snoop || options.fail_on_outlier)) {
        throw textio::input_error(tr("--design plans a network not yet measured: there is nothing to snoop or to "
                                     "flag (--snoop, --fail-on-outlier)"));
    }
    plane::unit_defaults defaults = defaults_of(own);
    defaults.design = options.design;
    plane::network net{plane::read_point_file(options.points), plane::read_observation_file(options.file, defaults)};
    if (options.design) {
        plane::plan_values(net);
    }
    plane::adjustment_settings adjustment;
    if (!options.datum.empty()) {
        // "free" or the points' names; a datum file gives heights.
        if (datum_names_a_file(options.datum)) {
            throw textio::input_error(tr_format("--datum {}: a datum file gives heights, for a levelling network; a "
                                                "plane network's datum is \"free\", points P1,P2,..., or its points "
                                                "marked approximate_datum in its points file",
                                                options.datum));
        }
        const levelling::free_datum datum = levelling::parse_datum(options.datum);
        adjustment.all_datum = datum.all;
        for (const levelling::datum_point& point : datum.points) {
            adjustment.datum_points.push_back(point.point);
        }
    }
    adjustment.engine = {options.alpha, options.sigma0, search_options_of_tool(), options.exact};
    adjustment.engine.design = options.design;
    adjustment.iterations = own.iterations;
    adjustment.relative = own.relative;
    plane::adjustment adjusted;
    std::optional<engine::snooping_record> snooping;
    try {
        if (options.snoop) {
            plane::snooping_result result = plane::snoop(net, adjustment);
            adjusted = std::move(result.final);
            snooping = std::move(result.record);
        } else {
            adjusted = plane::adjust(net, adjustment);
        }
    } catch (const plane::internal_error& error) {
        std::fputs(tr_format("critical-tau adjust: {}\n", error.what()).c_str(), stderr);
        return exit_run_time_error;
    }
    const engine::snooping_record* record = snooping ? &*snooping : nullptr;
    int status =
        print_result(with_decimal_marks(plane::render_report(net, adjusted, record, options.format, options.digits),
                                        options.format, options.decimal_comma));
    if (!options.plot.empty()) {
        workbench_plot::write_network_chart(options.plot, drawing_of(net, adjusted, record, options.digits));
    }
    write_tables(net, adjusted, record, options, own.relative);
    if (const critical::math_error* failure = adjusted.critical.course.failure()) {
        std::fputs(
            tr_format("critical-tau adjust: the critical value cannot be computed: {}\n", failure->report_text(" "))
                .c_str(),
            stderr);
        return exit_run_time_error;
    }
    const bool found = adjusted.flagged > 0 || (snooping && !snooping->rounds.empty());
    if (status == 0 && options.fail_on_outlier && found) {
        status = exit_gross_error;
    }
    return status;
}

}  // namespace tool
