// Every kind of GSI file the reader refuses, each with its typed error and
// a message that names the line of the file and the word.

#include "gsi/input_error.hpp"
#include "gsi/lines.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using gsi::problem;

struct bad_case {
    const char* what;
    std::string text;
    problem kind;
    std::size_t line;
    std::string message;  // a part of the message
};

// A line of one BF station, GSI-8 in millimetres; each case spoils a part.
const std::string start = "410001+00000001 \n110002+0000000A 83..00+00000000 \n";
const std::string back = "110003+0000000A 32...0+00020000 331.00+00001500 \n";
const std::string fore = "110004+0000000B 32...0+00021000 332.00+00001200 \n";
const std::string close = "110005+0000000B 573..0-00001000 574..0+00041000 83..00+00000300 \n";

const bad_case cases[] = {
    {"a word that cannot be read", start + back + "110004+0000000B 32...0+00021000 332.00+00x01200 \n" + close,
     problem::unreadable_word, 4, "line 4, word 332: \"00x01200\" is not a number"},
    // Found by the fuzz target: a tab in a name, which `lines` would write
    // into a CSV field whose blanks are not part of it.
    {"a control character in a point name",
     start + back + "110004+00\tB0000 32...0+00021000 332.00+00001200 \n" + close, problem::unreadable_word, 4,
     "line 4, word 11: the point name holds the control character 0x09"},
    {"a word cut short", start + back + "110004+0000000B 32...0+00021000 332.00+0001200\n" + close,
     problem::unreadable_word, 4, "line 4, word 3: \"332.00+0001200\" is not a GSI-8 word of 15 characters"},
    {"a bad sign", start + back + "110004+0000000B 32...0*00021000 332.00+00001200 \n" + close,
     problem::unreadable_word, 4, "line 4, word 2: \"32...0*00021000\" cannot be read as a GSI word"},
    {"an unknown unit code", start + "110003+0000000A 32...0+00020000 331.03+00001500 \n" + fore + close,
     problem::unknown_unit, 3, "line 3, word 331: unit code \"3\" is not a length"},
    {"a line with no end benchmark", start + back + fore, problem::no_end, 4,
     "line 4: the levelling line begun on line 1 ends without a station closed at its end benchmark"},
    {"a line that ends at a point without a name",
     start + back + "110004+00000000 32...0+00021000 332.00+00001200 \n" + close, problem::no_end, 5,
     "line 5: the levelling line begun on line 1 ends at a point without a name"},
    {"a station without its fore reading", start + back + close, problem::missing_reading, 4,
     "line 4: the station closed here has no reading 332, which BF needs"},
    {"a BFFB station with one reading each",
     "410001+00000002 \n110002+0000000A 83..00+00000000 \n" + back + fore + close, problem::missing_reading, 5,
     "line 5: the station closed here has no reading 335, which BFFB needs"},
    {"a reading without its distance", start + "110003+0000000A 331.00+00001500 \n" + fore + close,
     problem::missing_reading, 3, "line 3, word 331: the reading has no distance (word 32)"},
    {"a reading twice", start + back + back + fore + close, problem::missing_reading, 4,
     "line 4, word 331: a second reading 331 for the station begun on line 3"},
    {"a file with no 41 block", "110002+0000000A 83..00+00000000 \n" + back + fore + close, problem::no_line, 1,
     "line 1: a measurement before any 41 block starts a levelling line"},
    {"a file of job blocks alone", "110001+0000JOB1 \n", problem::no_line, 0, "no 41 block"},
    {"an empty file", "", problem::no_line, 0, "no 41 block"},
    {"a GSI-8 word in a GSI-16 line", "*410001+0000000000000001 \n*110002+000000000000000A 83..00+00000000 \n",
     problem::mixed_word_sizes, 2, "line 2, word 2: a GSI-8 word in a GSI-16 block"},
    {"a GSI-16 word in a GSI-8 line", start + "110003+0000000A 32...0+0000000000020000 \n", problem::mixed_word_sizes,
     3, "line 3, word 2: a GSI-16 word in a GSI-8 block"},
    {"a block without a word", start + "*  \n" + back + fore + close, problem::unreadable_word, 3,
     "line 3: a block without a word"},
    {"a file that is not GSI at all", "from,to,dh,distance\nA,B,0.3,0.04\n", problem::not_gsi, 1,
     "line 1: this is no GSI file"},
    {"an unknown measuring method", "410001+00000009 \n", problem::unknown_method, 1,
     "line 1, word 41: measuring method \"9\" is none of 1 (BF) to 8 (aBBFF)"},
    {"a reading before the start benchmark", "410001+00000001 \n" + back + fore + close, problem::no_start, 2,
     "line 2: a reading before the start benchmark of the line of line 1"},
    {"a line without its start", "410001+00000001 \n410002+00000001 \n", problem::no_start, 1,
     "line 1: the levelling line begun here has no start benchmark"},
};

TEST(BadInput, EachIsRefusedWithItsKindAndLine)
{
    for (const bad_case& bad : cases) {
        try {
            gsi::read_lines(bad.text);
            ADD_FAILURE() << bad.what << ": accepted";
        } catch (const gsi::input_error& error) {
            EXPECT_EQ(error.kind(), bad.kind) << bad.what << ": " << error.what();
            EXPECT_EQ(error.line(), bad.line) << bad.what << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos)
                << bad.what << ": " << error.what();
        }
    }
}

TEST(BadInput, TheFileFormNamesThePath)
{
    try {
        gsi::read_line_file(std::string(LEVELLING_EXAMPLES) + "/observations.csv");
        ADD_FAILURE() << "a CSV file accepted as GSI";
    } catch (const gsi::input_error& error) {
        EXPECT_EQ(error.kind(), problem::not_gsi);
        EXPECT_NE(std::string(error.what()).find("observations.csv: line 1: this is no GSI file"), std::string::npos)
            << error.what();
    }
    try {
        gsi::read_line_file(LEVELLING_EXAMPLES);
        ADD_FAILURE() << "a folder accepted";
    } catch (const gsi::input_error& error) {
        EXPECT_EQ(error.kind(), problem::unreadable_file) << error.what();
    }
}

}  // namespace
