// The pictures' names and the charts as files, the same on the desktop and in
// the browser edition: the kind from the name, the drawing from workbench_svg.

#include "picture_writer.hpp"

#include "textio/translation.hpp"
#include "workbench_svg/charts.hpp"

#include <algorithm>
#include <cctype>

namespace workbench_plot {

namespace {

void write_picture(const std::filesystem::path& path, const std::function<std::string()>& draw)
{
    const std::optional<picture_kind> kind = picture_kind_of(path);
    if (!kind) {
        throw picture_error(path.string() + textio::tr(": a picture's name ends in .svg or .png"));
    }
    detail::write_picture_file(path, *kind, draw);
}

}  // namespace

std::optional<picture_kind> picture_kind_of(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".svg") {
        return picture_kind::svg;
    }
    if (extension == ".png") {
        return picture_kind::png;
    }
    return std::nullopt;
}

void write_bar_chart(const std::filesystem::path& path, const workbench::bar_chart& chart)
{
    write_picture(path, [&] { return workbench_svg::bar_chart_svg(chart); });
}

void write_curve_chart(const std::filesystem::path& path, const workbench::curve_chart& chart)
{
    write_picture(path, [&] { return workbench_svg::curve_chart_svg(chart); });
}

void write_network_chart(const std::filesystem::path& path, const workbench::network_chart& chart)
{
    write_picture(path, [&] { return workbench_svg::network_chart_svg(chart); });
}

}  // namespace workbench_plot
