// Every kind of input the adjustment refuses, each with its typed error and
// a message that names the line and column or the points concerned.

#include "levelling/adjustment.hpp"
#include "levelling/input_error.hpp"
#include "levelling/network_file.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using levelling::problem;

struct bad_case {
    const char* what;
    std::string observations;
    std::optional<std::string> fixed_file;
    std::vector<std::string> fixed_settings;
    std::optional<double> sigma_km;
    double alpha;
    problem kind;
    std::string message;  // a part of the message
    std::vector<std::string> points;
};

const std::string loop = "from,to,dh,sigma\nA,B,1,0.001\nB,C,1,0.001\nC,A,-2,0.001\n";
const std::string fix_a = "point,height\nA,100\n";

const bad_case cases[] = {
    {"points cut off",
     loop + "X,Y,1,0.001\nY,Z,1,0.001\nZ,X,-2,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::unconnected_points,
     "3 points have no connection to a fixed height: \"X\", \"Y\", \"Z\"",
     {"X", "Y", "Z"}},
    {"nothing fixed",
     loop,
     {},
     {},
     {},
     0.05,
     problem::unconnected_points,
     "no height is fixed; 3 points have no connection to a fixed height: \"A\", \"B\", \"C\"",
     {"A", "B", "C"}},
    {"no redundancy",
     "from,to,dh,sigma\nA,B,1,0.001\nB,C,1,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::no_redundancy,
     "r = n - u = 2 - 2 = 0",
     {}},
    {"fixed point unused",
     loop,
     "point,height\nA,100\nQ,7\n",
     {},
     {},
     0.05,
     problem::unused_fixed_point,
     "1 fixed point is used by no observation: \"Q\"",
     {"Q"}},
    {"fixed twice in a file",
     loop,
     "point,height\nA,100\nA,101\n",
     {},
     {},
     0.05,
     problem::conflicting_fixed_heights,
     "\"A\" is fixed twice at different heights: 100 (line 2) and 101 (line 3)",
     {"A"}},
    {"fixed in a file and typed",
     loop,
     fix_a,
     {"A=100.5"},
     {},
     0.05,
     problem::conflicting_fixed_heights,
     "100 (line 2) and 100.5 (A=100.5)",
     {"A"}},
    {"from equal to",
     "from,to,dh,sigma\nA,B,1,0.001\nB, B ,1,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::same_point,
     "line 3, column 2 (to): the observation goes from \"B\" to the same point",
     {}},
    {"zero sigma",
     "from,to,dh,sigma\nA,B,1,0\n",
     fix_a,
     {},
     {},
     0.05,
     problem::bad_sigma,
     "line 2, column 4 (sigma): the standard deviation must be greater than 0, not 0",
     {}},
    {"negative sigma",
     "sigma;dh;to;from\n-0.001;1;B;A\n",
     fix_a,
     {},
     {},
     0.05,
     problem::bad_sigma,
     "line 2, column 1 (sigma): the standard deviation must be greater than 0, not -0.001",
     {}},
    {"zero distance",
     "from,to,dh,distance\nA,B,1,0\n",
     fix_a,
     {},
     1.0,
     0.05,
     problem::bad_distance,
     "line 2, column 4 (distance): the distance must be greater than 0, not 0",
     {}},
    {"negative distance",
     "from,to,dh,distance\nA,B,1,1.5\nB,A,-1,-2\n",
     fix_a,
     {},
     1.0,
     0.05,
     problem::bad_distance,
     "line 3, column 4 (distance): the distance must be greater than 0, not -2",
     {}},
    {"text for dh",
     "from,to,dh,sigma\nA,B,abc,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::not_a_number,
     "line 2, column 3 (dh): \"abc\" is not a number",
     {}},
    {"decimal comma between commas",
     "from,to,dh,sigma\nA,B,\"1,5\",0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::not_a_number,
     "line 2, column 3 (dh): \"1,5\" is not a number (decimals are written with a point)",
     {}},
    {"thousands separator between semicolons",
     "de;para;DH;Sigma\nA;B;1.234,5;0,001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::not_a_number,
     "line 2, column 3 (DH): \"1.234,5\" is not a number (one decimal mark, a comma or a point, and no thousands "
     "separators)",
     {}},
    {"empty sigma cell",
     "from,to,dh,sigma\nA,B,1,\n",
     fix_a,
     {},
     {},
     0.05,
     problem::not_a_number,
     "line 2, column 4 (sigma): the cell is empty",
     {}},
    {"text for a fixed height",
     loop,
     "point,height\nA,high\n",
     {},
     {},
     0.05,
     problem::not_a_number,
     "line 2, column 2 (height): \"high\" is not a number",
     {}},
    {"typed height not a number",
     loop,
     {},
     {"A=1O0"},
     {},
     0.05,
     problem::not_a_number,
     "\"A=1O0\": \"1O0\" is not a number",
     {"A"}},
    {"typed height without =",
     loop,
     {},
     {"A100"},
     {},
     0.05,
     problem::malformed_file,
     "\"A100\": a fixed height is written POINT=HEIGHT",
     {}},
    {"empty file", "", fix_a, {}, {}, 0.05, problem::empty_file, "line 1, column 1: the file is empty", {}},
    {"blank file", " \r\n\n", fix_a, {}, {}, 0.05, problem::empty_file, "line 1, column 1: the file is empty", {}},
    {"header only",
     "from,to,dh,sigma\n",
     fix_a,
     {},
     {},
     0.05,
     problem::empty_file,
     "line 2, column 1: no observations after the header",
     {}},
    {"empty fixed height file", loop, "", {}, {}, 0.05, problem::empty_file, "the file is empty", {}},
    {"missing column",
     "from,to,dh\nA,B,1\n",
     fix_a,
     {},
     {},
     0.05,
     problem::malformed_file,
     "line 1: the header has no column \"sigma\"",
     {}},
    {"distances without sigma_km",
     "from,to,dh,distance\nA,B,1,1\n",
     fix_a,
     {},
     {},
     0.05,
     problem::malformed_file,
     "the header has no column \"sigma\" (the distances of the column \"distance\" need sigma_km)",
     {}},
    {"column twice",
     "from,to,dh,sigma,dh\nA,B,1,0.001,2\n",
     fix_a,
     {},
     {},
     0.05,
     problem::malformed_file,
     "line 1, column 5: the column \"dh\" appears twice (also column 3)",
     {}},
    {"short line",
     "from,to,dh,sigma\nA,B,1\n",
     fix_a,
     {},
     {},
     0.05,
     problem::malformed_file,
     "line 2, column 4: the line ends here, the header has 4 columns",
     {}},
    {"open quote",
     "from,to,dh,sigma\n\"A,B,1,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::malformed_file,
     "line 2, column 1: the quote is not closed on this line",
     {}},
    {"not UTF-8",
     "from,to,dh,sigma\nA\xE9,B,1,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::malformed_file,
     "line 2, column 1: the text is not UTF-8",
     {}},
    {"empty point name",
     "from,to,dh,sigma\n,B,1,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::bad_name,
     "line 2, column 1 (from): the name is empty",
     {}},
    {"name twice",
     "name,from,to,dh,sigma\nL1,A,B,1,0.001\nL1,B,A,-1,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::bad_name,
     "line 3, column 1 (name): the name \"L1\" is already on line 2",
     {}},
    {"sigma_km not positive",
     loop,
     fix_a,
     {},
     0.0,
     0.05,
     problem::bad_setting,
     "sigma_km: must be a number greater",
     {}},
    {"alpha out of range",
     loop,
     fix_a,
     {},
     {},
     1.0,
     problem::bad_setting,
     "alpha: the level must lie between 0 and 1",
     {}},
    {"weight out of range",
     "from,to,dh,sigma\nA,B,1,1e-200\nB,A,-1,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::out_of_range,
     "line 2: observation \"2\": dh 1 with standard deviation 1e-200 is out of the range",
     {}},
    {"heights out of range",
     "from,to,dh,sigma\nA,B,1e308,0.001\nB,C,1e308,0.001\nC,A,-1e308,0.001\n",
     fix_a,
     {},
     {},
     0.05,
     problem::out_of_range,
     "too large to adjust",
     {}},
};

class refused : public testing::TestWithParam<bad_case> {};

TEST_P(refused, with_its_kind_and_a_message_naming_the_place)
{
    const bad_case& bad = GetParam();
    try {
        levelling::network net;
        net.observations = levelling::read_observations(bad.observations, bad.sigma_km);
        if (bad.fixed_file) {
            net.fixed = levelling::read_fixed_heights(*bad.fixed_file);
        }
        for (const std::string& setting : bad.fixed_settings) {
            net.fixed.push_back(levelling::parse_fixed_height(setting));
        }
        levelling::adjustment_settings settings;
        settings.alpha = bad.alpha;
        levelling::adjust(net, settings);
        ADD_FAILURE() << bad.what << ": accepted";
    } catch (const levelling::input_error& error) {
        EXPECT_EQ(error.kind(), bad.kind) << bad.what << ": " << error.what();
        EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << bad.what << ": " << error.what();
        if (!bad.points.empty()) {
            EXPECT_EQ(error.points(), bad.points) << bad.what;
        }
    }
}

std::string case_name(const testing::TestParamInfo<bad_case>& info)
{
    std::string name = info.param.what;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(levelling, refused, testing::ValuesIn(cases), case_name);

}  // namespace
