#pragma once
// The formats of the tool's results.

namespace workbench {

enum class output_format { text, csv, markdown, latex, json };

}  // namespace workbench
