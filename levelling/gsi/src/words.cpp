// The blocks and words of a GSI file: split at their fixed widths, their
// numbers, units and point names.

#include "gsi/words.hpp"

#include "gsi/input_error.hpp"
#include "textio/translation.hpp"

#include <algorithm>
#include <cctype>

namespace gsi {

namespace {

using textio::tr_format;

constexpr std::size_t head_width = 7;  // index, information and sign

bool digits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The part of a word before its data, or nothing when it is none.
std::optional<word> head_of(std::string_view text, bool first)
{
    if (text.size() < head_width || !digits(text.substr(0, 2)) || (text[6] != '+' && text[6] != '-')) {
        return std::nullopt;
    }
    word read;
    read.index = (text[0] - '0') * 10 + (text[1] - '0');
    const bool numbered = first && (read.index == 11 || read.index == 41);  // positions 3-6: the block number
    if (!numbered && std::isdigit(static_cast<unsigned char>(text[2]))) {
        read.index = read.index * 10 + (text[2] - '0');
    }
    read.info = std::string(text.substr(2, 4));
    read.unit = text[5];
    read.negative = text[6] == '-';
    return read;
}

// Whether a word of the other size would fit where this one does not: a
// GSI-8 word (15 characters) in a GSI-16 block, or a GSI-16 word (23) in a
// GSI-8 block.
bool other_size_fits(std::string_view rest, std::size_t other_width)
{
    return rest.size() >= other_width && (rest.size() == other_width || rest[other_width] == ' ');
}

block block_of(std::string_view text, std::size_t line, bool first_block)
{
    block read;
    read.line = line;
    read.gsi16 = text.front() == '*';
    const std::string_view body = read.gsi16 ? text.substr(1) : text;
    const std::size_t data_width = read.gsi16 ? 16 : 8;
    const std::size_t width = head_width + data_width;
    const std::size_t other_width = head_width + (read.gsi16 ? 8 : 16);
    std::size_t at = 0;
    while (at < body.size()) {
        const std::string_view rest = body.substr(at);
        if (rest.find_first_not_of(' ') == std::string_view::npos) {
            break;
        }
        const std::optional<word> head = head_of(rest, read.words.empty());
        if (!head) {
            if (first_block && read.words.empty()) {
                throw input_error(problem::not_gsi, line,
                                  tr_format("line {}: this is no GSI file (a GSI block begins with a word such "
                                            "as 410001+00000001 or *410001+0000000000000001)",
                                            line));
            }
            throw input_error(problem::unreadable_word, line,
                              tr_format("line {}, word {}: \"{}\" cannot be read as a GSI word", line,
                                        read.words.size() + 1, std::string(rest.substr(0, width))));
        }
        const bool whole = rest.size() >= width && (rest.size() == width || rest[width] == ' ');
        if (!whole) {
            if (other_size_fits(rest, other_width)) {
                throw input_error(
                    problem::mixed_word_sizes, line,
                    read.gsi16
                        ? tr_format("line {}, word {}: a GSI-8 word in a GSI-16 block", line, read.words.size() + 1)
                        : tr_format("line {}, word {}: a GSI-16 word in a GSI-8 block", line, read.words.size() + 1));
            }
            throw input_error(problem::unreadable_word, line,
                              tr_format("line {}, word {}: \"{}\" is not a GSI-{} word of {} characters", line,
                                        read.words.size() + 1, std::string(rest.substr(0, width)), data_width, width));
        }
        word next = *head;
        next.data = std::string(rest.substr(head_width, data_width));
        if (read.words.empty() && (next.index == 11 || next.index == 41) && digits(next.info)) {
            read.number = std::stoi(next.info);
        }
        read.words.push_back(std::move(next));
        at += width + 1;
    }
    if (read.words.empty()) {
        throw input_error(first_block ? problem::not_gsi : problem::unreadable_word, line,
                          tr_format("line {}: a block without a word", line));
    }
    return read;
}

[[noreturn]] void unreadable(const block& where, const word& value, const std::string& why)
{
    throw input_error(problem::unreadable_word, where.line,
                      tr_format("line {}, word {}: {}", where.line, word_name(value), why));
}

}  // namespace

const word* block::find(int index) const
{
    const auto found = std::find_if(words.begin(), words.end(), [index](const word& w) { return w.index == index; });
    return found == words.end() ? nullptr : &*found;
}

std::vector<block> read_blocks(std::string_view text)
{
    std::vector<block> blocks;
    std::size_t line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view content = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
        }
        if (content.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        blocks.push_back(block_of(content, line, blocks.empty()));
    }
    return blocks;
}

scale unit_scale(const block& where, const word& value)
{
    switch (value.unit) {
    case '0':
        return {1, 1e3};
    case '6':
        return {1, 1e4};
    case '8':
        return {1, 1e5};
    case '1':
        return {0.3048, 1e3};  // 1/1000 international foot
    case '7':
        return {0.3048, 1e4};  // 1/10000 international foot
    default:
        break;
    }
    throw input_error(problem::unknown_unit, where.line,
                      tr_format("line {}, word {}: unit code \"{}\" is not a length (0 mm, 6 1/10 mm, 8 1/100 mm, "
                                "1 1/1000 ft, 7 1/10000 ft)",
                                where.line, word_name(value), std::string(1, value.unit)));
}

long long count(const block& where, const word& value)
{
    if (!digits(value.data)) {
        unreadable(where, value, tr_format("\"{}\" is not a number", value.data));
    }
    const long long magnitude = std::stoll(value.data);
    return value.negative ? -magnitude : magnitude;
}

double resolution(const block& where, const word& value)
{
    return unit_scale(where, value).resolution();
}

double length(const block& where, const word& value)
{
    const scale unit = unit_scale(where, value);
    return unit.metres(count(where, value));
}

long whole_number(const block& where, const word& value)
{
    if (!digits(value.data)) {
        unreadable(where, value, tr_format("\"{}\" is not a whole number", value.data));
    }
    const long magnitude = static_cast<long>(std::stoll(value.data));
    return value.negative ? -magnitude : magnitude;
}

std::string point_name(const block& where, const word& value)
{
    const std::size_t first = value.data.find_first_not_of("0 ");
    std::string name;
    if (first == std::string::npos) {
        return name;
    }
    for (const char c : value.data.substr(first)) {
        const auto byte = static_cast<unsigned char>(c);
        // An instrument writes names in printable characters; a tab or
        // another control character would not survive the CSV of `lines`
        // (blanks around a field are not part of it) nor a terminal.
        if (byte < 0x20 || byte == 0x7F) {
            unreadable(where, value, tr_format("the point name holds the control character {:#04x}", byte));
        }
        if (byte < 0x80) {
            name += c;
        } else {
            name += static_cast<char>(0xC0 | (byte >> 6));
            name += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

std::string word_name(const word& value)
{
    return std::to_string(value.index);
}

}  // namespace gsi
