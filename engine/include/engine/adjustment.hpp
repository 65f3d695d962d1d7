#pragma once
// The least-squares adjustment of a linearised model (model.hpp) by
// observation equations, with the tests of the course: the global test of
// the variance factor, Pope's tau test of every observation against the
// course's critical tau, and Baarda's internal reliability.  Any kind of
// network that builds the model gets them; levelling is the first.
//
// Conventions.  Row i reads v_i = a_i^T dx - l_i, l_i the observed minus the
// computed value at the approximate values x0, with standard deviation
// sigma_i; its weight is p_i = sigma0^2 / sigma_i^2 (sigma0 the a-priori
// standard deviation of unit weight), v_i in the observation's unit.
// Qxx = N^-1 with N = A^T P A over the unknowns (with a datum defect, the
// datum's Qxx: see datum_definition in model.hpp); qvv_i = 1/p_i -
// a_i^T Qxx a_i; r_i = qvv_i p_i; the sum of the r_i is r = n - u.

#include "critical/critical_value.hpp"
#include "engine/model.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct adjustment_settings {
    double alpha = 0.05;  // level of the global test and of the tau test, 0 < alpha < 1
    double sigma0 = 1.0;  // a-priori standard deviation of unit weight, > 0
    // How the critical value's search runs (its walk budget, its progress).
    critical::search_options search;
    // Whether to compute the continuous critical value beside the course's
    // (critical_tau::exact_tau); a tool asks for it only when it shows it.
    bool exact = false;
    // Design (pre-analysis): nothing is measured yet, the misclosures are 0.
    // The geometry and the sigmas alone give r, qvv and the MDB, and the
    // unknowns' sigmas are a priori (sigma0 sqrt(Qxx_jj)); there is no v,
    // tau, sigma0_hat or global test to speak of.
    bool design = false;
};

// An observation whose redundancy number r_i is below this is uncontrolled:
// it gets no tau and no minimal detectable bias.  In exact arithmetic r_i = 0
// marks an observation that alone determines some unknowns (in a levelling
// network: alone connects some points to the fixed heights), its residual 0
// whatever its error; the computed r_i carries an error
// of about eps cond(N), below 1e-10 even for large networks, so 1e-6 stays
// clear of round-off.  And an observation with r_i < 1e-6 checks nothing
// worth testing: only 1e-6 of a gross error shows in its residual, and its
// minimal detectable bias exceeds 1000 delta0 (several thousand) times its
// standard deviation.
inline constexpr double least_controlled_redundancy = 1e-6;

// The power of the tau test for which the minimal detectable bias is given.
inline constexpr double reliability_power = 0.80;

struct adjusted_unknown {
    std::string name;
    double value = 0;  // x0 + dx
    double sigma = 0;  // sigma0_hat sqrt(Qxx_jj) (a priori in design: adjustment::unit_sigma)
};

struct adjusted_observation {
    std::size_t index = 0;      // its number in linear_model::observation_names
    double v = 0;               // residual, in the observation's unit
    double qvv = 0;             // cofactor of the residual, unit^2 / sigma0^2
    double redundancy = 0;      // r_i = qvv p_i, between 0 and 1
    bool controlled = false;    // r_i >= least_controlled_redundancy
    std::optional<double> tau;  // |v| / (sigma0_hat sqrt(qvv)); none when not controlled or not measured
    bool flagged = false;       // tau above the critical tau
    std::optional<double> mdb;  // minimal detectable bias, in the observation's unit; none when not controlled
    bool measured = true;       // false in design: v is no residual, and there is no tau
};

// A value by which observations are ordered (tau, or the redundancy number),
// to 1e-9: values equal in exact arithmetic (at r = 1 every tau is 1) rank
// alike whatever the last bits of their sums, and the file's order decides
// between them.
double rank_of(double value);

// The variance factor against its a-priori value: r sigma0_hat^2 / sigma0^2
// follows chi-square with r degrees of freedom; accepted between the
// alpha/2 and 1 - alpha/2 quantiles.
struct global_test {
    double statistic = 0;
    double lower = 0;
    double upper = 0;
    bool accepted = false;
};

// The course's critical tau for (alpha, n, r): its value (tau, the Student t
// quantile behind it, whether the stop is proven), none for r <= 1, or the
// run-time error that stopped it.
struct critical_tau {
    critical::critical_result course{critical::too_few_degrees_of_freedom{}};
    std::optional<double> exact_tau;  // the continuous value beside it, where it exists and was asked for
};

// The check that the redundancy numbers add up to r.
struct redundancy_check {
    double sum = 0;
    double tolerance = 0;  // from n, the machine epsilon and an estimate of cond(N)
};

// The datum of a model with a defect: its size and the unknowns that the
// factorisation's zero pivots held at their approximate values for the
// solution that the S-transformation then carries into the datum asked for.
struct datum_outcome {
    std::int64_t defect = 0;  // d
    std::vector<std::size_t> held;
};

struct adjustment {
    adjustment_settings settings;
    std::int64_t n = 0;  // observations
    std::int64_t u = 0;  // unknowns
    std::int64_t r = 0;  // n - u + d
    datum_outcome datum;
    double vtpv = 0;
    double sigma0_hat = 0;
    global_test global;
    critical_tau critical;
    double delta0 = 0;                               // non-centrality of the minimal detectable bias
    std::vector<adjusted_unknown> unknowns;          // in the model's order
    std::vector<adjusted_observation> observations;  // in the model's row order
    std::vector<double> cofactors;                   // per linear_model::cofactor_pairs: Qxx_jk
    std::size_t flagged = 0;
    redundancy_check redundancy;

    // The standard deviation of unit weight of the unknowns' sigmas and
    // cofactors: sigma0_hat, or the a-priori sigma0 in design.
    double unit_sigma() const { return settings.design ? settings.sigma0 : sigma0_hat; }
};

// sigma0 itself lies between these, so that the weights of a model's
// standard deviations stay in range on their own (a file's standard deviation
// is then blamed only for its own range).
inline constexpr double least_sigma0 = 1e-30;
inline constexpr double greatest_sigma0 = 1e30;

// Throws input_error (bad_setting) for alpha or sigma0 out of range.
void check_settings(const adjustment_settings& settings);

// Adjusts the model and tests its observations.  Throws input_error for a
// model that cannot be adjusted (see input_error.hpp), internal_error when
// the redundancy numbers do not add up.
adjustment adjust(const linear_model& model, const adjustment_settings& settings);

namespace detail {
class factorised_model;
}

// One step of an iteration (a plane network's): the model's normal
// equations factorised once, its unknowns' adjusted values x0 + dx at once,
// and, when they show the step is the last, the model's adjustment from the
// same factorisation.  The model must outlive the step.  Throws input_error
// (out_of_range) when the factorisation breaks down, and adjust() what
// adjust(model, settings) throws.
class adjustment_step {
public:
    explicit adjustment_step(const linear_model& model);
    ~adjustment_step();
    adjustment_step(const adjustment_step&) = delete;
    adjustment_step& operator=(const adjustment_step&) = delete;

    std::vector<double> values() const;
    adjustment adjust(const adjustment_settings& settings);

private:
    const linear_model& model_;
    std::unique_ptr<detail::factorised_model> factorised_;
};

}  // namespace engine
