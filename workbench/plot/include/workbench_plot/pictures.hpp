#pragma once
// The tool's pictures as files, chosen by the file name's extension: the SVG
// text of workbench_svg, or that text rendered by Qt Svg into a PNG image,
// so that the tool and the browser draw the same picture.  A Qt GUI
// application is started on the offscreen platform for the rendering when
// none runs, so no display is needed.

#include "workbench_svg/chart_data.hpp"
#include "workbench_svg/charts.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace workbench_plot {

enum class picture_kind { svg, png };

// By the extension, in any case: ".svg" or ".png"; std::nullopt otherwise.
std::optional<picture_kind> picture_kind_of(const std::filesystem::path& path);

// The colours of the pictures, as workbench_svg draws them.
using workbench_svg::bar_colour;
using workbench_svg::flagged_bar_colour;
using workbench_svg::tau_scale_colour;
using workbench_svg::untested_line_colour;

class picture_error : public std::runtime_error {
public:
    explicit picture_error(const std::string& message) : std::runtime_error(message) {}
};

// Write the picture in full or not at all: an existing file is replaced only
// once the new one is complete.  Throws picture_error for an unknown
// extension or a file that cannot be written.
void write_bar_chart(const std::filesystem::path& path, const workbench_svg::bar_chart& chart);
void write_curve_chart(const std::filesystem::path& path, const workbench_svg::curve_chart& chart);
void write_network_chart(const std::filesystem::path& path, const workbench_svg::network_chart& chart);

}  // namespace workbench_plot
