// The levelling report in its formats, on the two-loop network whose
// numbers are worked out by hand in adjustment_test.cpp, and with the
// snooping of the example network.

#include "dense_reference.hpp"
#include "levelling/adjustment.hpp"
#include "levelling/network_file.hpp"
#include "levelling/report.hpp"
#include "levelling/snooping.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using levelling::network;
using levelling_test::two_loops;
using textio::output_format;

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The number after "key": in a JSON text, the first time it appears after from.
double json_value(const std::string& json, const std::string& key, std::size_t from = 0)
{
    const std::size_t at = json.find("\"" + key + "\": ", from);
    EXPECT_NE(at, std::string::npos) << key;
    return at == std::string::npos ? NAN : std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

TEST(report, text_lists_heights_observations_by_tau_and_the_summary)
{
    const network net = two_loops();
    const levelling::adjustment adjusted = levelling::adjust(net, {});
    const std::vector<std::string> lines =
        lines_of(levelling::render_report(net, adjusted, nullptr, output_format::text, 2));
    // sigma_B = sqrt(19 5/8) = 3.446 mm, sigma_C the same, sigma_D = sqrt(19) = 4.359 mm.
    const std::vector<std::string> heights{"point  height [m]  sigma [mm]", "A       100.00000       fixed",
                                           "B       101.00350        3.45", "C       102.50450        3.45",
                                           "D       101.80200        4.36"};
    ASSERT_GE(lines.size(), 16U);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), heights);
    EXPECT_EQ(lines[5], "");
    // tau 1.31 for lines 1 and 3, 0.94 for 4 and 5, 0.32 for 2; ties keep
    // the network's order.  MDB = delta0 1 mm / sqrt(r_i) with delta0 =
    // 3.4104: 5.57 mm for r = 3/8, 4.82 mm for r = 1/2.
    EXPECT_EQ(lines[6], "name  from  to    dh [m]  sigma [mm]  v [mm]     r   tau  MDB [mm]");
    EXPECT_EQ(lines[7].rfind("1     A     B    1.00000        1.00    3.50  0.38  1.31      5.57", 0), 0U) << lines[7];
    EXPECT_EQ(lines[8].substr(0, 6), "3     ");
    EXPECT_EQ(lines[9].substr(0, 6), "4     ");
    EXPECT_EQ(lines[10].substr(0, 6), "5     ");
    EXPECT_EQ(lines[11], "2     B     C    1.50000        1.00    1.00  0.50  0.32      4.82");
    EXPECT_EQ(lines[13], "n 5, unknowns 3, r 2");
    EXPECT_EQ(lines[14], "sigma0_hat 4.36 (a priori 1)");
    EXPECT_EQ(lines[15], "global test: chi-square 38.00 outside [0.05, 7.38] (r 2, alpha 0.05): rejected, "
                         "sigma0_hat is too large for the a-priori sigma0");
    EXPECT_EQ(lines.back(), "no observation exceeds the critical tau");
}

TEST(report, csv_and_json_keep_every_digit)
{
    const network net = two_loops();
    const levelling::adjustment adjusted = levelling::adjust(net, {});
    const std::vector<std::string> csv =
        lines_of(levelling::render_report(net, adjusted, nullptr, output_format::csv, 2));
    ASSERT_EQ(csv.size(), 6U);
    EXPECT_EQ(csv[0], "name,line,from,to,dh,sigma,v,qvv,r,tau,critical_tau,mdb,gross_error,controlled");
    EXPECT_EQ(csv[1].substr(0, 10), "1,2,A,B,1,");
    const std::vector<std::string> heights = lines_of(levelling::render_heights_csv(adjusted));
    ASSERT_EQ(heights.size(), 5U);
    EXPECT_EQ(heights[0], "point,height,sigma,fixed");
    EXPECT_EQ(heights[1], "A,100,0,true");
    EXPECT_NEAR(std::strtod(heights[2].c_str() + 2, nullptr), 101.0035, 1e-12);
    const std::string json = levelling::render_report(net, adjusted, nullptr, output_format::json, 2);
    EXPECT_NEAR(json_value(json, "sigma0_hat"), std::sqrt(19.0), 1e-12);
    EXPECT_NEAR(json_value(json, "height", json.find("\"B\"")), 101.0035, 1e-12);
    EXPECT_NEAR(json_value(json, "v", json.find("\"name\": \"2\"")), 0.001, 1e-15);
    EXPECT_NEAR(json_value(json, "r", json.find("\"name\": \"2\"")), 0.5, 1e-15);
    EXPECT_NE(json.find("\"snooping\": null"), std::string::npos);
}

TEST(report, shows_the_rounds_of_data_snooping)
{
    network net;
    net.observations = levelling::read_observation_file(LEVELLING_EXAMPLES "/observations.csv", std::nullopt);
    net.fixed = levelling::read_fixed_height_file(LEVELLING_EXAMPLES "/fixed_heights.csv");
    const levelling::snooping_result snooped = levelling::snoop(net, {});
    const std::string text = levelling::render_report(net, snooped.final, &snooped.record, output_format::text, 2);
    EXPECT_NE(text.find("round  removed   tau  critical tau   n  r  sigma0_hat after\n1      L9       2."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("data snooping removed 1 observation; no tau exceeds the critical tau\n"), std::string::npos);
    EXPECT_EQ(text.find("L9 "), text.find("L9  "));  // L9 shows only in the rounds, not among the observations
    const std::string markdown =
        levelling::render_report(net, snooped.final, &snooped.record, output_format::markdown, 2);
    EXPECT_NE(markdown.find("## Data snooping\n\n| round | removed |"), std::string::npos);
    EXPECT_NE(markdown.find("| point | height [m] | sigma [mm] |\n|:--|--:|--:|\n"), std::string::npos);
    const std::string json = levelling::render_report(net, snooped.final, &snooped.record, output_format::json, 2);
    EXPECT_NE(json.find("{\"removed\": \"L9\", \"line\": 10, "), std::string::npos);
    EXPECT_NE(json.find("\"end\": \"clean\""), std::string::npos);
}

}  // namespace
