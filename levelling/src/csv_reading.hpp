#pragma once
// What the levelling file readers share: the typed form of the tool's CSV
// errors, the header, and the cells they check.

#include "levelling/input_error.hpp"
#include "textio/csv_file.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levelling::detail {

// The header of a file and the lines below it; problem::empty_file when
// there is no header or nothing under it (what names the lines expected).
struct csv_table {
    textio::csv_text text;
    std::vector<std::string> header;
};
csv_table read_table(std::string_view text, std::string_view what);

// The position of a column in the header; with required, its absence is
// problem::malformed_file with hint after the standard message.
std::optional<std::size_t> column(const csv_table& table, std::string_view name, bool required,
                                  std::string_view hint = "");

// The fields of a line below the header (problem::malformed_file).
std::vector<std::string> record(const csv_table& table, const textio::csv_line& line);

// A typed error at a cell: "line L, column C (name): what".
input_error cell_error(problem kind, const textio::cell_place& place, std::string_view what);

// The place of a cell, its column named as the header names it.
textio::cell_place place(const csv_table& table, const textio::csv_line& line, std::size_t column);

// A number of a cell of table (problem::not_a_number), or one greater than 0
// (kind, naming it quantity: "the standard deviation must be greater than 0,
// not -1").
double number(const csv_table& table, std::string_view field, const textio::cell_place& place);
double positive_number(const csv_table& table, std::string_view field, const textio::cell_place& place, problem kind,
                       std::string_view quantity);

// A point or observation name that is not empty (problem::bad_name).
std::string name(std::string field, const textio::cell_place& place);

// Runs read and gives the tool's untyped CSV errors (quotes, UTF-8, field
// counts) their kind, problem::malformed_file.
void typed(const std::function<void()>& read);

// Reads the file and runs read on its text; errors begin with the path.
void with_file(const std::filesystem::path& path, const std::function<void(std::string_view)>& read);

}  // namespace levelling::detail
