// Where a machine has no floating-point exception flags (WebAssembly), the
// checked arithmetic classifies each result by its operands instead.  The
// classification must name the flags this machine's hardware and C library
// raise, for every operation and function argument the checked arithmetic
// lets through.

#include "checked_double.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using critical::detail::flags_of_result;
using critical::detail::trapped_exceptions;

constexpr double inf = std::numeric_limits<double>::infinity();

const std::vector<double>& operands()
{
    static const std::vector<double> values{
        0.0,    -0.0,   1.0,    -1.0,  2.0,    0.5, -2.5, 1e308,
        -1e308, 1e-308, 5e-324, 1e154, -1e154, inf, -inf, std::numeric_limits<double>::quiet_NaN()};
    return values;
}

// The trapped flags the hardware raises computing operation(a, b).
template <typename Operation>
int hardware_flags(double a, double b, double& result, const Operation& operation)
{
    volatile double x = a;
    volatile double y = b;
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double r = operation(x, y);
    const int flags = std::fetestexcept(trapped_exceptions);
    result = r;
    return flags;
}

TEST(flag_classification, names_the_flags_of_the_four_operations)
{
    for (const double a : operands()) {
        for (const double b : operands()) {
            double r = 0;
            EXPECT_EQ(flags_of_result(a, b, a + b, false),
                      hardware_flags(a, b, r, [](double x, double y) { return x + y; }))
                << a << " + " << b;
            EXPECT_EQ(flags_of_result(a, b, a - b, false),
                      hardware_flags(a, b, r, [](double x, double y) { return x - y; }))
                << a << " - " << b;
            EXPECT_EQ(flags_of_result(a, b, a * b, false),
                      hardware_flags(a, b, r, [](double x, double y) { return x * y; }))
                << a << " * " << b;
            const int division = hardware_flags(a, b, r, [](double x, double y) { return x / y; });
            EXPECT_EQ(flags_of_result(a, b, r, true), division) << a << " / " << b;
        }
    }
}

// The functions as the checked ones call them: NaN arguments, an infinite
// tangent, negative square roots and the domain and pole errors of pow are
// refused before the call.
TEST(flag_classification, names_the_flags_of_the_functions_it_lets_through)
{
    for (const double x : operands()) {
        if (std::isnan(x)) {
            continue;
        }
        double r = 0;
        EXPECT_EQ(flags_of_result(x, 0.0, std::atan(x), false),
                  hardware_flags(x, 0.0, r, [](double v, double) { return std::atan(v); }))
            << "atan " << x;
        if (!std::isinf(x)) {
            EXPECT_EQ(flags_of_result(x, 0.0, std::tan(x), false),
                      hardware_flags(x, 0.0, r, [](double v, double) { return std::tan(v); }))
                << "tan " << x;
        }
        if (!std::isless(x, 0.0)) {
            EXPECT_EQ(flags_of_result(x, 0.0, std::sqrt(x), false),
                      hardware_flags(x, 0.0, r, [](double v, double) { return std::sqrt(v); }))
                << "sqrt " << x;
        }
        EXPECT_EQ(flags_of_result(x, 0.0, std::trunc(x), false),
                  hardware_flags(x, 0.0, r, [](double v, double) { return std::trunc(v); }))
            << "trunc " << x;
        for (const double e : operands()) {
            const bool integral = std::isfinite(e) && std::trunc(e) == e;
            if (std::isnan(e) || (std::isless(x, 0.0) && !integral) || (x == 0.0 && std::isless(e, 0.0))) {
                continue;
            }
            const int raised = hardware_flags(x, e, r, [](double b, double p) { return std::pow(b, p); });
            EXPECT_EQ(flags_of_result(x, e, r, false), raised) << "pow " << x << " " << e;
        }
    }
}

}  // namespace
