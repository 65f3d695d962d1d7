// Boost.Math's two-sided Student t quantile, the prediction of the quantile
// search where the quick quantile is not used.  This file alone is compiled
// without -frounding-math: in double, Boost's quantile then returns NaN
// (raising invalid and overflow) for ordinary arguments, because its
// constants are no longer folded as written.  The prediction runs while the
// computation rounds to nearest, which is what the folding assumes.

#include "quick_quantile.hpp"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <limits>

namespace critical::detail {

double boost_quantile(std::int32_t m, double p)
{
    // In double, not promoted to long double: it is several times faster and
    // as accurate to the last bits or so, which is all a prediction needs.
    using namespace boost::math::policies;
    using quiet = policy<domain_error<ignore_error>, pole_error<ignore_error>, overflow_error<ignore_error>,
                         underflow_error<ignore_error>, evaluation_error<ignore_error>, rounding_error<ignore_error>,
                         indeterminate_result_error<ignore_error>, promote_double<false>>;
    try {
        // P(|T| <= x) = p  <=>  P(T > x) = (1 - p) / 2; the complement keeps
        // the digits of 1 - p for p near 1.  The probability is odd in x.
        const boost::math::students_t_distribution<double, quiet> distribution(static_cast<double>(m));
        const double tail = (1.0 - std::abs(p)) / 2.0;
        return std::copysign(boost::math::quantile(boost::math::complement(distribution, tail)), p);
    } catch (...) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

}  // namespace critical::detail
