// The page's side is in web/site/js/calculator.js: Module.calculatorPage
// holds the functions called here, and each waiting call resolves a promise
// when the user answers.

#include "web_console_window.hpp"

#include "records/cp1252.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>

namespace {

// The grid keeps the characters itself; the page draws them from its rows.
class no_painter final : public dialogue_grid::grid_painter {
public:
    void draw_run(dialogue_grid::cell_position, std::string_view, std::uint32_t, std::uint32_t) override {}
    void scroll_up(std::uint32_t) override {}
    void fill(std::uint32_t) override {}
};

no_painter painter;

// clang-format off
EM_JS(void, page_changed, (const char* rows, int cursor_row, int cursor_column, unsigned background), {
    Module.calculatorPage.changed(UTF8ToString(rows), cursor_row, cursor_column, background);
});

EM_ASYNC_JS(int, page_read_line, (char* buffer, int capacity), {
    const line = await Module.calculatorPage.readLine();
    stringToUTF8(line, buffer, capacity);
    return lengthBytesUTF8(line);
});

EM_ASYNC_JS(int, page_ask, (const char* kind, const char* caption, const char* text), {
    return await Module.calculatorPage.ask(UTF8ToString(kind), UTF8ToString(caption), UTF8ToString(text));
});

EM_JS(void, page_closed, (int exit_code), {
    Module.calculatorPage.closed(exit_code);
});
// clang-format on

// Message boxes show line breaks as "\n" alone, in UTF-8.
std::string box_text(std::string_view cp1252_text)
{
    std::string text;
    for (const char c : cp1252_text) {
        if (c != '\r') {
            text.push_back(c);
        }
    }
    return records::cp1252_to_utf8(text);
}

}  // namespace

namespace web {

web_console_window::web_console_window() : grid_(columns, rows) {}

void web_console_window::changed() const
{
    const dialogue_grid::cell_position cursor = grid_.cursor();
    page_changed(rows_text().c_str(), cursor.row, cursor.column, grid_.background_rgb());
}

std::string web_console_window::rows_text() const
{
    // The cursor's row counts once something stands before the cursor.
    int last = grid_.cursor().column > 1 ? grid_.cursor().row : 0;
    for (const dialogue_grid::text_segment& segment : grid_.segments()) {
        last = std::max(last, segment.row);
    }
    std::string text;
    for (int row = 1; row <= last; ++row) {
        text += grid_.row_text(row);
        text.push_back('\n');
    }
    return records::cp1252_to_utf8(text);
}

int web_console_window::write_console_text(std::string_view text)
{
    grid_.write(text, painter);
    changed();
    return static_cast<int>(text.size());
}

// The page's input line gives the typed text (its own editing keys have
// done their work); it is edited here as the window edits typing (Tab gives
// blanks, at most 128 characters) and echoed where the cursor stands.
std::optional<std::string> web_console_window::read_console_line(int max_length)
{
    changed();
    std::array<char, 4 * dialogue::input_line::capacity + 8> buffer{};
    const int length = page_read_line(buffer.data(), static_cast<int>(buffer.size()));
    const std::string typed =
        records::utf8_to_cp1252(std::string_view(buffer.data(), std::min<std::size_t>(length, buffer.size() - 1)));
    line_.reset();
    for (const char c : typed) {
        if (c == '\t') {
            line_.append_tab();
        } else {
            line_.append(c);
        }
    }
    std::string line(line_.text().substr(0, static_cast<std::size_t>(std::max(max_length, 0))));
    if (!line.empty()) {
        write_console_text(line);
    }
    return line;
}

std::int32_t web_console_window::set_window_state(std::int32_t unit, const dialogue::window_request& request)
{
    if (!request.known()) {
        return -1;
    }
    return unit == dialogue::frame_unit || dialogue::names_console_window(unit) ? 0 : -1;
}

std::int32_t web_console_window::set_background_rgb(std::uint32_t rgb)
{
    const std::uint32_t previous = grid_.set_background_rgb(rgb);
    changed();
    return static_cast<std::int32_t>(previous);
}

void web_console_window::clear_console(int area)
{
    // Only area 0, the whole console, is used by the program.
    if (area != 0) {
        return;
    }
    grid_.clear(painter);
    changed();
}

dialogue::closing_answer web_console_window::ask_closing_question(std::string_view text)
{
    changed();
    const int yes = page_ask("question", "", box_text(text).c_str());
    return yes != 0 ? dialogue::closing_answer::yes : dialogue::closing_answer::no;
}

void web_console_window::show_run_time_error(std::string_view caption, std::string_view text)
{
    changed();
    page_ask("error", box_text(caption).c_str(), box_text(text).c_str());
}

void web_console_window::set_exit_code_on_close(int exit_code)
{
    exit_code_on_close_ = exit_code;
}

void web_console_window::close_window(int exit_code)
{
    changed();
    page_closed(exit_code);
}

// No in the closing question: the console stays as it is until the page
// starts a new run or is closed; nothing of this run is used again.
void web_console_window::wait_until_closed()
{
    close_window(exit_code_on_close_);
    for (;;) {
        emscripten_sleep(1000 * 60 * 60);
    }
}

}  // namespace web
