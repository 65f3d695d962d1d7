#pragma once
// The one step of writing a picture that differs between the desktop tool
// (Qt: SVG as it is or rendered to PNG) and the browser edition (SVG only).

#include "workbench_plot/pictures.hpp"

#include <filesystem>
#include <functional>
#include <string>

namespace workbench_plot::detail {

// Writes the drawn SVG text to path as kind says, the file whole or not at
// all; throws picture_error when it cannot.
void write_picture_file(const std::filesystem::path& path, picture_kind kind, const std::function<std::string()>& draw);

}  // namespace workbench_plot::detail
