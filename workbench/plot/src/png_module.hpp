#pragma once
// The one function of the PNG writer, a module of its own (critical-tau-png.so)
// that the tool loads only when a PNG picture is asked for: every other run
// starts without loading the toolkit.  A C interface, so that no exception
// and no C++ type crosses between the module and the program.

#include <cstddef>

extern "C" {

// Receives the PNG file's bytes, once, while the render call runs.
using png_bytes_sink = void (*)(void* context, const char* bytes, std::size_t size);

// Renders the SVG document svg (svg_size bytes, UTF-8) at its own size on
// white and hands the PNG bytes to sink.  font_list is the CSS list of the
// drawing's font, whose members stand in for the list's name.  Returns 0,
// or non-zero (sink not called) when the picture cannot be rendered.
using png_render_function = int (*)(const char* svg, std::size_t svg_size, const char* font_list, png_bytes_sink sink,
                                    void* context);
}

namespace workbench_plot::detail {

// The name the module exports its png_render_function by.
inline constexpr const char* png_render_symbol = "critical_tau_render_png";

}  // namespace workbench_plot::detail
