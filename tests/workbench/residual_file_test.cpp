// Residual files as spreadsheets and adjustment programs write them.  The
// refused files are tested through the tool, with their messages and exit
// status, in one table (tests/tools/tool_test_file_test.cpp).

#include "textio/input_error.hpp"
#include "workbench/residual_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using workbench::observation;
using workbench::read_residuals;

TEST(residual_file, reads_the_named_columns_in_any_order_among_others)
{
    const std::vector<observation> read =
        read_residuals("station,sigma_v,remark,v,name\nA,0.002,ok,0.001,d1\nB,0.004,,-0.006,d2\n", std::nullopt);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].name, "d1");
    EXPECT_EQ(read[0].v, 0.001);
    EXPECT_EQ(read[0].sigma_v, 0.002);
    EXPECT_EQ(read[0].line, 2U);
    EXPECT_EQ(read[1].name, "d2");
    EXPECT_EQ(read[1].v, -0.006);
    EXPECT_EQ(read[1].line, 3U);
}

TEST(residual_file, takes_semicolons_crlf_a_byte_order_mark_and_blank_lines)
{
    const std::vector<observation> read =
        read_residuals("\xEF\xBB\xBFname;v;sigma_v\r\n\r\nd1;+1.5e-3;0.002\r\n  \r\nd2 ; -0.5 ; 1\r\n", std::nullopt);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].name, "d1");
    EXPECT_EQ(read[0].v, 0.0015);
    EXPECT_EQ(read[0].line, 3U);
    EXPECT_EQ(read[1].name, "d2");
    EXPECT_EQ(read[1].v, -0.5);
    EXPECT_EQ(read[1].line, 5U);
}

TEST(residual_file, reads_quoted_names_holding_separators_quotes_and_utf8)
{
    const std::vector<observation> read =
        read_residuals("name,v,sigma_v\n\"P1, west\",1,2\n\"say \"\"hi\"\"\",1,2\n\"Estação 3\" ,1,2\n", std::nullopt);
    ASSERT_EQ(read.size(), 3U);
    EXPECT_EQ(read[0].name, "P1, west");
    EXPECT_EQ(read[1].name, "say \"hi\"");
    EXPECT_EQ(read[2].name, "Estação 3");
}

TEST(residual_file, scales_cofactors_by_sigma0)
{
    const std::vector<observation> read = read_residuals("name,v,qvv,sigma_v\nd1,0.003,0.25,99\n", 0.004);
    ASSERT_EQ(read.size(), 1U);
    EXPECT_DOUBLE_EQ(read[0].sigma_v, 0.002);
}

TEST(residual_file, names_the_line_of_a_repeated_name)
{
    try {
        read_residuals("name,v,sigma_v\nd1,1,1\n\nd2,1,1\nd1,2,1\n", std::nullopt);
        FAIL() << "a repeated name was accepted";
    } catch (const textio::input_error& error) {
        EXPECT_STREQ(error.what(), "line 5, column 1 (name): the name \"d1\" is already on line 2");
    }
}

}  // namespace
