// What a levelling line of a GSI file gives: its sums, its names, its file
// read whole, and its height difference as an observation of the network.

#include "gsi/lines.hpp"
#include "gsi/input_error.hpp"

#include "textio/csv_file.hpp"
#include "textio/translation.hpp"

#include <fmt/format.h>

#include <cmath>

namespace gsi {

std::string method_name(method how)
{
    switch (how) {
    case method::bf:
        return "BF";
    case method::bffb:
        return "BFFB";
    case method::bfbf:
        return "BFBF";
    case method::bbff:
        return "BBFF";
    case method::abf:
        return "aBF";
    case method::abffb:
        return "aBFFB";
    case method::abfbf:
        return "aBFBF";
    case method::abbff:
        return "aBBFF";
    }
    return "?";
}

bool reads_twice(method how)
{
    return how != method::bf && how != method::abf;
}

namespace {

// The sum of the stations' whole numbers in their one scale, or nothing
// where they have none or several, or the sum overflows.
std::optional<double> exact_sum(const std::vector<station>& stations, std::optional<scale> station::*unit,
                                long long station::*twice, double per)
{
    if (stations.empty() || !(stations.front().*unit)) {
        return std::nullopt;
    }
    const scale common = *(stations.front().*unit);
    long long sum = 0;
    for (const station& next : stations) {
        if (!(next.*unit) || !(*(next.*unit) == common) || __builtin_add_overflow(sum, next.*twice, &sum)) {
            return std::nullopt;
        }
    }
    return static_cast<double>(sum) * common.factor / (common.divisor * per);
}

}  // namespace

double level_line::dh() const
{
    if (const std::optional<double> exact = exact_sum(stations, &station::reading_scale, &station::twice_dh, 2)) {
        return *exact;
    }
    double sum = 0;
    for (const station& next : stations) {
        sum += next.dh;
    }
    return sum;
}

double level_line::length_km() const
{
    if (const std::optional<double> exact =
            exact_sum(stations, &station::distance_scale, &station::twice_sight, 2000)) {
        return *exact;
    }
    double sum = 0;
    for (const station& next : stations) {
        sum += next.back_distance + next.fore_distance;
    }
    return sum / 1000;
}

std::string level_line::name() const
{
    return fmt::format("L{}", number);
}

std::string level_line::label() const
{
    return textio::tr_format("{} ({} to {}, lines {}-{})", name(), from, to, first_line, last_line);
}

std::vector<level_line> read_line_file(const std::filesystem::path& path)
{
    std::string text;
    try {
        // The words have fixed widths in bytes, and their text is Latin-1:
        // the reader decodes it, word by word.
        text = textio::read_file_bytes(path, max_gsi_file_bytes);
    } catch (const textio::input_error& error) {
        throw input_error(problem::unreadable_file, 0, error.what());
    }
    // A byte order mark, which an editor may put before the first block.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    try {
        return read_lines(text);
    } catch (const input_error& error) {
        throw input_error(error.kind(), error.line(), fmt::format("{}: {}", path.string(), error.what()));
    }
}

std::vector<levelling::height_difference> observations_of(const std::vector<level_line>& lines, double sigma_km)
{
    std::vector<levelling::height_difference> observations;
    for (const level_line& line : lines) {
        levelling::height_difference next;
        next.name = line.name();
        next.from = line.from;
        next.to = line.to;
        next.dh = line.dh();
        next.sigma = sigma_km * 1e-3 * std::sqrt(line.length_km());
        next.distance = line.length_km();
        next.line = line.first_line;
        observations.push_back(std::move(next));
    }
    return observations;
}

}  // namespace gsi
