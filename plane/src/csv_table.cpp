// The plane network files' tables, their cells and typed errors.

#include "csv_table.hpp"

#include "textio/translation.hpp"

#include <fmt/format.h>

namespace plane::detail {

namespace {

// The largest file read: a few hundred thousand lines and more.
constexpr std::uintmax_t max_file_bytes = 64U << 20U;

}  // namespace

csv_table::csv_table(std::string_view text, std::string_view what) : text_(textio::split_csv_text(text))
{
    if (text_.lines.empty()) {
        throw input_error(
            problem::empty_file,
            textio::tr_format("line 1, column 1: the file is empty; a header line and then the {} are expected", what));
    }
    typed([&] { header_ = textio::csv_fields(text_.lines.front(), text_.separator); });
    if (text_.lines.size() == 1) {
        throw input_error(problem::empty_file, textio::tr_format("line {}, column 1: no {} after the header",
                                                                 text_.lines.front().number + 1, what));
    }
}

std::optional<std::size_t> csv_table::column(std::string_view name, bool required) const
{
    const std::size_t line = text_.lines.front().number;
    std::optional<std::size_t> found;
    typed([&] { found = textio::find_csv_column(header_, name, line); });
    if (required && !found) {
        throw input_error(problem::malformed_file, textio::missing_csv_column(line, name, "").what());
    }
    return found;
}

std::vector<std::string> csv_table::record(std::size_t k) const
{
    std::vector<std::string> fields;
    typed([&] { fields = textio::csv_record(text_.lines[k], text_.separator, header_.size()); });
    return fields;
}

input_error csv_table::error(problem kind, std::size_t k, std::size_t column, std::string_view what) const
{
    return input_error(kind, textio::cell_error({text_.lines[k].number, column, header_[column]}, what).what());
}

double csv_table::number(std::string_view field, std::size_t k, std::size_t column) const
{
    const std::optional<double> value = textio::parse_csv_number(field, text_.separator);
    if (!value) {
        throw error(problem::not_a_number, k, column, textio::not_a_number_text(field, text_.separator));
    }
    return *value;
}

void typed(const std::function<void()>& read)
{
    try {
        read();
    } catch (const input_error&) {
        throw;
    } catch (const textio::input_error& error) {
        throw input_error(problem::malformed_file, error.what());
    }
}

void with_file(const std::filesystem::path& path, const std::function<void(std::string_view)>& read)
{
    std::string text;
    try {
        text = textio::read_text_file(path, max_file_bytes);
    } catch (const textio::input_error& error) {
        throw input_error(problem::unreadable_file, error.what());
    }
    try {
        read(text);
    } catch (const input_error& error) {
        throw input_error(error.kind(), fmt::format("{}: {}", path.string(), error.what()), error.points());
    }
}

}  // namespace plane::detail
