// Windows-1252 text decoded to UTF-8, and the readers' notes.

#include "textio/windows_1252.hpp"

#include "textio/windows_1252_table.hpp"

#include <utility>

namespace textio {

namespace {

note_sink& current_sink()
{
    static note_sink sink;
    return sink;
}

}  // namespace

std::string windows_1252_to_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        windows_1252::append_utf8(out, windows_1252::code_point(static_cast<unsigned char>(c)));
    }
    return out;
}

void set_note_sink(note_sink sink)
{
    current_sink() = std::move(sink);
}

void leave_note(std::string_view note)
{
    if (current_sink()) {
        current_sink()(note);
    }
}

}  // namespace textio
