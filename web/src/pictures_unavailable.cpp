// The tool's pictures in the browser edition, which has no Qt to draw them:
// a name is still checked as the desktop tool checks it, and writing a
// picture fails with a clear error instead of leaving a file half made.

#include "workbench_plot/pictures.hpp"

#include "workbench/translation.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace workbench_plot {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& path)
{
    if (!picture_kind_of(path)) {
        throw picture_error(path.string() + workbench::tr(": a picture's name ends in .svg or .png"));
    }
    throw picture_error(path.string() + ": the browser edition draws no pictures");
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

std::string tau_scale_colour(double ratio)
{
    // Green through yellow to orange, clear of the flag's red.
    constexpr std::array<std::array<double, 3>, 3> stops{{{0x1a, 0x98, 0x50}, {0xfe, 0xe0, 0x8b}, {0xf4, 0x6d, 0x43}}};
    const double at = std::clamp(std::isfinite(ratio) ? ratio : 1.0, 0.0, 1.0) * 2.0;
    const std::size_t low = at >= 1.0 ? 1 : 0;
    const double part = at - static_cast<double>(low);
    std::array<char, 8> name{};
    std::array<long, 3> channel{};
    for (std::size_t c = 0; c < 3; ++c) {
        channel[c] = std::lround(stops[low][c] + (stops[low + 1][c] - stops[low][c]) * part);
    }
    std::snprintf(name.data(), name.size(), "#%02lx%02lx%02lx", channel[0], channel[1], channel[2]);
    return name.data();
}

void write_bar_chart(const std::filesystem::path& path, const workbench::bar_chart& /*chart*/)
{
    refuse(path);
}

void write_curve_chart(const std::filesystem::path& path, const workbench::curve_chart& /*chart*/)
{
    refuse(path);
}

void write_network_chart(const std::filesystem::path& path, const workbench::network_chart& /*chart*/)
{
    refuse(path);
}

}  // namespace workbench_plot
