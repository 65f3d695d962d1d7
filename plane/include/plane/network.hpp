#pragma once
// A plane network as given: points with their coordinates (x East, y North,
// metres) fixed or approximate, and the distances, directions, angles and
// azimuths measured between them, each with the unit it was written in.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plane {

enum class observation_kind { distance, direction, angle, azimuth };

// The units a value or a standard deviation is written in.  Angles:
// degrees written decimally or sexagesimally (dms), arc seconds; gon,
// milligon and the centesimal second (cc, 1e-4 gon).
enum class unit { metre, millimetre, gon, milligon, cc, degree, dms, arcsecond };

// How a sexagesimal angle was written, so that the report writes it back
// the same way: 123°45'12.3", 123-45-12.3 or 123 45 12.3.
enum class dms_style { symbols, dashes, spaces };

struct observation {
    std::string name;  // the id column, or the line number
    observation_kind kind = observation_kind::distance;
    std::string at;              // angles: the station
    std::string from;            // distances, directions and azimuths: the station; angles: the backsight
    std::string to;              // the target; angles: the foresight
    std::string set;             // directions: the set, whose orientation is one unknown
    double value = 0;            // metres or radians; NaN for a design's value still to plan
    double sigma = 0;            // metres or radians, > 0
    double sigma_ppm = 0;        // a planned distance's sigma: this many ppm of it besides sigma
    unit written = unit::metre;  // the value's unit, for the report
    dms_style style = dms_style::dashes;
    std::size_t line = 0;  // where the file holds it; 0 when not read from a file
};

struct point {
    std::string name;
    std::optional<double> x;  // none: to be computed from the observations
    std::optional<double> y;
    bool fixed = false;
    bool datum = false;  // approximate_datum: a point of a free network's datum
    std::size_t line = 0;
};

struct network {
    std::vector<point> points;
    std::vector<observation> observations;
};

// The station of an observation: its at for an angle, its from otherwise.
inline const std::string& station(const observation& o)
{
    return o.kind == observation_kind::angle ? o.at : o.from;
}

}  // namespace plane
