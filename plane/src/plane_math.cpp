// atan2, hypot, sin and cos from correctly rounded functions and IEEE 754's
// exactly rounded operations.

#include "plane_math.hpp"

#include "correctly_rounded/correctly_rounded.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plane::detail {

double arc_tangent(double y, double x)
{
    if (y == 0.0 && x == 0.0) {
        return std::signbit(x) ? (std::signbit(y) ? -std::numbers::pi : std::numbers::pi) : y;
    }
    // The angle of the first octant from the smaller ratio, the rest by the
    // symmetries of the quadrants; one rounding in the ratio and one in
    // each reflection.
    const double ax = std::abs(x);
    const double ay = std::abs(y);
    double angle =
        ay <= ax ? critical::detail::cr_atan(ay / ax) : std::numbers::pi / 2 - critical::detail::cr_atan(ax / ay);
    if (std::signbit(x)) {
        angle = std::numbers::pi - angle;
    }
    return std::signbit(y) ? -angle : angle;
}

double length(double x, double y)
{
    const double larger = std::max(std::abs(x), std::abs(y));
    if (larger == 0.0 || !std::isfinite(larger)) {
        return larger;
    }
    const double a = x / larger;
    const double b = y / larger;
    return larger * std::sqrt(a * a + b * b);
}

sine_and_cosine sine_cosine(double t)
{
    // With u = tan(t / 2): sin t = 2u / (1 + u^2), cos t = (1 - u^2) / (1 + u^2).
    const double u = critical::detail::cr_tan(0.5 * t);
    if (!std::isfinite(u) || std::abs(u) > 1e150) {
        return {0.0, -1.0};
    }
    const double u2 = u * u;
    return {2.0 * u / (1.0 + u2), (1.0 - u2) / (1.0 + u2)};
}

}  // namespace plane::detail
