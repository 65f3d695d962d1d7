// What every form of critical-tau shares: exit statuses, checked results,
// --version and --format, and the reports of input it cannot take.

#include "tool_output.hpp"

#include "command_line/number_list.hpp"
#include "project_version/project_version.hpp"
#include "textio/decimal_comma.hpp"
#include "textio/translation.hpp"
#include "workbench_plot/pictures.hpp"

#include <fmt/args.h>
#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tool {

using textio::tr;
using textio::tr_format;
using textio::tr_noop;

void translate_help(CLI::App& app)
{
    const char* help = tr_noop("Print this help message and exit");
    if (std::string_view(tr(help)) == help) {
        return;  // English: CLI11's own headings
    }
    const auto formatter = std::make_shared<CLI::Formatter>();
    for (const char* label : {tr_noop("Usage"), tr_noop("OPTIONS"), tr_noop("Positionals"), tr_noop("SUBCOMMAND"),
                              tr_noop("REQUIRED"), tr_noop("TEXT"), tr_noop("INT"), tr_noop("FLOAT"), tr_noop("FORMAT"),
                              tr_noop("Needs"), tr_noop("Excludes")}) {
        formatter->label(label, tr(label));
    }
    app.formatter(formatter);
    app.option_defaults()->group(tr("Options"));
    app.set_help_flag("-h,--help", tr(help));
}

void add_version_flag(CLI::App& app)
{
    app.set_version_flag("--version", fmt::format("critical-tau {}", project_version::version),
                         tr("Display program version information and exit"));
}

CLI::App& add_subcommand(CLI::App& app, const std::string& name, const std::string& description)
{
    CLI::App& subcommand = *app.add_subcommand(name, description);
    // The heading the subcommands are listed under in the help.
    subcommand.group(tr("Subcommands"));
    // The help flag CLI11 copies into a subcommand keeps the group it had.
    subcommand.get_help_ptr()->group(tr("Options"));
    add_version_flag(subcommand);
    return subcommand;
}

void add_format_option(CLI::App& subcommand, textio::output_format& format, const format_names& formats)
{
    subcommand
        .add_option_function<std::string>(
            "--format", [&format, &formats](const std::string& name) { format = formats.at(name); },
            tr("the layout of the results"))
        ->check(CLI::IsMember(formats))
        ->type_name("FORMAT")
        ->default_str("text");
}

void add_decimal_comma_flag(CLI::App& subcommand, bool& decimal_comma)
{
    subcommand.add_flag("--decimal-comma", decimal_comma,
                        tr("with --format csv: semicolons between the fields and decimal commas"));
}

std::string with_decimal_marks(std::string text, textio::output_format format, bool decimal_comma)
{
    if (!decimal_comma) {
        return text;
    }
    if (format != textio::output_format::csv) {
        throw textio::input_error(tr("--decimal-comma: only for --format csv"));
    }
    return textio::decimal_comma_csv(text);
}

CLI::Option* taking_decimal_comma(CLI::Option* option)
{
    return option->transform(CLI::Validator(
        [](std::string& text) {
            text = textio::with_decimal_point(text);
            return std::string();
        },
        ""));
}

int print_result(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs(tr("critical-tau: the result cannot be written to standard output\n"), stderr);
        return exit_run_time_error;
    }
    return 0;
}

critical::search_options search_options_of_tool()
{
    critical::search_options options;
    if (const char* budget = std::getenv("CRITICAL_TAU_WALK_BUDGET")) {
        if (const std::optional<std::int64_t> value = tool::parse_number<std::int64_t>(budget)) {
            options.walk_budget = *value;
        }
    }
    return options;
}

void check_picture_name(const std::string& plot)
{
    if (!plot.empty() && !workbench_plot::picture_kind_of(plot)) {
        throw textio::input_error(tr_format("--plot: \"{}\" does not end in .svg or .png", plot));
    }
}

namespace {

// The shapes of CLI11's messages: literal text with holes, "{S}" for a word
// without blanks, "{A}" for any text and "{B}" for a braced list.  Earlier
// holes take as much as the rest allows, as a regular expression's greedy
// groups would.
bool fits_hole(char kind, std::string_view part)
{
    if (part.empty()) {
        return false;
    }
    if (kind == 'S') {
        return part.find_first_of(" \t\n\r\f\v") == std::string_view::npos;
    }
    if (kind == 'B') {
        return part.front() == '{' && part.back() == '}';
    }
    return part.find('\n') == std::string_view::npos;
}

bool match_shape(std::string_view shape, std::string_view text, std::vector<std::string>& parts)
{
    const std::size_t hole = shape.find('{');
    if (hole == std::string_view::npos) {
        return shape == text;
    }
    if (text.substr(0, hole) != shape.substr(0, hole)) {
        return false;
    }
    const char kind = shape[hole + 1];
    const std::string_view rest_shape = shape.substr(hole + 3);
    const std::string_view rest_text = text.substr(hole);
    for (std::size_t length = rest_text.size(); length > 0; --length) {
        if (!fits_hole(kind, rest_text.substr(0, length))) {
            continue;
        }
        parts.emplace_back(rest_text.substr(0, length));
        if (match_shape(rest_shape, rest_text.substr(length), parts)) {
            return true;
        }
        parts.pop_back();
    }
    return false;
}

// One of CLI11's shapes and the catalogue's message for its parts (the
// English message is CLI11's own).
struct known_error {
    const char* shape;
    const char* text;
};

// The message in the first of shapes it fits, as the catalogue words it; the
// message itself when none fits.
std::string translated_by_shape(const std::string& message, std::span<const known_error> shapes)
{
    for (const known_error& error : shapes) {
        std::vector<std::string> parts;
        if (!match_shape(error.shape, message, parts)) {
            continue;
        }
        fmt::dynamic_format_arg_store<fmt::format_context> arguments;
        for (const std::string& part : parts) {
            arguments.push_back(part);
        }
        return fmt::vformat(tr(error.text), arguments);
    }
    return message;
}

// The first required option that was not given, where CLI11 looks for it:
// the program's own options, then the chosen subcommand's.
const CLI::Option* missing_option(const CLI::App& app)
{
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_required() && option->count() == 0) {
            return option;
        }
    }
    for (const CLI::App* subcommand : app.get_subcommands()) {
        if (const CLI::Option* option = missing_option(*subcommand)) {
            return option;
        }
    }
    return nullptr;
}

// The command (the program or a subcommand) of the given name.
const CLI::App* command_named(const CLI::App& app, const std::string& name)
{
    if (app.get_name() == name) {
        return &app;
    }
    for (const CLI::App* subcommand : app.get_subcommands()) {
        if (const CLI::App* command = command_named(*subcommand, name)) {
            return command;
        }
    }
    return nullptr;
}

std::string missing_text(const CLI::RequiredError& error, const CLI::App& app)
{
    // CLI11 names a missing option so; its other requirements (a subcommand,
    // one of a group) keep CLI11's wording.
    const CLI::Option* option = missing_option(app);
    return option != nullptr ? tr_format("{} is required", option->get_name()) : std::string(error.what());
}

std::string extras_text(const CLI::ExtrasError& error, const CLI::App& app)
{
    // CLI11 gives the command's name as the error's and lists what the
    // command left over, the last first.
    const CLI::App* command = command_named(app, error.get_name());
    if (command == nullptr) {
        return error.what();
    }
    const std::vector<std::string> extras = command->remaining(false);
    std::string list;
    for (auto extra = extras.rbegin(); extra != extras.rend(); ++extra) {
        list += (list.empty() ? "" : " ") + *extra;
    }
    return extras.size() > 1 ? tr_format("The following arguments were not expected: {}", list)
                             : tr_format("The following argument was not expected: {}", list);
}

}  // namespace

std::string parse_error_text(const CLI::ParseError& error, const CLI::App& app)
{
    // The types that say what the message holds take its parts from the
    // parsed command line.  A conversion, a validator's verdict and a wrong
    // number of values come in several wordings under one type each: those
    // are recognised by CLI11's English shapes (its own text in English).
    if (const auto* required = dynamic_cast<const CLI::RequiredError*>(&error)) {
        return missing_text(*required, app);
    }
    if (const auto* extras = dynamic_cast<const CLI::ExtrasError*>(&error)) {
        return extras_text(*extras, app);
    }
    static constexpr std::array<known_error, 1> conversion{{
        {"Could not convert: {A}", tr_noop("Could not convert: {}")},
    }};
    static constexpr std::array<known_error, 2> validation{{
        {"{S}: Value {S} not in range {S} to {S}", tr_noop("{}: Value {} not in range {} to {}")},
        {"{S}: {A} not in {B}", tr_noop("{}: {} not in {}")},
    }};
    static constexpr std::array<known_error, 1> mismatch{{
        {"{S}: 1 required {S} missing", tr_noop("{}: 1 required {} missing")},
    }};
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        return translated_by_shape(error.what(), conversion);
    }
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        return translated_by_shape(error.what(), validation);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        return translated_by_shape(error.what(), mismatch);
    }
    return error.what();
}

int usage_error(const std::string& subcommand, const std::string& message)
{
    std::fputs(tr_format("critical-tau {}: {}\nRun \"critical-tau {} --help\" for the options.\n", subcommand, message,
                         subcommand)
                   .c_str(),
               stderr);
    return exit_usage;
}

int input_error(const std::string& subcommand, const textio::input_error& error)
{
    std::fputs(tr_format("critical-tau {}: {}\n", subcommand, error.what()).c_str(), stderr);
    return exit_usage;
}

}  // namespace tool
