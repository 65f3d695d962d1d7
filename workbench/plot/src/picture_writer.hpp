#pragma once
// The one step of writing a picture that differs between the desktop tool
// (Qt: SVG as it is or rendered to PNG) and the browser edition (SVG only).

#include "workbench_plot/pictures.hpp"
#include "workbench_plot/whole_file.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace workbench_plot::detail {

// Writes the drawn SVG text to path as kind says, the file whole or not at
// all; throws picture_error when it cannot.
void write_picture_file(const std::filesystem::path& path, picture_kind kind, const std::function<std::string()>& draw);

// The picture's bytes written by write_whole_file, a failure thrown as the
// picture's.
inline void write_checked(const std::filesystem::path& path, std::string_view bytes)
{
    try {
        write_whole_file(path, bytes);
    } catch (const file_error& error) {
        throw picture_error(error.what());
    }
}

}  // namespace workbench_plot::detail
