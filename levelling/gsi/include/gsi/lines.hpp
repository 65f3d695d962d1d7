#pragma once
// The levelling lines of a digital level's GSI file, as the instrument
// measured them, and the height differences they give the adjustment.
//
// A line begins at a 41 block, whose last data digit is the measuring
// method; its next block names the start benchmark (word 11) with its
// height (83).  Then come the stations: the blocks of their staff readings
// (331 and 335 back, 332 and 336 fore, each with its distance 32) and a
// block that closes the station with the fore point's height (83) and the
// instrument's running checks (571, 572, 573, 574).  The line ends at the
// fore point of its last station, where the next 41 block or the end of the
// file comes; closing blocks (505 to 518, 290) may stand before that.
// Intermediate sights (333) are no part of the line.
//
// A station's dh is the mean of its back-minus-fore differences
// ((B1 - F1) + (B2 - F2)) / 2 for the methods that read each staff twice,
// B1 - F1 for BF; the order of the readings (BFFB, BBFF, BFBF, and the
// alternating variants that turn the order round at every other station)
// does not change it.  Its station difference is (B1 - F1) - (B2 - F2).

#include "gsi/words.hpp"
#include "levelling/network.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gsi {

// Measuring methods by the code the 41 block ends with: 1 BF and 2 BFFB as
// the digital level writes them (2 confirmed by the real file of the
// tests); 3 to 8 taken in the order BFBF, BBFF and the alternating
// variants, which no file of an instrument has confirmed here.  The code
// only decides which readings a station needs (two for BF and aBF, four
// otherwise): a station's dh does not depend on the order of its readings.
enum class method { bf = 1, bffb = 2, bfbf = 3, bbff = 4, abf = 5, abffb = 6, abfbf = 7, abbff = 8 };

// "BF", "BFFB", "aBFFB", ...
std::string method_name(method how);
// Whether the method reads each staff twice (all but BF and aBF).
bool reads_twice(method how);

struct station {
    std::size_t line = 0;      // the file line of the block that closes it
    std::optional<int> block;  // that block's number
    std::string back;
    std::string fore;
    double dh = 0;                     // metres
    std::optional<double> difference;  // (B1 - F1) - (B2 - F2), metres; none for one reading each
    double back_distance = 0;          // metres, the mean of its distances
    double fore_distance = 0;
    double reading_resolution = 0;  // metres: the last digit of its readings
    // The same in whole numbers of the last digit, where every reading and
    // every distance of the station has one unit: twice dh, and twice the
    // sights back and fore, so that sums stay exact.
    std::optional<scale> reading_scale;
    long long twice_dh = 0;
    std::optional<scale> distance_scale;
    long long twice_sight = 0;
    // What the instrument wrote when it closed the station.
    std::optional<double> written_height;  // 83
    double height_resolution = 0;
    std::optional<double> written_difference;           // 571
    std::optional<double> written_distance_difference;  // 573, running over the line
    std::optional<double> written_distance;             // 574, running over the line
    double distance_resolution = 0;
};

// Block numbers that should be there and are not: first to last.
struct block_gap {
    int first = 0;
    int last = 0;
    std::size_t line = 0;  // the file line after the gap
};

struct level_line {
    std::size_t number = 0;  // 1 for the first line of the file
    method how = method::bf;
    std::string from;
    std::string to;
    std::size_t first_line = 0;  // of the file: its 41 block
    std::size_t last_line = 0;   // its last block
    std::optional<int> first_block;
    std::optional<int> last_block;
    double start_height = 0;  // the 83 word of the start benchmark
    double start_resolution = 0;
    std::vector<station> stations;
    std::vector<block_gap> gaps;
    // The closing words, where the instrument wrote them.
    std::optional<double> closure_dh;   // 516
    std::optional<double> closure_dh2;  // 517
    double closure_resolution = 0;
    std::optional<long> closure_stations;  // 290

    // The sums of its stations: metres, and kilometres of sight; exact sums
    // of the written digits where its stations share one unit, so that dh
    // is the double nearest the decimal sum.
    double dh() const;
    double length_km() const;
    // "L7 (R to M)" as messages and the observations name it.
    std::string name() const;
    std::string label() const;
};

// Throws input_error (gsi/input_error.hpp) naming the file line.
std::vector<level_line> read_lines(std::string_view text);

// The largest file read.
inline constexpr std::uintmax_t max_gsi_file_bytes = 64U << 20U;

// Errors begin with the path.
std::vector<level_line> read_line_file(const std::filesystem::path& path);

// Each line as an observation named as the line is (L1, L2, ...), from its
// start to its end benchmark, sigma = sigma_km 1e-3 sqrt(length in km)
// with sigma_km in mm per square root of km.
std::vector<levelling::height_difference> observations_of(const std::vector<level_line>& lines, double sigma_km);

}  // namespace gsi
