#pragma once
// The plane geometry's functions computed the same way on every machine:
// from the correctly rounded arctangent and tangent of the critical value's
// library and the four operations and the square root, which IEEE 754 rounds
// alike everywhere.  The C library's atan2, hypot, sin and cos are not the
// same bits in every C library (the browser's differs from the desktop's),
// and their last bits decide ties such as the equal taus of the two
// directions of a set.

namespace plane::detail {

// atan2(y, x), in (-pi, pi], within two units in the last place.
double arc_tangent(double y, double x);

// sqrt(x^2 + y^2), within two units in the last place, without overflow.
double length(double x, double y);

struct sine_and_cosine {
    double sine;
    double cosine;
};

// sin t and cos t, within a few units in the last place, from the tangent of t / 2.
sine_and_cosine sine_cosine(double t);

}  // namespace plane::detail
