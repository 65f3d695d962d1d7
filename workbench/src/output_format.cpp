/*
 * Maps a format name to an output_format by exact, case-sensitive comparison against five known
 * names. Any other name, including the empty one, gives an empty optional.
 */
#include "workbench/output_format.hpp"

#include <array>
#include <utility>

namespace workbench {

std::optional<output_format> output_format_named(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, output_format>, 5> names{{
        {"text", output_format::text},
        {"csv", output_format::csv},
        {"markdown", output_format::markdown},
        {"latex", output_format::latex},
        {"json", output_format::json},
    }};
    for (const auto& [known, format] : names) {
        if (name == known) {
            return format;
        }
    }
    return std::nullopt;
}

}  // namespace workbench
