// The units of plane networks, and angles read and written in them.

#include "plane/units.hpp"

#include "compat/charconv.hpp"
#include "textio/number_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

namespace plane {

namespace {

constexpr double gon = std::numbers::pi / 200.0;
constexpr double degree = std::numbers::pi / 180.0;

struct unit_entry {
    unit u;
    std::string_view name;  // as the report writes it
    double size;
    std::array<std::string_view, 6> names;  // as files write it, lower case
};

const std::array<unit_entry, 8> units{{
    {unit::metre, "m", 1.0, {"m", "metre", "meter", "metro", "metros", "metres"}},
    {unit::millimetre, "mm", 1e-3, {"mm", "millimetre", "millimeter", "milimetro", "milímetro", "milimetros"}},
    {unit::gon, "gon", gon, {"gon", "grad", "grado", "grados", "g", "gons"}},
    {unit::milligon, "mgon", gon * 1e-3, {"mgon", "miligon", "milligon", "miligrado", "", ""}},
    {unit::cc, "cc", gon * 1e-4, {"cc", "segundo centesimal", "", "", "", ""}},
    {unit::degree, "deg", degree, {"deg", "degree", "degrees", "grau", "graus", "°"}},
    {unit::dms, "dms", degree, {"dms", "gms", "d-m-s", "g-m-s", "", ""}},
    {unit::arcsecond, "arcsec", degree / 3600.0, {"arcsec", "\"", "sec", "seg", "segundo", "segundos"}},
}};

const unit_entry& entry(unit u)
{
    return *std::find_if(units.begin(), units.end(), [u](const unit_entry& e) { return e.u == u; });
}

std::string lower(std::string_view text)
{
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return folded;
}

std::optional<double> decimal(std::string_view text, bool comma)
{
    std::string plain(text);
    if (comma) {
        std::replace(plain.begin(), plain.end(), ',', '.');
    }
    if (!plain.empty() && plain.front() == '+') {
        plain.erase(0, 1);
    }
    double value = 0;
    const auto [end, error] = compat::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || plain.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Degrees, minutes and seconds split by one kind of separator.
std::optional<read_value> sexagesimal(std::string_view text, bool comma)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::array<std::string_view, 3> parts{};
    dms_style style = dms_style::dashes;
    if (const std::size_t d = text.find("\u00b0"); d != std::string_view::npos) {
        style = dms_style::symbols;
        parts[0] = text.substr(0, d);
        std::string_view rest = text.substr(d + 2);
        const std::size_t m = rest.find('\'');
        parts[1] = rest.substr(0, m);
        rest = m == std::string_view::npos ? std::string_view() : rest.substr(m + 1);
        if (!rest.empty() && rest.back() == '"') {
            rest.remove_suffix(1);
        } else if (!rest.empty()) {
            return std::nullopt;
        }
        parts[2] = rest;
    } else {
        const char separator = text.find('-') != std::string_view::npos ? '-' : ' ';
        style = separator == '-' ? dms_style::dashes : dms_style::spaces;
        const std::size_t first = text.find(separator);
        const std::size_t second = first == std::string_view::npos ? first : text.find(separator, first + 1);
        if (second == std::string_view::npos || text.find(separator, second + 1) != std::string_view::npos) {
            return std::nullopt;
        }
        parts = {text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
    }
    const std::optional<double> d = decimal(parts[0], false);
    const std::optional<double> m = parts[1].empty() ? std::optional(0.0) : decimal(parts[1], false);
    const std::optional<double> s = parts[2].empty() ? std::optional(0.0) : decimal(parts[2], comma);
    if (!d || !m || !s || *d < 0.0 || std::floor(*d) != *d || *m < 0.0 || *m >= 60.0 || std::floor(*m) != *m ||
        *s < 0.0 || *s >= 60.0) {
        return std::nullopt;
    }
    const double degrees = *d + *m / 60.0 + *s / 3600.0;
    return read_value{(negative ? -degrees : degrees) * degree, unit::dms, style};
}

}  // namespace

std::optional<double> plain_number(std::string_view text)
{
    return decimal(text, false);
}

std::optional<unit> unit_named(std::string_view name)
{
    const std::string folded = lower(name);
    for (const unit_entry& e : units) {
        if (std::find(e.names.begin(), e.names.end(), folded) != e.names.end() && !folded.empty()) {
            return e.u;
        }
    }
    return std::nullopt;
}

std::string_view unit_name(unit u)
{
    return entry(u).name;
}

bool is_angle_unit(unit u)
{
    return u != unit::metre && u != unit::millimetre;
}

double unit_size(unit u)
{
    return entry(u).size;
}

unit small_unit(unit u)
{
    switch (u) {
    case unit::metre:
    case unit::millimetre:
        return unit::millimetre;
    case unit::gon:
    case unit::milligon:
    case unit::cc:
        return unit::cc;
    case unit::degree:
    case unit::dms:
    case unit::arcsecond:
        break;
    }
    return unit::arcsecond;
}

std::optional<read_value> read_in_unit(std::string_view text, unit u, bool comma)
{
    if (const std::optional<double> plain = decimal(text, comma)) {
        return read_value{*plain * unit_size(u), u, dms_style::dashes};
    }
    if (u == unit::degree || u == unit::dms) {
        return sexagesimal(text, comma);
    }
    return std::nullopt;
}

std::string written_value(double value, unit u, dms_style style, int decimals)
{
    if (u != unit::dms) {
        return textio::fixed(value / unit_size(u), decimals);
    }
    // Seconds rounded first, so that 59.99995" carries into the minutes.
    const double scale = std::pow(10.0, decimals);
    const double total = std::round(std::abs(value) / degree * 3600.0 * scale);
    const auto tenths = static_cast<long long>(total);
    const long long whole_seconds = tenths / static_cast<long long>(scale);
    const double seconds =
        static_cast<double>(tenths % static_cast<long long>(scale)) / scale + static_cast<double>(whole_seconds % 60);
    const long long minutes = (whole_seconds / 60) % 60;
    const long long degrees = whole_seconds / 3600;
    const std::string sign = value < 0.0 && total > 0.0 ? "-" : "";
    const std::string s = textio::fixed(seconds, decimals);
    switch (style) {
    case dms_style::symbols:
        return fmt::format("{}{}\u00b0{:02}'{}{}\"", sign, degrees, minutes, seconds < 10.0 ? "0" : "", s);
    case dms_style::spaces:
        return fmt::format("{}{} {:02} {}{}", sign, degrees, minutes, seconds < 10.0 ? "0" : "", s);
    case dms_style::dashes:
        break;
    }
    return fmt::format("{}{}-{:02}-{}{}", sign, degrees, minutes, seconds < 10.0 ? "0" : "", s);
}

}  // namespace plane
