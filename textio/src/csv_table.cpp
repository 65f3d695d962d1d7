// A network file's table and its errors by kind.

#include "textio/csv_table.hpp"

#include "textio/translation.hpp"

namespace textio {

namespace {

// Runs read, giving the CSV rules' own errors (quotes, UTF-8, field counts,
// a doubled column) the kind malformed_file.
template <typename Read>
void malformed_if_refused(Read&& read)
{
    try {
        read();
    } catch (const csv_error&) {
        throw;
    } catch (const input_error& error) {
        throw csv_error(csv_problem::malformed_file, error.what());
    }
}

}  // namespace

csv_table::csv_table(std::string_view text, std::string_view what) : text_(split_csv_text(text))
{
    if (text_.lines.empty()) {
        throw csv_error(
            csv_problem::empty_file,
            tr_format("line 1, column 1: the file is empty; a header line and then the {} are expected", what));
    }
    malformed_if_refused([&] { header_ = csv_fields(text_.lines.front(), text_.separator); });
    if (text_.lines.size() == 1) {
        throw csv_error(csv_problem::empty_file,
                        tr_format("line {}, column 1: no {} after the header", text_.lines.front().number + 1, what));
    }
}

std::optional<std::size_t> csv_table::column(std::string_view name, bool required, std::string_view hint) const
{
    const std::size_t line = text_.lines.front().number;
    std::optional<std::size_t> found;
    malformed_if_refused([&] { found = find_csv_column(header_, name, line); });
    if (required && !found) {
        throw csv_error(csv_problem::malformed_file, missing_csv_column(line, name, hint).what());
    }
    return found;
}

std::vector<std::string> csv_table::record(std::size_t k) const
{
    std::vector<std::string> fields;
    malformed_if_refused([&] { fields = csv_record(text_.lines[k], text_.separator, header_.size()); });
    return fields;
}

cell_place csv_table::place(std::size_t k, std::size_t column) const
{
    return {text_.lines[k].number, column, header_[column]};
}

double csv_table::number(std::string_view field, const cell_place& place) const
{
    const std::optional<double> value = parse_csv_number(field, text_.separator);
    if (!value) {
        throw csv_error(csv_problem::not_a_number, cell_error(place, not_a_number_text(field, text_.separator)).what());
    }
    return *value;
}

}  // namespace textio
