#pragma once
// What the formats of the levelling report share: the order of the
// observations, their rows and the lines of the summary.

#include "levelling/report.hpp"
#include "textio/text_layout.hpp"

#include <string>
#include <vector>

namespace levelling::detail {

// Largest tau first, the uncontrolled ones last, ties in network order.
std::vector<const adjusted_observation*> tau_order(const adjustment& adjusted);

// The table rows of the text and Markdown forms, header first.
std::vector<textio::text_row> height_rows(const adjustment& adjusted, int digits);
std::vector<textio::text_row> observation_rows(const network& net, const adjustment& adjusted, int digits);
std::vector<textio::text_row> snooping_rows(const network& net, const snooping_record& snooping, int digits);

// The summary, one line each, without line ends.
std::vector<std::string> summary_lines(const network& net, const adjustment& adjusted, const snooping_record* snooping,
                                       int digits);

// A number with 17 significant digits, enough to read back the same double.
std::string full(double value);

}  // namespace levelling::detail
