// Windows-1252 text decoded to UTF-8, and the readers' notes.

#include "textio/windows_1252.hpp"

#include <array>
#include <utility>

namespace textio {

namespace {

// Bytes 0x80..0x9F, the only ones whose characters differ from Latin-1's
// (the code page as published by Unicode: MAPPINGS/VENDORS/MICSFT/WINDOWS/
// CP1252.TXT).  The dialogue's records keep the same table for the opposite
// direction (records/src/cp1252.cpp); records sit beside textio, not above
// it, so neither can take it from the other.
constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void append_utf8(std::string& out, char32_t code_point)
{
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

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
        const auto byte = static_cast<unsigned char>(c);
        append_utf8(out, byte >= 0x80 && byte < 0xA0 ? high_controls[byte - 0x80] : byte);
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
