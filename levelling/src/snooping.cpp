// Data snooping, one removal per round.

#include "levelling/snooping.hpp"

#include "adjustment_run.hpp"
#include "prepared_network.hpp"

#include <algorithm>

namespace levelling {

namespace {

// The flagged observation with the largest tau (the first of equal ones).
const adjusted_observation* largest_flagged(const adjustment& adjusted)
{
    const adjusted_observation* largest = nullptr;
    for (const adjusted_observation& observation : adjusted.observations) {
        if (observation.flagged && (largest == nullptr || *observation.tau > *largest->tau)) {
            largest = &observation;
        }
    }
    return largest;
}

}  // namespace

snooping_result snoop(const network& net, const adjustment_settings& settings)
{
    const detail::prepared_network prepared = detail::prepare(net, settings);
    std::vector<char> active(net.observations.size(), 1);
    snooping_result result{detail::adjust_active(prepared, active, settings), {}};
    for (;;) {
        if (result.final.critical.status != critical_tau::state::computed) {
            result.record.end = snooping_end::no_critical_tau;
            return result;
        }
        const adjusted_observation* largest = largest_flagged(result.final);
        if (largest == nullptr) {
            result.record.end = snooping_end::clean;
            return result;
        }
        // A flagged observation has r_i > 0 and so never alone connects a
        // point; the search guards against round-off all the same.
        active[largest->index] = 0;
        const detail::reached_heights reached = detail::approximate_heights(prepared, active);
        if (!reached.unreached.empty()) {
            active[largest->index] = 1;
            result.record.end = snooping_end::would_cut_off;
            result.record.kept = largest->index;
            for (const std::size_t k : reached.unreached) {
                result.record.cut_off.push_back(prepared.names[k]);
            }
            return result;
        }
        snooping_round round{largest->index, *largest->tau,  result.final.critical.tau,
                             result.final.n, result.final.r, 0.0};
        round.critical_tau_proven = result.final.critical.stop_proven;
        result.final = detail::adjust_active(prepared, active, settings);
        round.sigma0_hat = result.final.sigma0_hat;
        result.record.rounds.push_back(round);
    }
}

}  // namespace levelling
