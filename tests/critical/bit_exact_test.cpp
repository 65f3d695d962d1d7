// Assorted inputs against an independent re-computation of the same
// arithmetic (reference_values.py, which wrote reference_values.txt): the
// 64-bit patterns of t and tau must agree, as must the search points.

#include "critical/critical_value.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of the reference file: the line itself for the trace, alpha as a 64-bit pattern, n and
// r, the expected patterns of t and tau, and the expected number of search steps.
struct reference_value {
    std::string line;
    std::uint64_t alpha_bits = 0;
    std::int32_t n = 0;
    std::int32_t r = 0;
    std::uint64_t t_bits = 0;
    std::uint64_t tau_bits = 0;
    std::int64_t steps = 0;
};

// Fields are read in order as hex alpha bits, decimal n and r, hex t and tau bits, then decimal
// steps. Empty lines and lines starting with '#' are skipped. A line that cannot be parsed adds a
// failure and is dropped, and a file that cannot be opened gives no rows.
std::vector<reference_value> read_reference_values()
{
    std::vector<reference_value> rows;
    std::ifstream file(CRITICAL_REFERENCE_VALUES);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        reference_value row;
        row.line = line;
        std::istringstream fields(line);
        fields >> std::hex >> row.alpha_bits >> std::dec >> row.n >> row.r >> std::hex >> row.t_bits >> row.tau_bits >>
            std::dec >> row.steps;
        if (!fields) {
            ADD_FAILURE() << "unreadable line: " << line;
            continue;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(bit_exact, matches_the_independent_recomputation)
{
    const std::vector<reference_value> rows = read_reference_values();
    // A missing or truncated file fails here instead of letting the loop below pass with nothing
    // checked.
    ASSERT_GE(rows.size(), 40U) << CRITICAL_REFERENCE_VALUES;
    for (const reference_value& row : rows) {
        SCOPED_TRACE(row.line);
        const double alpha = std::bit_cast<double>(row.alpha_bits);
        const critical::critical_result value = critical::compute_critical_value(alpha, row.n, row.r);
        // Every reference input must produce a value, and the assertion ends the test before a
        // failed result would be dereferenced.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value->t), row.t_bits) << value->t;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value->tau), row.tau_bits) << value->tau;
        EXPECT_EQ(value->search_steps, row.steps);
    }
}

}  // namespace
