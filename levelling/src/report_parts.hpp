#pragma once
// What the formats of the levelling report add to the engine's parts
// (engine/report_parts.hpp): the rows of the heights and of the height
// differences, and the names and words the engine's summary takes.

#include "engine/report_parts.hpp"
#include "levelling/report.hpp"
#include "textio/text_layout.hpp"

#include <string>
#include <vector>

namespace levelling::detail {

// The table rows of the text and Markdown forms, header first.
std::vector<textio::text_row> height_rows(const adjustment& adjusted, int digits);
std::vector<textio::text_row> observation_rows(const network& net, const adjustment& adjusted, int digits);

// With a datum defect: the defect in words, the datum and what does not
// depend on it; nothing otherwise.
std::vector<std::string> datum_lines(const adjustment& adjusted);

// The observations' names by their place in the network.
std::vector<std::string> observation_names(const network& net);

// The summary, one line each, without line ends.
std::vector<std::string> summary_lines(const network& net, const adjustment& adjusted, const snooping_record* snooping,
                                       int digits);

}  // namespace levelling::detail
