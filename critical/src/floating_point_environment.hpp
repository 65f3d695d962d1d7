#pragma once
// The floating-point environment the computation runs in, set for the span
// of one computation and given back to the caller afterwards.

#include <cfenv>

namespace critical::detail {

// Rounding to nearest, the flags of the trapped exceptions clear and no trap
// enabled while it lives; the caller's rounding, those flags and its traps
// come back when it ends.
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
    // The caller's state was the wanted one, and nothing was changed.
    bool wanted_already_ = false;
    int rounding_ = FE_TONEAREST;
    int traps_ = 0;
    int flags_raised_ = 0;
    std::fexcept_t flags_{};
};

}  // namespace critical::detail
