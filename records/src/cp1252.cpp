// The dialogue's texts between the Windows-1252 bytes it keeps and the
// UTF-8 of the window and the terminal.

#include "records/cp1252.hpp"

#include "textio/windows_1252_table.hpp"

#include <array>

namespace records {

namespace {

// Decodes one UTF-8 sequence at text[i], advancing i.  Anything that is not a
// well-formed sequence gives U+FFFD, which cp1252 cannot hold: a stray or
// missing continuation byte, a byte that never starts a sequence, an overlong
// form (C0 AE must not pass for "."), a surrogate, a code point past U+10FFFF.
char32_t next_code_point(std::string_view text, std::size_t& i)
{
    constexpr char32_t malformed = 0xFFFD;
    // The smallest code point each length may carry; less is an overlong form.
    constexpr std::array<char32_t, 4> shortest = {0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    const int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) {
        return malformed;
    }
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not taken: it starts the next one.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return malformed;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    if (cp < shortest[static_cast<std::size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return malformed;
    }
    return cp;
}

}  // namespace

char32_t cp1252_to_unicode(unsigned char byte) noexcept
{
    return textio::windows_1252::code_point(byte);
}

std::optional<unsigned char> unicode_to_cp1252(char32_t code_point) noexcept
{
    return textio::windows_1252::byte_of(code_point);
}

std::string cp1252_to_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        textio::windows_1252::append_utf8(out, cp1252_to_unicode(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = unicode_to_cp1252(next_code_point(text, i));
        out.push_back(static_cast<char>(byte.value_or(replacement_character)));
    }
    return out;
}

}  // namespace records
