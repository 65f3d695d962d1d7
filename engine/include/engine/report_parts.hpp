#pragma once
// The parts of an adjustment's report that every kind of network shares:
// the order of the observations, the cells of their tests, the rounds of
// data snooping, the lines of the summary and the critical value in JSON.
// A kind of network adds its own columns (what was observed, in its units)
// and its own files.

#include "engine/adjustment.hpp"
#include "engine/snooping.hpp"
#include "textio/text_layout.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Largest tau first, the uncontrolled ones last, ties in model order; in a
// design, the smallest redundancy number first.
std::vector<const adjusted_observation*> tau_order(const adjustment& adjusted);

// The test of one observation as table cells: v, r, tau, MDB and "*" where
// it exceeds the critical tau ("-" for the tau and MDB of an uncontrolled
// one); v and MDB multiplied by scale (1e3 for millimetres from metres).
// test_header gives their header, v and MDB in unit.
textio::text_row test_header(std::string_view unit);
textio::text_row test_cells(const adjusted_observation& tested, double scale, int digits);

// The table of the snooping rounds, header first; names: the model's
// observation_names.
std::vector<textio::text_row> snooping_rows(const std::vector<std::string>& names, const snooping_record& snooping,
                                            int digits);

// What a kind of network says in its own words in the summary: the line of
// snooping stopped by a removal that would cut something off, a msgid
// (marked with tr_noop) with the rounds, the observation kept and what
// would be cut off for its {}.
struct report_words {
    const char* snooping_cut_off = nullptr;
};

// The summary, one line each, without line ends.
std::vector<std::string> summary_lines(const std::vector<std::string>& names, const adjustment& adjusted,
                                       const snooping_record* snooping, int digits, const report_words& words);

// "1 of 12 observations exceeds the critical tau (*): L7", or "no
// observation exceeds the critical tau", or why there is no critical tau.
std::string flagged_summary(const std::vector<std::string>& names, const adjustment& adjusted);

// The summary CSV's rows that every kind of network writes, its header
// ("quantity", "value") first: the settings, n, u, r, the global test, the
// critical value, delta0, the redundancy sum and the count of gross errors.
std::vector<textio::text_row> summary_csv_rows(const adjustment& adjusted);

// Its rows of a free network's datum (none without a defect): the defect,
// the datum points (names, separated by blanks) and the rule.
std::vector<textio::text_row> datum_summary_rows(const adjustment& adjusted, const std::vector<std::string>& points);

// Its rows of data snooping: the rounds removed, how it ended, and the
// observation kept where removing it would cut something off; names: the
// model's observation_names.
std::vector<textio::text_row> snooping_summary_rows(const std::vector<std::string>& names,
                                                    const snooping_record& snooping);

// The rounds of data snooping as a JSON object: rounds (each removed
// observation's name and line, its tau and the critical tau, n, r and
// sigma0_hat after it), how snooping ended, and what was kept where a
// removal would cut something off; "null" without snooping.  names and
// lines: each observation's, in model order.
std::string json_snooping(const std::vector<std::string>& names, const std::vector<std::size_t>& lines,
                          const snooping_record* snooping);

// A number with 17 significant digits, enough to read back the same double.
std::string full(double value);

// A JSON number, or null for a value that is absent or not finite.
std::string json_number(const std::optional<double>& value);

// The critical value as a JSON object: status, tau, t, exact_tau, failure.
std::string json_critical(const critical_tau& critical);

}  // namespace engine
