// The datum of a free levelling network, typed ("free", or points separated
// by commas) or read from a file of the datum points and their approximate
// heights.

#include "csv_reading.hpp"
#include "levelling/network_file.hpp"

#include "textio/translation.hpp"

namespace levelling {

namespace {

std::string_view without_blanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

free_datum datum_of(std::string_view text)
{
    const textio::csv_table table(text, textio::tr("datum"));
    const std::size_t point = *table.column("point", true);
    const std::size_t height = *table.column("height", true);
    free_datum datum;
    for (std::size_t i = 1; i < table.lines(); ++i) {
        const textio::csv_line& line = table.line(i);
        const std::vector<std::string> fields = table.record(i);
        datum.points.push_back({detail::name(fields[point], table.place(i, point)),
                                table.number(fields[height], table.place(i, height)),
                                textio::tr_format("line {}", line.number)});
    }
    return datum;
}

}  // namespace

free_datum parse_datum(std::string_view setting)
{
    free_datum datum;
    if (without_blanks(setting) == "free") {
        datum.all = true;
        return datum;
    }
    std::size_t start = 0;
    while (start <= setting.size()) {
        const std::size_t comma = std::min(setting.find(',', start), setting.size());
        const std::string_view point = without_blanks(setting.substr(start, comma - start));
        if (point.empty()) {
            throw input_error(problem::bad_name,
                              textio::tr_format("--datum \"{}\": a point name is empty; give \"free\", points "
                                                "separated by commas, or a datum file",
                                                setting));
        }
        datum.points.push_back({std::string(point), std::nullopt, std::string("--datum")});
        start = comma + 1;
    }
    return datum;
}

free_datum read_datum(std::string_view text)
{
    free_datum datum;
    detail::typed([&] { datum = datum_of(text); });
    return datum;
}

free_datum read_datum_file(const std::filesystem::path& path)
{
    free_datum datum;
    detail::with_file(path, [&](std::string_view text) { datum = read_datum(text); });
    return datum;
}

}  // namespace levelling
