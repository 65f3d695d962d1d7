#pragma once
// The residuals of an adjustment, from a CSV file.
//
// The file is UTF-8 text with a header line; fields are separated by the
// first comma or semicolon of the header (outside quotes), decimals are
// written with a point, or with a comma in a file separated by semicolons
// (textio/csv_file.hpp).  The header names the columns, in any order, among
// others the tool ignores: "name" (the observation), "v" (the residual) and
// either "sigma_v" (the residual's standard deviation) or "qvv" (its cofactor,
// scaled by sigma0).  Blank lines are skipped.  Anything else that does not
// fit is refused with the line and column, never guessed at.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbench {

struct observation {
    std::string name;
    double v = 0;          // the residual
    double sigma_v = 0;    // its standard deviation, > 0
    std::size_t line = 0;  // where the file holds it
};

// The largest residual file read: a few million observations.
inline constexpr std::uintmax_t max_residual_file_bytes = 64U << 20U;

// The observations of a file's text in file order.  With sigma0 the
// standard deviations are sigma0 sqrt(qvv) from the column "qvv"; without
// it they are the column "sigma_v".  Throws input_error whose message
// begins "line L, column C" (or "line L" for a column missing from the header).
std::vector<observation> read_residuals(std::string_view text, std::optional<double> sigma0);

// The same for a file; throws input_error when it cannot be read.
std::vector<observation> read_residual_file(const std::filesystem::path& path, std::optional<double> sigma0);

}  // namespace workbench
