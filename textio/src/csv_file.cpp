// The CSV reading rules shared by the tool's file readers.

#include "textio/csv_file.hpp"

#include "column_names.hpp"
#include "csv_fields.hpp"

#include "compat/charconv.hpp"
#include "textio/translation.hpp"
#include "textio/windows_1252.hpp"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace textio {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace

csv_text split_csv_text(std::string_view text)
{
    if (text.substr(0, byte_order_mark.size()) == byte_order_mark) {
        text.remove_prefix(byte_order_mark.size());
    }
    csv_text result;
    std::size_t number = 1;
    std::size_t at = 0;
    // A line ends in LF, CR LF or a CR alone (a Mac spreadsheet's CSV).
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = text.substr(at, end - at);
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            result.lines.push_back({line, number});
        }
        at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        ++number;
    }
    if (!result.lines.empty()) {
        result.separator = detail::detect_separator(result.lines.front().text);
    }
    return result;
}

std::vector<std::string> csv_fields(const csv_line& line, char separator)
{
    std::vector<std::string> fields = detail::split_fields(line.text, separator, line.number);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (detail::invalid_utf8_at(fields[i]) != std::string_view::npos) {
            throw input_error(tr_format("line {}, column {}: the text is not UTF-8", line.number, i + 1));
        }
        if (fields[i].find('\0') != std::string::npos) {
            throw input_error(tr_format("line {}, column {}: a NUL byte, which no text holds", line.number, i + 1));
        }
    }
    return fields;
}

std::vector<std::string> csv_record(const csv_line& line, char separator, std::size_t header_fields)
{
    std::vector<std::string> fields = csv_fields(line, separator);
    if (fields.size() < header_fields) {
        throw input_error(tr_format("line {}, column {}: the line ends here, the header has {} columns", line.number,
                                    fields.size() + 1, header_fields));
    }
    if (fields.size() > header_fields) {
        throw input_error(tr_format("line {}, column {}: one field more than the {} columns of the header", line.number,
                                    header_fields + 1, header_fields));
    }
    return fields;
}

std::optional<std::size_t> find_csv_column(const std::vector<std::string>& header, std::string_view wanted,
                                           std::size_t line_number)
{
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (!detail::names_column(header[i], wanted)) {
            continue;
        }
        if (found) {
            throw input_error(tr_format("line {}, column {}: the column \"{}\" appears twice (also column {})",
                                        line_number, i + 1, header[i], *found + 1));
        }
        found = i;
    }
    return found;
}

input_error missing_csv_column(std::size_t line_number, std::string_view column, std::string_view hint)
{
    const std::string name(column);
    return input_error(tr_format("line {}: the header has no column \"{}\"{}", line_number, tr(name.c_str()), hint));
}

input_error cell_error(const cell_place& place, std::string_view what)
{
    return input_error(tr_format("line {}, column {} ({}): {}", place.line, place.column + 1, place.column_name, what));
}

std::string quoted_cell(std::string_view field)
{
    constexpr std::size_t longest = 40;
    if (field.size() <= longest) {
        return fmt::format("\"{}\"", field);
    }
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0U) == 0x80U) {
        --cut;
    }
    return fmt::format("\"{}...\"", field.substr(0, cut));
}

std::optional<double> parse_csv_number(std::string_view field, char separator)
{
    std::string text(field);
    const std::size_t comma = text.find(',');
    if (separator == ';' && comma != std::string::npos && text.find('.') == std::string::npos) {
        text[comma] = '.';
    }
    // A leading plus is the only sign from_chars does not read itself.
    const std::size_t start = text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = compat::from_chars(text.data() + start, end, value);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string not_a_number_text(std::string_view field, char separator)
{
    if (field.empty()) {
        return tr("the cell is empty");
    }
    const char* hint = "";
    if (field.find(',') != std::string_view::npos) {
        hint = separator == ';' ? tr(" (one decimal mark, a comma or a point, and no thousands separators)")
                                : tr(" (decimals are written with a point)");
    }
    return tr_format("{} is not a number{}", quoted_cell(field), hint);
}

double read_csv_number(std::string_view field, const cell_place& place, char separator)
{
    const std::optional<double> value = parse_csv_number(field, separator);
    if (!value) {
        throw cell_error(place, not_a_number_text(field, separator));
    }
    return *value;
}

namespace {

// Why a file cannot be opened, in the tool's language.  The C library's own
// text would come in its locale's language and character set (question marks
// for accents where no Portuguese locale is installed) and in English in the
// browser edition; the common reasons are the catalogue's.
std::string open_failure_text(int error_number)
{
    switch (error_number) {
    case ENOENT:
        return tr("No such file or directory");
    case EACCES:
        return tr("Permission denied");
    default:
        return std::strerror(error_number);
    }
}

}  // namespace

std::string read_file_bytes(const std::filesystem::path& path, std::uintmax_t max_bytes)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw input_error(tr_format("{}: is a folder, not a file", path.string()));
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw input_error(tr_format("{}: cannot be opened ({})", path.string(), open_failure_text(errno)));
    }
    std::string text;
    std::array<char, 65536> buffer{};
    while (file.read(buffer.data(), buffer.size()) || file.gcount() > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(file.gcount()));
        if (text.size() > max_bytes) {
            throw input_error(tr_format("{}: larger than {} MiB", path.string(), max_bytes >> 20U));
        }
    }
    if (file.bad()) {
        throw input_error(tr_format("{}: cannot be read", path.string()));
    }
    return text;
}

std::string read_text_file(const std::filesystem::path& path, std::uintmax_t max_bytes)
{
    std::string text = read_file_bytes(path, max_bytes);
    // A file that is not UTF-8 is nearly always a spreadsheet's CSV saved in
    // the Windows code page, whose every byte is a character: read as such,
    // with a note, rather than refused.
    if (detail::invalid_utf8_at(text) != std::string::npos) {
        text = windows_1252_to_utf8(text);
        leave_note(tr_format("{}: the text is not UTF-8; it was read as Windows-1252 (as Excel saves CSV files)",
                             path.string()));
    }
    return text;
}

std::optional<std::string> read_csv_header_text(const std::filesystem::path& path)
{
    constexpr std::size_t largest_header = 65536;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 4096> buffer{};
    while (text.size() < largest_header && (file.read(buffer.data(), buffer.size()) || file.gcount() > 0)) {
        text.append(buffer.data(), static_cast<std::size_t>(file.gcount()));
        // The header ends at the first line end after a character other than
        // a blank (a byte order mark counts as one: it is no header alone).
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        const std::size_t end = first == std::string::npos ? first : text.find('\n', first);
        if (end != std::string::npos) {
            text.resize(end + 1);
            break;
        }
    }
    if (detail::invalid_utf8_at(text) != std::string::npos) {
        text = windows_1252_to_utf8(text);
    }
    return text;
}

}  // namespace textio
