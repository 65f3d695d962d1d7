// The tool's pictures in the browser edition: the SVG text of workbench_svg
// written whole or not at all, as the desktop tool writes it; PNG needs the
// Qt renderer, which the browser edition has not, so a PNG name gets a clear
// error and no file.

#include "workbench_plot/pictures.hpp"

#include "workbench/translation.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <system_error>

namespace workbench_plot {

namespace {

// Written beside the file and renamed over it once complete.
void write_whole(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw picture_error(workbench::tr_format("{}: cannot be written ({})", path.string(), "write failed"));
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw picture_error(workbench::tr_format("{}: cannot be written ({})", path.string(), "rename failed"));
    }
}

void write_picture(const std::filesystem::path& path, const std::function<std::string()>& draw)
{
    const std::optional<picture_kind> kind = picture_kind_of(path);
    if (!kind) {
        throw picture_error(path.string() + workbench::tr(": a picture's name ends in .svg or .png"));
    }
    if (*kind == picture_kind::png) {
        throw picture_error(path.string() + ": the browser edition writes SVG pictures only (name the file .svg)");
    }
    write_whole(path, draw());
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
