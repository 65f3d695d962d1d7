#pragma once
// Data snooping: the observation with the largest tau above the critical
// value is removed and the network adjusted again, with n and r one less and
// the critical value computed for them, until no tau exceeds it.

#include "levelling/adjustment.hpp"
#include "levelling/network.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace levelling {

struct snooping_round {
    std::size_t removed = 0;  // in network::observations
    double tau = 0;           // its tau in the adjustment that flagged it
    double critical_tau = 0;  // the critical value of that adjustment
    std::int64_t n = 0;       // that adjustment's n and r
    std::int64_t r = 0;
    double sigma0_hat = 0;            // of the adjustment without it
    bool critical_tau_proven = true;  // false: the bisection's value, not the proven stop
};

enum class snooping_end {
    clean,            // no tau exceeds the critical value
    would_cut_off,    // the observation to remove alone connects points to a fixed height: kept
    no_critical_tau,  // r <= 1, or the computation of the critical value failed
};

struct snooping_record {
    std::vector<snooping_round> rounds;
    snooping_end end = snooping_end::clean;
    // With would_cut_off: the observation kept and the points it connects.
    std::size_t kept = 0;
    std::vector<std::string> cut_off;
};

struct snooping_result {
    adjustment final;  // the last adjustment, without the removed observations
    snooping_record record;
};

// Throws what adjust() throws for the whole network.
snooping_result snoop(const network& net, const adjustment_settings& settings);

}  // namespace levelling
