#pragma once
// What the fuzz targets of the file readers check besides "no crash": a
// failed check prints what failed and aborts, which libFuzzer and the corpus
// run both report; JSON is read by a strict reader of its own, independent of
// the writer.

#include "json_reader.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz_checks {

inline void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

inline void check_finite(double value, const char* what)
{
    check(std::isfinite(value), what);
}

// The document of the text, which must be JSON.
inline json_value parsed_json(const std::string& text)
{
    std::optional<json_value> document = json_reader(text).document();
    if (!document) {
        std::fprintf(stderr, "JSON does not parse:\n%s\n", text.c_str());
        std::abort();
    }
    return *document;
}

inline std::string_view text_of(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz_checks
