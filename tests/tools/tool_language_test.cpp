// critical-tau in English and in Portuguese: the language the environment
// asks for, every input error in both, and English byte for byte whenever
// Portuguese is not asked for.

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tool_support::example_residuals;
using tool_support::read_file;
using tool_support::run_tool_with;
using tool_support::scratch_folder;
using tool_support::tool_run;

// Passed to run_tool_with, which first unsets LANG, LC_ALL, LC_MESSAGES and LANGUAGE, so this
// assignment is the only locale setting the tool sees.
constexpr const char* portuguese = "LANG=pt_BR.UTF-8";
constexpr const char* english = "LANG=C";

// The last line of a text that ends in a line feed.
std::string last_line(const std::string& text)
{
    // The text must end in a line feed: end is the position of that final line feed. A search from
    // end - 1 finds the line feed before it. For "ab\ncd\n", end is 5, the search finds 2, and
    // substr(3, 2) gives "cd". With a single line such as "cd\n", the search gives npos, npos + 1
    // wraps to 0, and the length 2 - npos - 1 wraps back to 2.
    const std::size_t end = text.size() - 1;
    return text.substr(text.rfind('\n', end - 1) + 1, end - text.rfind('\n', end - 1) - 1);
}

// One row of the language table: settings is the text placed between env and the tool, and
// portuguese says whether the summary is expected in Portuguese.
struct language_setting {
    const char* settings;
    bool portuguese;
};

// Lets gtest print the environment settings of a failing row instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const language_setting& row)
{
    return out << row.settings;
}

class the_language_of : public ::testing::TestWithParam<language_setting> {};

// The summary of the example's test names its language; the machine has no
// Portuguese locale generated, which must not matter.
TEST_P(the_language_of, the_environment_chooses_the_report)
{
    // The example residuals with 8 degrees of freedom give one observation over the critical tau.
    // Only the wording of the summary line differs between the languages.
    const tool_run run = run_tool_with(GetParam().settings, "test " + example_residuals + " --r 8");
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(last_line(run.output), GetParam().portuguese ? "1 de 12 observações excede o tau crítico (*): dh07"
                                                           : "1 of 12 observations exceeds the critical tau (*): dh07");
}

// The rows fix the order of precedence: LC_ALL before LC_MESSAGES before LANG. So LC_ALL=C
// overrides a Portuguese LANG, and LC_MESSAGES=pt_BR overrides an English LANG. Only a "pt"
// language counts, so "ptx" stays English. LANGUAGE alone is ignored, and an empty setting means
// English.
INSTANTIATE_TEST_SUITE_P(
    critical_tau_language, the_language_of,
    ::testing::Values(language_setting{"LANG=pt_BR.UTF-8", true}, language_setting{"LANG=pt_PT.UTF-8", true},
                      language_setting{"LANG=pt", true},
                      language_setting{"LC_MESSAGES=pt_BR.UTF-8 LANG=en_US.UTF-8", true},
                      language_setting{"LC_ALL=pt_PT LANG=C", true},
                      language_setting{"LC_ALL=C LANG=pt_BR.UTF-8", false}, language_setting{"LANG=en_US.UTF-8", false},
                      language_setting{"LANG=ptx", false}, language_setting{"LANG=de_DE.UTF-8", false},
                      language_setting{"LANGUAGE=pt_BR", false}, language_setting{"", false}));

// Whatever is not Portuguese gives the very bytes of the untranslated tool,
// help and errors included.
TEST(critical_tau_language, english_is_the_same_whatever_else_is_asked_for)
{
    // Help texts, successful reports, usage errors, a bad value and an unknown option together
    // cover every kind of output the tool has.
    for (const char* arguments :
         {"--help", "table --help", "test --help", "adjust --help", "table --n 5,10 --r 1..4 --format markdown",
          "test --r 8 --decimal-comma", "0.05 10 5", "1 2", "table --n x --r 3",
          "adjust '" LEVELLING_EXAMPLES "/observations.csv' --fix BM1=100 --snoop",
          "adjust '" LEVELLING_EXAMPLES "/observations.csv' --fix BM1=100 --format markdown"}) {
        // With empty settings every locale variable is removed, which gives the reference bytes.
        const tool_run plain = run_tool_with("", arguments);
        // None of these asks for Portuguese. LANGUAGE=pt_BR is included because the tool must not
        // follow it.
        for (const char* settings : {"LANG=C", "LANG=en_US.UTF-8", "LANG=de_DE.UTF-8", "LANGUAGE=pt_BR"}) {
            const tool_run run = run_tool_with(settings, arguments);
            EXPECT_EQ(run.output, plain.output) << settings << " " << arguments;
            EXPECT_EQ(run.errors, plain.errors) << settings << " " << arguments;
            // No message is added here: the two EXPECT_EQ lines above already name the settings
            // and arguments of a failing pair.
            EXPECT_EQ(run.exit_status, plain.exit_status);
        }
    }
}

// Numbers keep their point in a Portuguese report: only the words change.
TEST(critical_tau_language, portuguese_reports_keep_the_numbers)
{
    // The same table in both languages; it is compared after the English heading words are swapped
    // for the Portuguese ones.
    const tool_run table_en = run_tool_with(english, "table --alpha 0.05,0.01 --n 5,10 --r 2..4");
    const tool_run table_pt = run_tool_with(portuguese, "table --alpha 0.05,0.01 --n 5,10 --r 2..4");
    std::string translated = table_en.output;
    // The search restarts from the beginning each time; this ends because the Portuguese words do
    // not contain the English ones.
    for (std::size_t at = translated.find("critical tau, alpha"); at != std::string::npos;
         at = translated.find("critical tau, alpha")) {
        // 19 is the length of "critical tau, alpha". Everything else, numbers with their decimal
        // point included, must already match.
        translated.replace(at, 19, "tau crítico, alfa");
    }
    EXPECT_EQ(table_pt.output, translated);
    // CSV and JSON are read by programs: the same in every language.
    for (const char* arguments : {"table --n 5 --r 2..4 --format csv", "table --n 5 --r 2..4 --format json",
                                  "test --r 8 --format csv", "test --r 8 --format json"}) {
        // Only the test subcommand reads a residuals file, so only it gets the example's path
        // appended.
        const std::string file = std::string(arguments).starts_with("test") ? " " + example_residuals : "";
        EXPECT_EQ(run_tool_with(portuguese, arguments + file).output, run_tool_with(english, arguments + file).output)
            << arguments;
    }
    // The version text is not translated.
    EXPECT_EQ(run_tool_with(portuguese, "--version").output, run_tool_with(english, "--version").output);
    // The levelling report: the same lines, in Portuguese.
    const std::string adjust = "adjust '" LEVELLING_EXAMPLES "/observations.csv' --fix BM1=100 --snoop";
    const tool_run adjust_en = run_tool_with(english, adjust);
    const tool_run adjust_pt = run_tool_with(portuguese, adjust);
    EXPECT_EQ(adjust_pt.exit_status, 0) << adjust_pt.errors;
    // The Portuguese heading must be there, and no English "global test" may be left beside it.
    EXPECT_NE(adjust_pt.output.find("\nteste global: qui-quadrado "), std::string::npos) << adjust_pt.output;
    EXPECT_EQ(adjust_pt.output.find("global test"), std::string::npos) << adjust_pt.output;
    // Equal line counts show the translation adds or drops no line of the report.
    EXPECT_EQ(std::ranges::count(adjust_pt.output, '\n'), std::ranges::count(adjust_en.output, '\n'));
}

TEST(critical_tau_language, help_and_usage_in_portuguese)
{
    // Every help text, top level and per subcommand, must carry the Portuguese usage line and
    // option text and no English option text.
    for (const char* arguments : {"--help", "table --help", "test --help", "adjust --help"}) {
        const tool_run run = run_tool_with(portuguese, arguments);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_NE(run.output.find("Uso: critical-tau"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Mostra esta ajuda e termina"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Print this help"), std::string::npos) << run.output;
    }
    // A bare "LANG=pt", without a territory or encoding, is enough to ask for Portuguese.
    const tool_run usage = run_tool_with("LANG=pt", "1 2");
    EXPECT_EQ(usage.exit_status, 2);
    // rfind with position 0 matches only at the start, so this checks that standard error begins
    // with the usage line.
    EXPECT_EQ(usage.errors.rfind("uso: critical-tau ALFA N R\n", 0), 0U) << usage.errors;
    // --decimal-comma is refused outside CSV output, with exit status 2 like every usage error.
    const tool_run decimal_comma = run_tool_with(portuguese, "table --n 5 --r 3 --decimal-comma");
    EXPECT_EQ(decimal_comma.exit_status, 2);
    EXPECT_EQ(decimal_comma.errors, "critical-tau table: --decimal-comma: só para --format csv\n");
    const tool_run level = run_tool_with(portuguese, "table --alpha x --n 5 --r 3");
    EXPECT_EQ(level.errors, "critical-tau table: --alpha: \"x\" não é um número decimal\n");
}

// The C library's words in a message (why a file cannot be written) come in
// UTF-8 like ours, never with "?" for a letter outside ASCII, and in
// Portuguese where the C library's own translations are installed.
TEST(critical_tau_language, system_error_texts_keep_their_letters)
{
    // The folder does not exist, so the picture cannot be written. That is a run-time failure with
    // exit status 1, not a usage error with 2.
    const tool_run run =
        run_tool_with(portuguese, "test " + example_residuals + " --r 8 --plot /no-such-folder/picture.svg");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.errors.find("/no-such-folder/picture.svg"), std::string::npos) << run.errors;
    // A "?" would mean a letter outside ASCII was replaced while the C library's text was
    // converted.
    EXPECT_EQ(run.errors.find('?'), std::string::npos) << run.errors;
    // The accented Portuguese word is checked only where the C library's Portuguese catalogue is
    // installed; elsewhere its text stays English.
    if (std::filesystem::exists("/usr/share/locale/pt_BR/LC_MESSAGES/libc.mo")) {
        EXPECT_NE(run.errors.find("diretório"), std::string::npos) << run.errors;
    }
}

TEST(critical_tau_language, subcommands_heading_in_portuguese)
{
    const tool_run run = run_tool_with(portuguese, "--help");
    // The surrounding line feeds require the heading to stand on a line of its own.
    EXPECT_NE(run.output.find("\nSubcomandos:\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Subcommands"), std::string::npos) << run.output;
}

// One refused command line, with the first line of standard error expected in each language.
struct bad_command_line {
    const char* arguments;
    const char* english;  // the first line of standard error
    const char* portuguese;
};

// Names a failing row by its command line.
std::ostream& operator<<(std::ostream& out, const bad_command_line& row)
{
    return out << row.arguments;
}

class every_usage_error : public ::testing::TestWithParam<bad_command_line> {};

TEST_P(every_usage_error, in_both_languages)
{
    const bad_command_line& row = GetParam();
    // The same row is run once with LANG=C and once with LANG=pt_BR.UTF-8, each paired with the
    // message for that language.
    for (const auto& [settings, message] : {std::pair{english, row.english}, std::pair{portuguese, row.portuguese}}) {
        const tool_run run = run_tool_with(settings, row.arguments);
        EXPECT_EQ(run.exit_status, 2);
        // A refused command line writes nothing to standard output.
        EXPECT_EQ(run.output, "");
        // Only the first line is compared, so lines after it, such as a hint to use --help, are
        // left free.
        EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), message) << settings;
    }
}

// The rows naming a.csv fail on their options before any file is opened, so a.csv need not exist.
// "y z" is expected back as "z y".
INSTANTIATE_TEST_SUITE_P(
    critical_tau_language, every_usage_error,
    ::testing::Values(
        bad_command_line{"table --n 5", "critical-tau table: --r is required", "critical-tau table: --r é obrigatório"},
        bad_command_line{"table --n 5 --r x", "critical-tau table: --r: \"x\" in \"x\" is not a whole number",
                         "critical-tau table: --r: \"x\" em \"x\" não é um número inteiro"},
        bad_command_line{"table --n 5..1 --r 3", "critical-tau table: --n: the range \"5..1\" runs backwards",
                         "critical-tau table: --n: o intervalo \"5..1\" está de trás para a frente"},
        bad_command_line{"test a.csv --r x", "critical-tau test: Could not convert: --r = x",
                         "critical-tau test: não foi possível ler o valor: --r = x"},
        bad_command_line{"test a.csv --r 8 y", "critical-tau test: The following argument was not expected: y",
                         "critical-tau test: argumento inesperado: y"},
        bad_command_line{"test a.csv --r 8 --digits 30", "critical-tau test: --digits: Value 30 not in range 0 to 17",
                         "critical-tau test: --digits: o valor 30 não está entre 0 e 17"},
        bad_command_line{"test a.csv --r 8 --format xx", "critical-tau test: --format: xx not in {csv,json,text}",
                         "critical-tau test: --format: xx não é um de {csv,json,text}"},
        bad_command_line{"test a.csv --r 8 y z", "critical-tau test: The following arguments were not expected: z y",
                         "critical-tau test: argumentos inesperados: z y"},
        bad_command_line{"test a.csv --r", "critical-tau test: --r: 1 required INT missing",
                         "critical-tau test: --r: falta o valor (INT)"},
        bad_command_line{"table --n 5 --r 3 --format 'x y'",
                         "critical-tau table: --format: x y not in {csv,json,latex,markdown,text}",
                         "critical-tau table: --format: x y não é um de {csv,json,latex,markdown,text}"},
        bad_command_line{"adjust", "critical-tau adjust: FILE is required", "critical-tau adjust: FILE é obrigatório"},
        // The reason comes from the catalogue, accents included, with or
        // without a Portuguese locale on the machine.
        bad_command_line{"test no-such-file.csv --r 8",
                         "critical-tau test: no-such-file.csv: cannot be opened (No such file or directory)",
                         "critical-tau test: no-such-file.csv: não pode ser aberto (arquivo ou diretório inexistente)"},
        bad_command_line{"test a.csv --r 8 --sigma0 -1", "critical-tau test: --sigma0: must be a number greater than 0",
                         "critical-tau test: --sigma0: deve ser um número maior que 0"},
        bad_command_line{"0.05 --exact table --n 5 --r 3",
                         "critical-tau table: ALPHA N R and --exact before a subcommand belong to the plain form",
                         "critical-tau table: ALPHA N R e --exact antes de um subcomando pertencem à forma simples"},
        bad_command_line{"adjust '" LEVELLING_EXAMPLES "/observations.csv' --fix BM1=100 --datum Q9",
                         "critical-tau adjust: --datum: the datum point \"Q9\" is not a point of the network",
                         "critical-tau adjust: --datum: o ponto de datum \"Q9\" não é um ponto da rede"},
        bad_command_line{"adjust a.csv --fix A=1 --points p.csv",
                         "critical-tau adjust: --points: the positions are for the drawing of --plot, which is not "
                         "asked for",
                         "critical-tau adjust: --points: as posições servem ao desenho de --plot, que não foi pedido"},
        // The test's settings, checked once the file is read.
        bad_command_line{"test '" EXAMPLE_RESIDUALS "' --r 5 --alpha 1.5",
                         "critical-tau test: --alpha: the level must lie between 0 and 1, not 1.5",
                         "critical-tau test: --alpha: o nível deve estar entre 0 e 1, não 1.5"},
        bad_command_line{"test '" EXAMPLE_RESIDUALS "' --r 5 --n 0",
                         "critical-tau test: --n: the number of observations must be 1 or more, not 0",
                         "critical-tau test: --n: o número de observações deve ser 1 ou mais, não 0"},
        bad_command_line{"test '" EXAMPLE_RESIDUALS "' --r 1",
                         "critical-tau test: --r: the tau test needs 2 or more degrees of freedom, not 1 (the course "
                         "computes no tau for r <= 1)",
                         "critical-tau test: --r: o teste tau precisa de 2 ou mais graus de liberdade, não 1 (o curso "
                         "não calcula tau para r <= 1)"},
        bad_command_line{"1 2", "usage: critical-tau ALPHA N R", "uso: critical-tau ALFA N R"}));

// One refused residuals file. name is also the gtest name of the case, so it must be a valid
// identifier. text is written as the file, and options are added after "--r 5".
struct refused_file {
    const char* name;
    std::string text;
    const char* options;
    const char* english;     // after "critical-tau test: FILE: "
    const char* portuguese;  // the same in Portuguese
};

std::ostream& operator<<(std::ostream& out, const refused_file& row)
{
    return out << row.name;
}

class every_input_error : public ::testing::TestWithParam<refused_file> {};

TEST_P(every_input_error, in_both_languages)
{
    const refused_file& row = GetParam();
    const scratch_folder folder;
    // Each case writes its own file into a fresh scratch folder, which is removed when the test
    // ends.
    const std::filesystem::path file = folder.write("residuals.csv", row.text);
    for (const auto& [settings, message] : {std::pair{english, row.english}, std::pair{portuguese, row.portuguese}}) {
        const tool_run run = run_tool_with(settings, "test '" + file.string() + "' --r 5 " + row.options);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.output, "");
        // Here the whole of standard error is compared: the file's path, the place in the file and
        // the reason, all on one line.
        EXPECT_EQ(run.errors, "critical-tau test: " + file.string() + ": " + message + "\n") << settings;
    }
    // Refusing the file must leave it exactly as written.
    EXPECT_EQ(read_file(file), row.text);
}

// The headers accept Portuguese names as well ("nome", "desvio") and a "Resíduo" column as v.
// Semicolon files take decimal commas, and "\r\n" line ends are read.
INSTANTIATE_TEST_SUITE_P(
    critical_tau_language, every_input_error,
    ::testing::Values(
        refused_file{"empty_file", "", "",
                     "line 1, column 1: the file is empty; a header line and a line per observation are expected",
                     "linha 1, coluna 1: o arquivo está vazio; espera-se uma linha de cabeçalho e uma linha por "
                     "observação"},
        refused_file{"header_only", "nome;v;desvio\r\n", "", "line 2, column 1: no observations after the header",
                     "linha 2, coluna 1: nenhuma observação depois do cabeçalho"},
        refused_file{"missing_name", "v;sigma_v\n1;2\n", "", "line 1: the header has no column \"name\"",
                     "linha 1: o cabeçalho não tem a coluna \"nome\""},
        refused_file{"missing_v", "nome;w;desvio\na;1;2\n", "", "line 1: the header has no column \"v\"",
                     "linha 1: o cabeçalho não tem a coluna \"v\""},
        refused_file{"qvv_without_sigma0", "name,v,qvv\na,1,2\n", "",
                     "line 1: the header has no column \"sigma_v\" (the cofactors of the column \"qvv\" need --sigma0)",
                     "linha 1: o cabeçalho não tem a coluna \"sigma_v\" (os cofatores da coluna \"qvv\" precisam de "
                     "--sigma0)"},
        refused_file{
            "sigma0_without_qvv", "name,v,sigma_v\na,1,2\n", "--sigma0 1",
            "line 1: the header has no column \"qvv\" (--sigma0 scales the cofactors of a column \"qvv\")",
            "linha 1: o cabeçalho não tem a coluna \"qvv\" (--sigma0 escala os cofatores de uma coluna \"qvv\")"},
        refused_file{"column_twice", "name;Resíduo;sigma_v;v\na;1;2;3\n", "",
                     "line 1, column 4: the column \"v\" appears twice (also column 2)",
                     "linha 1, coluna 4: a coluna \"v\" aparece duas vezes (também na coluna 2)"},
        refused_file{"word", "nome;Resíduo;desvio\na;abc;2\n", "",
                     "line 2, column 2 (Resíduo): \"abc\" is not a number",
                     "linha 2, coluna 2 (Resíduo): \"abc\" não é um número"},
        refused_file{
            "comma_between_commas", "name,v,sigma_v\na,\"0,5\",2\n", "",
            "line 2, column 2 (v): \"0,5\" is not a number (decimals are written with a point)",
            "linha 2, coluna 2 (v): \"0,5\" não é um número (num arquivo separado por vírgulas, os decimais levam "
            "ponto; com vírgula decimal, separe os campos com ponto e vírgula)"},
        refused_file{
            "thousands", "name;v;sigma_v\na;1.000,5;2\n", "",
            "line 2, column 2 (v): \"1.000,5\" is not a number (one decimal mark, a comma or a point, and no "
            "thousands separators)",
            "linha 2, coluna 2 (v): \"1.000,5\" não é um número (uma só marca decimal, vírgula ou ponto, e nenhum "
            "separador de milhares)"},
        refused_file{"empty_cell", "name;v;sigma_v\na;;2\n", "", "line 2, column 2 (v): the cell is empty",
                     "linha 2, coluna 2 (v): a célula está vazia"},
        refused_file{"zero_deviation", "nome;v;desvio\na;1;0\n", "",
                     "line 2, column 3 (desvio): the standard deviation must be greater than 0, not 0",
                     "linha 2, coluna 3 (desvio): o desvio padrão deve ser maior que 0, não 0"},
        refused_file{"zero_cofactor", "name,v,qvv\na,1,0\n", "--sigma0 1",
                     "line 2, column 3 (qvv): the cofactor must be greater than 0, not 0",
                     "linha 2, coluna 3 (qvv): o cofator deve ser maior que 0, não 0"},
        refused_file{"unusable_cofactor", "name,v,qvv\na,1,1e-320\n", "--sigma0 1e-300",
                     "line 2, column 3 (qvv): sigma0 sqrt(qvv) is no usable standard deviation for qvv 1e-320",
                     "linha 2, coluna 3 (qvv): sigma0 sqrt(qvv) não dá um desvio padrão utilizável para qvv 1e-320"},
        refused_file{"duplicated_name", "Nome;v;sigma_v\nP1;1;2\nP1;3;2\n", "",
                     "line 3, column 1 (Nome): the name \"P1\" is already on line 2",
                     "linha 3, coluna 1 (Nome): o nome \"P1\" já está na linha 2"},
        refused_file{"empty_name", "name,v,sigma_v\n,1,2\n", "", "line 2, column 1 (name): the name is empty",
                     "linha 2, coluna 1 (name): o nome está vazio"},
        refused_file{"short_line", "name,v,sigma_v\na,1\n", "",
                     "line 2, column 3: the line ends here, the header has 3 columns",
                     "linha 2, coluna 3: a linha termina aqui, o cabeçalho tem 3 colunas"},
        refused_file{"long_line", "name,v,sigma_v\na,1,2,3\n", "",
                     "line 2, column 4: one field more than the 3 columns of the header",
                     "linha 2, coluna 4: um campo a mais que as 3 colunas do cabeçalho"},
        refused_file{"open_quote", "name,v,sigma_v\n\"a,1,2\n", "",
                     "line 2, column 1: the quote is not closed on this line",
                     "linha 2, coluna 1: as aspas não são fechadas nesta linha"},
        refused_file{"text_after_quote", "name,v,sigma_v\n\"a\"b,1,2\n", "",
                     "line 2, column 1: text after the closing quote",
                     "linha 2, coluna 1: texto depois das aspas de fecho"},
        refused_file{"nul_in_name", std::string("name,v,sigma_v\na\0b,1,2\n", 23), "",
                     "line 2, column 1: a NUL byte, which no text holds",
                     "linha 2, coluna 1: um byte NUL, que nenhum texto contém"}),
    [](const ::testing::TestParamInfo<refused_file>& info) { return std::string(info.param.name); });

// The levelling files follow the same rules, and their errors the language.
TEST(critical_tau_language, levelling_errors_in_both_languages)
{
    // One scratch folder serves all rows: each row writes obs.csv over the previous one.
    const scratch_folder folder;
    const struct {
        std::string text;
        const char* options;
        const char* english;
        const char* portuguese;
    } cases[] = {
        {"de;para;dh;sigma\nA;B;1,5;0\n", "--fix A=1",
         "line 2, column 4 (sigma): the standard deviation must be greater than 0, not 0",
         "linha 2, coluna 4 (sigma): o desvio padrão deve ser maior que 0, não 0"},
        {"De;Para;dh;sigma\nA;A;1,5;0,001\n", "--fix A=1",
         "line 2, column 2 (Para): the observation goes from \"A\" to the same point",
         "linha 2, coluna 2 (Para): a observação vai de \"A\" ao mesmo ponto"},
        {"de;dh;sigma\nA;1;1\n", "--fix A=1", "line 1: the header has no column \"to\"",
         "linha 1: o cabeçalho não tem a coluna \"para\""},
        {"from,to,dh,sigma\n", "--fix A=1", "line 2, column 1: no observations after the header",
         "linha 2, coluna 1: faltam as observações depois do cabeçalho"},
    };
    // Each row's error is checked in both languages with the path and the place in the file.
    for (const auto& row : cases) {
        const std::filesystem::path file = folder.write("obs.csv", row.text);
        const std::string arguments = "adjust '" + file.string() + "' " + row.options;
        EXPECT_EQ(run_tool_with(english, arguments).errors,
                  "critical-tau adjust: " + file.string() + ": " + row.english + "\n");
        EXPECT_EQ(run_tool_with(portuguese, arguments).errors,
                  "critical-tau adjust: " + file.string() + ": " + row.portuguese + "\n");
    }
    // A fixed point that no observation uses is refused for the whole network, without a file
    // position, and the message gives the count before the names.
    EXPECT_EQ(
        run_tool_with("LANG=pt", "adjust '" LEVELLING_EXAMPLES "/observations.csv' --fix BM1=100 --fix Q=3").errors,
        "critical-tau adjust: 1 ponto fixo não é usado por nenhuma observação: \"Q\"\n");
}

TEST(critical_tau_language, files_that_cannot_be_read_in_both_languages)
{
    const scratch_folder folder;
    // The quotes keep a temporary path with spaces as a single shell argument.
    const std::string folder_name = "'" + folder.path().string() + "'";
    // A folder given as the file is refused before any reading, with a message of its own.
    EXPECT_EQ(run_tool_with(english, "test " + folder_name + " --r 5").errors,
              "critical-tau test: " + folder.path().string() + ": is a folder, not a file\n");
    EXPECT_EQ(run_tool_with(portuguese, "test " + folder_name + " --r 5").errors,
              "critical-tau test: " + folder.path().string() + ": é uma pasta, não um arquivo\n");
    // The --plot extension is checked even though the file itself would be readable.
    const tool_run plot = run_tool_with(portuguese, "test " + example_residuals + " --r 5 --plot a.gif");
    EXPECT_EQ(plot.errors, "critical-tau test: --plot: \"a.gif\" não termina em .svg nem em .png\n");
}

}  // namespace

// A picture speaks the report's language: the table chart's title and curve
// labels name alfa in Portuguese, alpha in English.
TEST(critical_tau_language, the_table_chart_in_both_languages)
{
    // One scratch folder holds both pictures; each file is named after the word its language must
    // not use.
    const scratch_folder folder;
    // Each row gives the settings, the texts the SVG must contain and the other language's word
    // for alpha, which must not appear.
    for (const auto& [settings, words, foreign] :
         {std::tuple{
              english,
              std::vector<std::string>{"Critical tau against n", ">alpha = 0.05, r = 4<", ">alpha = 0.01, r = 5<"},
              "alfa"},
          std::tuple{
              portuguese,
              std::vector<std::string>{"Tau crítico em função de n", ">alfa = 0.05, r = 4<", ">alfa = 0.01, r = 5<"},
              "alpha"}}) {
        const std::filesystem::path svg = folder.path() / (std::string(foreign) + ".svg");
        const tool_run run =
            run_tool_with(settings, "table --alpha 0.05,0.01 --n 5..8 --r 4,5 --plot '" + svg.string() + "'");
        ASSERT_EQ(run.exit_status, 0) << run.errors;
        // The picture is read back byte for byte from the file that the tool wrote.
        const std::string picture = read_file(svg);
        for (const std::string& word : words) {
            EXPECT_NE(picture.find(word), std::string::npos) << settings << ": " << word;
        }
        // No trace of the other language may remain anywhere in the picture.
        EXPECT_EQ(picture.find(foreign), std::string::npos) << settings;
    }
    // With a single curve, its alpha and r join the title instead of a legend. With no --alpha
    // given, the title shows 0.05.
    const std::filesystem::path single = folder.path() / "single.svg";
    ASSERT_EQ(run_tool_with(portuguese, "table --n 5..8 --r 4 --plot '" + single.string() + "'").exit_status, 0);
    EXPECT_NE(read_file(single).find("Tau crítico em função de n, alfa = 0.05, r = 4"), std::string::npos);
}
