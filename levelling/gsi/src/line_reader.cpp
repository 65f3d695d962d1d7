// The levelling lines of a GSI file: its blocks read in order, each line
// from its 41 block through its stations to its end benchmark.

#include "gsi/input_error.hpp"
#include "gsi/lines.hpp"
#include "gsi/words.hpp"

#include "textio/translation.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace gsi {

namespace {

using textio::tr_format;

constexpr std::array<int, 4> reading_words{331, 332, 335, 336};

// The readings of the station being measured, by their place in reading_words.
struct pending_station {
    std::array<std::optional<double>, 4> reading;
    std::array<double, 4> distance{};
    std::array<long long, 4> reading_count{};
    std::array<long long, 4> distance_count{};
    std::array<scale, 4> reading_unit;
    std::array<scale, 4> distance_unit;
    std::array<std::string, 4> point;
    std::array<std::size_t, 4> line{};
    double resolution = 0;
    std::size_t first_line = 0;

    bool empty() const { return first_line == 0; }
};

// The station's readings, and its distances, in whole numbers of their
// last digit where the first needed of them share their unit.
void exact_sums(const pending_station& pending, std::size_t needed, station& read)
{
    const auto shared = [needed](const std::array<scale, 4>& units) {
        return std::all_of(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(needed),
                           [&units](const scale& unit) { return unit == units[0]; });
    };
    if (shared(pending.reading_unit)) {
        read.reading_scale = pending.reading_unit[0];
    }
    if (shared(pending.distance_unit)) {
        read.distance_scale = pending.distance_unit[0];
    }
}

class line_builder {
public:
    void take(const block& next);
    std::vector<level_line> finish(std::size_t last_file_line);

private:
    void start_line(const block& next);
    void end_line();
    void take_reading(const block& next, std::size_t place);
    void close_station(const block& next);
    void take_closure(const block& next);
    void follow_numbers(const block& next);

    std::vector<level_line> lines_;
    std::optional<level_line> current_;
    bool started_ = false;  // the start benchmark and its height are read
    pending_station pending_;
    std::optional<int> last_number_;
};

void line_builder::take(const block& next)
{
    if (next.words.front().index == 41) {
        start_line(next);
        return;
    }
    const word* height = next.find(83);
    const bool reading = std::any_of(reading_words.begin(), reading_words.end(),
                                     [&next](int index) { return next.find(index) != nullptr; });
    const bool closure = next.find(516) != nullptr || next.find(290) != nullptr || next.find(505) != nullptr;
    if (!current_) {
        if (reading || height != nullptr) {
            throw input_error(
                problem::no_line, next.line,
                tr_format("line {}: a measurement before any 41 block starts a levelling line", next.line));
        }
        return;  // the job's own blocks before the first line
    }
    follow_numbers(next);
    current_->last_line = next.line;
    if (next.find(333) != nullptr) {
        return;  // an intermediate sight, no part of the line
    }
    if (reading) {
        if (!started_) {
            throw input_error(problem::no_start, next.line,
                              tr_format("line {}: a reading before the start benchmark of the line of line {} "
                                        "(a block with words 11 and 83)",
                                        next.line, current_->first_line));
        }
        for (std::size_t k = 0; k < reading_words.size(); ++k) {
            if (next.find(reading_words[k]) != nullptr) {
                take_reading(next, k);
            }
        }
    } else if (height != nullptr && !started_) {
        const word* point = next.find(11);
        current_->from = point != nullptr ? point_name(next, *point) : std::string();
        if (current_->from.empty()) {
            throw input_error(problem::no_start, next.line,
                              tr_format("line {}, word 11: the start benchmark has no name", next.line));
        }
        current_->start_height = length(next, *height);
        current_->start_resolution = resolution(next, *height);
        started_ = true;
    } else if (height != nullptr) {
        close_station(next);
    } else if (closure) {
        take_closure(next);
    }
}

void line_builder::follow_numbers(const block& next)
{
    if (!next.number) {
        return;
    }
    if (last_number_ && *next.number > *last_number_ + 1) {
        current_->gaps.push_back({*last_number_ + 1, *next.number - 1, next.line});
    }
    last_number_ = next.number;
    current_->last_block = next.number;
}

void line_builder::start_line(const block& next)
{
    end_line();
    const std::string& data = next.words.front().data;
    const char code = data.back();
    if (code < '1' || code > '8') {
        throw input_error(problem::unknown_method, next.line,
                          tr_format("line {}, word 41: measuring method \"{}\" is none of 1 (BF) to 8 (aBBFF)",
                                    next.line, std::string(1, code)));
    }
    level_line line;
    line.number = lines_.size() + 1;
    line.how = static_cast<method>(code - '0');
    line.first_line = next.line;
    line.last_line = next.line;
    line.first_block = next.number;
    line.last_block = next.number;
    current_ = std::move(line);
    started_ = false;
    pending_ = {};
    last_number_ = next.number;
}

void line_builder::take_reading(const block& next, std::size_t place)
{
    const word& value = *next.find(reading_words[place]);
    if (pending_.reading[place]) {
        throw input_error(problem::missing_reading, next.line,
                          tr_format("line {}, word {}: a second reading {} for the station begun on line {}, "
                                    "before the station was closed",
                                    next.line, word_name(value), word_name(value), pending_.first_line));
    }
    const word* distance = next.find(32);
    if (distance == nullptr) {
        throw input_error(
            problem::missing_reading, next.line,
            tr_format("line {}, word {}: the reading has no distance (word 32)", next.line, word_name(value)));
    }
    const word* point = next.find(11);
    pending_.reading_unit[place] = unit_scale(next, value);
    pending_.reading_count[place] = count(next, value);
    pending_.reading[place] = pending_.reading_unit[place].metres(pending_.reading_count[place]);
    pending_.resolution = std::max(pending_.resolution, pending_.reading_unit[place].resolution());
    pending_.distance_unit[place] = unit_scale(next, *distance);
    pending_.distance_count[place] = count(next, *distance);
    pending_.distance[place] = pending_.distance_unit[place].metres(pending_.distance_count[place]);
    pending_.point[place] = point != nullptr ? point_name(next, *point) : std::string();
    pending_.line[place] = next.line;
    if (pending_.empty()) {
        pending_.first_line = next.line;
    }
}

void line_builder::close_station(const block& next)
{
    const bool twice = reads_twice(current_->how);
    const std::size_t needed = twice ? 4 : 2;
    for (std::size_t k = 0; k < reading_words.size(); ++k) {
        if (k < needed && !pending_.reading[k]) {
            throw input_error(problem::missing_reading, next.line,
                              tr_format("line {}: the station closed here has no reading {}, which {} needs", next.line,
                                        reading_words[k], method_name(current_->how)));
        }
        if (k >= needed && pending_.reading[k]) {
            throw input_error(problem::missing_reading, next.line,
                              tr_format("line {}: the station closed here has a reading {}, which {} does not take",
                                        next.line, reading_words[k], method_name(current_->how)));
        }
    }
    station read;
    read.line = next.line;
    read.block = next.number;
    read.back = pending_.point[0];
    read.fore = pending_.point[1];
    read.reading_resolution = pending_.resolution;
    exact_sums(pending_, needed, read);
    const double first = *pending_.reading[0] - *pending_.reading[1];
    if (read.reading_scale) {
        const long long first_count = pending_.reading_count[0] - pending_.reading_count[1];
        read.twice_dh = twice ? first_count + pending_.reading_count[2] - pending_.reading_count[3] : 2 * first_count;
        read.dh = read.reading_scale->metres(read.twice_dh) / 2;
        if (twice) {
            read.difference =
                read.reading_scale->metres(first_count - pending_.reading_count[2] + pending_.reading_count[3]);
        }
    } else if (twice) {
        const double second = *pending_.reading[2] - *pending_.reading[3];
        read.dh = (first + second) / 2;
        read.difference = first - second;
    } else {
        read.dh = first;
    }
    if (read.distance_scale) {
        const std::array<long long, 4>& d = pending_.distance_count;
        const long long twice_back = twice ? d[0] + d[2] : 2 * d[0];
        const long long twice_fore = twice ? d[1] + d[3] : 2 * d[1];
        read.twice_sight = twice_back + twice_fore;
        read.back_distance = read.distance_scale->metres(twice_back) / 2;
        read.fore_distance = read.distance_scale->metres(twice_fore) / 2;
    } else if (twice) {
        read.back_distance = (pending_.distance[0] + pending_.distance[2]) / 2;
        read.fore_distance = (pending_.distance[1] + pending_.distance[3]) / 2;
    } else {
        read.back_distance = pending_.distance[0];
        read.fore_distance = pending_.distance[1];
    }
    const word& height = *next.find(83);
    read.written_height = length(next, height);
    read.height_resolution = resolution(next, height);
    if (const word* difference = next.find(571)) {
        read.written_difference = length(next, *difference);
    }
    if (const word* running = next.find(573)) {
        read.written_distance_difference = length(next, *running);
        read.distance_resolution = resolution(next, *running);
    }
    if (const word* running = next.find(574)) {
        read.written_distance = length(next, *running);
        read.distance_resolution = std::max(read.distance_resolution, resolution(next, *running));
    }
    current_->stations.push_back(std::move(read));
    pending_ = {};
}

void line_builder::take_closure(const block& next)
{
    if (const word* dh = next.find(516)) {
        current_->closure_dh = length(next, *dh);
        current_->closure_resolution = resolution(next, *dh);
    }
    if (const word* dh = next.find(517)) {
        current_->closure_dh2 = length(next, *dh);
    }
    if (const word* count = next.find(290)) {
        current_->closure_stations = whole_number(next, *count);
    }
}

void line_builder::end_line()
{
    if (!current_) {
        return;
    }
    level_line& line = *current_;
    if (!started_) {
        throw input_error(problem::no_start, line.first_line,
                          tr_format("line {}: the levelling line begun here has no start benchmark (a block with "
                                    "words 11 and 83)",
                                    line.first_line));
    }
    if (!pending_.empty() || line.stations.empty()) {
        throw input_error(problem::no_end, line.last_line,
                          tr_format("line {}: the levelling line begun on line {} ends without a station closed "
                                    "at its end benchmark (a block with word 83)",
                                    line.last_line, line.first_line));
    }
    line.to = line.stations.back().fore;
    if (line.to.empty()) {
        throw input_error(problem::no_end, line.stations.back().line,
                          tr_format("line {}: the levelling line begun on line {} ends at a point without a name",
                                    line.stations.back().line, line.first_line));
    }
    lines_.push_back(std::move(line));
    current_.reset();
}

std::vector<level_line> line_builder::finish(std::size_t last_file_line)
{
    end_line();
    if (lines_.empty()) {
        throw input_error(problem::no_line, last_file_line,
                          textio::tr("no 41 block: the file starts no levelling line"));
    }
    return std::move(lines_);
}

}  // namespace

std::vector<level_line> read_lines(std::string_view text)
{
    const std::vector<block> blocks = read_blocks(text);
    line_builder builder;
    for (const block& next : blocks) {
        builder.take(next);
    }
    return builder.finish(0);
}

}  // namespace gsi
