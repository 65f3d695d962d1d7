#pragma once
// Double arithmetic that stops at the first invalid operation, division by
// zero or overflow, as a trapping floating-point unit would.  Hardware traps
// end in a signal that cannot be unwound through C++ frames, so each
// operation instead tests the sticky exception flags right after it computes
// (they are cleared when the computation starts); the first operation that raises one of the three ends
// the computation with its typed error.
//
// WebAssembly has no exception flags.  There each operation classifies its
// own result instead, as the flags would: a NaN from operands that are not
// NaN is an invalid operation, an infinity from finite operands a division
// by zero (when it divides by zero) or an overflow.
//
// Every operand and every result is pinned to its place in the program
// (pinned, below; volatile storage where there is no pin).  The compiler
// therefore cannot move an operation across the flag test of its
// neighbours, so the flag is seen exactly after the operation that set it.
// The library is also compiled with -frounding-math -ffp-contract=off:
// no constant folding under an assumed rounding mode, no fused multiply-add.
//
// A flag test waits for every floating-point operation before it to finish
// (the processor cannot tell the sticky flags earlier), so a test after each
// operation of a chain costs the chain's whole latency each time.  A stretch
// of operations may therefore run with its tests deferred (run_stretch): the
// flags are tested once at its end, and only when one of them is raised, or
// a function refuses its argument, does the stretch run again with a test
// after each operation, which then ends it with the first operation's
// failure, exactly as if nothing had been deferred.  A stretch computes the
// same values either way, and only from values that existed before it.

#include "critical/critical_value.hpp"

#include <cfenv>
#include <cmath>
#include <cstdint>
#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#endif

namespace critical::detail {

// Thrown by the first failing operation and caught where the computation
// returns, which turns it into the computation's error.
struct math_failure {
    math_error error;
};

#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
#define TESTETAU_FLOATING_POINT_FLAGS 1
inline constexpr int invalid_flag = FE_INVALID;
inline constexpr int division_by_zero_flag = FE_DIVBYZERO;
inline constexpr int overflow_flag = FE_OVERFLOW;
#else
#define TESTETAU_FLOATING_POINT_FLAGS 0
inline constexpr int invalid_flag = 0x01;
inline constexpr int division_by_zero_flag = 0x04;
inline constexpr int overflow_flag = 0x08;
#endif

// The exceptions whose traps the worker thread enables.
inline constexpr int trapped_exceptions = invalid_flag | division_by_zero_flag | overflow_flag;

// The trapped flags that result = a op b raises, told from the operands and
// the result alone (a function of one argument passes b = 0): what the
// hardware raises for the four operations, and what the functions raise
// for the arguments the checked functions let through.
inline int flags_of_result(double a, double b, double result, bool division) noexcept
{
    if (std::isnan(result)) {
        return std::isnan(a) || std::isnan(b) ? 0 : invalid_flag;
    }
    if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) {
        return division && b == 0.0 ? division_by_zero_flag : overflow_flag;
    }
    return 0;
}

// Throws the failure of the first trapped exception among the flags
// (invalid, then division by zero, then overflow) and clears them.
[[noreturn]] void raise_trapped_exception(int flags);

// The raised flags among excepts.  On x86-64 the doubles of the computation
// live in SSE2 registers and the library functions it calls use them too, so
// their flags are all in MXCSR, whose low bits sit where the FE_ macros put
// them; reading MXCSR is one instruction, where fetestexcept also stores
// the x87 status word.  Reading it is an ordered side effect for the
// compiler, so it stays after the volatile store of the operation's result.
// Without flags (WebAssembly) none is ever raised.
inline int raised_flags(int excepts) noexcept
{
#if !TESTETAU_FLOATING_POINT_FLAGS
    static_cast<void>(excepts);
    return 0;
#elif defined(__x86_64__) && defined(__SSE2__)
    static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08,
                  "the FE_ macros sit at the MXCSR flag bits");
    return static_cast<int>(_mm_getcsr()) & excepts;
#else
    return std::fetestexcept(excepts);
#endif
}

inline void check_floating_point_flags()
{
    const int flags = raised_flags(trapped_exceptions);
    if (flags != 0) {
        raise_trapped_exception(flags);
    }
}

inline void clear_floating_point_flags()
{
#if TESTETAU_FLOATING_POINT_FLAGS && defined(__x86_64__) && defined(__SSE2__)
    // The doubles' flags, in MXCSR (raised_flags); the x87 unit's are the
    // caller's, and the computation does not touch them.
    const unsigned mxcsr = _mm_getcsr();
    if ((mxcsr & static_cast<unsigned>(trapped_exceptions)) != 0) {
        _mm_setcsr(mxcsr & ~static_cast<unsigned>(trapped_exceptions));
    }
#elif TESTETAU_FLOATING_POINT_FLAGS
    // Clearing rewrites the whole x87 environment; testing is much cheaper,
    // and the flags are usually clear already.
    if (std::fetestexcept(trapped_exceptions) != 0) {
        std::feclearexcept(trapped_exceptions);
    }
#endif
}

// The flags the probability a of a point x raises with plain arithmetic,
// where d = x * x + m: the square overflowing, or a probability that is not
// finite.
inline int flags_of_point(double x, double d, double a) noexcept
{
    return flags_of_result(x, x, d, false) | flags_of_result(x, d, a, false);
}

// After the plain arithmetic of points: the flags it raised, or without
// flags those classified from its results (flags_of_point).
inline void check_point_flags(int classified)
{
#if TESTETAU_FLOATING_POINT_FLAGS
    static_cast<void>(classified);
    check_floating_point_flags();
#else
    if (classified != 0) {
        raise_trapped_exception(classified);
    }
#endif
}

// Whether the checked operations of this thread leave their flag tests to
// the end of a stretch (run_stretch), instead of testing after each one.
inline thread_local bool flag_tests_deferred = false;

// The flag test of one operation, unless tests are deferred.
inline void check_operation_flags()
{
    if (!flag_tests_deferred) {
        check_floating_point_flags();
    }
}

// Clears the trapped flags that a computation outside the checked
// arithmetic may leave (the prediction of the search), unless tests are
// deferred: the end of the stretch then finds them and runs the stretch
// again with its tests, and there they are cleared here.
inline void clear_flags_left_behind()
{
    if (!flag_tests_deferred) {
        clear_floating_point_flags();
    }
}

// Pins v to this point of the program: an empty assembler statement that
// the compiler must take as reading and rewriting v, and that it keeps in
// order with the flag tests (reading MXCSR is itself an ordered side effect).
// An operation whose operands are pinned cannot be moved before the test of
// the operation before it, and one whose result is pinned cannot be moved
// after its own test or dropped.  This orders the operations as volatile
// storage would, without a store and a reload in every chain of them.
#if TESTETAU_FLOATING_POINT_FLAGS && defined(__x86_64__) && defined(__SSE2__) && defined(__GNUC__)
#define TESTETAU_PINNED_REGISTERS 1
inline double pinned(double v) noexcept
{
    asm volatile("" : "+x"(v));
    return v;
}
#else
// Elsewhere the values live in volatile storage, which orders them, and a
// pin is the value itself.
#define TESTETAU_PINNED_REGISTERS 0
inline double pinned(double v) noexcept
{
    return v;
}
#endif

class checked_double {
public:
    checked_double() noexcept : value_(0.0) {}
    // Implicit, so that the constants of the computation read naturally.
    // The value is pinned here: a result is pinned before its flag test.
    checked_double(double value) noexcept : value_(pinned(value)) {}  // NOLINT(google-explicit-constructor)
    explicit checked_double(std::int32_t value) noexcept : value_(static_cast<double>(value)) {}

    checked_double(const checked_double& other) noexcept : value_(other.value()) {}
    checked_double& operator=(const checked_double& other) noexcept
    {
        value_ = other.value();
        return *this;
    }

    double value() const noexcept { return value_; }
    // The value as the operand of an operation that comes here, after the
    // flag test of the operations before.
    double operand() const noexcept { return pinned(value_); }

private:
#if TESTETAU_PINNED_REGISTERS
    double value_;
#else
    volatile double value_;
#endif
};

#if !TESTETAU_FLOATING_POINT_FLAGS
// The flags of the result of the function just computed, told from it and
// from whether its arguments were finite.
int flags_of_function_result(double result) noexcept;
#endif

// Stores the result of a mathematical function, then tests the flags it may
// have set, or without flags classifies it.
inline checked_double checked_result(double result)
{
    const checked_double stored(result);
#if TESTETAU_FLOATING_POINT_FLAGS
    check_operation_flags();
#else
    const int flags = flags_of_function_result(stored.value());
    if (flags != 0) {
        raise_trapped_exception(flags);
    }
#endif
    return stored;
}

// Stores the result of one operation on a and b, then tests the flags it
// may have set, or without flags classifies it.
inline checked_double checked_result(double result, double a, double b, bool division)
{
    const checked_double stored(result);
#if TESTETAU_FLOATING_POINT_FLAGS
    static_cast<void>(a);
    static_cast<void>(b);
    static_cast<void>(division);
    check_operation_flags();
#else
    const int flags = flags_of_result(a, b, stored.value(), division);
    if (flags != 0) {
        raise_trapped_exception(flags);
    }
#endif
    return stored;
}

inline checked_double operator+(const checked_double& a, const checked_double& b)
{
    const double x = a.operand();
    const double y = b.operand();
    return checked_result(x + y, x, y, false);
}

inline checked_double operator-(const checked_double& a, const checked_double& b)
{
    const double x = a.operand();
    const double y = b.operand();
    return checked_result(x - y, x, y, false);
}

inline checked_double operator*(const checked_double& a, const checked_double& b)
{
    const double x = a.operand();
    const double y = b.operand();
    return checked_result(x * y, x, y, false);
}

inline checked_double operator/(const checked_double& a, const checked_double& b)
{
    const double x = a.operand();
    const double y = b.operand();
    return checked_result(x / y, x, y, true);
}

// The mathematical functions check their argument before the call, as the
// functions of the run-time library report their own domain errors:
//   sqrt: a negative argument;
//   pow:  a negative base with an exponent that is not an integer (DOMAIN),
//         a zero base with a negative exponent (a pole: SING);
//   tan:  an infinite argument;
//   every function: a NaN argument (DOMAIN).
// An overflow inside a function is reported like the arithmetic's overflow.
checked_double checked_sqrt(const checked_double& x);
checked_double checked_pow(const checked_double& base, const checked_double& exponent);
checked_double checked_atan(const checked_double& x);
checked_double checked_tan(const checked_double& x);
// Truncation toward zero; it cannot fail.
checked_double checked_trunc(const checked_double& x);

// The flag tests of this thread deferred while it lives.
class deferred_flag_tests {
public:
    deferred_flag_tests() noexcept { flag_tests_deferred = true; }
    deferred_flag_tests(const deferred_flag_tests&) = delete;
    deferred_flag_tests& operator=(const deferred_flag_tests&) = delete;
    ~deferred_flag_tests() { flag_tests_deferred = false; }
};

// Runs stretch, a computation of checked operations that may run twice:
// first with the flag tests deferred to its end, and again with a test
// after each operation when that finds a trapped exception raised or the
// stretch throws its failure.  The flags of the trapped exceptions must be
// clear when it is called.  Without flags (WebAssembly) each operation
// classifies its own result, which costs no wait, and it runs once.
template <typename Stretch>
void run_stretch(const Stretch& stretch)
{
#if TESTETAU_FLOATING_POINT_FLAGS
    bool clean = false;
    {
        const deferred_flag_tests deferred;
        try {
            stretch();
            clean = raised_flags(trapped_exceptions) == 0;
        } catch (const math_failure&) {
            clean = false;
        }
    }
    if (clean) {
        return;
    }
    clear_floating_point_flags();
#endif
    stretch();
}

}  // namespace critical::detail
