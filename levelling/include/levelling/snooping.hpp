#pragma once
// Data snooping of a levelling network (engine/snooping.hpp): the
// observation with the largest tau above the critical value is removed and
// the network adjusted again, until no tau exceeds it; an observation whose
// removal would leave points without a connection to a fixed height is kept.

#include "engine/snooping.hpp"
#include "levelling/adjustment.hpp"
#include "levelling/network.hpp"

namespace levelling {

using engine::snooping_end;
using engine::snooping_record;
using engine::snooping_round;

struct snooping_result {
    adjustment final;  // the last adjustment, without the removed observations
    snooping_record record;
};

// Throws what adjust() throws for the whole network.
snooping_result snoop(const network& net, const adjustment_settings& settings);

}  // namespace levelling
