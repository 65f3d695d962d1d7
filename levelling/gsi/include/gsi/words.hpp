#pragma once
// The words of a GSI file as the instrument writes them: one block a line,
// blocks of GSI-8 words (8 data characters) or, where the line begins with
// "*", of GSI-16 words (16 data characters).  A word is
//
//   WI AAAA S DDDDDDDD(DDDDDDDD) blank
//
// positions 1-2 the word index, 3-6 the additional information (position 6
// the unit of a measured value, "." for none), 7 the sign, then the data.
// The block's first word (11 or 41) holds the block number in positions
// 3-6; the digital level's own words carry a third index digit in position
// 3 (331, 571, 290), so that here a word's index is two or three digits.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gsi {

struct word {
    int index = 0;     // 11, 32, 331, 83, ...
    std::string info;  // positions 3-6 as written
    char unit = '.';   // position 6
    bool negative = false;
    std::string data;  // the data characters as written (8 or 16)
};

struct block {
    std::size_t line = 0;  // of the file, 1 for the first
    bool gsi16 = false;
    std::optional<int> number;  // the block number of an 11 or 41 block
    std::vector<word> words;

    const word* find(int index) const;
};

// Every block of the file, blank lines skipped.  Throws input_error:
// problem::not_gsi when the first block is no GSI block, unreadable_word or
// mixed_word_sizes for a word that cannot be split off its block.
std::vector<block> read_blocks(std::string_view text);

// The unit of a length word: a count of its digits is count * factor /
// divisor metres, which for the metric units (factor 1, divisor a power of
// ten) is the double nearest the decimal the instrument wrote.
struct scale {
    double factor = 1;
    double divisor = 1;

    double metres(long long count) const { return static_cast<double>(count) * factor / divisor; }
    double resolution() const { return factor / divisor; }
    bool operator==(const scale&) const = default;
};

// The scale of a length word (see length); throws input_error, unknown_unit.
scale unit_scale(const block& where, const word& value);

// The signed data of a numeric word as a whole number of its last digit;
// throws input_error, unreadable_word, for data that is not digits.
long long count(const block& where, const word& value);

// The value of a length word in metres: units 0 (mm), 6 (1/10 mm), 8
// (1/100 mm), 1 (1/1000 ft) and 7 (1/10000 ft), the international foot of
// 0.3048 m.  Throws input_error naming the block's line and the word:
// unknown_unit, or unreadable_word for data that is not digits.
double length(const block& where, const word& value);

// The resolution of a length word in metres: what its last digit counts.
double resolution(const block& where, const word& value);

// The data of a whole-number word (a count such as 290).
long whole_number(const block& where, const word& value);

// A point name: the data without its leading zeros and blanks, Latin-1
// (as the instrument writes) turned into UTF-8.  Empty for a blank point;
// throws input_error, unreadable_word, for a control character in it.
std::string point_name(const block& where, const word& value);

// "331" or "83", as messages name a word.
std::string word_name(const word& value);

}  // namespace gsi
