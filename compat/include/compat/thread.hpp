#pragma once
// std::jthread where the C++ library has it; otherwise a thread that joins
// when it is destroyed, which is all the tree asks of it (no stop token).

#include <thread>
#include <utility>
#include <version>

namespace compat {

#if defined(__cpp_lib_jthread)
using std::jthread;
#else
class jthread {
public:
    template <typename Function>
    explicit jthread(Function&& function) : thread_(std::forward<Function>(function))
    {}
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&&) = delete;
    jthread(const jthread&) = delete;
    jthread& operator=(const jthread&) = delete;
    ~jthread()
    {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    std::thread thread_;
};
#endif

}  // namespace compat
