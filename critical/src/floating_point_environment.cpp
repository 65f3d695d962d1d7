// Sets and gives back the floating-point environment of one computation, and
// passes the caller's checkpoint without letting its flags leak in.

#include "floating_point_environment.hpp"

#include "checked_double.hpp"
#include "search_checkpoint.hpp"

#include <cfenv>
#include <cstdint>

namespace critical::detail {

#if TESTETAU_SSE_AND_X87
// On x86-64 the computation's doubles are SSE2's, whose whole state (the
// rounding, the traps, the treatment of subnormal numbers and the flags) is
// one register, MXCSR: one read finds whether it is the state the
// computation wants, as it is for the usual caller, and then nothing else is
// read or set; otherwise one write sets it, and one gives the caller's back.
// The x87 unit's state does not reach the computation: the one call that
// touches the unit (Boost's prediction) sets it for itself (scoped_x87_unit).
namespace {

constexpr unsigned mxcsr_trapped_flags = trapped_exceptions;  // at the FE_ bits
constexpr unsigned mxcsr_all_flags = 0x3f;
constexpr unsigned mxcsr_other_flags = mxcsr_all_flags & ~mxcsr_trapped_flags;
constexpr unsigned mxcsr_all_masks = 0x1f80;  // a set bit keeps its exception from trapping
constexpr unsigned mxcsr_rounding = 0x6000;   // 0: to nearest
constexpr unsigned mxcsr_flush_to_zero = 0x8000;
constexpr unsigned mxcsr_denormals_are_zero = 0x0040;
constexpr unsigned mxcsr_control = mxcsr_all_masks | mxcsr_rounding | mxcsr_flush_to_zero | mxcsr_denormals_are_zero;

// Every trap masked, rounding to nearest, subnormal numbers kept, the
// trapped flags clear (the others may stand).
bool is_wanted_state(unsigned mxcsr) noexcept
{
    return (mxcsr & (mxcsr_control | mxcsr_trapped_flags)) == mxcsr_all_masks;
}

}  // namespace

scoped_floating_point_environment::scoped_floating_point_environment() noexcept : caller_mxcsr_(_mm_getcsr())
{
    if (!is_wanted_state(caller_mxcsr_)) {
        _mm_setcsr(mxcsr_all_masks | (caller_mxcsr_ & mxcsr_other_flags));
    }
}

// The caller's controls and trapped flags; inexact and underflow may have
// been raised, as by any mathematical function.
scoped_floating_point_environment::~scoped_floating_point_environment()
{
    const unsigned mxcsr = _mm_getcsr();
    const unsigned given_back = (caller_mxcsr_ & (mxcsr_control | mxcsr_trapped_flags)) | (mxcsr & mxcsr_other_flags);
    if (given_back != mxcsr) {
        _mm_setcsr(given_back);
    }
}
#else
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

// Each step is taken only when it changes something: testing the flags is
// cheaper than clearing or setting them.  Only the flags the checked
// arithmetic tests are cleared and given back; inexact and underflow may be
// raised, as by any mathematical function.
scoped_floating_point_environment::scoped_floating_point_environment() noexcept
    : rounding_(std::fegetround()), traps_(enabled_traps()), flags_raised_(std::fetestexcept(trapped_exceptions))
{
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
#endif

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
