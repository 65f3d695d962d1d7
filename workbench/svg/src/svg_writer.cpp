// The SVG writer's numbers, escaping and elements.

#include "svg_writer.hpp"

#include "workbench_svg/charts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace workbench_svg::detail {

namespace {

constexpr double largest_coordinate = 1e6;
constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence at the start of text, or 0 when it is
// not one (overlong forms, surrogates and values beyond U+10FFFF too).
std::size_t sequence_length(std::string_view text, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// XML 1.0 allows tab, line feed and carriage return below the space, and
// neither U+FFFE nor U+FFFF.
bool xml_character(char32_t code)
{
    return code >= 0x20 ? code != 0xFFFE && code != 0xFFFF : code == 0x09 || code == 0x0A || code == 0x0D;
}

const char* anchor_name(anchor align)
{
    switch (align) {
    case anchor::middle:
        return "middle";
    case anchor::end:
        return "end";
    case anchor::start:
        break;
    }
    return "start";
}

}  // namespace

std::string number(double value)
{
    const double held = std::isnan(value) ? 0.0 : std::clamp(value, -largest_coordinate, largest_coordinate);
    std::string text = fmt::format("{:.2f}", held);
    if (text == "-0.00") {
        text = "0.00";
    }
    return text;
}

std::string escaped(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t code = 0;
        const std::size_t length = sequence_length(utf8, code);
        if (length == 0 || !xml_character(code)) {
            out += replacement;
            utf8.remove_prefix(std::max<std::size_t>(length, 1));
            continue;
        }
        switch (code) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += utf8.substr(0, length);
        }
        utf8.remove_prefix(length);
    }
    return out;
}

double text_width(std::string_view utf8, double size)
{
    std::size_t characters = 0;
    for (const char c : utf8) {
        if ((static_cast<std::uint8_t>(c) & 0xC0u) != 0x80u) {
            ++characters;
        }
    }
    return static_cast<double>(characters) * size * 0.56;
}

svg_document::svg_document(int width, int height, std::string_view title)
{
    fmt::format_to(std::back_inserter(out_),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"{0}\" height=\"{1}\" "
                   "viewBox=\"0 0 {0} {1}\" font-family=\"{2}\">\n"
                   "<title>{3}</title>\n",
                   width, height, workbench_svg::font_family, escaped(title));
}

void svg_document::stroke_attributes(const pen& stroke)
{
    fmt::format_to(std::back_inserter(out_), " stroke=\"{}\" stroke-width=\"{}\"", stroke.colour, number(stroke.width));
    if (stroke.dashed) {
        const std::string dash = number(stroke.width * 3);
        fmt::format_to(std::back_inserter(out_), " stroke-dasharray=\"{} {}\"", dash, number(stroke.width * 2));
    }
    if (stroke.round) {
        out_ += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    }
}

void svg_document::rect(const box& area, std::string_view fill)
{
    fmt::format_to(std::back_inserter(out_), "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"{}\"/>\n",
                   number(area.left), number(area.top), number(area.width), number(area.height), fill);
}

void svg_document::outline(const box& area, const pen& stroke)
{
    fmt::format_to(std::back_inserter(out_), "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\"",
                   number(area.left), number(area.top), number(area.width), number(area.height));
    stroke_attributes(stroke);
    out_ += "/>\n";
}

void svg_document::line(point from, point to, const pen& stroke)
{
    fmt::format_to(std::back_inserter(out_), "<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\"", number(from.x),
                   number(from.y), number(to.x), number(to.y));
    stroke_attributes(stroke);
    out_ += "/>\n";
}

void svg_document::polyline(const std::vector<point>& points, const pen& stroke)
{
    out_ += "<polyline points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        fmt::format_to(std::back_inserter(out_), "{}{},{}", i == 0 ? "" : " ", number(points[i].x),
                       number(points[i].y));
    }
    out_ += "\" fill=\"none\"";
    stroke_attributes(stroke);
    out_ += "/>\n";
}

void svg_document::polygon(const std::vector<point>& points, std::string_view fill, const std::optional<pen>& stroke)
{
    out_ += "<polygon points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        fmt::format_to(std::back_inserter(out_), "{}{},{}", i == 0 ? "" : " ", number(points[i].x),
                       number(points[i].y));
    }
    fmt::format_to(std::back_inserter(out_), "\" fill=\"{}\"", fill);
    if (stroke) {
        stroke_attributes(*stroke);
    }
    out_ += "/>\n";
}

void svg_document::circle(point centre, double radius, std::string_view fill, const std::optional<pen>& stroke)
{
    fmt::format_to(std::back_inserter(out_), "<circle cx=\"{}\" cy=\"{}\" r=\"{}\" fill=\"{}\"", number(centre.x),
                   number(centre.y), number(radius), fill);
    if (stroke) {
        stroke_attributes(*stroke);
    }
    out_ += "/>\n";
}

void svg_document::text(point at, std::string_view utf8, const font& style, double degrees)
{
    if (degrees == 0) {
        fmt::format_to(std::back_inserter(out_), "<text x=\"{}\" y=\"{}\"", number(at.x), number(at.y));
    } else {
        fmt::format_to(std::back_inserter(out_), "<text transform=\"translate({} {}) rotate({})\"", number(at.x),
                       number(at.y), number(degrees));
    }
    fmt::format_to(std::back_inserter(out_), " font-size=\"{}\"", number(style.size));
    if (style.bold) {
        out_ += " font-weight=\"bold\"";
    }
    if (style.align != anchor::start) {
        fmt::format_to(std::back_inserter(out_), " text-anchor=\"{}\"", anchor_name(style.align));
    }
    fmt::format_to(std::back_inserter(out_), " fill=\"{}\">{}</text>\n", style.colour, escaped(utf8));
}

std::string svg_document::finish() &&
{
    out_ += "</svg>\n";
    return std::move(out_);
}

}  // namespace workbench_svg::detail
