#pragma once
// Two threads over an elimination tree: the tree's columns split into those
// at the top and two sets of disjoint subtrees of about equal work, and a
// helper that runs two parts side by side (one after the other in the
// browser edition, which is built without threads).

#include <exception>
#include <vector>
#if !defined(__EMSCRIPTEN__)
#include <system_error>
#include <thread>
#endif

namespace engine::detail {

// Per column: top for the columns at the top of the tree, else 0 or 1, the
// set of subtrees it belongs to.  Empty where two threads would not pay.
std::vector<signed char> split_tree(const std::vector<int>& parent, const std::vector<double>& work,
                                    double parallel_work);

inline constexpr signed char top = -1;

#if defined(__EMSCRIPTEN__)
inline constexpr bool has_threads = false;

template <typename Beside, typename Own>
void run_beside(Beside beside, Own own)
{
    own();
    beside();
}
#else
inline constexpr bool has_threads = true;

// Runs beside on a second thread while own runs on this one; a failure of
// either is thrown once both are done.  Where no thread can be started (a
// limit on a user's processes) both run here, one after the other: the
// same work, the same bits.
template <typename Beside, typename Own>
void run_beside(Beside beside, Own own)
{
    std::exception_ptr failure;
    {
        std::jthread other;
        try {
            other = std::jthread([&] {
                try {
                    beside();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            own();
            beside();
            return;
        }
        own();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
#endif

}  // namespace engine::detail
