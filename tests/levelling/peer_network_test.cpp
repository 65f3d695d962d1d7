// The adjustment of seven published levelling networks, one of them free,
// against the results GNU Gama printed for them (peer_networks/README.md): heights, their
// standard deviations, residuals, redundancy numbers, tau and sigma0_hat.

#include "levelling/adjustment.hpp"
#include "levelling/network_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string folder = LEVELLING_PEER_NETWORKS;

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
        rows.push_back(fields);
    }
    return rows;
}

std::string summary_text(const std::string& name, const std::string& key)
{
    for (const std::vector<std::string>& row : rows_of(folder + "/" + name + ".summary.csv")) {
        if (row.size() >= 2 && row[0] == key) {
            return row[1];
        }
    }
    ADD_FAILURE() << name << ": no " << key;
    return "nan";
}

double summary_value(const std::string& name, const std::string& key)
{
    return std::stod(summary_text(name, key));
}

class peer_network : public testing::TestWithParam<const char*> {};

TEST_P(peer_network, reproduces_the_published_adjustment)
{
    const std::string name = GetParam();
    levelling::network net;
    net.observations = levelling::read_observation_file(folder + "/" + name + ".csv", std::nullopt);
    // A free network has a datum file in place of its fixed heights.
    const std::string datum = folder + "/" + name + ".datum.csv";
    if (std::ifstream(datum).good()) {
        net.datum = levelling::read_datum_file(datum);
    } else {
        net.fixed = levelling::read_fixed_height_file(folder + "/" + name + ".fixed.csv");
    }
    const levelling::adjustment adjusted = levelling::adjust(net, {});
    EXPECT_EQ(adjusted.r, static_cast<std::int64_t>(summary_value(name, "dof")));
    // sigma0_hat printed with 8 significant digits.
    const double sigma0_hat = summary_value(name, "sigma0_hat");
    EXPECT_NEAR(adjusted.sigma0_hat, sigma0_hat, 1e-7 * sigma0_hat);
    // Gama scales the standard deviations by sigma0_hat, or (for an older
    // run) gives them with the a-priori sigma0.
    const double sd_scale =
        summary_text(name, "peer_sigma_used_in_tests") == "apriori" ? 1.0 / adjusted.sigma0_hat : 1.0;
    std::map<std::string, const levelling::adjusted_point*> points;
    for (const levelling::adjusted_point& point : adjusted.points) {
        points[point.name] = &point;
    }
    int checked = 0;
    for (const std::vector<std::string>& row : rows_of(folder + "/" + name + ".expected.csv")) {
        if (row.size() < 16 || row[15].rfind("gama-local", 0) != 0) {
            continue;
        }
        if (row[0] == "point") {
            // Heights to 16 decimals; standard deviations to 7 significant digits.
            ASSERT_TRUE(points.count(row[1])) << name << " " << row[1];
            const levelling::adjusted_point& point = *points[row[1]];
            EXPECT_NEAR(point.height, std::stod(row[4]), 1e-9) << name << " " << row[1];
            EXPECT_NEAR(point.sigma * sd_scale, std::stod(row[5]), 1e-6 * std::stod(row[5])) << name << " " << row[1];
            ++checked;
        } else if (row[0] == "obs") {
            // Observation id counts from 1; v to 16 decimals, tau to 3
            // decimals (the older run, stroner_a, differs by up to 1.2e-3
            // there); r from Gama's f, printed in percent with 3 decimals
            // after its own rounding (the file's qvv is r sigma^2 again).
            const levelling::adjusted_observation& tested = adjusted.observations.at(std::stoul(row[1]) - 1);
            EXPECT_NEAR(tested.v, std::stod(row[6]), 1e-9) << name << " " << row[1];
            EXPECT_NEAR(tested.redundancy, std::stod(row[9]), 2e-5) << name << " " << row[1];
            if (tested.tau) {
                EXPECT_NEAR(*tested.tau, std::abs(std::stod(row[11])), 1.5e-3) << name << " " << row[1];
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << name;
}

INSTANTIATE_TEST_SUITE_P(levelling, peer_network,
                         testing::Values("baumann_fix", "ghilani_12_6", "krumm_fix", "mikhail_7_4", "niemeier_fix1",
                                         "niemeier_free", "stroner_a"));

}  // namespace
