#pragma once
// Data snooping: the observation with the largest tau above the critical
// value is removed and the model adjusted again, with n and r one less and
// the critical value computed for them, until no tau exceeds it.  The kind
// of network builds the model for each set of observations still in use,
// linearised again, and says when a removal would cut unknowns off.

#include "engine/adjustment.hpp"
#include "engine/model.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct snooping_round {
    std::size_t removed = 0;  // its number in linear_model::observation_names
    double tau = 0;           // its tau in the adjustment that flagged it
    double critical_tau = 0;  // the critical value of that adjustment
    std::int64_t n = 0;       // that adjustment's n and r
    std::int64_t r = 0;
    double sigma0_hat = 0;            // of the adjustment without it
    bool critical_tau_proven = true;  // false: the bisection's value, not the proven stop
    // The other flagged observations whose tau equals its own (rank_of), of
    // which the first in the file was removed: the data cannot tell which
    // of them holds the gross error (two directions of a set of two, say).
    std::vector<std::size_t> tied;
};

enum class snooping_end {
    clean,            // no tau exceeds the critical value
    would_cut_off,    // the observation to remove alone determines some unknowns: kept
    no_critical_tau,  // r <= 1, or the computation of the critical value failed
};

struct snooping_record {
    std::vector<snooping_round> rounds;
    snooping_end end = snooping_end::clean;
    // With would_cut_off: the observation kept and what removing it would
    // cut off (for levelling: the points left without a fixed height).
    std::size_t kept = 0;
    std::vector<std::string> cut_off;
};

struct snooping_result {
    adjustment final;  // the last adjustment, without the removed observations
    snooping_record record;
};

// The model over the observations in use (active[k] != 0 for observation
// number k), or, when there is none, what removing the last one cut off.
struct model_choice {
    std::optional<linear_model> model;
    std::vector<std::string> cut_off;
};
using model_source = std::function<model_choice(const std::vector<char>& active)>;

// whole: the model of every observation.  Throws what adjust() throws for
// it and what model_source throws.
snooping_result snoop(const linear_model& whole, const model_source& without, const adjustment_settings& settings);

}  // namespace engine
