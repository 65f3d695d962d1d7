// A plane network's datum gaps, its free network's datum points, and the
// gaps as the engine's null space G (Koch 1999, Parameter estimation and
// hypothesis testing in linear models, section 3.5; Caspary 1987, Concepts
// of network and deformation analysis, chapter 2): a translation moves
// every point by (1, 0) or (0, 1); a rotation by epsilon clockwise about
// (xc, yc) moves a point by epsilon (y - yc, -(x - xc)), turns every azimuth
// by epsilon and so every orientation unknown by epsilon; a scale moves a
// point by s (x - xc, y - yc) and changes no angle.

#include "plane_datum.hpp"
#include "plane_math.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace plane::detail {

using textio::tr;
using textio::tr_format;

datum_gaps gaps_of(const prepared_network& net, const std::vector<char>& active)
{
    const std::vector<observation>& observations = net.source->observations;
    std::set<std::size_t> fixed;
    bool distance = false;
    bool azimuth = false;
    for (std::size_t i = 0; i < observations.size(); ++i) {
        if (active[i] == 0) {
            continue;
        }
        distance = distance || observations[i].kind == observation_kind::distance;
        azimuth = azimuth || observations[i].kind == observation_kind::azimuth;
        for (const std::size_t k : {net.at[i], net.from[i], net.to[i]}) {
            if (net.fixed[k] != 0) {
                fixed.insert(k);
            }
        }
    }
    datum_gaps gaps;
    gaps.translation = fixed.empty();
    gaps.rotation = fixed.size() < 2 && !azimuth;
    gaps.scale = fixed.size() < 2 && !distance;
    gaps.pivot = fixed.size() == 1 ? *fixed.begin() : net.names.size();
    return gaps;
}

std::string gap_words(const datum_gaps& gaps)
{
    std::vector<std::string> words;
    if (gaps.translation) {
        words.push_back(tr("translation (no fixed point)"));
    }
    if (gaps.rotation) {
        words.push_back(tr("rotation (fewer than two fixed points and no azimuth)"));
    }
    if (gaps.scale) {
        words.push_back(tr("scale (fewer than two fixed points and no distance)"));
    }
    return fmt::format("{}", fmt::join(words, ", "));
}

void choose_datum(const network& source, prepared_network& net, const adjustment_settings& settings)
{
    net.datum.assign(net.names.size(), 0);
    std::vector<char> used(net.names.size(), 0);
    for (std::size_t i = 0; i < net.at.size(); ++i) {
        used[net.at[i]] = used[net.from[i]] = used[net.to[i]] = 1;
    }
    std::vector<std::string> named = settings.datum_points;
    for (const point& p : source.points) {
        if (p.datum) {
            named.push_back(p.name);
        }
    }
    for (const std::string& name : named) {
        std::size_t k = 0;
        while (k < net.names.size() && net.names[k] != name) {
            ++k;
        }
        if (k == net.names.size() || used[k] == 0 || net.fixed[k] != 0) {
            throw input_error(problem::bad_datum,
                              tr_format("datum point {}: {}", name,
                                        k == net.names.size() ? tr("it is not a point of the network")
                                        : used[k] == 0        ? tr("no observation reaches it")
                                                              : tr("it is fixed; a datum point is one to adjust")),
                              {name});
        }
        net.datum[k] = 1;
    }
    if (settings.all_datum) {
        for (std::size_t k = 0; k < net.names.size(); ++k) {
            net.datum[k] = used[k] != 0 && net.fixed[k] == 0 ? 1 : 0;
        }
    }
    const bool chosen = settings.all_datum || !named.empty();
    const datum_gaps gaps = gaps_of(net, std::vector<char>(net.at.size(), 1));
    if (gaps.size() == 0 && chosen) {
        throw input_error(problem::bad_datum,
                          tr("the network has no datum defect: its fixed points and observations fix its position, "
                             "orientation and scale, so a datum (approximate_datum, --datum) has nothing to fix"));
    }
    if (gaps.size() > 0 && !chosen) {
        throw input_error(problem::datum_defect,
                          tr_format("datum defect: the network lacks {}; fix more points or add the missing "
                                    "observations, or adjust it as a free network: --datum free, or its datum "
                                    "points marked approximate_datum in the points file",
                                    gap_words(gaps)));
    }
}

engine::datum_definition datum_of(const prepared_network& net, const std::vector<char>& active,
                                  const unknown_columns& columns, const std::vector<double>& x,
                                  const std::vector<double>& y)
{
    engine::datum_definition datum;
    const datum_gaps gaps = gaps_of(net, active);
    if (gaps.size() == 0) {
        return datum;
    }
    // The centre of rotation and scale: the fixed point, or the centroid of
    // the unknown points; and their mean distance from it, which scales
    // those two changes to about one per coordinate.
    double xc = 0;
    double yc = 0;
    std::size_t count = 0;
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (columns.point[k] != not_unknown) {
            xc += x[k];
            yc += y[k];
            ++count;
        }
    }
    xc = gaps.pivot < net.names.size() ? x[gaps.pivot] : xc / static_cast<double>(count);
    yc = gaps.pivot < net.names.size() ? y[gaps.pivot] : yc / static_cast<double>(count);
    double spread = 0;
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (columns.point[k] != not_unknown) {
            spread += length(x[k] - xc, y[k] - yc) / static_cast<double>(count);
        }
    }
    spread = spread > 0.0 ? spread : 1.0;
    std::vector<engine::design_entry> shift_x;
    std::vector<engine::design_entry> shift_y;
    std::vector<engine::design_entry> turn;
    std::vector<engine::design_entry> stretch;
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        const int c = columns.point[k];
        if (c == not_unknown) {
            continue;
        }
        const auto cx = static_cast<std::size_t>(c);
        shift_x.push_back({cx, 1.0});
        shift_y.push_back({cx + 1, 1.0});
        turn.push_back({cx, (y[k] - yc) / spread});
        turn.push_back({cx + 1, -(x[k] - xc) / spread});
        stretch.push_back({cx, (x[k] - xc) / spread});
        stretch.push_back({cx + 1, (y[k] - yc) / spread});
        if (net.datum[k] != 0) {
            datum.datum_unknowns.push_back(cx);
            datum.datum_unknowns.push_back(cx + 1);
        }
    }
    for (const int c : columns.set) {
        if (c != not_unknown) {
            turn.push_back({static_cast<std::size_t>(c), 1.0 / spread});
        }
    }
    if (gaps.translation) {
        datum.defect.push_back(std::move(shift_x));
        datum.defect.push_back(std::move(shift_y));
    }
    if (gaps.rotation) {
        datum.defect.push_back(std::move(turn));
    }
    if (gaps.scale) {
        datum.defect.push_back(std::move(stretch));
    }
    return datum;
}

}  // namespace plane::detail
