// The quick quantile that steers the search, against exact quantiles from
// mpmath (quantile_values.py, which wrote quantile_values.txt), and where it
// leaves the prediction to Boost.

#include "quick_quantile.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

using critical::detail::quick_quantile;

// Within a relative 2^-36 of the exact quantile, or within what a few units
// of 2^-53 in the computed probability move the crossing: the search's
// points a step of 0.001 apart are then told apart as well as from the
// exact quantile.
TEST(quick_quantile, is_near_the_exact_quantile)
{
    std::ifstream file(CRITICAL_QUANTILE_VALUES);
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        SCOPED_TRACE(line);
        std::istringstream fields(line);
        std::int32_t m = 0;
        std::uint64_t p_bits = 0;
        double exact = 0;
        double density = 0;
        fields >> m >> std::hex >> p_bits >> std::dec >> exact >> density;
        ASSERT_TRUE(fields) << "unreadable line";
        const double quick = quick_quantile(m, std::bit_cast<double>(p_bits));
        EXPECT_NEAR(quick, exact, 0x1p-36 * exact + 0x1p-48 / density);
        ++cases;
    }
    EXPECT_GE(cases, 100) << CRITICAL_QUANTILE_VALUES;
}

TEST(quick_quantile, declines_outside_its_range)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct declined {
        std::int32_t m;
        double p;
    };
    for (const declined& c : {declined{2, 0.95}, declined{65, 0.95}, declined{1000, 0.99}, declined{4, 0.4},
                              declined{4, -0.95}, declined{4, 1.0 - 1e-9}, declined{4, 1.0}, declined{4, nan}}) {
        SCOPED_TRACE(testing::Message() << c.m << " " << c.p);
        EXPECT_TRUE(std::isnan(quick_quantile(c.m, c.p)));
    }
}

}  // namespace
