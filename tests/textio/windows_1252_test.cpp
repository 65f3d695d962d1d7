// Windows-1252 decoded to UTF-8 against glibc's iconv, byte by byte, a
// file that is not UTF-8 read as Windows-1252 with its note, and a file's
// header read alone, decoded the same way, without one.

#include "textio/csv_file.hpp"
#include "textio/windows_1252.hpp"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// iconv's UTF-8 for one Windows-1252 byte, or nothing where iconv knows no
// character for it (the five bytes the code page leaves unassigned).
std::optional<std::string> iconv_utf8(unsigned char byte)
{
    const std::unique_ptr<void, int (*)(iconv_t)> converter(iconv_open("UTF-8", "WINDOWS-1252"), iconv_close);
    if (converter.get() == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert from WINDOWS-1252";
        return std::nullopt;
    }
    char in = static_cast<char>(byte);
    std::array<char, 8> out{};
    char* in_at = &in;
    char* out_at = out.data();
    std::size_t in_left = 1;
    std::size_t out_left = out.size();
    if (iconv(converter.get(), &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out.data(), out.size() - out_left);
}

TEST(windows_1252, every_byte_decodes_as_iconv_decodes_it)
{
    int unassigned = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string ours = textio::windows_1252_to_utf8(std::string(1, static_cast<char>(byte)));
        const std::optional<std::string> theirs = iconv_utf8(static_cast<unsigned char>(byte));
        if (theirs) {
            EXPECT_EQ(ours, *theirs) << "byte " << byte;
        } else {
            // Kept as its C1 control code point, two bytes of UTF-8.
            ++unassigned;
            EXPECT_EQ(ours, std::string({'\xC2', static_cast<char>(byte)})) << "byte " << byte;
        }
    }
    EXPECT_EQ(unassigned, 5);
}

// A file in Windows-1252 comes back as UTF-8 with one note naming it; a UTF-8
// file (accents, a byte order mark) comes back as it is, without a note.
TEST(windows_1252, a_file_that_is_not_utf8_is_read_as_windows_1252_with_a_note)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "textio_windows_1252_test";
    std::filesystem::create_directories(folder);
    std::vector<std::string> notes;
    textio::set_note_sink([&notes](std::string_view note) { notes.emplace_back(note); });
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        bool noted;
    } cases[] = {
        {"excel.csv",
         "nome;res\xED"
         "duo\nEsta\xE7\xE3o \x80;0,5\n",
         "nome;res\u00EDduo\nEsta\u00E7\u00E3o \u20AC;0,5\n", true},
        {"utf8.csv", "\xEF\xBB\xBFnome;res\u00EDduo\n", "\xEF\xBB\xBFnome;res\u00EDduo\n", false},
        {"ascii.csv", "name,v\n", "name,v\n", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        notes.clear();
        const std::filesystem::path path = folder / row.name;
        std::ofstream(path, std::ios::binary) << row.bytes;
        EXPECT_EQ(textio::read_text_file(path, 1U << 20), row.text);
        if (row.noted) {
            ASSERT_EQ(notes.size(), 1U);
            EXPECT_EQ(notes[0], path.string() +
                                    ": the text is not UTF-8; it was read as Windows-1252 (as Excel saves CSV files)");
        } else {
            EXPECT_TRUE(notes.empty());
        }
    }
    textio::set_note_sink(nullptr);
    std::filesystem::remove_all(folder);
}

// The header alone: up to the end of the first line that is not blank,
// decoded as the whole file would be, and never a note; nothing for a file
// that cannot be opened.
TEST(windows_1252, a_header_is_read_alone_decoded_as_the_file_is_and_without_a_note)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "textio_header_test";
    std::filesystem::create_directories(folder);
    std::vector<std::string> notes;
    textio::set_note_sink([&notes](std::string_view note) { notes.emplace_back(note); });
    const std::string long_line(100000, 'x');
    const struct {
        const char* name;
        std::string bytes;
        std::string header;
    } cases[] = {
        {"excel.csv",
         "esp\xE9"
         "cie;de\r\ndist\xE2ncia;A\n",
         "esp\u00E9cie;de\r\n"},
        {"blank_lines.csv", "\r\n \n\xEF\xBB\xBFkind,from\n1,2\n", "\r\n \n\xEF\xBB\xBFkind,from\n"},
        {"no_line_end.csv", "kind,from", "kind,from"},
        {"empty.csv", "", ""},
        {"long_header.csv", long_line + "\n", long_line.substr(0, 65536)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path path = folder / row.name;
        std::ofstream(path, std::ios::binary) << row.bytes;
        const std::optional<std::string> header = textio::read_csv_header_text(path);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(*header, row.header);
    }
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(textio::read_csv_header_text(folder / "missing.csv").has_value());
    EXPECT_FALSE(textio::read_csv_header_text(folder).has_value());
    textio::set_note_sink(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
