#pragma once
// The plane network files' tables on the tool's CSV rules, with their
// errors typed as the network's.

#include "plane/input_error.hpp"
#include "textio/csv_file.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plane::detail {

class csv_table {
public:
    // problem::empty_file when there is no header or nothing under it (what
    // names the lines expected).
    csv_table(std::string_view text, std::string_view what);

    // The position of a column; with required, its absence is malformed_file.
    std::optional<std::size_t> column(std::string_view name, bool required) const;
    // The fields of line k (1 .. lines() - 1).
    std::vector<std::string> record(std::size_t k) const;
    std::size_t lines() const { return text_.lines.size(); }
    std::size_t line_number(std::size_t k) const { return text_.lines[k].number; }
    char separator() const { return text_.separator; }
    // "line L, column C (name): what" as an error of kind.
    input_error error(problem kind, std::size_t k, std::size_t column, std::string_view what) const;
    double number(std::string_view field, std::size_t k, std::size_t column) const;

private:
    textio::csv_text text_;
    std::vector<std::string> header_;
};

// Runs read and gives the tool's untyped CSV errors their kind, malformed_file.
void typed(const std::function<void()>& read);

// Reads the file (at most 64 MiB) and runs read on its text; errors begin with the path.
void with_file(const std::filesystem::path& path, const std::function<void(std::string_view)>& read);

}  // namespace plane::detail
