// critical-tau on what spreadsheets and people write: CSV files saved in
// Windows-1252 (Excel's default in Portuguese) and lists with blanks around
// their separators, each against the same input written the tool's own way.

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using tool_support::run_tool;
using tool_support::scratch_folder;
using tool_support::tool_run;

std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

std::string note_of(const std::string& command, const std::filesystem::path& path)
{
    return "critical-tau " + command + ": " + path.string() +
           ": the text is not UTF-8; it was read as Windows-1252 (as Excel saves CSV files)\n";
}

// Residuals with an accented header, accented names and the euro sign (byte
// 0x80, where Windows-1252 and Latin-1 part): in UTF-8 and as Excel saves it.
TEST(critical_tau_spreadsheet, reads_a_windows_1252_residual_file_as_its_utf8_twin)
{
    const scratch_folder folder;
    const auto utf8 = folder.write("utf8.csv", "nome;res\u00EDduo;desvio\n"
                                               "Esta\u00E7\u00E3o 1;0,0012;0,0021\n"
                                               "lance \u20AC2;-0,0008;0,0019\n"
                                               "dh03;0,0051;0,0020\n");
    const auto windows = folder.write("excel.csv", "nome;res\xED"
                                                   "duo;desvio\n"
                                                   "Esta\xE7\xE3o 1;0,0012;0,0021\n"
                                                   "lance \x80"
                                                   "2;-0,0008;0,0019\n"
                                                   "dh03;0,0051;0,0020\n");
    const tool_run expected = run_tool("test " + quoted(utf8) + " --r 2");
    const tool_run read = run_tool("test " + quoted(windows) + " --r 2");
    ASSERT_EQ(expected.exit_status, 0) << expected.errors;
    EXPECT_EQ(expected.errors, "");
    EXPECT_EQ(read.exit_status, 0) << read.errors;
    EXPECT_EQ(read.output, expected.output);
    EXPECT_NE(read.output.find("Esta\u00E7\u00E3o 1"), std::string::npos) << read.output;
    EXPECT_EQ(read.errors, note_of("test", windows));
}

// A levelling network whose both files come from Excel: a note for each, and
// the fixed heights under "ponto;altitude", as Portuguese courses name them.
TEST(critical_tau_spreadsheet, reads_windows_1252_network_files_and_an_altitude_column)
{
    const scratch_folder folder;
    const std::string observations = "nome;de;para;dh;desvio\n"
                                     "L1;RN1;Pra\xE7"
                                     "a;1,5;0,001\n"
                                     "L2;Pra\xE7"
                                     "a;RN2;0,7;0,001\n"
                                     "L3;RN1;RN2;2,2004;0,001\n";
    const auto windows_observations = folder.write("obs_excel.csv", observations);
    const auto windows_fixed = folder.write("fixas_excel.csv", "ponto;altitude\nPra\xE7"
                                                               "a;101,5\n");
    const auto utf8_observations = folder.write(
        "obs.csv",
        "nome;de;para;dh;desvio\nL1;RN1;Pra\u00E7a;1,5;0,001\nL2;Pra\u00E7a;RN2;0,7;0,001\nL3;RN1;RN2;2,2004;0,001\n");
    const auto utf8_fixed = folder.write("fixas.csv", "point,height\nPra\u00E7a,101.5\n");
    const tool_run expected = run_tool("adjust " + quoted(utf8_observations) + " --fixed " + quoted(utf8_fixed));
    const tool_run read = run_tool("adjust " + quoted(windows_observations) + " --fixed " + quoted(windows_fixed));
    ASSERT_EQ(expected.exit_status, 0) << expected.errors;
    EXPECT_EQ(read.exit_status, 0) << read.errors;
    EXPECT_EQ(read.output, expected.output);
    EXPECT_NE(read.output.find("Pra\u00E7a"), std::string::npos) << read.output;
    EXPECT_EQ(read.errors,
              expected.errors + note_of("adjust", windows_observations) + note_of("adjust", windows_fixed));
}

// Blanks around commas, ranges and the equals sign read as without them.
TEST(critical_tau_spreadsheet, reads_lists_with_blanks_around_their_separators)
{
    const struct {
        std::string spaced;
        std::string compact;
    } cases[] = {
        {"table --alpha '0.05, 0.01' --n '5, 10, 20' --r '2 .. 6 : 2'",
         "table --alpha 0.05,0.01 --n 5,10,20 --r 2..6:2"},
        {"table --alpha ' 0,05 ; 0,01 ' --n ' 8 ' --r '3, 4'", "table --alpha 0.05,0.01 --n 8 --r 3,4"},
        {"adjust '" LEVELLING_EXAMPLES "/observations.csv' --fix 'BM1 = 100' --fix ' BM2= 104.25'",
         "adjust '" LEVELLING_EXAMPLES "/observations.csv' --fix BM1=100 --fix BM2=104.25"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.spaced);
        const tool_run compact = run_tool(row.compact);
        const tool_run spaced = run_tool(row.spaced);
        ASSERT_EQ(compact.exit_status, 0) << compact.errors;
        EXPECT_EQ(spaced.exit_status, 0) << spaced.errors;
        EXPECT_EQ(spaced.output, compact.output);
        EXPECT_EQ(spaced.errors, compact.errors);
    }
}

}  // namespace
