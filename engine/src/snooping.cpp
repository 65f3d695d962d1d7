// Data snooping, one removal per round.

#include "engine/snooping.hpp"

#include <algorithm>

namespace engine {

namespace {

// The flagged observation with the largest tau (the first of equal ones,
// rank_of).
const adjusted_observation* largest_flagged(const adjustment& adjusted)
{
    const adjusted_observation* largest = nullptr;
    for (const adjusted_observation& observation : adjusted.observations) {
        if (observation.flagged && (largest == nullptr || rank_of(*observation.tau) > rank_of(*largest->tau))) {
            largest = &observation;
        }
    }
    return largest;
}

}  // namespace

snooping_result snoop(const linear_model& whole, const model_source& without, const adjustment_settings& settings)
{
    std::vector<char> active(whole.observation_names.size(), 1);
    snooping_result result{adjust(whole, settings), {}};
    for (;;) {
        if (!result.final.critical.course) {
            result.record.end = snooping_end::no_critical_tau;
            return result;
        }
        const adjusted_observation* largest = largest_flagged(result.final);
        if (largest == nullptr) {
            result.record.end = snooping_end::clean;
            return result;
        }
        // A flagged observation has r_i > 0 and so never alone determines
        // an unknown; the kind of network checks against round-off all the
        // same.
        active[largest->index] = 0;
        model_choice next = without(active);
        if (!next.model) {
            result.record.end = snooping_end::would_cut_off;
            result.record.kept = largest->index;
            result.record.cut_off = std::move(next.cut_off);
            return result;
        }
        const critical::critical_value& critical = *result.final.critical.course;
        snooping_round round;
        round.removed = largest->index;
        round.tau = *largest->tau;
        round.critical_tau = critical.tau;
        round.n = result.final.n;
        round.r = result.final.r;
        round.critical_tau_proven = critical.stop_proven;
        for (const adjusted_observation& other : result.final.observations) {
            if (other.flagged && &other != largest && rank_of(*other.tau) == rank_of(*largest->tau)) {
                round.tied.push_back(other.index);
            }
        }
        result.final = adjust(*next.model, settings);
        round.sigma0_hat = result.final.sigma0_hat;
        result.record.rounds.push_back(round);
    }
}

}  // namespace engine
