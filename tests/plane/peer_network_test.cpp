// The adjustment of six published plane networks, one of them free, against the results
// Krumm published and GNU Gama printed for them (peer_networks/README.md):
// coordinates and their standard deviations, orientations, residuals,
// redundancy numbers, tau and sigma0_hat.

#include "plane/adjustment.hpp"
#include "plane/input_error.hpp"
#include "plane/network_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string peer_networks = PLANE_PEER_NETWORKS;
constexpr double gon = std::numbers::pi / 200.0;

// The fields of each line after the header (the files quote nothing).
std::vector<std::vector<std::string>> rows_of(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(file, line);
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, ',')) {
            fields.push_back(field);
        }
        fields.resize(20);
        rows.push_back(fields);
    }
    return rows;
}

double summary_value(const std::string& name, const std::string& key)
{
    for (const std::vector<std::string>& row : rows_of(peer_networks + "/" + name + "/summary.csv")) {
        if (row[0] == key) {
            return std::stod(row[1]);
        }
    }
    ADD_FAILURE() << name << ": no " << key;
    return NAN;
}

plane::network network_of(const std::string& name)
{
    return {plane::read_point_file(peer_networks + "/" + name + "/points.csv"),
            plane::read_observation_file(peer_networks + "/" + name + "/observations.csv", {})};
}

// expected.csv's columns, by name.
namespace column {
enum index {
    kind,
    id,
    at,
    from,
    to,
    x,
    y,
    sx,
    sy,
    adjusted_value,
    unit,
    v,
    v_unit,
    r_from_f,
    tau,
    peer_sd,
    peer_sd_unit,
    peer_qrr,
    peer_f,
    source
};
}  // namespace column

struct peer_case {
    const char* name;
    // Gama's single linear step: its coordinates are compared with one
    // iteration to 1e-8 m; otherwise with the converged run to 0.01 mm
    // (its own stopping rule).
    bool one_step;
};

class peer_network : public testing::TestWithParam<peer_case> {};

TEST_P(peer_network, reproduces_krumm_coordinates_with_the_converged_run)
{
    const std::string name = GetParam().name;
    const plane::adjustment adjusted = plane::adjust(network_of(name), {});
    EXPECT_TRUE(adjusted.converged);
    std::map<std::string, const plane::adjusted_point*> points;
    for (const plane::adjusted_point& p : adjusted.points) {
        points[p.name] = &p;
    }
    int checked = 0;
    for (const std::vector<std::string>& row : rows_of(peer_networks + "/" + name + "/expected.csv")) {
        if (row[column::kind] != "point" || row[column::source] != "krumm_adj") {
            continue;
        }
        ASSERT_TRUE(points.count(row[column::id])) << row[column::id];
        const plane::adjusted_point& p = *points[row[column::id]];
        // Published to 0.1 mm (coordinates) and 0.01 mm (sds): within half a
        // unit of the last digit.
        EXPECT_NEAR(p.x, std::stod(row[column::x]), 0.05e-3) << row[column::id];
        EXPECT_NEAR(p.y, std::stod(row[column::y]), 0.05e-3) << row[column::id];
        EXPECT_NEAR(p.sx, std::stod(row[column::sx]), 0.005e-3 + 1e-12) << row[column::id];
        EXPECT_NEAR(p.sy, std::stod(row[column::sy]), 0.005e-3 + 1e-12) << row[column::id];
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_P(peer_network, reproduces_gama_residuals_redundancy_and_tau)
{
    const peer_case c = GetParam();
    const std::string name = c.name;
    plane::adjustment_settings settings;
    if (c.one_step) {
        settings.iterations = 1;
    }
    const plane::network net = network_of(name);
    const plane::adjustment adjusted = plane::adjust(net, settings);
    EXPECT_EQ(adjusted.r, static_cast<std::int64_t>(summary_value(name, "degrees_of_freedom")));
    const double sigma0_hat = summary_value(name, "sigma0_hat");
    EXPECT_NEAR(adjusted.sigma0_hat, sigma0_hat, 1e-6 * sigma0_hat);
    std::map<std::string, const plane::adjusted_point*> points;
    for (const plane::adjusted_point& p : adjusted.points) {
        points[p.name] = &p;
    }
    std::map<std::string, const plane::orientation*> orientations;
    for (const plane::orientation& o : adjusted.orientations) {
        orientations[o.set] = &o;
    }
    std::map<std::string, const plane::adjusted_observation*> observations;
    for (const plane::adjusted_observation& o : adjusted.observations) {
        observations[net.observations[o.index].name] = &o;
    }
    int checked = 0;
    for (const std::vector<std::string>& row : rows_of(peer_networks + "/" + name + "/expected.csv")) {
        if (row[column::source] != "gama_xml") {
            continue;
        }
        if (row[column::kind] == "point") {
            const plane::adjusted_point& p = *points.at(row[column::id]);
            const double tolerance = c.one_step ? 1e-8 : 1e-5;
            EXPECT_NEAR(p.x, std::stod(row[column::x]), tolerance) << row[column::id];
            EXPECT_NEAR(p.y, std::stod(row[column::y]), tolerance) << row[column::id];
            // Printed to 7 significant digits.
            EXPECT_NEAR(p.sx, std::stod(row[column::sx]), 1e-6 * std::stod(row[column::sx]) + 1e-12) << row[column::id];
            EXPECT_NEAR(p.sy, std::stod(row[column::sy]), 1e-6 * std::stod(row[column::sy]) + 1e-12) << row[column::id];
        } else if (row[column::kind] == "orientation") {
            // Gama gives 100 gon - o, to 6 decimals, and its sd in cc to 7 digits.
            const plane::orientation& o = *orientations.at(row[column::id]);
            const double printed = (100.0 - std::stod(row[column::adjusted_value])) * gon;
            EXPECT_NEAR(std::remainder(o.value - printed, 2.0 * std::numbers::pi), 0.0, 0.5e-6 * gon)
                << row[column::id];
            EXPECT_NEAR(o.sigma / (1e-4 * gon), std::stod(row[column::peer_sd]), 1e-5 * std::stod(row[column::peer_sd]))
                << row[column::id];
        } else if (row[column::kind] == "obs") {
            const plane::adjusted_observation& o = *observations.at(row[column::id]);
            const double scale = row[column::v_unit] == "gon" ? gon : 1.0;
            // v to 1e-11 m or gon: Gama's v is the adjusted value, computed
            // from the coordinates, minus the observed one, which for one
            // linear step differs from the linear residual by the square of
            // the step over the distance (below 1e-12 m here), and its 16
            // decimals carry the rounding of coordinates of 7 digits.
            EXPECT_NEAR(o.v / scale, std::stod(row[column::v]), 1e-11) << row[column::id];
            EXPECT_NEAR(o.redundancy, std::stod(row[column::r_from_f]), 3e-5) << row[column::id];
            if (row[column::tau].empty()) {
                EXPECT_FALSE(o.tau.has_value()) << row[column::id];
            } else {
                ASSERT_TRUE(o.tau.has_value()) << row[column::id];
                EXPECT_NEAR(*o.tau, std::stod(row[column::tau]), 0.5e-3 + 1e-9) << row[column::id];
            }
        } else {
            continue;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(published, peer_network,
                         testing::Values(peer_case{"ghilani_14_5_trilateration", false},
                                         peer_case{"ghilani_15_4_angles", false},
                                         peer_case{"ghilani_16_2_dist_angle_azimuth", true},
                                         peer_case{"grossmann_directions", true}, peer_case{"niemeier_dist_dir", false},
                                         // Free: the datum over all its points, marked approximate_datum.
                                         peer_case{"hoepke_free_trilateration", false}),
                         [](const testing::TestParamInfo<peer_case>& info) { return std::string(info.param.name); });

}  // namespace
