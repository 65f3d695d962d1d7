#pragma once
// What the levelling file readers add to the shared table (textio/csv_table.hpp):
// their errors typed as the network's, and the cells only they check.

#include "levelling/input_error.hpp"
#include "textio/csv_table.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace levelling::detail {

// A typed error at a cell: "line L, column C (name): what".
input_error cell_error(problem kind, const textio::cell_place& place, std::string_view what);

// A number of a cell greater than 0 (kind, naming it quantity: "the
// standard deviation must be greater than 0, not -1").
double positive_number(const textio::csv_table& table, std::string_view field, const textio::cell_place& place,
                       problem kind, std::string_view quantity);

// A point or observation name that is not empty (problem::bad_name).
std::string name(std::string field, const textio::cell_place& place);

// Runs read and gives the table's errors and the tool's untyped CSV errors
// (quotes, UTF-8, field counts) their kind.
void typed(const std::function<void()>& read);

// Reads the file and runs read on its text; errors begin with the path.
void with_file(const std::filesystem::path& path, const std::function<void(std::string_view)>& read);

}  // namespace levelling::detail
