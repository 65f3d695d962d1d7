// Sets and gives back the floating-point environment of one computation, and
// passes the caller's checkpoint without letting its flags leak in.

#include "floating_point_environment.hpp"

#include "checked_double.hpp"
#include "search_checkpoint.hpp"

#include <cfenv>
#include <cstdint>

namespace critical::detail {

namespace {

// Traps are a glibc extension; elsewhere there are none to switch off.
int enabled_traps() noexcept
{
#if defined(__GLIBC__)
    return fegetexcept();
#else
    return 0;
#endif
}

void set_traps(int enable, int disable) noexcept
{
#if defined(__GLIBC__)
    if (disable != 0) {
        fedisableexcept(disable);
    }
    if (enable != 0) {
        feenableexcept(enable);
    }
#else
    static_cast<void>(enable);
    static_cast<void>(disable);
#endif
}

}  // namespace

// On x86-64 the computation's doubles are SSE2's, whose whole state (the
// rounding, the traps and the flags) is one register, MXCSR: one read finds
// whether it is the state the computation wants, as it is for the usual
// caller, and then nothing else is read or set.  The x87 unit's state does
// not reach the computation: the one call that touches the unit (Boost's
// prediction) sets it for itself (scoped_x87_unit).
#if TESTETAU_SSE_AND_X87
namespace {

// MXCSR: the flags of the trapped exceptions (at the FE_ bits), their trap
// masks seven bits above, and the rounding, 0 for to nearest.
constexpr unsigned mxcsr_trapped_flags = trapped_exceptions;
constexpr unsigned mxcsr_trapped_masks = static_cast<unsigned>(trapped_exceptions) << 7;
constexpr unsigned mxcsr_rounding = 0x6000;

bool is_wanted_state(unsigned mxcsr) noexcept
{
    return (mxcsr & (mxcsr_trapped_flags | mxcsr_trapped_masks | mxcsr_rounding)) == mxcsr_trapped_masks;
}

}  // namespace
#endif

// Otherwise each step is taken only when it changes something: clearing or
// setting the flags rewrites the whole x87 environment, while testing them
// is cheap.  Only the flags the checked arithmetic tests are cleared and
// given back; inexact and underflow may be raised, as by any mathematical
// function.
scoped_floating_point_environment::scoped_floating_point_environment() noexcept
{
#if TESTETAU_SSE_AND_X87
    if (is_wanted_state(_mm_getcsr())) {
        wanted_already_ = true;
        return;
    }
#endif
    rounding_ = std::fegetround();
    traps_ = enabled_traps();
    flags_raised_ = std::fetestexcept(trapped_exceptions);
    set_traps(0, traps_);
    if (flags_raised_ != 0) {
        std::fegetexceptflag(&flags_, trapped_exceptions);
        std::feclearexcept(trapped_exceptions);
    }
    if (rounding_ != FE_TONEAREST) {
        std::fesetround(FE_TONEAREST);
    }
}

scoped_floating_point_environment::~scoped_floating_point_environment()
{
#if TESTETAU_SSE_AND_X87
    if (wanted_already_) {
        // The caller had none of the flags raised: none is left raised.
        if (const unsigned mxcsr = _mm_getcsr(); (mxcsr & mxcsr_trapped_flags) != 0) {
            _mm_setcsr(mxcsr & ~mxcsr_trapped_flags);
        }
        return;
    }
#endif
    if (rounding_ != FE_TONEAREST) {
        std::fesetround(rounding_);
    }
    if (std::fetestexcept(trapped_exceptions) != flags_raised_) {
        std::feclearexcept(trapped_exceptions);
        if (flags_raised_ != 0) {
            std::fesetexceptflag(&flags_, trapped_exceptions);
        }
    }
    set_traps(traps_, 0);
}

#if TESTETAU_SSE_AND_X87
namespace {

// The x87 unit's control word masks, and its status word flags, the three
// trapped exceptions at the same bits as MXCSR's flags.
constexpr std::uint16_t x87_trapped = trapped_exceptions;

// The 28 bytes fnstenv stores and fldenv loads in 64-bit mode.
struct x87_environment {
    std::uint16_t control;
    std::uint16_t unused_control;
    std::uint16_t status;
    std::uint16_t rest[11];
};
static_assert(sizeof(x87_environment) == 28);

std::uint16_t x87_control() noexcept
{
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
}

std::uint16_t x87_status() noexcept
{
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=m"(status));
    return status;
}

}  // namespace

scoped_x87_unit::scoped_x87_unit() noexcept
{
    if ((x87_control() & x87_trapped) != x87_trapped || (x87_status() & x87_trapped) != 0) {
        set_aside_ = true;
        std::fegetenv(&saved_);
        std::fesetenv(FE_DFL_ENV);
    }
}

scoped_x87_unit::~scoped_x87_unit()
{
    if (set_aside_) {
        // The doubles' flags come back as well, those of the computation
        // before the prediction among them.
        std::fesetenv(&saved_);
        return;
    }
    if ((x87_status() & x87_trapped) != 0) {
        // The x87 unit alone: feclearexcept would clear the doubles' flags
        // too, among them those a stretch has yet to test.
        x87_environment environment{};
        asm volatile("fnstenv %0" : "=m"(environment));
        environment.status = static_cast<std::uint16_t>(environment.status & ~x87_trapped);
        asm volatile("fldenv %0" : : "m"(environment));
    }
}
#else
scoped_x87_unit::scoped_x87_unit() noexcept = default;
scoped_x87_unit::~scoped_x87_unit() = default;
#endif

namespace {

// Calls the caller's code, which is foreign to the computation: whatever it
// leaves in the exception flags is not taken for a failure of the next step.
template <typename Call>
void call_foreign(const Call& call)
{
    const int flags_before = std::fetestexcept(FE_ALL_EXCEPT);
    call();
    std::feclearexcept(FE_ALL_EXCEPT & ~flags_before);
}

}  // namespace

void pass_search_checkpoint(const std::function<void()>& checkpoint)
{
    if (checkpoint) {
        call_foreign(checkpoint);
    }
}

void pass_search_checkpoint(const search_options& options, bool report_progress, const search_progress& progress)
{
    pass_search_checkpoint(options.checkpoint);
    if (report_progress && options.progress) {
        call_foreign([&] { options.progress(progress); });
    }
}

}  // namespace critical::detail
