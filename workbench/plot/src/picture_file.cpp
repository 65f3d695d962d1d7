// The desktop tool's pictures written as SVG or PNG files, each whole or
// not at all: the PNG rendered from the SVG by the PNG writer module
// (png_module.cpp), loaded from beside the program on the first PNG, so that
// a run without one never loads the toolkit.

#include "picture_writer.hpp"
#include "png_module.hpp"

#include "textio/translation.hpp"
#include "workbench_svg/charts.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace workbench_plot {

namespace {

// The module's place: TESTETAU_PNG_MODULE under the folder above the
// program's own bin/ (lib/testetau/plugins/ of /usr when installed, of the
// build folder in the build tree).
std::filesystem::path png_module_path()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return program.parent_path().parent_path() / TESTETAU_PNG_MODULE;
}

struct module_closer {
    void operator()(void* handle) const noexcept { ::dlclose(handle); }
};

// The loaded module and its render function.  It stays loaded to the end of
// the process (RTLD_NODELETE): the toolkit it brings keeps state of its own
// until exit.
class png_module {
public:
    explicit png_module(const std::filesystem::path& path)
        : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
    {
        if (!handle_) {
            cannot_load(path);
        }
        render_ = reinterpret_cast<png_render_function>(::dlsym(handle_.get(), detail::png_render_symbol));
        if (render_ == nullptr) {
            cannot_load(path);
        }
    }

    // The PNG bytes of the SVG document; throws picture_error when it
    // cannot be rendered.
    std::string png_of(const std::string& svg) const
    {
        png_bytes bytes;
        if (render_(svg.data(), svg.size(), workbench_svg::font_family, &png_bytes::take, &bytes) != 0 ||
            !bytes.complete) {
            throw picture_error(textio::tr("cannot encode the PNG picture"));
        }
        return std::move(bytes.bytes);
    }

private:
    // Where the module hands its bytes; a failure to keep them is told by
    // complete, since nothing may be thrown through the module's frames.
    struct png_bytes {
        std::string bytes;
        bool complete = false;

        static void take(void* context, const char* data, std::size_t size) noexcept
        {
            auto& self = *static_cast<png_bytes*>(context);
            try {
                self.bytes.assign(data, size);
                self.complete = true;
            } catch (...) {
                self.complete = false;
            }
        }
    };

    [[noreturn]] static void cannot_load(const std::filesystem::path& path)
    {
        const char* reason = ::dlerror();
        throw picture_error(textio::tr_format("PNG pictures need the module {}, which cannot be loaded ({})",
                                              path.string(), reason != nullptr ? reason : "?"));
    }

    std::unique_ptr<void, module_closer> handle_;
    png_render_function render_ = nullptr;
};

// Loaded on the first PNG and kept; a module that failed to load is tried
// again on the next one.
const png_module& loaded_png_module()
{
    static const png_module module(png_module_path());
    return module;
}

}  // namespace

namespace detail {

void write_picture_file(const std::filesystem::path& path, picture_kind kind, const std::function<std::string()>& draw)
{
    const std::string svg = draw();
    if (kind == picture_kind::svg) {
        write_checked(path, svg);
        return;
    }
    write_checked(path, loaded_png_module().png_of(svg));
}

}  // namespace detail

}  // namespace workbench_plot
