// The tool's pictures in the browser edition: the SVG text of workbench_svg
// written whole or not at all, as the desktop tool writes it; PNG needs the
// Qt renderer, which the browser edition has not, so a PNG name gets a clear
// error and no file.

#include "picture_writer.hpp"

#include "textio/translation.hpp"

#include <functional>

namespace workbench_plot::detail {

void write_picture_file(const std::filesystem::path& path, picture_kind kind, const std::function<std::string()>& draw)
{
    if (kind == picture_kind::png) {
        throw picture_error(
            textio::tr_format("{}: the browser edition writes SVG pictures only (name the file .svg)", path.string()));
    }
    write_checked(path, draw());
}

}  // namespace workbench_plot::detail
