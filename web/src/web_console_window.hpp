#pragma once
// The dialogue's window in a web page: the records go into the same text
// grid the Qt window draws from, the page shows its rows, and the questions
// that wait for the user (a typed line, the run-time error box, the closing
// question) wait for the page through Asyncify.

#include "dialogue/console_window.hpp"
#include "dialogue/input_line.hpp"
#include "dialogue_grid/console_grid.hpp"

#include <string>

namespace web {

class web_console_window final : public dialogue::console_window {
public:
    // Wide enough for every record of the dialogue without a wrap (the
    // window's grid is as wide as the screen); the page shows 80 columns
    // and scrolls sideways.
    static constexpr int columns = 240;
    static constexpr int rows = 500;

    web_console_window();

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

    // The rows drawn so far as UTF-8, one per line, each ended by "\n" and
    // without its trailing blanks, as the window's Copy reads them.
    std::string rows_text() const;

private:
    dialogue_grid::console_grid grid_;
    dialogue::input_line line_;
    int exit_code_on_close_ = 0;

    // Tells the page that rows, colours or the cursor changed.
    void changed() const;
};

}  // namespace web
