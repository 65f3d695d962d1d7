// The critical value against the course's reference results, independent
// quantiles and the step-by-step search, its failures as typed errors, and
// the floating-point environment it leaves to its caller.

#include "critical/critical_value.hpp"

#include "student_t_reference.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#if defined(__GLIBC__) && defined(__x86_64__)
#include <fpu_control.h>
#endif
#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

using critical::compute_critical_value;
using critical::critical_value;

constexpr double widened_offset = 0.0005000000237487257;
constexpr double widened_zero_alpha = 0.05000000074505806;
constexpr double infinity = std::numeric_limits<double>::infinity();

critical_value computed(double alpha, std::int32_t n, std::int32_t r, const critical::search_options& options = {})
{
    const critical::critical_result value = compute_critical_value(alpha, n, r, options);
    if (!value) {
        ADD_FAILURE() << "no value computed for r = " << r;
        return {};
    }
    return *value;
}

// Each test starts from the environment a program starts with, whatever the
// tests before it left in the flags (the whole binary runs in one process).
template <typename Base>
class clean_environment : public Base {
protected:
    void SetUp() override
    {
        std::fesetround(FE_TONEAREST);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
};

using critical_tau_test = clean_environment<::testing::Test>;
template <typename Param>
using parameterised_test = clean_environment<::testing::TestWithParam<Param>>;

// The reference results: t to four decimals, tau as the result record shows
// it (two decimals), and the number of search points.
struct reference_row {
    double alpha;
    std::int32_t n;
    std::int32_t r;
    double t;
    double tau;
    std::int64_t steps;
};

std::ostream& operator<<(std::ostream& out, const reference_row& row)
{
    return out << "alpha " << row.alpha << ", n " << row.n << ", r " << row.r;
}

class reference_table : public parameterised_test<reference_row> {};

TEST_P(reference_table, gives_t_tau_and_search_steps)
{
    const reference_row& row = GetParam();
    const critical_value value = computed(row.alpha, row.n, row.r);
    EXPECT_EQ(std::llround(value.t * 1e4), std::llround(row.t * 1e4)) << value.t;
    EXPECT_EQ(std::llround(value.tau * 1e2), std::llround(row.tau * 1e2)) << value.tau;
    EXPECT_EQ(value.search_steps, row.steps);
    // The level used is the one given.
    EXPECT_EQ(value.alpha, row.alpha);
    EXPECT_TRUE(value.stop_proven);
}

INSTANTIATE_TEST_SUITE_P(
    critical_tau, reference_table,
    ::testing::Values(reference_row{0.05, 1, 2, 12.7067, 1.41, 0}, reference_row{0.05, 1, 3, 4.3032, 1.65, 0},
                      reference_row{0.05, 10, 2, 124.4300, 1.41, 0}, reference_row{0.05, 10, 4, 7.3945, 1.95, 6526},
                      reference_row{0.05, 10, 5, 5.5625, 2.10, 8358}, reference_row{0.05, 20, 10, 4.1305, 2.56, 15591},
                      reference_row{0.01, 50, 30, 4.2525, 3.39, 66268},
                      reference_row{0.05, 100, 100, 3.5925, 3.40, 40548}));

// The quantile, less its offset, against an independent integration of the
// Student t density with r - 1 degrees of freedom: exact for the closed forms
// (r = 2, 3), the nearer point of the 0.001 grid for the search.  A series
// with a missing or extra term (m = 3 has none, m = 5 exactly one), a wrong
// bracket choice or a start already below the quantile all land further off.
struct quantile_row {
    const char* name;
    double alpha;
    std::int32_t n;
    std::int32_t r;
    double tolerance;
};

std::ostream& operator<<(std::ostream& out, const quantile_row& row)
{
    return out << "alpha " << row.alpha << ", n " << row.n << ", r " << row.r;
}

// Long searches, against a plain step-by-step loop over every point run
// once outside the project (the values printed with %.17g): the search that
// bisects must land on the very same point.
class long_searches : public parameterised_test<reference_row> {};

TEST_P(long_searches, end_on_the_point_of_the_step_by_step_search)
{
    const auto& row = GetParam();
    const critical_value value = computed(row.alpha, row.n, row.r);
    EXPECT_EQ(value.t, row.t);
    EXPECT_EQ(value.tau, row.tau);
    EXPECT_EQ(value.search_steps, row.steps);
}

INSTANTIATE_TEST_SUITE_P(
    critical_tau, long_searches,
    ::testing::Values(reference_row{0.05, 12345, 1000, 4.6294769185897735, 4.5828946766115521, 485951},
                      reference_row{1e-6, 1, 5, 49.459454852223871, 2.2342420474368248, 950532},
                      reference_row{1e-7, 3, 40, 6.8612401719137779, 4.6772439636221073, 5470360},
                      reference_row{0.001, 2000, 7, 22.531433915442221, 2.6302537385125051, 1391329},
                      reference_row{0.2, 500, 300, 3.5514979211078028, 3.4846913122847361, 43770},
                      reference_row{1e-8, 1, 4, 604.16505372180836, 1.9999917812196197, 9395835},
                      // Levels so near 1 that rounding makes the probability wobble around
                      // p for many points; starts above 2^20, where the step rounds.
                      reference_row{1e-12, 1, 4, 13016.929620296636, 1.9999999822946657, 986994084},
                      reference_row{3e-13, 1, 4, 19446.850222754001, 1.9999999920672691, 1806348804},
                      reference_row{1e-13, 1, 5, 2784.2914454875863, 2.2360674006198415, 3159001433},
                      // Nearer still to 1: decided only by the proven error bound, the
                      // undecided points walked in order (step_by_step_search.cpp gave the
                      // values).
                      reference_row{5e-14, 1, 4, 35346.124915925262, 1.9999999975987486, 4438577526},
                      reference_row{1e-14, 1, 5, 4981.6360239873757, 2.2360677972930798, 9999015627},
                      // Nine units in the last place below 1: the proven bounds at a point
                      // and beyond it add up to about seven.
                      reference_row{1e-15, 1, 7, 677.54276115813991, 2.6457340211599405, 31634766940}));

class quantile_property : public parameterised_test<quantile_row> {};

TEST_P(quantile_property, lies_on_the_nearest_grid_point)
{
    const quantile_row& row = GetParam();
    const long double p = std::pow(1.0L - row.alpha, 1.0L / row.n);
    const long double quantile = critical_test::two_sided_quantile(p, row.r - 1);
    const critical_value value = computed(row.alpha, row.n, row.r);
    EXPECT_NEAR(static_cast<double>(value.t - widened_offset - quantile), 0.0, row.tolerance)
        << "t = " << value.t << ", quantile = " << static_cast<double>(quantile);
    // tau is the transform of that t.
    const double r = row.r;
    EXPECT_NEAR(value.tau, value.t * std::sqrt(r) / std::sqrt(r - 1 + value.t * value.t), 1e-12 * value.tau);
}

// Half a grid step, and a little for the bracket choice being made on the
// probabilities rather than on the points.
constexpr double grid_tolerance = 0.0006;
constexpr double closed_form_tolerance = 1e-7;

INSTANTIATE_TEST_SUITE_P(critical_tau, quantile_property,
                         ::testing::Values(quantile_row{"tangent_m1", 0.3, 1, 2, closed_form_tolerance},
                                           quantile_row{"square_root_m2", 0.05, 1, 3, closed_form_tolerance},
                                           quantile_row{"odd_no_series_m3", 0.05, 10, 4, grid_tolerance},
                                           quantile_row{"even_one_term_m4", 0.05, 10, 5, grid_tolerance},
                                           quantile_row{"odd_one_term_m5", 0.05, 5, 6, grid_tolerance},
                                           quantile_row{"even_two_terms_m6", 0.1, 3, 7, grid_tolerance},
                                           quantile_row{"odd_m9", 0.05, 20, 10, grid_tolerance},
                                           quantile_row{"odd_m29", 0.01, 50, 30, grid_tolerance},
                                           // Per-observation levels near zero: the search starts at
                                           // or below the quantile and has to climb.
                                           quantile_row{"start_below_m3", 0.999, 1, 4, grid_tolerance},
                                           quantile_row{"start_below_m4", 0.999, 1, 5, grid_tolerance},
                                           quantile_row{"start_below_m6", 0.96, 1, 7, grid_tolerance},
                                           quantile_row{"start_below_m7", 0.9999, 3, 8, grid_tolerance},
                                           quantile_row{"start_below_m29", 0.98, 1, 30, grid_tolerance},
                                           quantile_row{"level_one_m3", 1.0, 1, 4, grid_tolerance}),
                         [](const ::testing::TestParamInfo<quantile_row>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(critical_tau_test, closed_forms_do_not_search_and_the_search_does)
{
    EXPECT_EQ(computed(0.05, 10, 2).search_steps, 0);
    EXPECT_EQ(computed(0.05, 10, 3).search_steps, 0);
    EXPECT_GT(computed(0.05, 10, 4).search_steps, 0);
    EXPECT_GT(computed(0.05, 10, 5).search_steps, 0);
}

TEST_F(critical_tau_test, start_below_the_quantile_climbs_past_it)
{
    // One step down from the start, then up until the quantile is passed:
    // t is no longer the bare offset.
    const critical_value value = computed(0.999, 1, 4);
    EXPECT_GT(value.search_steps, 2);
    EXPECT_GT(value.t, 2 * widened_offset);
}

TEST_F(critical_tau_test, results_do_not_depend_on_earlier_calls)
{
    const std::uint64_t fresh_t = std::bit_cast<std::uint64_t>(computed(0.999, 1, 4).t);
    const std::uint64_t fresh_tau = std::bit_cast<std::uint64_t>(computed(0.999, 1, 4).tau);
    for (const auto& [alpha, n, r] : {std::tuple{0.05, 10, 5}, std::tuple{0.05, 100, 100}, std::tuple{0.5, 1, 7}}) {
        SCOPED_TRACE(r);
        computed(alpha, n, r);
        const critical_value again = computed(0.999, 1, 4);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(again.t), fresh_t);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(again.tau), fresh_tau);
    }
}

// A zero level is replaced by the widened 0.05, and the result says so.
class zero_alpha : public parameterised_test<std::tuple<std::int32_t, std::int32_t>> {};

TEST_P(zero_alpha, computes_with_the_widened_005)
{
    auto [n, r] = GetParam();
    const critical_value with_005 = computed(widened_zero_alpha, n, r);
    const critical::critical_result value = compute_critical_value(0.0, n, r);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value->alpha), std::bit_cast<std::uint64_t>(widened_zero_alpha));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value->t), std::bit_cast<std::uint64_t>(with_005.t));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value->tau), std::bit_cast<std::uint64_t>(with_005.tau));
}

INSTANTIATE_TEST_SUITE_P(critical_tau, zero_alpha,
                         ::testing::Values(std::tuple{1, 2}, std::tuple{10, 3}, std::tuple{10, 5}, std::tuple{7, 12}));

TEST_F(critical_tau_test, widened_constants_show_in_the_result)
{
    // 0.05 as typed and the widened 0.05 differ in the last bits of tau.
    EXPECT_NE(std::bit_cast<std::uint64_t>(computed(0.05, 1, 2).t),
              std::bit_cast<std::uint64_t>(computed(widened_zero_alpha, 1, 2).t));
}

// Degrees of freedom of 1 or less: nothing is computed.
class too_few_degrees : public parameterised_test<std::int32_t> {};

TEST_P(too_few_degrees, compute_nothing)
{
    const critical::critical_result value = compute_critical_value(0.0, 10, GetParam());
    EXPECT_FALSE(value.has_value());
    EXPECT_TRUE(value.not_computed());
    EXPECT_EQ(value.failure(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(critical_tau, too_few_degrees,
                         ::testing::Values(1, 0, -3, std::numeric_limits<std::int32_t>::min()));

// Inputs outside the usual ranges reach the arithmetic unguarded; the first
// failing operation ends the computation with its typed error.
struct failure_row {
    const char* name;
    double alpha;
    std::int32_t n;
    std::int32_t r;
    int number;
    const char* report;
};

std::ostream& operator<<(std::ostream& out, const failure_row& row)
{
    return out << "alpha " << row.alpha << ", n " << row.n << ", r " << row.r;
}

class failures : public parameterised_test<failure_row> {};

TEST_P(failures, give_the_math_error)
{
    const failure_row& row = GetParam();
    const critical::critical_result value = compute_critical_value(row.alpha, row.n, row.r);
    ASSERT_NE(value.failure(), nullptr) << "no failure";
    EXPECT_FALSE(value.has_value());
    EXPECT_EQ(value.failure()->number(), row.number);
    EXPECT_EQ(value.failure()->report_text(), row.report);
    // The flags of the failure are not left behind for the next computation.
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
    EXPECT_NEAR(computed(0.05, 10, 5).tau, 2.10, 0.005);
}

constexpr const char* divide_by_zero = "M6103: MATH\r\n- floating-point error: divide by zero";
constexpr const char* sqrt_domain = "M6201: MATH\r\n- sqrt: DOMAIN error";
constexpr const char* pow_domain = "M6201: MATH\r\n- pow: DOMAIN error";

INSTANTIATE_TEST_SUITE_P(
    critical_tau, failures,
    ::testing::Values(
        failure_row{"no_observations_search", 0.05, 0, 5, 6103, divide_by_zero},
        failure_row{"no_observations_tangent", 0.05, 0, 2, 6103, divide_by_zero},
        // alpha too small to change (1 - alpha)^(1/n): p is exactly 1
        failure_row{"p_exactly_one_search", 1e-17, 1, 4, 6103, divide_by_zero},
        failure_row{"p_exactly_one_square_root", 1e-17, 1, 3, 6103, divide_by_zero},
        failure_row{"alpha_two_one_observation", 2.0, 1, 4, 6103, divide_by_zero},
        failure_row{"negative_alpha", -0.1, 1, 4, 6201, sqrt_domain},
        failure_row{"negative_alpha_square_root", -0.1, 3, 3, 6201, sqrt_domain},
        failure_row{"negative_observations", 0.05, -1, 4, 6201, sqrt_domain},
        failure_row{"alpha_above_two_one_observation", 3.0, 1, 5, 6201, sqrt_domain},
        failure_row{"alpha_above_one_search", 1.5, 2, 4, 6201, pow_domain},
        failure_row{"alpha_above_one_tangent", 1.5, 2, 2, 6201, pow_domain},
        failure_row{"alpha_nan", std::numeric_limits<double>::quiet_NaN(), 1, 4, 6201, pow_domain},
        // (1 - 1)^(1/-2): zero to a negative power is a pole
        failure_row{"zero_base_negative_exponent", 1.0, -2, 4, 6202, "M6202: MATH\r\n- pow: SING error"},
        // p = 1e300: p^2 overflows
        failure_row{"p_squared_overflows", -1e300, 1, 3, 6104, "M6104: MATH\r\n- floating-point error: overflow"},
        // p = -inf: inf / -inf in the two-degree quantile
        failure_row{"infinite_over_infinite", infinity, 1, 3, 6101, "M6101: MATH\r\n- floating-point error: invalid"},
        // p = -inf reaches the tangent itself
        failure_row{"tangent_of_infinity", infinity, 1, 2, 6201, "M6201: MATH\r\n- tan: DOMAIN error"}),
    [](const ::testing::TestParamInfo<failure_row>& info) { return std::string(info.param.name); });

// With one degree of freedom for t the tangent accepts any p.
class tangent_accepts_any_level : public parameterised_test<double> {};

TEST_P(tangent_accepts_any_level, without_failure)
{
    const critical_value value = computed(GetParam(), 1, 2);
    EXPECT_TRUE(std::isfinite(value.t));
    EXPECT_TRUE(std::isfinite(value.tau));
}

INSTANTIATE_TEST_SUITE_P(critical_tau, tangent_accepts_any_level, ::testing::Values(1e-17, 2.0, -0.1, 5.0));

TEST_F(critical_tau_test, flags_raised_before_the_call_are_not_its_failure)
{
    const critical_value clean = computed(0.05, 10, 5);
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    const critical_value value = computed(0.05, 10, 5);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value.tau), std::bit_cast<std::uint64_t>(clean.tau));
}

TEST_F(critical_tau_test, sets_its_environment_and_gives_the_callers_back)
{
    const critical_value nearest = computed(0.05, 20, 10);
    for (const int rounding : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(rounding);
        std::fesetround(rounding);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::feraiseexcept(FE_DIVBYZERO);
        const critical_value value = computed(0.05, 20, 10);
        EXPECT_EQ(std::fegetround(), rounding);
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), FE_DIVBYZERO);
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value.t), std::bit_cast<std::uint64_t>(nearest.t));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value.tau), std::bit_cast<std::uint64_t>(nearest.tau));
    }
}

#if defined(__GLIBC__)
// A caller that traps exceptions (feenableexcept traps them on both units),
// all of them or only those the computation raises all the time, inexact
// and underflow, gets results and typed failures, not a signal, and its
// traps back: an ordinary input, one whose prediction is Boost's (m above
// the quick quantile's range) and a failing one.
TEST_F(critical_tau_test, runs_under_the_callers_traps_and_gives_them_back)
{
    const critical_value ordinary = computed(0.05, 10, 5);
    const critical_value predicted_by_boost = computed(0.05, 10, 100);
    for (const int traps : {FE_ALL_EXCEPT, FE_INEXACT | FE_UNDERFLOW}) {
        SCOPED_TRACE(traps);
        feenableexcept(traps);
        const critical::critical_result ordinary_trapped = compute_critical_value(0.05, 10, 5);
        const critical::critical_result boost_trapped = compute_critical_value(0.05, 10, 100);
        const critical::critical_result failed = compute_critical_value(0.05, 0, 5);
        const int enabled = fegetexcept();
        fedisableexcept(traps);
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(enabled, traps);
        ASSERT_TRUE(ordinary_trapped.has_value());
        ASSERT_TRUE(boost_trapped.has_value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ordinary_trapped->tau), std::bit_cast<std::uint64_t>(ordinary.tau));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(boost_trapped->tau),
                  std::bit_cast<std::uint64_t>(predicted_by_boost.tau));
        ASSERT_NE(failed.failure(), nullptr);
        EXPECT_EQ(failed.failure()->number(), 6103);
    }
}
#endif

#if defined(__GLIBC__) && defined(__x86_64__)
// The x87 unit, which the doubles do not use, left by the caller with an
// invalid operation raised and its trap enabled, so that its next
// instruction would trap: Boost's prediction, which reads long double
// constants there, runs in the default environment all the same, and the
// unit's control word comes back as it was.
TEST_F(critical_tau_test, a_trap_pending_on_the_x87_unit_does_not_reach_the_prediction)
{
    const critical_value clean = computed(0.05, 10, 100);
    volatile long double zero = 0.0L;
    volatile long double invalid = zero / zero;
    static_cast<void>(invalid);
    fpu_control_t saved = 0;
    _FPU_GETCW(saved);
    const fpu_control_t trapping = saved & ~static_cast<fpu_control_t>(_FPU_MASK_IM);
    _FPU_SETCW(trapping);
    const critical::critical_result value = compute_critical_value(0.05, 10, 100);
    fpu_control_t after = 0;
    _FPU_GETCW(after);
    // fnclex clears the flag without waiting for it, as fldcw would.
    asm volatile("fnclex");
    _FPU_SETCW(saved);
    EXPECT_EQ(after, trapping);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value->tau), std::bit_cast<std::uint64_t>(clean.tau));
}
#endif

// The flags a caller raised before come back after a failure too, whichever
// unit holds them (glibc raises overflow on the x87 unit, division by zero
// on SSE2's).
TEST_F(critical_tau_test, a_failure_gives_back_the_flags_raised_before_it)
{
    std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO);
    const critical::critical_result failed = compute_critical_value(0.05, 0, 5);
    const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    ASSERT_NE(failed.failure(), nullptr);
    EXPECT_EQ(flags, FE_OVERFLOW | FE_DIVBYZERO);
}

#if defined(__x86_64__) && defined(__SSE2__)
// A caller that flushes subnormal numbers to zero, or reads them as zero,
// gets the bits of one that does not, and its setting back.
TEST_F(critical_tau_test, subnormal_numbers_are_kept_whatever_the_caller_set)
{
    constexpr unsigned flush_to_zero = 0x8000;
    constexpr unsigned denormals_are_zero = 0x0040;
    const critical_value kept = computed(1e-9, 1, 20000);
    const unsigned caller = _mm_getcsr();
    _mm_setcsr(caller | flush_to_zero | denormals_are_zero);
    const critical::critical_result flushed = compute_critical_value(1e-9, 1, 20000);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(caller);
    EXPECT_EQ(after & (flush_to_zero | denormals_are_zero), flush_to_zero | denormals_are_zero);
    ASSERT_TRUE(flushed.has_value());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(flushed->tau), std::bit_cast<std::uint64_t>(kept.tau));
}
#endif

TEST_F(critical_tau_test, a_failure_leaves_no_flag_to_the_caller)
{
    ASSERT_NE(compute_critical_value(0.05, 0, 5).failure(), nullptr);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
}

int checkpoint_calls = 0;

void count_checkpoint()
{
    ++checkpoint_calls;
}

void checkpoint_dividing_by_zero()
{
    ++checkpoint_calls;
    volatile double zero = 0.0;
    volatile double quotient = 1.0 / zero;
    static_cast<void>(quotient);
}

TEST_F(critical_tau_test, search_passes_the_checkpoint_at_every_point_it_evaluates)
{
    // A handful of the 66268 points are evaluated, behind the checkpoint
    // (points whose series are summed in one pass share one); the closed
    // forms evaluate none.
    checkpoint_calls = 0;
    const critical::search_options counting{count_checkpoint};
    const critical_value value = computed(0.01, 50, 30, counting);
    EXPECT_GE(checkpoint_calls, 1);
    EXPECT_LE(checkpoint_calls, value.points_evaluated);
    EXPECT_EQ(value.search_steps, 66268);

    // Through rounding noise every point of the walk is evaluated on its own.
    checkpoint_calls = 0;
    const critical_value noisy = computed(1e-13, 1, 5, counting);
    EXPECT_GT(noisy.points_evaluated, 100);
    EXPECT_GE(checkpoint_calls, noisy.points_evaluated - 100);

    checkpoint_calls = 0;
    computed(0.05, 10, 2, counting);
    EXPECT_EQ(checkpoint_calls, 0);
}

TEST_F(critical_tau_test, long_series_pass_the_checkpoint_inside_one_point)
{
    // 10^6 terms per point: a paused run must not wait for a whole pass.
    checkpoint_calls = 0;
    const critical_value value = computed(0.05, 100, 2'000'001, critical::search_options{count_checkpoint});
    EXPECT_LE(value.points_evaluated, 4);
    EXPECT_GE(checkpoint_calls, 10);
}

// The ordinary inputs: the predicted crossing and its neighbours
// decide, a few points instead of the tens of a bisection.
class few_points : public parameterised_test<std::tuple<double, std::int32_t, std::int32_t>> {};

TEST_P(few_points, decide_an_ordinary_search)
{
    const auto [alpha, n, r] = GetParam();
    const critical_value value = computed(alpha, n, r);
    EXPECT_GT(value.search_steps, 1000);
    EXPECT_GE(value.points_evaluated, 2);
    EXPECT_LE(value.points_evaluated, 4);
}

INSTANTIATE_TEST_SUITE_P(critical_tau, few_points,
                         ::testing::Values(std::tuple{0.05, 10, 5}, std::tuple{0.01, 50, 30},
                                           std::tuple{0.05, 12345, 1000}, std::tuple{0.05, 100, 100},
                                           std::tuple{1e-6, 1, 5}, std::tuple{0.05, 100, 1'000'000}));

TEST_F(critical_tau_test, checkpoint_flags_do_not_fail_the_search)
{
    const critical_value clean = computed(0.05, 20, 10);
    checkpoint_calls = 0;
    const critical_value value = computed(0.05, 20, 10, critical::search_options{checkpoint_dividing_by_zero});
    EXPECT_GT(checkpoint_calls, 0);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value.t), std::bit_cast<std::uint64_t>(clean.t));
}

}  // namespace
