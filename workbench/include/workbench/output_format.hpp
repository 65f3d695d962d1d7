#pragma once
// The formats of the tool's results.

#include <optional>
#include <string_view>

namespace workbench {

enum class output_format { text, csv, markdown, latex, json };

// "text", "csv", "markdown", "latex", "json"; std::nullopt for anything else.
std::optional<output_format> output_format_named(std::string_view name);

}  // namespace workbench
