// The numbers and texts of the computation's arithmetic failures, as the
// run-time error report shows them.

#include "critical/critical_value.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace critical {

int math_error::number() const noexcept
{
    switch (kind) {
    case math_error_kind::invalid_operation:
        return 6101;
    case math_error_kind::division_by_zero:
        return 6103;
    case math_error_kind::overflow:
        return 6104;
    case math_error_kind::domain:
        return 6201;
    case math_error_kind::singularity:
        return 6202;
    }
    return 6101;
}

std::string math_error::description() const
{
    switch (kind) {
    case math_error_kind::invalid_operation:
        return "floating-point error: invalid";
    case math_error_kind::division_by_zero:
        return "floating-point error: divide by zero";
    case math_error_kind::overflow:
        return "floating-point error: overflow";
    case math_error_kind::domain:
        return std::string(function) + ": DOMAIN error";
    case math_error_kind::singularity:
        return std::string(function) + ": SING error";
    }
    return {};
}

std::string math_error::report_text(std::string_view line_break) const
{
    // The report always shows four digits after the letter: 6103 -> "M6103".
    std::array<char, 16> lettered{};
    std::snprintf(lettered.data(), lettered.size(), "M%04d", number());
    std::string text(lettered.data());
    text.append(": MATH").append(line_break).append("- ").append(description());
    return text;
}

}  // namespace critical
