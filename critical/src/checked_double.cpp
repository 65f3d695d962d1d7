// The checked mathematical functions and the failures of the checked
// arithmetic, raised as the typed error the computation returns.

#include "checked_double.hpp"

#include "correctly_rounded/correctly_rounded.hpp"

#include <cmath>
#include <limits>
#include <string_view>

namespace critical::detail {

namespace {

#if !TESTETAU_FLOATING_POINT_FLAGS
// Whether every argument of the function being computed is finite: without
// flags its result is classified by them (flags_of_function_result).
// reject_nan sees each argument first; the classification, or the
// function's error, ends the call.
thread_local bool arguments_finite = true;
#endif

[[noreturn]] void raise_function_error(math_error_kind kind, std::string_view function)
{
#if !TESTETAU_FLOATING_POINT_FLAGS
    arguments_finite = true;
#endif
    throw math_failure{math_error{kind, function}};
}

[[noreturn]] void raise_domain_error(std::string_view function)
{
    raise_function_error(math_error_kind::domain, function);
}

void reject_nan(const checked_double& x, std::string_view function)
{
    if (std::isnan(x.value())) {
        raise_domain_error(function);
    }
#if !TESTETAU_FLOATING_POINT_FLAGS
    arguments_finite = arguments_finite && std::isfinite(x.value());
#endif
}

}  // namespace

#if !TESTETAU_FLOATING_POINT_FLAGS
int flags_of_function_result(double result) noexcept
{
    const double argument = arguments_finite ? 0.0 : std::numeric_limits<double>::infinity();
    arguments_finite = true;
    return flags_of_result(argument, 0.0, result, false);
}
#endif

void raise_trapped_exception(int flags)
{
    clear_floating_point_flags();
    if ((flags & invalid_flag) != 0) {
        throw math_failure{math_error{math_error_kind::invalid_operation, {}}};
    }
    if ((flags & division_by_zero_flag) != 0) {
        throw math_failure{math_error{math_error_kind::division_by_zero, {}}};
    }
    throw math_failure{math_error{math_error_kind::overflow, {}}};
}

checked_double checked_sqrt(const checked_double& x)
{
    reject_nan(x, "sqrt");
    // isless: a quiet comparison, so the test itself raises no flag
    if (std::isless(x.value(), 0.0)) {
        raise_domain_error("sqrt");
    }
    return checked_result(std::sqrt(x.operand()), x.value(), 0.0, false);
}

checked_double checked_pow(const checked_double& base, const checked_double& exponent)
{
    reject_nan(base, "pow");
    reject_nan(exponent, "pow");
    const double b = base.value();
    const double e = exponent.value();
    const bool integral_exponent = std::isfinite(e) && std::trunc(e) == e;
    if (std::isless(b, 0.0) && !integral_exponent) {
        raise_domain_error("pow");
    }
    if (b == 0.0 && std::isless(e, 0.0)) {
        raise_function_error(math_error_kind::singularity, "pow");
    }
    return checked_result(cr_pow(base.operand(), exponent.operand()));
}

checked_double checked_atan(const checked_double& x)
{
    reject_nan(x, "atan");
    return checked_result(cr_atan(x.operand()));
}

checked_double checked_tan(const checked_double& x)
{
    reject_nan(x, "tan");
    if (std::isinf(x.value())) {
        raise_domain_error("tan");
    }
    return checked_result(cr_tan(x.operand()));
}

checked_double checked_trunc(const checked_double& x)
{
    return checked_result(std::trunc(x.operand()), x.value(), 0.0, false);
}

}  // namespace critical::detail
