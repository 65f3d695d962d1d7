// The adjustment of a plane network, its data snooping, and its results as
// coordinates, orientations and error ellipses.

#include "network_model.hpp"
#include "observed_pairs.hpp"
#include "plane_datum.hpp"
#include "plane_math.hpp"

#include "engine/snooping.hpp"

#include <cmath>
#include <map>
#include <numbers>

namespace plane {

ellipse ellipse_of(double sxx, double syy, double sxy)
{
    // The eigenvalues of [[sxx, sxy], [sxy, syy]]: mean +- root, and the
    // major axis at phi = atan2(2 sxy, sxx - syy) / 2 from the x axis (East),
    // which is the azimuth pi/2 - phi from North.
    const double mean = 0.5 * (sxx + syy);
    const double root = detail::length(0.5 * (sxx - syy), sxy);
    const double phi = 0.5 * detail::arc_tangent(2.0 * sxy, sxx - syy);
    double azimuth = 0.5 * std::numbers::pi - phi;
    if (azimuth >= std::numbers::pi) {
        azimuth -= std::numbers::pi;
    }
    return {std::sqrt(mean + root), std::sqrt(std::max(0.0, mean - root)), azimuth};
}

namespace detail {

namespace {

using pair_cofactors = std::map<std::pair<std::size_t, std::size_t>, double>;

double cofactor(const pair_cofactors& q, int a, int b)
{
    const auto found = q.find({static_cast<std::size_t>(a), static_cast<std::size_t>(b)});
    return found != q.end() ? found->second : q.at({static_cast<std::size_t>(b), static_cast<std::size_t>(a)});
}

// The relative ellipse of the pair (i, j) and the standard deviations of its
// distance and azimuth, from the covariance of (x_j - x_i, y_j - y_i):
// C_jj + C_ii - C_ij - C_ji, where C_ii of a fixed point is 0.
relative_pair relative_of(const prepared_network& net, const unknown_columns& columns, const pair_cofactors& q,
                          double variance, std::size_t i, std::size_t j, const adjustment& result)
{
    double c[2][2] = {{0, 0}, {0, 0}};
    for (const std::size_t k : {i, j}) {
        if (const int ck = columns.point[k]; ck != not_unknown) {
            for (int a = 0; a < 2; ++a) {
                for (int b = 0; b < 2; ++b) {
                    c[a][b] += a == b ? std::pow(result.unknowns[static_cast<std::size_t>(ck + a)].sigma, 2)
                                      : variance * cofactor(q, ck, ck + 1);
                }
            }
        }
    }
    const int ci = columns.point[i];
    const int cj = columns.point[j];
    if (ci != not_unknown && cj != not_unknown) {
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) {
                c[a][b] -= variance * (cofactor(q, ci + a, cj + b) + cofactor(q, ci + b, cj + a));
            }
        }
    }
    const double dx = net.x[j] - net.x[i];
    const double dy = net.y[j] - net.y[i];
    const double d2 = dx * dx + dy * dy;
    const double d = std::sqrt(d2);
    const auto along = [&](double gx, double gy) {
        return std::sqrt(std::max(0.0, gx * gx * c[0][0] + 2.0 * gx * gy * c[0][1] + gy * gy * c[1][1]));
    };
    return {net.names[i], net.names[j], ellipse_of(c[0][0], c[1][1], c[0][1]), along(dx / d, dy / d),
            along(dy / d2, -dx / d2)};
}

}  // namespace

adjustment results(const prepared_network& net, const std::vector<char>& active, iteration&& done,
                   const adjustment_settings& settings)
{
    adjustment result;
    static_cast<engine::adjustment&>(result) = std::move(done.adjusted);
    result.corrections = std::move(done.corrections);
    result.converged = done.converged;
    if (result.datum.defect > 0) {
        result.defect_text = gap_words(gaps_of(net, active));
    }
    // chi-square with 2 degrees of freedom is exponential: its 1 - alpha
    // quantile is -2 ln alpha.
    result.confidence_scale = std::sqrt(-2.0 * std::log(settings.engine.alpha));
    const unknown_columns columns = columns_in_use(net, active);
    pair_cofactors q;
    for (std::size_t k = 0; k < done.cofactor_pairs.size(); ++k) {
        q[done.cofactor_pairs[k]] = result.cofactors[k];
    }
    // The a-posteriori variance factor, or the a-priori one in a design.
    const double variance = result.unit_sigma() * result.unit_sigma();
    prepared_network adjusted_net = net;
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        const int c = columns.point[k];
        const bool fixed = net.fixed[k] != 0;
        if (c == not_unknown && !fixed) {
            continue;
        }
        adjusted_point p{net.names[k],      net.x[k],     net.y[k],       0, 0, 0, fixed,
                         net.datum[k] != 0, std::nullopt, net.computed[k]};
        if (c != not_unknown) {
            const engine::adjusted_unknown& x = result.unknowns[static_cast<std::size_t>(c)];
            const engine::adjusted_unknown& y = result.unknowns[static_cast<std::size_t>(c) + 1];
            p.x = adjusted_net.x[k] = x.value;
            p.y = adjusted_net.y[k] = y.value;
            p.sx = x.sigma;
            p.sy = y.sigma;
            p.sxy = variance * cofactor(q, c, c + 1);
            p.standard = ellipse_of(p.sx * p.sx, p.sy * p.sy, p.sxy);
        }
        result.points.push_back(std::move(p));
    }
    for (std::size_t k = 0; k < net.set_names.size(); ++k) {
        if (const int c = columns.set[k]; c != not_unknown) {
            const engine::adjusted_unknown& o = result.unknowns[static_cast<std::size_t>(c)];
            double value = std::fmod(o.value, 2.0 * std::numbers::pi);
            value += value < 0.0 ? 2.0 * std::numbers::pi : 0.0;
            result.orientations.push_back({net.set_names[k], value, o.sigma});
        }
    }
    if (settings.relative) {
        for (const auto& [i, j] : observed_pairs(net, active)) {
            if (columns.point[i] != not_unknown || columns.point[j] != not_unknown) {
                result.relative.push_back(relative_of(adjusted_net, columns, q, variance, i, j, result));
            }
        }
    }
    return result;
}

}  // namespace detail

adjustment adjust(const network& net, const adjustment_settings& settings)
{
    const detail::prepared_network prepared = detail::prepare(net, settings);
    const std::vector<char> all(net.observations.size(), 1);
    detail::iteration done = detail::iterate(prepared, detail::approximate_values(prepared), all, settings);
    return detail::results(prepared, all, std::move(done), settings);
}

snooping_result snoop(const network& net, const adjustment_settings& settings)
{
    const detail::prepared_network prepared = detail::prepare(net, settings);
    std::vector<char> active(net.observations.size(), 1);
    detail::iteration whole = detail::iterate(prepared, detail::approximate_values(prepared), active, settings);
    // Each round iterates from where the last one converged, and hands the
    // engine the model linearised there.
    detail::iteration latest = whole;
    const engine::linear_model whole_model = detail::linearised(prepared, whole.at, active, settings.relative);
    latest.cofactor_pairs = whole_model.cofactor_pairs;
    const engine::model_source without = [&](const std::vector<char>& in_use) -> engine::model_choice {
        latest = detail::iterate(prepared, latest.at, in_use, settings);
        engine::linear_model model = detail::linearised(prepared, latest.at, in_use, settings.relative);
        latest.cofactor_pairs = model.cofactor_pairs;
        return {std::move(model), {}};
    };
    engine::snooping_result snooped;
    try {
        snooped = engine::snoop(whole_model, without, settings.engine);
    } catch (const engine::input_error& error) {
        detail::say_again(error, whole_model.rows(), whole_model.unknowns.size());
    }
    for (const engine::snooping_round& round : snooped.record.rounds) {
        active[round.removed] = 0;
    }
    latest.adjusted = std::move(snooped.final);
    latest.corrections = whole.corrections;
    latest.converged = whole.converged;
    return {detail::results(prepared, active, std::move(latest), settings), std::move(snooped.record)};
}

}  // namespace plane
