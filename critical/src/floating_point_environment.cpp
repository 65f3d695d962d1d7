// Sets and gives back the floating-point environment of one computation, and
// passes the caller's checkpoint without letting its flags leak in.

#include "floating_point_environment.hpp"

#include "checked_double.hpp"
#include "search_checkpoint.hpp"

#include <cfenv>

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

// Each step is taken only when it changes something: clearing or setting the
// flags rewrites the whole x87 environment, while testing them is cheap, and
// the usual caller has the environment the computation wants already.  Only
// the flags the checked arithmetic tests are cleared and given back; inexact
// and underflow may be raised, as by any mathematical function.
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
