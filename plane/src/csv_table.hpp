#pragma once
// The plane network files' tables on the tool's CSV rules
// (textio/csv_table.hpp), with their errors typed as the network's.

#include "plane/input_error.hpp"
#include "textio/csv_table.hpp"
#include "textio/typed_input.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace plane::detail {

using textio::csv_table;

// The largest file read: a few hundred thousand lines and more.
constexpr std::uintmax_t max_file_bytes = 64U << 20U;

// "line L, column C (name): what" at line k of table, as an error of kind.
inline input_error cell_error(const csv_table& table, problem kind, std::size_t k, std::size_t column,
                              std::string_view what)
{
    return textio::typed_cell_error<input_error>(kind, table.place(k, column), what);
}

// Runs read and gives the table's errors and the tool's untyped CSV errors their kind.
template <typename Read>
void typed(Read&& read)
{
    textio::typed<input_error>(read);
}

// Reads the file (at most max_file_bytes) and runs read on its text; errors begin with the path.
template <typename Read>
void with_file(const std::filesystem::path& path, Read&& read)
{
    textio::with_file<input_error>(path, max_file_bytes, read);
}

}  // namespace plane::detail
