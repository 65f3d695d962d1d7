// The tool's pictures in the browser edition: the SVG text of workbench_svg
// written whole or not at all, as the desktop tool writes it; PNG needs the
// Qt renderer, which the browser edition has not, so a PNG name gets a clear
// error and no file.

#include "picture_writer.hpp"

#include "textio/translation.hpp"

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
            throw picture_error(
                textio::tr_format("{}: cannot be written ({})", path.string(), textio::tr("write failed")));
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw picture_error(
            textio::tr_format("{}: cannot be written ({})", path.string(), textio::tr("rename failed")));
    }
}

}  // namespace

namespace detail {

void write_picture_file(const std::filesystem::path& path, picture_kind kind, const std::function<std::string()>& draw)
{
    if (kind == picture_kind::png) {
        throw picture_error(
            textio::tr_format("{}: the browser edition writes SVG pictures only (name the file .svg)", path.string()));
    }
    write_whole(path, draw());
}

}  // namespace detail

}  // namespace workbench_plot
