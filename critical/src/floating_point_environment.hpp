#pragma once
// The floating-point environment the computation runs in, set for the span
// of one computation and given back to the caller afterwards.

#include <cfenv>

// x86-64 with the GNU C library: doubles in SSE2, whose state is MXCSR,
// beside the x87 unit, whose state is its own.
#if defined(__x86_64__) && defined(__SSE2__) && defined(__GLIBC__)
#define TESTETAU_SSE_AND_X87 1
#else
#define TESTETAU_SSE_AND_X87 0
#endif

namespace critical::detail {

// Rounding to nearest, the flags of the trapped exceptions clear and no trap
// enabled while it lives (on x86-64 also subnormal numbers kept: neither
// flushed to zero nor read as zero); the caller's rounding, those flags and
// its traps come back when it ends.
// On x86-64 doubles live in SSE2 registers, whose significands are 53 bits
// wide already, so the precision needs no setting.  Traps are emulated by
// the checked arithmetic, which tests the flags after each operation.
class scoped_floating_point_environment {
public:
    scoped_floating_point_environment() noexcept;
    ~scoped_floating_point_environment();
    scoped_floating_point_environment(const scoped_floating_point_environment&) = delete;
    scoped_floating_point_environment& operator=(const scoped_floating_point_environment&) = delete;

private:
#if TESTETAU_SSE_AND_X87
    unsigned caller_mxcsr_;
#else
    int rounding_;
    int traps_;
    int flags_raised_;
    std::fexcept_t flags_{};
#endif
};

// Boost's prediction, the one part of the computation that touches the x87
// unit (it reads long double constants even when it computes in double),
// runs with the unit's traps off and its trapped flags clear; the caller's
// x87 state comes back after it, and the trapped flags the prediction raised
// there are cleared, as those of the doubles are after it.  Elsewhere there
// is no such unit, and it does nothing.
class scoped_x87_unit {
public:
    scoped_x87_unit() noexcept;
    ~scoped_x87_unit();
    scoped_x87_unit(const scoped_x87_unit&) = delete;
    scoped_x87_unit& operator=(const scoped_x87_unit&) = delete;

private:
#if TESTETAU_SSE_AND_X87
    // The caller's unit trapped or had trapped flags raised: the whole
    // environment was set aside for the default one.
    bool set_aside_ = false;
    std::fenv_t saved_{};
#endif
};

}  // namespace critical::detail
