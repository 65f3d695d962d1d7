// Numbers with a decimal comma: read in a file separated by semicolons and
// on the command line, written into CSV output, and the language choice.

#include "textio/csv_file.hpp"
#include "textio/decimal_comma.hpp"
#include "textio/translation.hpp"
#include "workbench/number_list.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct number_case {
    const char* field;
    char separator;
    std::optional<double> value;  // as the compiler reads the literal
};

TEST(csv_number, a_comma_is_a_decimal_mark_only_between_semicolons)
{
    const std::vector<number_case> cases{
        {"0,0098", ';', 0.0098},        {"0.0098", ';', 0.0098},
        {"-0,0026", ';', -0.0026},      {"+1,5", ';', 1.5},
        {"1,5e-3", ';', 1.5e-3},        {"12", ';', 12.0},
        {"0,0098", ',', std::nullopt},  {"1.000,5", ';', std::nullopt},
        {"1,000,5", ';', std::nullopt}, {"1.5.", ';', std::nullopt},
        {",", ';', std::nullopt},       {"", ';', std::nullopt},
        {"0.0098", ',', 0.0098},
    };
    for (const number_case& row : cases) {
        EXPECT_EQ(textio::parse_csv_number(row.field, row.separator), row.value)
            << row.field << " separator " << row.separator;
    }
}

TEST(csv_number, decimal_comma_output_keeps_names_and_quotes_semicolons)
{
    EXPECT_EQ(textio::decimal_comma_csv("name,v,tau,gross_error\n1.5,-0.003,1.20,false\n\"a;b\",2,-,true\n"),
              "name;v;tau;gross_error\n1.5;-0,003;1,20;false\n\"a;b\";2;-;true\n");
    EXPECT_EQ(textio::decimal_comma_csv("alpha,n,r=2\n0.05,5,1.41\n"), "alpha;n;r=2\n0,05;5;1,41\n");
}

TEST(csv_number, a_level_typed_with_a_decimal_comma)
{
    EXPECT_EQ(textio::with_decimal_point("0,05"), "0.05");
    EXPECT_EQ(textio::with_decimal_point("0.05"), "0.05");
    EXPECT_EQ(textio::with_decimal_point("0,05,1"), "0,05,1");
    EXPECT_EQ(textio::with_decimal_point("a,b"), "a,b");
    EXPECT_EQ(workbench::parse_level_list("--alpha", "0,05"), std::vector<double>{0.05});
    EXPECT_EQ(workbench::parse_level_list("--alpha", "0,05;0,01"), (std::vector<double>{0.05, 0.01}));
    EXPECT_EQ(workbench::parse_level_list("--alpha", "0.05,0.01"), (std::vector<double>{0.05, 0.01}));
    EXPECT_EQ(workbench::parse_level_list("--alpha", "0,1"), std::vector<double>{0.1});
    EXPECT_EQ(workbench::parse_level_list("--alpha", "1,2"), (std::vector<double>{1.0, 2.0}));
}

TEST(translation, portuguese_is_asked_for_by_the_first_setting_given)
{
    EXPECT_TRUE(textio::portuguese_wanted(nullptr, nullptr, "pt_BR.UTF-8"));
    EXPECT_TRUE(textio::portuguese_wanted(nullptr, nullptr, "pt"));
    EXPECT_TRUE(textio::portuguese_wanted(nullptr, "pt_PT.UTF-8", "en_US.UTF-8"));
    EXPECT_TRUE(textio::portuguese_wanted("", "", "pt_PT@euro"));
    EXPECT_FALSE(textio::portuguese_wanted("C", nullptr, "pt_BR.UTF-8"));
    EXPECT_FALSE(textio::portuguese_wanted(nullptr, nullptr, "ptx"));
    EXPECT_FALSE(textio::portuguese_wanted(nullptr, nullptr, "es_PT.UTF-8"));
    EXPECT_FALSE(textio::portuguese_wanted(nullptr, nullptr, nullptr));
}

}  // namespace
