#pragma once
// The console operations as the dialogue calls them, on its worker thread.
// Drawing goes straight into the picture under the drawing lock; everything
// that touches a widget is handed to the window thread.

#include "dialogue_window/ConsoleFrame.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dialogue_window {

class ConsoleFrame::worker_console : public dialogue::console_window {
public:
    explicit worker_console(ConsoleFrame& frame) noexcept : frame_(frame) {}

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

private:
    ConsoleFrame& frame_;
};

}  // namespace dialogue_window
