// The adjustment of a linearised model and the tests of its observations.

#include "adjustment_steps.hpp"
#include "course_critical_value.hpp"
#include "engine/input_error.hpp"
#include "normal_equations.hpp"
#include "test_statistics.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace detail {

namespace {

// The redundancy numbers add up to r exactly; in floating point each r_i
// carries an error of about eps cond(N), so their sum may miss r by about
// n eps cond(N).  The estimate of cond(N) is a lower bound (normal_equations.hpp),
// hence the margin.
constexpr double redundancy_tolerance_factor = 64.0;

// A sum with the rounding error of each addition carried along (Neumaier's
// compensated summation): its error is at most 2 eps |sum| + 2 n^2 eps^2
// times the sum of the magnitudes, instead of about n eps times it.
class compensated_sum {
public:
    void add(double term)
    {
        const double next = sum_ + term;
        compensation_ += std::abs(sum_) >= std::abs(term) ? (sum_ - next) + term : (term - next) + sum_;
        sum_ = next;
        magnitudes_ += std::abs(term);
        ++terms_;
    }
    double value() const { return sum_ + compensation_; }
    // The bound above, doubled for the sum of magnitudes' own rounding.
    double error_bound() const
    {
        const double eps = std::numeric_limits<double>::epsilon();
        const double n = static_cast<double>(terms_);
        return 4.0 * eps * std::abs(value()) + 4.0 * n * n * eps * eps * magnitudes_;
    }

private:
    double sum_ = 0;
    double compensation_ = 0;
    double magnitudes_ = 0;
    std::int64_t terms_ = 0;
};

std::int32_t observation_count(const linear_model& model)
{
    const std::size_t n = model.rows();
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw input_error(problem::out_of_range, textio::tr_format("{} observations are more than can be tested", n));
    }
    return static_cast<std::int32_t>(n);
}

adjusted_observation tested(const linear_model& model, const least_squares_solution& solution, const adjustment& result,
                            std::size_t i)
{
    const double p = model.weight[i];
    adjusted_observation tested;
    tested.index = model.observation[i];
    tested.v = solution.v[i];
    tested.redundancy = std::clamp(1.0 - p * solution.a_qxx_a[i], 0.0, 1.0);
    tested.qvv = tested.redundancy / p;
    tested.controlled = tested.redundancy >= least_controlled_redundancy;
    tested.measured = !result.settings.design;
    if (!tested.controlled) {
        return tested;
    }
    if (tested.measured) {
        // With no residual at all, sigma0_hat is 0 and so is every |v|.
        tested.tau = result.sigma0_hat > 0.0 ? std::abs(tested.v) / (result.sigma0_hat * std::sqrt(tested.qvv)) : 0.0;
        tested.flagged = result.critical.course && *tested.tau > result.critical.course->tau;
    }
    // Baarda's minimal detectable bias: the gross error the test finds with
    // the given power, nabla_i = delta0 sigma_l_i / sqrt(r_i), with
    // sigma_l_i = sigma0 / sqrt(p_i) the a-priori standard deviation
    // (Baarda 1968, A testing procedure for use in geodetic networks,
    // Netherlands Geodetic Commission, Publications on Geodesy 2(5)).
    tested.mdb = result.delta0 * (result.settings.sigma0 / std::sqrt(p)) / std::sqrt(tested.redundancy);
    return tested;
}

bool finite(const adjustment& result)
{
    const auto finite_unknown = [](const adjusted_unknown& unknown) {
        return std::isfinite(unknown.value) && std::isfinite(unknown.sigma);
    };
    const auto finite_observation = [](const adjusted_observation& observation) {
        return std::isfinite(observation.v) && std::isfinite(observation.qvv) &&
               std::isfinite(observation.tau.value_or(0.0)) && std::isfinite(observation.mdb.value_or(0.0));
    };
    return std::isfinite(result.sigma0_hat) && std::isfinite(result.global.statistic) &&
           std::all_of(result.unknowns.begin(), result.unknowns.end(), finite_unknown) &&
           std::all_of(result.observations.begin(), result.observations.end(), finite_observation);
}

}  // namespace

void check_redundancy_sum(const redundancy_check& check, std::int64_t degrees_of_freedom)
{
    const double miss = std::abs(check.sum - static_cast<double>(degrees_of_freedom));
    if (!(miss <= check.tolerance)) {
        throw internal_error(
            textio::tr_format("the redundancy numbers add up to {:.17g}, not to r = {} (tolerance {:.3g}); "
                              "the adjustment is not to be trusted",
                              check.sum, degrees_of_freedom, check.tolerance));
    }
}

}  // namespace detail

void check_settings(const adjustment_settings& settings)
{
    if (!(settings.alpha > 0.0 && settings.alpha < 1.0)) {
        throw input_error(problem::bad_setting,
                          textio::tr_format("alpha: the level must lie between 0 and 1, not {}", settings.alpha));
    }
    if (!(settings.sigma0 > 0.0 && std::isfinite(settings.sigma0))) {
        throw input_error(problem::bad_setting,
                          textio::tr_format("sigma0: must be a number greater than 0, not {}", settings.sigma0));
    }
    if (!(settings.sigma0 >= least_sigma0 && settings.sigma0 <= greatest_sigma0)) {
        throw input_error(problem::bad_setting, textio::tr_format("sigma0: must lie between {} and {}, not {}",
                                                                  least_sigma0, greatest_sigma0, settings.sigma0));
    }
}

namespace {

// The adjustment of the model from its solution.
adjustment adjusted(const linear_model& model, const adjustment_settings& settings,
                    const detail::least_squares_solution& solution)
{
    adjustment result;
    result.settings = settings;
    const std::int32_t n = detail::observation_count(model);
    result.n = n;
    result.u = static_cast<std::int64_t>(solution.unknowns);
    result.datum.defect = static_cast<std::int64_t>(model.datum.defect.size());
    result.datum.held = solution.held;
    result.r = result.n - result.u + result.datum.defect;
    if (result.r <= 0) {
        throw input_error(
            problem::no_redundancy,
            result.datum.defect == 0
                ? textio::tr_format("r = n - u = {} - {} = 0: the observations only just determine the unknowns, "
                                    "so nothing can be tested; more observations are needed",
                                    result.n, result.u)
                : textio::tr_format("r = n - u + d = {} - {} + {} = 0: the observations only just determine the "
                                    "unknowns, so nothing can be tested; more observations are needed",
                                    result.n, result.u, result.datum.defect));
    }
    detail::compensated_sum redundancies;
    for (std::size_t i = 0; i < model.rows(); ++i) {
        result.vtpv += model.weight[i] * solution.v[i] * solution.v[i];
        redundancies.add(1.0 - model.weight[i] * solution.a_qxx_a[i]);
    }
    result.redundancy.sum = redundancies.value();
    result.redundancy.tolerance = detail::redundancy_tolerance_factor * static_cast<double>(result.n) *
                                      std::numeric_limits<double>::epsilon() * solution.condition_estimate +
                                  redundancies.error_bound();
    detail::check_redundancy_sum(result.redundancy, result.r);
    result.sigma0_hat = std::sqrt(result.vtpv / static_cast<double>(result.r));
    result.global = detail::chi_square_test(result.vtpv, settings.sigma0, result.r, settings.alpha);
    result.critical = detail::course_critical_tau(settings.alpha, n, static_cast<std::int32_t>(result.r),
                                                  settings.search, settings.exact);
    result.delta0 = detail::baarda_delta0(settings.alpha, n, reliability_power);
    for (std::size_t i = 0; i < model.rows(); ++i) {
        result.observations.push_back(detail::tested(model, solution, result, i));
        result.flagged += result.observations.back().flagged ? 1 : 0;
    }
    for (std::size_t j = 0; j < solution.unknowns; ++j) {
        result.unknowns.push_back(
            {model.unknowns[j].name, solution.value[j], result.unit_sigma() * std::sqrt(solution.qxx[j])});
    }
    result.cofactors = solution.cofactors;
    if (!detail::finite(result)) {
        throw input_error(problem::not_finite,
                          textio::tr("the unknowns or residuals are too large to adjust in double precision"));
    }
    return result;
}

}  // namespace

double rank_of(double value)
{
    constexpr double resolution = 1e9;
    return std::round(value * resolution);
}

adjustment adjust(const linear_model& model, const adjustment_settings& settings)
{
    // The settings and the count of observations refused before any work.
    check_settings(settings);
    static_cast<void>(detail::observation_count(model));
    return adjusted(model, settings, detail::factorised_model(model).solution());
}

adjustment_step::adjustment_step(const linear_model& model)
    : model_(model), factorised_(std::make_unique<detail::factorised_model>(model))
{}

adjustment_step::~adjustment_step() = default;

std::vector<double> adjustment_step::values() const
{
    return factorised_->values();
}

adjustment adjustment_step::adjust(const adjustment_settings& settings)
{
    check_settings(settings);
    return adjusted(model_, settings, factorised_->solution());
}

}  // namespace engine
