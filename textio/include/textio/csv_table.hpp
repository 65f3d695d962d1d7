#pragma once
// A network file's table: its header and the lines below it, read on the
// tool's CSV rules (csv_file.hpp), each error of the table kept apart by
// kind so that a kind of network can give it its own (typed_input.hpp).

#include "textio/csv_file.hpp"
#include "textio/input_error.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textio {

enum class csv_problem {
    unreadable_file,  // a folder, a file that cannot be opened or read, or one too large
    empty_file,       // no header, or no line after it
    malformed_file,   // quotes, UTF-8, a missing or doubled column, a line of the wrong length
    not_a_number,     // a cell that should hold a number does not
};

class csv_error : public input_error {
public:
    csv_error(csv_problem kind, const std::string& message) : input_error(message), kind_(kind) {}

    csv_problem kind() const noexcept { return kind_; }

private:
    csv_problem kind_;
};

class csv_table {
public:
    // csv_problem::empty_file when there is no header or nothing under it
    // (what names the lines expected); malformed_file for a header that is
    // not read.
    csv_table(std::string_view text, std::string_view what);

    // The position of a column; with required, its absence is malformed_file,
    // its message followed by hint.
    std::optional<std::size_t> column(std::string_view name, bool required, std::string_view hint = "") const;
    // The lines, the header's included: the records are 1 .. lines() - 1.
    std::size_t lines() const { return text_.lines.size(); }
    const csv_line& line(std::size_t k) const { return text_.lines[k]; }
    // The fields of line k (malformed_file when their count is not the header's).
    std::vector<std::string> record(std::size_t k) const;
    // The place of a cell of line k, its column named as the header names it.
    cell_place place(std::size_t k, std::size_t column) const;
    // The number of a cell (not_a_number).
    double number(std::string_view field, const cell_place& place) const;
    char separator() const { return text_.separator; }

private:
    csv_text text_;
    std::vector<std::string> header_;
};

}  // namespace textio
