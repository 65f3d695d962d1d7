#pragma once
// What the readers of each kind of network share: the table's and the
// file's errors given the kind's own problems (typed_input_error.hpp), and a
// file read whole, its errors beginning with its path.  A kind's problem
// enum names, among its own, unreadable_file, empty_file, malformed_file and
// not_a_number.

#include "textio/csv_file.hpp"
#include "textio/csv_table.hpp"
#include "textio/input_error.hpp"
#include "textio/typed_input_error.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace textio {

// "line L, column C (name): what" as an error of kind.
template <typename Error>
Error typed_cell_error(typename Error::problem_type kind, const cell_place& place, std::string_view what)
{
    return Error(kind, cell_error(place, what).what());
}

// Runs read and gives the table's errors their kind as Error's problems, and
// any other error of the CSV rules (quotes, UTF-8, field counts) the kind
// malformed_file.
template <typename Error, typename Read>
void typed(Read&& read)
{
    using problem = typename Error::problem_type;
    try {
        read();
    } catch (const Error&) {
        throw;
    } catch (const csv_error& error) {
        switch (error.kind()) {
        case csv_problem::unreadable_file:
            throw Error(problem::unreadable_file, error.what());
        case csv_problem::empty_file:
            throw Error(problem::empty_file, error.what());
        case csv_problem::not_a_number:
            throw Error(problem::not_a_number, error.what());
        case csv_problem::malformed_file:
            break;
        }
        throw Error(problem::malformed_file, error.what());
    } catch (const input_error& error) {
        throw Error(problem::malformed_file, error.what());
    }
}

// Reads the file (at most max_bytes, problem::unreadable_file beyond) and runs
// read on its text, typed as above; each error begins with the path.
template <typename Error, typename Read>
void with_file(const std::filesystem::path& path, std::uintmax_t max_bytes, Read&& read)
{
    std::string text;
    try {
        text = read_text_file(path, max_bytes);
    } catch (const input_error& error) {
        throw Error(Error::problem_type::unreadable_file, error.what());
    }
    try {
        typed<Error>([&] { read(std::string_view(text)); });
    } catch (const Error& error) {
        throw Error(error.kind(), fmt::format("{}: {}", path.string(), error.what()), error.points());
    }
}

}  // namespace textio
