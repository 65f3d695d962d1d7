// critical-tau lines FILE.gsi: the levelling lines of a digital level's GSI
// file as the observations that adjust reads, with the instrument's own
// checks and the field checks on standard error.

#include "gsi_findings.hpp"
#include "subcommand.hpp"
#include "tool_output.hpp"

#include "gsi/checks.hpp"
#include "gsi/lines.hpp"
#include "textio/number_text.hpp"
#include "textio/text_layout.hpp"
#include "textio/translation.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tool {

namespace {

using textio::tr;
using textio::tr_format;

struct lines_settings {
    std::string file;
    tolerance_options tolerances;
    textio::output_format format = textio::output_format::text;
    bool decimal_comma = false;
};

const format_names lines_formats{
    {"text", textio::output_format::text},
    {"csv", textio::output_format::csv},
};

// name,from,to,dh,distance,stations,method: dh in metres and distance in km
// with every digit that reads back, the columns adjust reads among them.
std::string csv_of(const std::vector<gsi::level_line>& lines)
{
    std::string text = textio::csv_line({"name", "from", "to", "dh", "distance", "stations", "method"});
    for (const gsi::level_line& line : lines) {
        text += textio::csv_line({line.name(), line.from, line.to, textio::shortest(line.dh()),
                                  textio::shortest(line.length_km()), std::to_string(line.stations.size()),
                                  gsi::method_name(line.how)});
    }
    return text;
}

std::string text_of(const std::vector<gsi::level_line>& lines)
{
    std::vector<textio::text_row> rows{{tr("name"), tr("from"), tr("to"), tr("dh [m]"), tr("distance [km]"),
                                        tr("stations"), tr("method"), tr("file lines")}};
    for (const gsi::level_line& line : lines) {
        rows.push_back({line.name(), line.from, line.to, textio::fixed(line.dh(), 5),
                        textio::fixed(line.length_km(), 4), std::to_string(line.stations.size()),
                        gsi::method_name(line.how), fmt::format("{}-{}", line.first_line, line.last_line)});
    }
    return textio::aligned_rows(rows, 3);
}

int run_lines(const lines_settings& settings)
{
    with_decimal_marks("", settings.format, settings.decimal_comma);
    const std::vector<gsi::level_line> lines = gsi::read_line_file(settings.file);
    report_findings("lines", lines, settings.tolerances.values);
    const std::string text = settings.format == textio::output_format::csv ? csv_of(lines) : text_of(lines);
    return print_result(with_decimal_marks(text, settings.format, settings.decimal_comma));
}

}  // namespace

subcommand add_lines_command(CLI::App& app)
{
    CLI::App& lines =
        add_subcommand(app, "lines", tr("the levelling lines of a digital level's GSI file, as observations"));
    const auto settings = std::make_shared<lines_settings>();
    lines.add_option("FILE", settings->file, tr("GSI-8 or GSI-16 file of a digital level"))->required();
    add_tolerance_options(lines, settings->tolerances);
    add_format_option(lines, settings->format, lines_formats);
    add_decimal_comma_flag(lines, settings->decimal_comma);
    lines.footer(tr("Lists every levelling line of the file: from, to, dh (the sum of its stations,\n"
                    "each the mean of its readings), distance (km of sight) and stations; --format\n"
                    "csv writes the observations file that adjust reads with --sigma-km.  Where the\n"
                    "file disagrees with itself, and where a station or a line run both ways\n"
                    "exceeds its tolerance, standard error says so.  Exit status 0, 2 for a bad\n"
                    "command line or file."));
    return {&lines, [settings] { return run_lines(*settings); }};
}

}  // namespace tool
