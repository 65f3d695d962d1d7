#include "critical/exact_value.hpp"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <exception>

namespace critical {

double tau_of_quantile(double t, std::int32_t degrees_of_freedom)
{
    const double r = degrees_of_freedom;
    return t * std::sqrt(r) / std::sqrt(r - 1.0 + t * t);
}

double per_observation_level(double alpha, std::int32_t n_observations)
{
    // (1 - alpha)^(1/n) = exp(log(1 - alpha) / n); log1p and expm1 keep the
    // digits that 1 - alpha and 1 - (...) would cancel for small levels.
    return -std::expm1(std::log1p(-alpha) / static_cast<double>(n_observations));
}

std::optional<exact_value> exact_critical_value(double alpha, std::int32_t n_observations,
                                                std::int32_t degrees_of_freedom)
{
    if (!(alpha > 0.0 && alpha < 1.0) || n_observations < 1 || degrees_of_freedom < 2) {
        return std::nullopt;
    }
    const double alpha0 = per_observation_level(alpha, n_observations);
    // Two-sided: P(|T| > t) = alpha0, so t is the upper alpha0/2 quantile.
    const boost::math::students_t distribution(static_cast<double>(degrees_of_freedom - 1));
    try {
        const double t = boost::math::quantile(boost::math::complement(distribution, alpha0 / 2.0));
        return exact_value{t, tau_of_quantile(t, degrees_of_freedom)};
    } catch (const std::exception&) {
        // Boost.Math reports a level too small for a finite double quantile
        // (overflow) or one that rounded to 0 (domain) by throwing.
        return std::nullopt;
    }
}

}  // namespace critical
