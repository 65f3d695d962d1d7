// critical-tau adjust FILE on the example network with its planted gross
// error: the report, data snooping, the other formats, checked against a
// dense least-squares solution written out here.

#include "tool_run.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tool_support::read_file;
using tool_support::run_tool;
using tool_support::scratch_folder;
using tool_support::split;
using tool_support::tool_run;

// The example observations, read both by the tool and by dense_adjustment, so the two solutions
// start from the same data.
const std::string observations_file = LEVELLING_EXAMPLES "/observations.csv";
// The base command line that every test here extends by appending options; both paths are
// single-quoted inside the command string.
const std::string example = "adjust '" + observations_file + "' --fixed '" LEVELLING_EXAMPLES "/fixed_heights.csv'";
// The example has 14 observations; tests compare table row counts and the "n 14" of the critical
// value against this.
constexpr int levelling_example_lines = 14;
// The line the example's data plants a gross error in; tests expect it to be the only flagged
// observation and the one snooping removes.
constexpr const char* planted_line = "L9";  // measured 12 mm too long

// Splits on runs of whitespace, so a padded report row yields its fields without empties; a blank
// line gives an empty vector, which callers indexing [0] must not pass.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> found;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        found.push_back(word);
    }
    return found;
}

// Formats as the text report prints two-decimal numbers, so values from other runs compare as
// strings: 3.456 becomes "3.46".
std::string two_decimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A parse failure is recorded as a non-fatal failure that shows the raw output; the object of an
// unparsed document is empty, so later lookups give default values and fail their own checks.
QJsonObject json_of(const tool_run& run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.output), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.output;
    return document.object();
}

// The least-squares heights of the example by dense normal equations and
// Gaussian elimination, without the observation named left_out: sigma0_hat
// = sqrt(v'Pv / (n - u)) with sigma0 = 1.
struct dense_solution {
    // Holds the fixed heights written below as well as every solved point, so any point name the
    // tool reports can be looked up.
    std::map<std::string, double> heights;
    // Estimated from the residuals with an a priori sigma0 of 1.
    double sigma0_hat = 0;
};

// Reads the observation file itself, builds the normal equations N x = A'Pl over the unknown
// points and solves them by Gauss-Jordan elimination, then sums v'Pv over the lines used; an empty
// left_out drops only rows whose name cell is empty.
dense_solution dense_adjustment(const std::string& left_out)
{
    // These fixed heights must agree with those the tool reads from fixed_heights.csv, or the
    // comparison of heights fails.
    dense_solution solution{{{"BM1", 100.0}, {"BM2", 104.25}}, 0};
    struct line {
        std::string from, to;
        double dh, weight;
    };
    std::vector<line> lines;
    // Maps each unknown point to its column, in order of first appearance.
    std::map<std::string, std::size_t> unknown;
    for (const std::string& text : split(read_file(observations_file), '\n')) {
        const std::vector<std::string> cells = split(text, ',');
        // Skips the header, short or blank rows and the observation being left out; columns are
        // taken as name, from, to, dh, sigma.
        if (cells.size() < 5 || cells[0] == "name" || cells[0] == left_out) {
            continue;
        }
        // The weight is 1 / sigma^2: a sigma of 0.002 gives 250000.
        lines.push_back({cells[1], cells[2], std::stod(cells[3]), 1.0 / (std::stod(cells[4]) * std::stod(cells[4]))});
        for (const std::string& point : {cells[1], cells[2]}) {
            if (!solution.heights.contains(point) && !unknown.contains(point)) {
                // The index is the size before insertion, so unknowns get the columns 0 to u - 1
                // with no gaps.
                unknown.emplace(point, unknown.size());
            }
        }
    }
    const std::size_t u = unknown.size();
    // u rows of u + 1 columns; the last column holds the right-hand side.
    std::vector<std::vector<double>> n(u, std::vector<double>(u + 1, 0.0));  // [N | A'Pl]
    for (const line& l : lines) {
        // dh = H(to) - H(from): coefficient -1 at from, +1 at to, fixed heights moved to l.
        double known = l.dh;
        std::vector<std::pair<std::size_t, double>> terms;
        for (const auto& [point, sign] : {std::pair{l.from, -1.0}, std::pair{l.to, 1.0}}) {
            if (const auto found = unknown.find(point); found != unknown.end()) {
                terms.emplace_back(found->second, sign);
            } else {
                known -= sign * solution.heights.at(point);
            }
        }
        // Adds this line's share of A'PA and A'Pl over its one or two unknown terms; a line
        // between two fixed points adds nothing to the system.
        for (const auto& [row, a] : terms) {
            for (const auto& [column, b] : terms) {
                n[row][column] += a * l.weight * b;
            }
            n[row][u] += a * l.weight * known;
        }
    }
    // Gauss-Jordan elimination with partial pivoting takes the row from k down with the largest
    // |column k| and clears column k in every other row, leaving N diagonal. Every unknown must be
    // tied to a fixed height, or a pivot is zero.
    for (std::size_t k = 0; k < u; ++k) {
        const auto pivot =
            std::max_element(n.begin() + static_cast<std::ptrdiff_t>(k), n.end(),
                             [k](const auto& a, const auto& b) { return std::abs(a[k]) < std::abs(b[k]); });
        std::swap(n[k], *pivot);
        for (std::size_t row = 0; row < u; ++row) {
            if (row != k) {
                const double factor = n[row][k] / n[k][k];
                // Starts at column k because the pivot row's earlier columns are already zero.
                for (std::size_t column = k; column <= u; ++column) {
                    n[row][column] -= factor * n[k][column];
                }
            }
        }
    }
    // Later swaps only exchange rows from k + 1 down, so row index keeps the pivot of column
    // index, and the solution is that row's right side over its diagonal.
    for (const auto& [point, index] : unknown) {
        solution.heights[point] = n[index][u] / n[index][index];
    }
    double vtpv = 0;
    for (const line& l : lines) {
        // The residual is the adjusted height difference minus the measured one.
        const double v = solution.heights.at(l.to) - solution.heights.at(l.from) - l.dh;
        vtpv += l.weight * v * v;
    }
    // The redundancy is n - u; for the full example this is the r of 8 that the report's critical
    // value uses with n 14.
    solution.sigma0_hat = std::sqrt(vtpv / static_cast<double>(lines.size() - u));
    return solution;
}

// The rows of the observation table of a text report: those after the
// header line that begins "name".
std::vector<std::string> observation_rows(const std::string& report)
{
    const std::vector<std::string> lines = split(report, '\n');
    const auto header =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("name "); });
    std::vector<std::string> rows;
    // Without a header the loop starts at the end and returns no rows; otherwise it stops at the
    // first blank line, which ends the table.
    for (auto row = header + (header == lines.end() ? 0 : 1); row != lines.end() && !row->empty(); ++row) {
        rows.push_back(*row);
    }
    return rows;
}

TEST(critical_tau_adjust, flags_exactly_the_planted_gross_error_of_the_example)
{
    const tool_run run = run_tool(example);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    const std::vector<std::string> rows = observation_rows(run.output);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(levelling_example_lines)) << run.output;
    // The test expects the planted line at the top of the table.
    EXPECT_EQ(words(rows[0])[0], planted_line);
    // A trailing "*" marks a flagged observation; exactly one is expected.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& row) { return row.ends_with("*"); }), 1);
    // The critical value is the plain form's for n 14, r 8.
    const std::vector<std::string> plain = split(run_tool("0.05 14 8").output, '\t');
    ASSERT_EQ(plain.size(), 3U);
    // The report prints the critical tau to two decimals, so the plain value is rounded the same
    // way before the search.
    EXPECT_NE(run.output.find("critical tau " + two_decimals(std::stod(plain[1])) + " (alpha 0.05, n 14, r 8)\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("1 of 14 observations exceeds the critical tau (*): L9\n"), std::string::npos);
    // With --fail-on-outlier, a flagged observation turns exit status 0 into 3.
    EXPECT_EQ(run_tool(example + " --fail-on-outlier").exit_status, 3);
}

TEST(critical_tau_adjust, heights_and_sigma0_agree_with_a_dense_solution)
{
    // The first pass checks the full adjustment against a dense solution with nothing left out;
    // the second checks that --snoop ends with the adjustment that drops the planted line.
    for (const char* left_out : {"", planted_line}) {
        const dense_solution dense = dense_adjustment(left_out);
        // An empty left_out means the first pass, without --snoop.
        const QJsonObject report = json_of(run_tool(example + (*left_out == 0 ? "" : " --snoop") + " --format json"));
        // A relative tolerance for sigma0_hat; heights below get an absolute 1e-9 m.
        EXPECT_NEAR(report.value("sigma0_hat").toDouble(), dense.sigma0_hat, 1e-9 * dense.sigma0_hat) << left_out;
        const QJsonArray points = report.value("points").toArray();
        ASSERT_EQ(points.size(), 8);
        for (const QJsonValue& point : points) {
            const std::string name = point.toObject().value("name").toString().toStdString();
            // at throws if the tool reports a point the dense solution lacks.
            EXPECT_NEAR(point.toObject().value("height").toDouble(), dense.heights.at(name), 1e-9) << name;
        }
    }
}

TEST(critical_tau_adjust, snooping_removes_the_planted_gross_error_and_nothing_else)
{
    const tool_run run = run_tool(example + " --snoop --fail-on-outlier");
    EXPECT_EQ(run.exit_status, 3);  // a gross error was found, and removed
    const std::vector<std::string> rows = observation_rows(run.output);
    // One row fewer than the example: the planted line is gone and no row is flagged.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(levelling_example_lines - 1)) << run.output;
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const std::string& row) {
        return row.ends_with("*") || words(row)[0] == planted_line;
    }));
    // The round: what went, its tau in the full adjustment, the critical
    // value of n 14, r 8, and sigma0_hat of the adjustment without it.
    const std::vector<std::string> lines = split(run.output, '\n');
    // The first round of snooping is the line that begins with its number, 1.
    const auto round =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("1 "); });
    ASSERT_NE(round, lines.end()) << run.output;
    const std::vector<std::string> fields = words(*round);
    // Seven fields: round, name, tau, critical tau, n, r, and sigma0_hat after the removal.
    ASSERT_EQ(fields.size(), 7U) << *round;
    double planted_tau = 0;
    // The planted line's tau is taken from the full adjustment's JSON report.
    for (const QJsonValue& entry : json_of(run_tool(example + " --format json")).value("observations").toArray()) {
        if (entry.toObject().value("name").toString() == QLatin1String(planted_line)) {
            planted_tau = entry.toObject().value("tau").toDouble();
        }
    }
    const std::vector<std::string> plain = split(run_tool("0.05 14 8").output, '\t');
    ASSERT_EQ(plain.size(), 3U);
    EXPECT_EQ(fields,
              (std::vector<std::string>{"1", planted_line, two_decimals(planted_tau), two_decimals(std::stod(plain[1])),
                                        "14", "8", two_decimals(dense_adjustment(planted_line).sigma0_hat)}));
    EXPECT_NE(run.output.find("data snooping removed 1 observation; no tau exceeds the critical tau\n"),
              std::string::npos);
    // After the removal, the global test is expected to report its statistic within its bounds.
    EXPECT_NE(run.output.find("global test: chi-square 6.75 within"), std::string::npos) << run.output;
}

// Two measurements of the only line to B, one of them 50 mm off: their
// residuals are equal and opposite, so their taus are equal, and nothing
// tells which is wrong.  Snooping removes the first and says so.
TEST(critical_tau_adjust, snooping_says_when_it_chose_between_equal_taus)
{
    // With sigma 0.001 for both, the adjusted A to B is the mean 1.025, so L1 and L2 get residuals
    // of -0.025 and +0.025 and equal taus; L3 to L5 make A to C redundant as well.
    const scratch_folder folder;
    const std::string file = folder
                                 .write("pair.csv", "name,from,to,dh,sigma\nL1,A,B,1.000,0.001\nL2,A,B,1.050,0.001\n"
                                                    "L3,A,C,2.000,0.001\nL4,A,C,2.001,0.001\nL5,A,C,1.999,0.001\n")
                                 .string();
    const tool_run run = run_tool("adjust '" + file + "' --fix A=0 --snoop");
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    // The round row names L1, the first of the pair in the file.
    EXPECT_NE(run.output.find("\n1      L1 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nround 1: L1 has the tau of L2, and the data cannot tell which of them is wrong: the "
                              "first in the file was removed\n"),
              std::string::npos)
        << run.output;
    // Where one observation stands out, no such line.
    const tool_run planted = run_tool(example + " --snoop");
    // The example's taus differ, so the tie note must be absent.
    EXPECT_EQ(planted.output.find("has the tau of"), std::string::npos) << planted.output;
}

// With --sigma-km the standard deviations come from the distances: a sigma
// column beside them is not used, and standard error says so.
TEST(critical_tau_adjust, says_that_sigma_km_sets_aside_a_sigma_column)
{
    const scratch_folder folder;
    // Four lines of 1 km each, with both a sigma and a distance column.
    const std::string file = folder
                                 .write("both.csv", "from,to,dh,sigma,distance\nA,B,1,0.001,1\nB,C,1,0.001,1\n"
                                                    "C,A,-2.001,0.001,1\nA,C,2,0.001,1\n")
                                 .string();
    const tool_run by_distance = run_tool("adjust '" + file + "' --fix A=0 --sigma-km 5");
    EXPECT_EQ(by_distance.exit_status, 0) << by_distance.errors;
    // The notice goes to standard error while the adjustment still succeeds with status 0.
    EXPECT_EQ(by_distance.errors, "critical-tau adjust: the observations' column \"sigma\" is not used: with "
                                  "sigma_km the standard deviations come from the distances\n");
    const tool_run as_given = run_tool("adjust '" + file + "' --fix A=0");
    EXPECT_EQ(as_given.exit_status, 0) << as_given.errors;
    // Without --sigma-km the sigma column is used, and nothing is printed to standard error.
    EXPECT_EQ(as_given.errors, "");
}

TEST(critical_tau_adjust, reports_a_critical_value_that_cannot_be_computed_with_status_1)
{
    // A level too small to change (1 - alpha)^(1/n) in double precision:
    // the heights are still adjusted and reported, nothing is tested.
    const tool_run run = run_tool(example + " --alpha 1e-20 --fail-on-outlier");
    // Since 1 - 1e-20 rounds to exactly 1.0 in double, the critical value fails and status 1
    // overrides the outlier status 3 that --fail-on-outlier could give.
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "critical-tau adjust: the critical value cannot be computed: M6103: MATH - floating-point "
                          "error: divide by zero\n");
    EXPECT_NE(run.output.find("no observation is tested without a critical tau\n"), std::string::npos) << run.output;
    // All 14 observations are still listed, none flagged.
    EXPECT_EQ(observation_rows(run.output).size(), static_cast<std::size_t>(levelling_example_lines));
}

TEST(critical_tau_adjust, csv_json_and_markdown_hold_the_same_observations)
{
    const std::vector<std::string> csv = split(run_tool(example + " --format csv").output, '\n');
    ASSERT_EQ(csv.size(), 1U + levelling_example_lines);
    const std::vector<std::string> header = split(csv[0], ',');
    // The index of the gross_error column; if the header lacks it, the index equals header.size()
    // and at() throws on every row.
    const auto gross = std::find(header.begin(), header.end(), "gross_error") - header.begin();
    int flagged = 0;
    for (std::size_t i = 1; i < csv.size(); ++i) {
        // A plain comma split, so no cell may contain a comma.
        const std::vector<std::string> cells = split(csv[i], ',');
        ASSERT_EQ(cells.size(), header.size()) << csv[i];
        flagged += cells.at(static_cast<std::size_t>(gross)) == "true" ? 1 : 0;
    }
    EXPECT_EQ(flagged, 1);
    // The CSV puts the planted line first, as the text table does.
    EXPECT_EQ(split(csv[1], ',')[0], planted_line);

    const QJsonObject plain = json_of(run_tool(example + " --format json"));
    EXPECT_EQ(plain.value("gross_errors").toInt(), 1);
    EXPECT_EQ(plain.value("observations").toArray().size(), levelling_example_lines);
    // The continuous value only with --exact.
    EXPECT_TRUE(plain.value("critical_tau").toObject().value("exact_tau").isNull());
    const QJsonObject exact = json_of(run_tool(example + " --format json --exact"));
    EXPECT_GT(exact.value("critical_tau").toObject().value("exact_tau").toDouble(), 0.0);
    EXPECT_NE(run_tool(example + " --exact").output.find(", exact value "), std::string::npos);
    // The text report mentions an exact value only with --exact.
    EXPECT_EQ(run_tool(example).output.find("exact value"), std::string::npos);

    // Markdown: every table row has as many cells as its header.
    const std::vector<std::string> markdown = split(run_tool(example + " --format markdown").output, '\n');
    std::size_t cells = 0;
    int table_rows = 0;
    // A non-table line resets the cell count, so the first row of each table sets the count its
    // other rows must match.
    for (const std::string& line : markdown) {
        if (!line.starts_with("|")) {
            cells = 0;
            continue;
        }
        // Counts every '|', so a bar inside a cell would make its row differ.
        const auto bars = static_cast<std::size_t>(std::count(line.begin(), line.end(), '|'));
        cells = cells == 0 ? bars : cells;
        EXPECT_EQ(bars, cells) << line;
        ++table_rows;
    }
    // Two header lines per table: 8 heights, 14 observations.
    EXPECT_GE(table_rows, 2 + 8 + 2 + levelling_example_lines);
}

}  // namespace
