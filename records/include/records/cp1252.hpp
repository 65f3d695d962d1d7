#pragma once
// The program's texts are single bytes of the Windows-1252 code page; the
// windowing toolkit and the terminal speak Unicode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace records {

// The Unicode code point of a cp1252 byte (the five unassigned bytes map to
// themselves, as C1 controls).
char32_t cp1252_to_unicode(unsigned char byte) noexcept;
// The cp1252 byte of a code point, std::nullopt when cp1252 cannot hold it.
std::optional<unsigned char> unicode_to_cp1252(char32_t code_point) noexcept;

std::string cp1252_to_utf8(std::string_view text);
// What stands for a character that cp1252 cannot hold, or for bytes that are
// not UTF-8.  It is no part of any number, so an answer holding such a
// character fails instead of being read as something the user did not type.
inline constexpr char replacement_character = '?';

// Decodes UTF-8 into cp1252; each character cp1252 cannot hold, and each
// malformed sequence, becomes one replacement_character: "0.0\xFF5" -> "0.0?5".
std::string utf8_to_cp1252(std::string_view text);

}  // namespace records
