#pragma once
// The critical value of the tau test as a pure computation: values in, a
// value or a typed error out, no state kept between calls, safe to call from
// several threads at once.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace critical {

// What the computation finds.
struct critical_value {
    // The overall level used: the one given, or 0.05 widened from single
    // precision (0.05000000074505806) when the one given is exactly 0.
    double alpha = 0;
    double t = 0;                   // the Student t quantile, with its offset of 0.0005
    double tau = 0;                 // the critical tau value
    std::int64_t search_steps = 0;  // points of the step-by-step search; 0 for the closed forms
    // Points whose probability the computation actually evaluated to find
    // where those steps end (the steps themselves are not taken one by one).
    std::int64_t points_evaluated = 0;
    // True when the stop of the step-by-step search was proven on the error
    // bound of every point that decided it (always, for the closed forms).
    bool stop_proven = true;
};

// The kinds of arithmetic failure, as a trapping floating-point unit and the
// mathematical functions report them.
enum class math_error_kind {
    invalid_operation,  // 6101
    division_by_zero,   // 6103
    overflow,           // 6104
    domain,             // 6201: an argument outside a function's domain
    singularity,        // 6202: a pole of a function
};

struct math_error {
    math_error_kind kind = math_error_kind::invalid_operation;
    // For domain and singularity errors the function that reports them:
    // "sqrt", "pow", "atan" or "tan"; empty otherwise.
    std::string_view function;

    // The error number, 6101 to 6202.
    int number() const noexcept;
    // "floating-point error: divide by zero", "sqrt: DOMAIN error", ...
    std::string description() const;
    // The run-time error report: "M6103: MATH", line_break, "- " and the
    // description.
    std::string report_text(std::string_view line_break = "\r\n") const;

    friend bool operator==(const math_error&, const math_error&) = default;
};

// Degrees of freedom of 1 or less: there is no Student t distribution with
// r - 1 < 1 degrees of freedom, so nothing is computed.
struct too_few_degrees_of_freedom {
    friend bool operator==(const too_few_degrees_of_freedom&, const too_few_degrees_of_freedom&) = default;
};

// A critical value, or why there is none.
class critical_result {
public:
    critical_result(critical_value value) : outcome_(value) {}            // NOLINT(google-explicit-constructor)
    critical_result(math_error error) : outcome_(error) {}                // NOLINT(google-explicit-constructor)
    critical_result(too_few_degrees_of_freedom none) : outcome_(none) {}  // NOLINT(google-explicit-constructor)

    bool has_value() const noexcept { return std::holds_alternative<critical_value>(outcome_); }
    explicit operator bool() const noexcept { return has_value(); }
    // Only when has_value().
    const critical_value& value() const { return std::get<critical_value>(outcome_); }
    const critical_value& operator*() const { return value(); }
    const critical_value* operator->() const { return &value(); }

    // The arithmetic failure, or nullptr.
    const math_error* failure() const noexcept { return std::get_if<math_error>(&outcome_); }
    // r <= 1: nothing computed.
    bool not_computed() const noexcept { return std::holds_alternative<too_few_degrees_of_freedom>(outcome_); }

private:
    std::variant<critical_value, math_error, too_few_degrees_of_freedom> outcome_;
};

// How far a search has come, for a progress display.
struct search_progress {
    std::int64_t points_evaluated = 0;    // points whose probability is known
    std::int64_t points_in_progress = 0;  // points whose series are being summed now
    double fraction_summed = 0;           // how far those series have come, 0 to 1
};

struct search_options {
    // Called now and then between points of a long search, on the calling
    // thread, so that a paused run can hold its thread there.  Whatever it
    // leaves in the floating-point flags is not taken for a failure.
    std::function<void()> checkpoint;
    // Called on the calling thread a few thousand times a second at most
    // while a search sums its series; the same holds for its flags.
    std::function<void(const search_progress&)> progress{};
    // Series terms the search may sum walking through points its error
    // bound cannot decide, one after the other, before it gives up proving
    // its stop and takes the bisection's (stop_proven false); at least 64
    // points are walked whatever the budget.
    std::int64_t walk_budget = std::int64_t{1} << 24;
};

// The critical tau value for the overall level alpha shared among
// n_observations observations, in an adjustment with degrees_of_freedom
// degrees of freedom.  The computation sets the floating-point environment
// it needs (rounding to nearest, its own exception flags) and gives the
// caller's back when it returns.
critical_result compute_critical_value(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom,
                                       const search_options& options = {});

}  // namespace critical
