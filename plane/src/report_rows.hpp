#pragma once
// The rows of the plane report's text and Markdown forms, header first, and
// its summary lines.

#include "engine/report_parts.hpp"
#include "plane/report.hpp"
#include "textio/text_layout.hpp"

#include <string>
#include <vector>

namespace plane::detail {

std::vector<textio::text_row> point_rows(const network& net, const adjustment& adjusted, int digits);
std::vector<textio::text_row> ellipse_rows(const network& net, const adjustment& adjusted, int digits);
std::vector<textio::text_row> relative_rows(const network& net, const adjustment& adjusted, int digits);
std::vector<textio::text_row> orientation_rows(const network& net, const adjustment& adjusted, int digits);
std::vector<textio::text_row> observation_rows(const network& net, const adjustment& adjusted, int digits);
std::vector<std::string> observation_names(const network& net);
// A free network's datum points, and its datum in words (none without a defect).
std::vector<std::string> datum_points(const adjustment& adjusted);
std::vector<std::string> datum_lines(const adjustment& adjusted);
// The iteration's steps and how approximate coordinates were computed.
std::vector<std::string> iteration_lines(const adjustment& adjusted, int digits);
std::vector<std::string> summary_lines(const network& net, const adjustment& adjusted,
                                       const engine::snooping_record* snooping, int digits);

}  // namespace plane::detail
