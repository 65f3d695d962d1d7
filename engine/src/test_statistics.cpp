// The quantiles of the global test and of Baarda's reliability measures.

#include "test_statistics.hpp"

#include "critical/exact_value.hpp"
#include "engine/input_error.hpp"

#include "textio/translation.hpp"
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>

#include <fmt/format.h>

#include <exception>

namespace engine::detail {

global_test chi_square_test(double vtpv, double sigma0, std::int64_t degrees_of_freedom, double alpha)
{
    global_test test;
    test.statistic = vtpv / (sigma0 * sigma0);
    try {
        const boost::math::chi_squared_distribution<double> chi_square(static_cast<double>(degrees_of_freedom));
        test.lower = boost::math::quantile(chi_square, alpha / 2.0);
        test.upper = boost::math::quantile(boost::math::complement(chi_square, alpha / 2.0));
    } catch (const std::exception&) {
        // Boost.Math throws where a quantile overflows or underflows.
        throw input_error(
            problem::out_of_range,
            textio::tr_format("alpha {}: the chi-square quantiles for r = {} do not exist in double precision", alpha,
                              degrees_of_freedom));
    }
    test.accepted = test.statistic >= test.lower && test.statistic <= test.upper;
    return test;
}

double baarda_delta0(double alpha, std::int32_t n_observations, double power)
{
    // The level of each observation's test, as the critical tau shares the
    // overall level among the n observations (Sidak).
    const double alpha0 = critical::per_observation_level(alpha, n_observations);
    try {
        const boost::math::normal_distribution<double> normal;
        return boost::math::quantile(boost::math::complement(normal, alpha0 / 2.0)) +
               boost::math::quantile(normal, power);
    } catch (const std::exception&) {
        throw input_error(
            problem::out_of_range,
            textio::tr_format("alpha {}: the level of one of the {} observations is too small for a normal "
                              "quantile in double precision",
                              alpha, n_observations));
    }
}

}  // namespace engine::detail
