#pragma once
// Echo and beeps of typed and pasted input: the line input's view of the
// console window.

#include "dialogue_window/console_input.hpp"

#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

class QObject;

namespace dialogue_window {

class console_drawing;
class run_control;

class typed_feedback : public input_feedback {
public:
    // input_changed runs on the window thread, in the event loop of
    // `window`, each time a read starts or ends or pasted text comes or goes.
    typed_feedback(std::mutex& drawing_lock, run_control& run, console_drawing& drawing, QObject& window,
                   std::function<void()> input_changed) noexcept
        : drawing_lock_(drawing_lock), run_(run), drawing_(drawing), window_(window),
          input_changed_(std::move(input_changed))
    {}

    void echo_typed(std::string_view text) override;
    void echo_pasted(std::string_view text) override;
    bool erase_back() override;
    void beep() override;
    void input_state_changed() override;

    // How often the window has beeped.
    int beep_count() const noexcept { return beeps_.load(); }

private:
    std::mutex& drawing_lock_;
    run_control& run_;
    console_drawing& drawing_;
    QObject& window_;
    std::function<void()> input_changed_;
    std::atomic<int> beeps_{0};
};

}  // namespace dialogue_window
