#pragma once
// The Windows-1252 code page both ways, one byte to one code point: header
// alone, so that the dialogue's records, which the browser's calculator
// compiles with other exceptions than textio's, share it without linking
// textio.

#include <array>
#include <cstddef>
#include <optional>

namespace textio::windows_1252 {

// Bytes 0x80..0x9F, the only ones whose characters differ from Latin-1's
// (the code page as published by Unicode: MAPPINGS/VENDORS/MICSFT/WINDOWS/
// CP1252.TXT).  The five bytes the code page leaves unassigned keep their C1
// control code points.
inline constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Unicode code point of a byte.
constexpr char32_t code_point(unsigned char byte) noexcept
{
    return byte >= 0x80 && byte < 0xA0 ? high_controls[byte - 0x80] : byte;
}

// The byte of a code point; nothing when the code page cannot hold it.
constexpr std::optional<unsigned char> byte_of(char32_t code_point) noexcept
{
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
        return static_cast<unsigned char>(code_point);
    }
    for (std::size_t k = 0; k < high_controls.size(); ++k) {
        if (high_controls[k] == code_point) {
            return static_cast<unsigned char>(0x80 + k);
        }
    }
    return std::nullopt;
}

// The UTF-8 of a code point below U+10000 (every one of the code page's)
// appended to out.
template <typename String>
void append_utf8(String& out, char32_t code_point)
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

}  // namespace textio::windows_1252
