#pragma once
// The datum of a plane network: which changes of its coordinates (a
// translation, a rotation, a scale) its fixed points and observations leave
// undetermined, the points of a free network's datum, and those changes as
// the engine's datum definition.

#include "observed_pairs.hpp"
#include "prepared_network.hpp"

#include "engine/model.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace plane::detail {

struct datum_gaps {
    bool translation = false;  // no fixed point
    bool rotation = false;     // fewer than two fixed points and no azimuth
    bool scale = false;        // fewer than two fixed points and no distance
    // The one fixed point, which a rotation or a scale keeps where it is;
    // names.size() without one.
    std::size_t pivot = 0;

    std::size_t size() const { return (translation ? 2U : 0U) + (rotation ? 1U : 0U) + (scale ? 1U : 0U); }
};

// The gaps of the observations in use (active) and the fixed points they reach.
datum_gaps gaps_of(const prepared_network& net, const std::vector<char>& active);

// "translation (no fixed point), rotation (...)", for messages.
std::string gap_words(const datum_gaps& gaps);

// Marks the datum points (net.datum): those the points file marks
// approximate_datum and those settings names, or every point not fixed
// with settings.all_datum.  Throws input_error: datum_defect for a network
// with gaps and no datum point, bad_datum for a datum point that is not a
// point of the network, is fixed, or a datum with nothing to fix.
void choose_datum(const network& source, prepared_network& net, const adjustment_settings& settings);

// The gaps as changes of the unknowns at the coordinates x, y (G, each
// change scaled to about one per unknown) and the datum points' coordinates
// as the datum's unknowns; an empty definition without gaps.
engine::datum_definition datum_of(const prepared_network& net, const std::vector<char>& active,
                                  const unknown_columns& columns, const std::vector<double>& x,
                                  const std::vector<double>& y);

}  // namespace plane::detail
