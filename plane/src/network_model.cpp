// The linearised model of a plane network and its Gauss-Newton iteration.

#include "network_model.hpp"
#include "plane_math.hpp"

#include "observed_pairs.hpp"
#include "plane_datum.hpp"

#include "textio/translation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace plane::detail {

namespace {

using textio::tr;
using textio::tr_format;

// A correction this many times the network's extent is divergence, not a step.
constexpr double divergence_factor = 1e3;

struct row_builder {
    std::array<engine::design_entry, 7> entries{};
    std::size_t count = 0;

    void add(int column, double coefficient)
    {
        if (column != not_unknown) {
            entries[count++] = {static_cast<std::size_t>(column), coefficient};
        }
    }
    // The partial derivatives of the azimuth t(s -> e) by the coordinates
    // of both ends, times sign: dt/dx_e = dy / d^2, dt/dy_e = -dx / d^2.
    void add_azimuth(const unknown_columns& columns, const linearisation_point& at, std::size_t s, std::size_t e,
                     double sign)
    {
        const double dx = at.x[e] - at.x[s];
        const double dy = at.y[e] - at.y[s];
        const double d2 = dx * dx + dy * dy;
        add_point(columns, s, -sign * dy / d2, sign * dx / d2);
        add_point(columns, e, sign * dy / d2, -sign * dx / d2);
    }
    void add_point(const unknown_columns& columns, std::size_t k, double cx, double cy)
    {
        const int c = columns.point[k];
        if (c == not_unknown) {
            return;
        }
        // An angle's station appears in both of its lines: its terms add up.
        for (std::size_t e = 0; e < count; ++e) {
            if (entries[e].unknown == static_cast<std::size_t>(c)) {
                entries[e].coefficient += cx;
                entries[e + 1].coefficient += cy;
                return;
            }
        }
        add(c, cx);
        add(c + 1, cy);
    }
};

double extent(const prepared_network& net)
{
    const auto [x0, x1] = std::minmax_element(net.x.begin(), net.x.end());
    const auto [y0, y1] = std::minmax_element(net.y.begin(), net.y.end());
    return std::max({*x1 - *x0, *y1 - *y0, 1.0});
}

}  // namespace

linearisation_point approximate_values(const prepared_network& net)
{
    linearisation_point at{net.x, net.y, std::vector<double>(net.set_names.size(), 0.0)};
    std::vector<double> sine(net.set_names.size(), 0.0);
    std::vector<double> cosine(net.set_names.size(), 0.0);
    const std::vector<observation>& observations = net.source->observations;
    for (std::size_t i = 0; i < observations.size(); ++i) {
        if (observations[i].kind == observation_kind::direction) {
            const double o =
                azimuth(at.x[net.from[i]], at.y[net.from[i]], at.x[net.to[i]], at.y[net.to[i]]) - observations[i].value;
            const sine_and_cosine sc = sine_cosine(o);
            sine[net.set[i]] += sc.sine;
            cosine[net.set[i]] += sc.cosine;
        }
    }
    for (std::size_t k = 0; k < at.orientation.size(); ++k) {
        at.orientation[k] = arc_tangent(sine[k], cosine[k]);
    }
    return at;
}

engine::linear_model linearised(const prepared_network& net, const linearisation_point& at,
                                const std::vector<char>& active, bool relative)
{
    const unknown_columns columns = columns_in_use(net, active);
    const std::vector<observation>& observations = net.source->observations;
    engine::linear_model model;
    model.unknowns.resize(columns.count);
    for (std::size_t k = 0; k < net.names.size(); ++k) {
        if (const int c = columns.point[k]; c != not_unknown) {
            model.unknowns[static_cast<std::size_t>(c)] = {"x " + net.names[k], at.x[k]};
            model.unknowns[static_cast<std::size_t>(c) + 1] = {"y " + net.names[k], at.y[k]};
            model.cofactor_pairs.emplace_back(c, c + 1);
        }
    }
    for (std::size_t k = 0; k < net.set_names.size(); ++k) {
        if (const int c = columns.set[k]; c != not_unknown) {
            model.unknowns[static_cast<std::size_t>(c)] = {"o " + net.set_names[k], at.orientation[k]};
        }
    }
    model.observation_names.reserve(observations.size());
    for (const observation& o : observations) {
        model.observation_names.push_back(o.name);
    }
    for (std::size_t i = 0; i < observations.size(); ++i) {
        if (active[i] == 0) {
            continue;
        }
        const observation& o = observations[i];
        const std::size_t s = net.at[i];
        const std::size_t b = net.from[i];
        const std::size_t t = net.to[i];
        row_builder row;
        double computed = 0;
        if (o.kind == observation_kind::distance) {
            const double dx = at.x[t] - at.x[b];
            const double dy = at.y[t] - at.y[b];
            computed = length(dx, dy);
            row.add_point(columns, b, -dx / computed, -dy / computed);
            row.add_point(columns, t, dx / computed, dy / computed);
        } else if (o.kind == observation_kind::angle) {
            computed = azimuth(at.x[s], at.y[s], at.x[t], at.y[t]) - azimuth(at.x[s], at.y[s], at.x[b], at.y[b]);
            row.add_azimuth(columns, at, s, t, 1.0);
            row.add_azimuth(columns, at, s, b, -1.0);
        } else {
            computed = azimuth(at.x[b], at.y[b], at.x[t], at.y[t]);
            row.add_azimuth(columns, at, b, t, 1.0);
            if (o.kind == observation_kind::direction) {
                computed -= at.orientation[net.set[i]];
                row.add(columns.set[net.set[i]], -1.0);
            }
        }
        const double l = o.kind == observation_kind::distance ? o.value - computed : wrapped(o.value - computed);
        model.add_row(i, std::span(row.entries.data(), row.count), net.weight[i], l);
    }
    model.datum = datum_of(net, active, columns, at.x, at.y);
    if (relative) {
        for (const auto& [i, j] : observed_pairs(net, active)) {
            const int ci = columns.point[i];
            const int cj = columns.point[j];
            if (ci != not_unknown && cj != not_unknown) {
                for (const auto& [a, b] :
                     std::array<std::pair<int, int>, 4>{{{ci, cj}, {ci, cj + 1}, {ci + 1, cj}, {ci + 1, cj + 1}}}) {
                    model.cofactor_pairs.emplace_back(a, b);
                }
            }
        }
    }
    return model;
}

iteration iterate(const prepared_network& net, linearisation_point start, const std::vector<char>& active,
                  const adjustment_settings& settings)
{
    const unknown_columns columns = columns_in_use(net, active);
    const int steps = settings.iterations.value_or(default_iterations);
    const double largest_sensible = divergence_factor * extent(net);
    iteration done;
    done.at = std::move(start);
    for (int step = 0; step < steps && !done.converged; ++step) {
        const engine::linear_model model = linearised(net, done.at, active, settings.relative);
        linearisation_point next = done.at;
        std::optional<engine::adjustment_step> solved;
        std::vector<double> values;
        try {
            values = solved.emplace(model).values();
        } catch (const engine::input_error& error) {
            say_again(error, model.rows(), model.unknowns.size());
        }
        double largest = 0;
        for (std::size_t k = 0; k < net.names.size(); ++k) {
            if (const int c = columns.point[k]; c != not_unknown) {
                next.x[k] = values[static_cast<std::size_t>(c)];
                next.y[k] = values[static_cast<std::size_t>(c) + 1];
                largest = std::max({largest, std::abs(next.x[k] - done.at.x[k]), std::abs(next.y[k] - done.at.y[k])});
            }
        }
        for (std::size_t k = 0; k < net.set_names.size(); ++k) {
            if (const int c = columns.set[k]; c != not_unknown) {
                next.orientation[k] = values[static_cast<std::size_t>(c)];
            }
        }
        done.corrections.push_back(largest);
        if (!(largest <= largest_sensible)) {
            throw input_error(problem::not_converging,
                              tr_format("the adjustment diverges: step {} corrects a coordinate by {:.4g} m; check "
                                        "the approximate coordinates and the observations' units",
                                        step + 1, largest));
        }
        done.converged = largest < converged_correction;
        // The step that ends the iteration is the one adjusted and tested,
        // from the factorisation that gave its values: its inverse, qvv and
        // tests are computed once.
        if (done.converged || step + 1 == steps) {
            try {
                done.adjusted = solved->adjust(settings.engine);
            } catch (const engine::input_error& error) {
                say_again(error, model.rows(), model.unknowns.size());
            }
            done.cofactor_pairs = model.cofactor_pairs;
        }
        done.at = std::move(next);
    }
    if (!done.converged && !settings.iterations) {
        throw input_error(problem::not_converging,
                          tr_format("the adjustment does not converge: after {} steps the largest correction is "
                                    "still {:.4g} m (the limit is 0.1 mm); check the approximate coordinates and "
                                    "the observations",
                                    steps, done.corrections.back()));
    }
    return done;
}

void say_again(const engine::input_error& error, std::size_t n, std::size_t u)
{
    switch (error.kind()) {
    case engine::problem::bad_setting:
        throw input_error(problem::bad_setting, error.what());
    case engine::problem::no_redundancy:
        throw input_error(problem::no_redundancy,
                          tr_format("r = n - u = {} - {} = 0: the observations only just determine the coordinates "
                                    "and orientations, so nothing can be tested; more observations are needed",
                                    n, u));
    case engine::problem::not_finite:
        throw input_error(problem::out_of_range,
                          tr("the coordinates or observations are too large to adjust in double precision"));
    case engine::problem::datum_defect:
        throw input_error(problem::datum_defect, error.what());
    case engine::problem::out_of_range:
    case engine::problem::too_large:
        break;
    }
    throw input_error(problem::out_of_range, error.what());
}

}  // namespace plane::detail
