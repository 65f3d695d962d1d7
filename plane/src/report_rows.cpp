// The rows of the plane report: coordinates in metres, their standard
// deviations and ellipses in millimetres, angles in the unit the network's
// angles were written in, each observation in its own units.

#include "report_rows.hpp"

#include "plane/units.hpp"

#include "textio/number_text.hpp"
#include "textio/translation.hpp"

#include <fmt/format.h>

#include <set>
#include <string_view>
#include <vector>

namespace plane::detail {

namespace {

using textio::fixed;
using textio::tr;
using textio::tr_format;

// The engine's summary in the words of a plane network (a flagged
// observation never determines an unknown alone, so this stays unsaid).
const engine::report_words plane_words{
    textio::tr_noop("{}; it stopped: removing \"{}\" would leave {} undetermined"),
};

int decimals(unit u, int digits)
{
    switch (u) {
    case unit::metre:
        return digits + 3;
    case unit::gon:
    case unit::degree:
        return digits + 4;
    case unit::milligon:
        return digits + 1;
    case unit::millimetre:
    case unit::cc:
    case unit::dms:
    case unit::arcsecond:
        break;
    }
    return digits;
}

std::string mm(double metres, int digits)
{
    return fixed(metres * 1e3, digits);
}

// The unit of the report's own angles (orientations, ellipse azimuths): that
// of the network's first angle, gon when it has none.
struct angle_display {
    unit written = unit::gon;
    dms_style style = dms_style::dashes;
};

angle_display display_of(const network& net)
{
    for (const observation& o : net.observations) {
        if (o.kind != observation_kind::distance) {
            return {o.written, o.style};
        }
    }
    return {};
}

std::string angle(const angle_display& display, double radians, int digits)
{
    return written_value(radians, display.written, display.style, decimals(display.written, digits));
}

std::string small(const angle_display& display, double radians, int digits)
{
    return fixed(radians / unit_size(small_unit(display.written)), digits);
}

std::string kind_name(observation_kind kind)
{
    switch (kind) {
    case observation_kind::distance:
        return tr("distance");
    case observation_kind::direction:
        return tr("direction");
    case observation_kind::angle:
        return tr("angle");
    case observation_kind::azimuth:
        break;
    }
    return tr("azimuth");
}

textio::text_row ellipse_cells(const angle_display& display, const ellipse& e, double scale, int digits)
{
    return {mm(e.a, digits), mm(e.b, digits), angle(display, e.azimuth, digits), mm(scale * e.a, digits),
            mm(scale * e.b, digits)};
}

textio::text_row ellipse_header(const angle_display& display)
{
    return {"a [mm]", "b [mm]", tr_format("azimuth of a [{}]", unit_name(display.written)), tr("a conf. [mm]"),
            tr("b conf. [mm]")};
}

}  // namespace

std::vector<textio::text_row> point_rows(const network&, const adjustment& adjusted, int digits)
{
    const bool free = adjusted.datum.defect > 0;
    std::vector<textio::text_row> rows{{tr("point"), "x [m]", "y [m]", "sx [mm]", "sy [mm]"}};
    if (free) {
        rows.front().push_back(tr("datum"));
    }
    for (const adjusted_point& p : adjusted.points) {
        rows.push_back({p.name, fixed(p.x, digits + 3), fixed(p.y, digits + 3),
                        p.fixed ? std::string(tr("fixed")) : mm(p.sx, digits),
                        p.fixed ? std::string(tr("fixed")) : mm(p.sy, digits)});
        if (free) {
            rows.back().push_back(p.datum ? "*" : "");
        }
    }
    return rows;
}

std::vector<std::string> datum_points(const adjustment& adjusted)
{
    std::vector<std::string> names;
    for (const adjusted_point& p : adjusted.points) {
        if (p.datum) {
            names.push_back(p.name);
        }
    }
    return names;
}

std::vector<std::string> datum_lines(const adjustment& adjusted)
{
    if (adjusted.datum.defect == 0) {
        return {};
    }
    const std::vector<std::string> points = datum_points(adjusted);
    std::string list;
    for (std::size_t k = 0; k < points.size(); ++k) {
        list += (k == 0 ? "\"" : ", \"") + points[k] + "\"";
    }
    return {
        tr_format("datum defect {}: the network lacks {}", adjusted.datum.defect, adjusted.defect_text),
        tr_format("datum (free network): the coordinates keep the least sum of the squares of the corrections of "
                  "the {} datum points (*) from their approximate coordinates: {}",
                  points.size(), list),
        tr("v, qvv, r, tau, sigma0_hat and the global test do not depend on the datum; the coordinates, their "
           "sigmas and the ellipses do (another datum, an S-transformation, moves the coordinates by a similarity "
           "transformation)"),
    };
}

std::vector<textio::text_row> ellipse_rows(const network& net, const adjustment& adjusted, int digits)
{
    const angle_display display = display_of(net);
    textio::text_row header{tr("point")};
    const textio::text_row cells = ellipse_header(display);
    header.insert(header.end(), cells.begin(), cells.end());
    std::vector<textio::text_row> rows{header};
    for (const adjusted_point& p : adjusted.points) {
        if (p.standard) {
            textio::text_row row{p.name};
            const textio::text_row e = ellipse_cells(display, *p.standard, adjusted.confidence_scale, digits);
            row.insert(row.end(), e.begin(), e.end());
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<textio::text_row> relative_rows(const network& net, const adjustment& adjusted, int digits)
{
    const angle_display display = display_of(net);
    textio::text_row header{tr("from"), tr("to")};
    const textio::text_row cells = ellipse_header(display);
    header.insert(header.end(), cells.begin(), cells.end());
    header.push_back(tr("s distance [mm]"));
    header.push_back(tr_format("s azimuth [{}]", unit_name(small_unit(display.written))));
    std::vector<textio::text_row> rows{header};
    for (const relative_pair& pair : adjusted.relative) {
        textio::text_row row{pair.from, pair.to};
        const textio::text_row e = ellipse_cells(display, pair.standard, adjusted.confidence_scale, digits);
        row.insert(row.end(), e.begin(), e.end());
        row.push_back(mm(pair.distance_sigma, digits));
        row.push_back(small(display, pair.azimuth_sigma, digits));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<textio::text_row> orientation_rows(const network& net, const adjustment& adjusted, int digits)
{
    const angle_display display = display_of(net);
    std::vector<textio::text_row> rows{{tr("set"), tr_format("orientation [{}]", unit_name(display.written)),
                                        tr_format("sigma [{}]", unit_name(small_unit(display.written)))}};
    for (const orientation& o : adjusted.orientations) {
        rows.push_back({o.set, angle(display, o.value, digits), small(display, o.sigma, digits)});
    }
    return rows;
}

std::vector<textio::text_row> observation_rows(const network& net, const adjustment& adjusted, int digits)
{
    textio::text_row header{tr("id"), tr("kind"), tr("at"), tr("from"), tr("to"), tr("value"), tr("unit"), "sigma"};
    const textio::text_row test = engine::test_header(tr("unit"));
    header.insert(header.end(), test.begin(), test.end());
    std::vector<textio::text_row> rows{header};
    for (const adjusted_observation* tested : engine::tau_order(adjusted)) {
        const observation& o = net.observations[tested->index];
        const unit shown = small_unit(o.written);
        textio::text_row row{o.name,
                             kind_name(o.kind),
                             o.kind == observation_kind::angle ? o.at : std::string(),
                             o.from,
                             o.to,
                             written_value(o.value, o.written, o.style, decimals(o.written, digits)),
                             fmt::format("{} / {}", unit_name(o.written), unit_name(shown)),
                             fixed(o.sigma / unit_size(shown), digits)};
        const textio::text_row cells = engine::test_cells(*tested, 1.0 / unit_size(shown), digits);
        row.insert(row.end(), cells.begin(), cells.end());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> observation_names(const network& net)
{
    std::vector<std::string> names;
    names.reserve(net.observations.size());
    for (const observation& o : net.observations) {
        names.push_back(o.name);
    }
    return names;
}

std::vector<std::string> iteration_lines(const adjustment& adjusted, int digits)
{
    std::vector<std::string> lines;
    for (const adjusted_point& p : adjusted.points) {
        if (!p.computed.empty()) {
            lines.push_back(tr_format("approximate coordinates of {} computed: {}", p.name, p.computed));
        }
    }
    for (std::size_t k = 0; k < adjusted.corrections.size(); ++k) {
        lines.push_back(tr_format("step {}: largest correction {} mm", k + 1, mm(adjusted.corrections[k], digits)));
    }
    lines.push_back(adjusted.converged
                        ? tr_format("converged: the last correction is below 0.1 mm")
                        : tr_format("stopped after step {}, not converged", adjusted.corrections.size()));
    return lines;
}

std::vector<std::string> summary_lines(const network& net, const adjustment& adjusted,
                                       const engine::snooping_record* snooping, int digits)
{
    std::vector<std::string> lines =
        engine::summary_lines(observation_names(net), adjusted, snooping, digits, plane_words);
    const std::vector<std::string> datum = datum_lines(adjusted);
    lines.insert(lines.begin() + 1, datum.begin(), datum.end());
    lines.push_back(tr_format("confidence ellipses: the standard ellipses times {} (chi-square, 2 degrees of "
                              "freedom, 1 - alpha)",
                              fixed(adjusted.confidence_scale, digits + 2)));
    // The points of the points file that no observation reaches, which the
    // tables leave out without a word otherwise; each once, in the file's order.
    std::set<std::string_view> named;
    for (const adjusted_point& p : adjusted.points) {
        named.insert(p.name);
    }
    std::vector<std::string_view> unused;
    for (const point& p : net.points) {
        if (named.insert(p.name).second) {
            unused.push_back(p.name);
        }
    }
    if (!unused.empty()) {
        lines.push_back(tr_format("in no observation, and so left out: {}", fmt::join(unused, ", ")));
    }
    return lines;
}

}  // namespace plane::detail
