// The typed reading of the levelling files on the tool's CSV rules.

#include "csv_reading.hpp"

#include "levelling/network_file.hpp"

#include "textio/translation.hpp"
#include "textio/typed_input.hpp"

namespace levelling::detail {

input_error cell_error(problem kind, const textio::cell_place& place, std::string_view what)
{
    return textio::typed_cell_error<input_error>(kind, place, what);
}

double positive_number(const textio::csv_table& table, std::string_view field, const textio::cell_place& place,
                       problem kind, std::string_view quantity)
{
    const double value = table.number(field, place);
    if (!(value > 0.0)) {
        throw cell_error(kind, place, textio::tr_format("the {} must be greater than 0, not {}", quantity, field));
    }
    return value;
}

std::string name(std::string field, const textio::cell_place& place)
{
    if (field.empty()) {
        throw cell_error(problem::bad_name, place, textio::tr("the name is empty"));
    }
    return field;
}

void typed(const std::function<void()>& read)
{
    textio::typed<input_error>(read);
}

void with_file(const std::filesystem::path& path, const std::function<void(std::string_view)>& read)
{
    textio::with_file<input_error>(path, max_network_file_bytes, read);
}

}  // namespace levelling::detail
