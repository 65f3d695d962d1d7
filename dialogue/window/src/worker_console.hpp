#pragma once
// The console operations as the dialogue calls them, on its worker thread.
// Drawing goes straight into the picture under the drawing lock; everything
// that touches a widget is handed to the window thread.

#include "console_widgets.hpp"
#include "dialogue/console_window.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dialogue_window {

class console_drawing;
class console_input;
class end_of_run_boxes;
class run_control;

class worker_console : public dialogue::console_window {
public:
    // close_for_good runs on the window thread when the dialogue closes the
    // window itself.
    worker_console(console_widgets widgets, run_control& run, console_drawing& drawing, console_input& input,
                   end_of_run_boxes& boxes, std::function<void()> close_for_good) noexcept
        : widgets_(widgets), run_(run), drawing_(drawing), input_(input), boxes_(boxes),
          close_for_good_(std::move(close_for_good))
    {}
    worker_console(const worker_console&) = delete;
    worker_console& operator=(const worker_console&) = delete;

    int write_console_text(std::string_view text) override;
    std::optional<std::string> read_console_line(int max_length) override;
    std::int32_t set_window_state(std::int32_t unit, const dialogue::window_request& request) override;
    std::int32_t set_background_rgb(std::uint32_t rgb) override;
    void clear_console(int area) override;
    dialogue::closing_answer ask_closing_question(std::string_view text) override;
    void show_run_time_error(std::string_view caption, std::string_view text) override;
    void set_exit_code_on_close(int exit_code) override;
    void close_window(int exit_code) override;
    [[noreturn]] void wait_until_closed() override;

    // The exit code of a close by the user, as the dialogue last set it.
    int close_exit_code() const noexcept { return close_exit_code_.load(); }

private:
    // Window thread: the requests of set_window_state.
    int apply_frame_request(const dialogue::window_request& request);
    int apply_console_request(const dialogue::window_request& request);

    console_widgets widgets_;
    run_control& run_;
    console_drawing& drawing_;
    console_input& input_;
    end_of_run_boxes& boxes_;
    std::function<void()> close_for_good_;
    std::atomic<int> close_exit_code_{0};
};

}  // namespace dialogue_window
