#pragma once
// The formats of the tool's results.

namespace textio {

enum class output_format { text, csv, markdown, latex, json };

}  // namespace textio
