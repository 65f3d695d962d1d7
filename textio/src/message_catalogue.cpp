// Reads the tables of a .mo file: a header of 32-bit words (the magic
// number, the revision, the number of strings and the offsets of the
// original and translated tables), then a length and an offset per string.

#include "message_catalogue.hpp"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>

namespace textio {

namespace {

constexpr std::uint32_t magic = 0x950412de;

class word_reader {
public:
    explicit word_reader(std::string_view bytes) : bytes_(bytes) {}

    // The 32-bit word at offset, in the file's byte order once it is known.
    std::optional<std::uint32_t> word(std::uint64_t offset) const
    {
        if (offset + 4 > bytes_.size()) {
            return std::nullopt;
        }
        std::array<std::uint32_t, 4> b{};
        for (std::size_t i = 0; i < 4; ++i) {
            b[i] = static_cast<unsigned char>(bytes_[offset + i]);
        }
        return swapped_ ? (b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]) : (b[3] << 24 | b[2] << 16 | b[1] << 8 | b[0]);
    }

    // Whether the magic number is there, in either order.
    bool recognise()
    {
        if (word(0) == magic) {
            return true;
        }
        swapped_ = true;
        return word(0) == magic;
    }

    // String number index of the table at table_offset, up to its first NUL
    // (a plural entry holds its forms one after the other).
    std::optional<std::string_view> string(std::uint32_t table_offset, std::uint32_t index) const
    {
        const auto length = word(std::uint64_t{table_offset} + 8ULL * index);
        const auto offset = word(std::uint64_t{table_offset} + 8ULL * index + 4);
        if (!length || !offset || std::uint64_t{*offset} + *length > bytes_.size()) {
            return std::nullopt;
        }
        const std::string_view text = bytes_.substr(*offset, *length);
        return text.substr(0, text.find('\0'));
    }

private:
    std::string_view bytes_;
    bool swapped_ = false;
};

}  // namespace

message_catalogue message_catalogue::parse(std::string_view bytes)
{
    message_catalogue catalogue;
    word_reader reader(bytes);
    if (!reader.recognise()) {
        return catalogue;
    }
    const auto count = reader.word(8);
    const auto originals = reader.word(12);
    const auto translations = reader.word(16);
    if (!count || !originals || !translations) {
        return catalogue;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto original = reader.string(*originals, i);
        const auto translation = reader.string(*translations, i);
        if (!original || !translation) {
            return message_catalogue{};
        }
        if (!original->empty() && !translation->empty()) {
            catalogue.texts_.emplace(*original, *translation);
        }
    }
    return catalogue;
}

message_catalogue message_catalogue::read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse(bytes);
}

const char* message_catalogue::find(std::string_view msgid) const
{
    const auto found = texts_.find(std::string(msgid));
    return found == texts_.end() ? nullptr : found->second.c_str();
}

}  // namespace textio
