#pragma once
// A small writer of SVG documents: the shapes and texts the charts need,
// every number with two decimals and every text escaped, so that the same
// chart gives the same bytes everywhere.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbench_svg::detail {

struct point {
    double x = 0;
    double y = 0;
};

struct box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const noexcept { return left + width; }
    double bottom() const noexcept { return top + height; }
    double centre_x() const noexcept { return left + width / 2; }
    double centre_y() const noexcept { return top + height / 2; }
};

// Two decimals; never "-0.00"; not-a-number as 0 and anything beyond a
// million pixels held there, so no picture carries "inf" or a huge number.
std::string number(double value);

// The text as XML character data or attribute value: markup characters as
// entities, bytes that are not UTF-8 and characters XML forbids as U+FFFD.
std::string escaped(std::string_view utf8);

// About how wide the text comes out in the charts' sans-serif font: an
// average advance per character, enough to choose between layouts.
double text_width(std::string_view utf8, double size);

struct pen {
    std::string colour;  // "#rrggbb"
    double width = 1;
    bool dashed = false;
    bool round = false;  // round caps and joins
};

enum class anchor { start, middle, end };

struct font {
    double size = 13;
    bool bold = false;
    anchor align = anchor::start;
    std::string colour = "#333333";
};

class svg_document {
public:
    svg_document(int width, int height, std::string_view title);

    void rect(const box& area, std::string_view fill);
    void outline(const box& area, const pen& stroke);
    void line(point from, point to, const pen& stroke);
    void polyline(const std::vector<point>& points, const pen& stroke);
    void polygon(const std::vector<point>& points, std::string_view fill, const std::optional<pen>& stroke);
    void circle(point centre, double radius, std::string_view fill, const std::optional<pen>& stroke);
    // The text's baseline starts, centres or ends at at, turned by degrees
    // about it (negative: anticlockwise on the screen).
    void text(point at, std::string_view utf8, const font& style, double degrees = 0);

    // The complete document.
    std::string finish() &&;

private:
    void stroke_attributes(const pen& stroke);
    std::string out_;
};

}  // namespace workbench_svg::detail
