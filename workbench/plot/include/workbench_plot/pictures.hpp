#pragma once
// The tool's pictures as files: SVG (by QSvgGenerator) or PNG (by QImage),
// chosen by the file name's extension.  A Qt GUI application is started on
// the offscreen platform for the drawing when none runs, so no display is
// needed.

#include "workbench/chart_data.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace workbench_plot {

enum class picture_kind { svg, png };

// By the extension, in any case: ".svg" or ".png"; std::nullopt otherwise.
std::optional<picture_kind> picture_kind_of(const std::filesystem::path& path);

// The fills of the bars: plain, and exceeding the critical value.  The bars
// are the only rectangles of the picture drawn in these colours.
inline constexpr const char* bar_colour = "#4682b4";
inline constexpr const char* flagged_bar_colour = "#c0392b";

// The lines of a network drawing: flagged ones in flagged_bar_colour,
// untested and uncontrolled ones (dashed) in untested_line_colour, the
// others in tau_scale_colour of their tau over the critical tau, from green
// at 0 to orange at 1 and above ("#rrggbb").
inline constexpr const char* untested_line_colour = "#7f8c8d";
std::string tau_scale_colour(double ratio);

class picture_error : public std::runtime_error {
public:
    explicit picture_error(const std::string& message) : std::runtime_error(message) {}
};

// Write the picture in full or not at all: an existing file is replaced only
// once the new one is complete.  Throws picture_error for an unknown
// extension or a file that cannot be written.
void write_bar_chart(const std::filesystem::path& path, const workbench::bar_chart& chart);
void write_curve_chart(const std::filesystem::path& path, const workbench::curve_chart& chart);
void write_network_chart(const std::filesystem::path& path, const workbench::network_chart& chart);

}  // namespace workbench_plot
