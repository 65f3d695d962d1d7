// Fuzz target: the list-directed scan of typed lines.  Each input is split
// into lines at line feeds and read once as a double and once as an integer.
// Whenever the value text is a plain number, the result is checked against
// strtod and strtoll on the same number grammar; otherwise only a failure of
// the read statement may come out.

#include "records/console_connection.hpp"
#include "records/console_port.hpp"
#include "records/read.hpp"
#include "records/run_time_error.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Lines handed over one by one, as a window would after each Enter.
class scripted_lines : public records::console_port {
public:
    explicit scripted_lines(std::deque<std::string> lines) : lines_(std::move(lines))
    {
        records::console().attach(this);
    }
    ~scripted_lines() override { records::console().attach(nullptr); }
    scripted_lines(const scripted_lines&) = delete;
    scripted_lines& operator=(const scripted_lines&) = delete;

    int write_console_text(std::string_view text) override { return static_cast<int>(text.size()); }
    std::optional<std::string> read_console_line(int) override
    {
        if (lines_.empty()) {
            return std::nullopt;
        }
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

private:
    std::deque<std::string> lines_;
};

std::deque<std::string> split_lines(std::string_view data)
{
    std::deque<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = data.find('\n', start)) != std::string_view::npos; start = at + 1) {
        lines.emplace_back(data.substr(start, at - start));
    }
    if (start < data.size()) {
        lines.emplace_back(data.substr(start));
    }
    return lines;
}

// The longest line the console's record holds.
constexpr std::size_t longest_line = 130;

// What a simple reading of the lines expects: the value text of the first
// line that is not blank, or why there is none.
struct expectation {
    enum { value_text, null_value, end_of_file, no_line, not_simple } kind;
    std::string text;
};

expectation expect(std::deque<std::string> lines)
{
    for (std::string& line : lines) {
        line.resize(std::min(line.size(), longest_line));
        if (!line.empty() && line.back() == records::end_of_file_character) {
            return {expectation::end_of_file, {}};
        }
        // A line end inside the record (a carriage return) ends the value too;
        // leave such lines to the scan alone.
        if (line.find('\r') != std::string::npos) {
            return {expectation::not_simple, {}};
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            continue;
        }
        const std::size_t end = line.find_first_of(" \t,/", first);
        const std::string text = line.substr(first, end == std::string::npos ? std::string::npos : end - first);
        if (text.empty()) {
            return {expectation::null_value, {}};
        }
        if (text.find_first_of("*'\"()") != std::string::npos || text.find('\x1a') != std::string::npos) {
            return {expectation::not_simple, {}};
        }
        return {expectation::value_text, text};
    }
    return {expectation::no_line, {}};
}

bool digits_at(std::string_view s, std::size_t& i)
{
    const std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
    }
    return i > start;
}

// The number grammar of a double answer, in the spelling strtod reads:
// [sign] (digits ["." [digits]] | "." digits) [(E|e|D|d) [sign] digits | sign digits].
// "5d-2" -> "5e-2", "5-2" -> "5e-2"; std::nullopt when the text is no number.
std::optional<std::string> strtod_spelling(std::string_view s)
{
    std::string out;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        out.push_back(s[i++]);
    }
    const std::size_t mantissa = i;
    const bool whole = digits_at(s, i);
    bool fraction = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = digits_at(s, i);
    }
    if (!whole && !fraction) {
        return std::nullopt;
    }
    out.append(s.substr(mantissa, i - mantissa));
    if (i == s.size()) {
        return out;
    }
    if (std::string_view("EeDd").find(s[i]) != std::string_view::npos) {
        ++i;
    } else if (s[i] != '+' && s[i] != '-') {
        return std::nullopt;
    }
    out.push_back('e');
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        out.push_back(s[i++]);
    }
    const std::size_t exponent = i;
    if (!digits_at(s, i) || i != s.size()) {
        return std::nullopt;
    }
    out.append(s.substr(exponent));
    return out;
}

bool is_read_failure(int number)
{
    switch (number) {
    case 6100:
    case 6101:
    case 6102:
    case 6103:
    case 6302:
    case 6303:
    case 6500:
    case 6501:
    case 6502:
    case 6503:
    case 6504:
        return true;
    default:
        return false;
    }
}

// The outcome of one read: the value, or the failure number.
template <typename T, typename Read>
std::pair<std::optional<T>, int> outcome(const std::deque<std::string>& lines, T start, Read read)
{
    scripted_lines console(lines);
    T target = start;
    try {
        read(target);
        return {target, 0};
    } catch (const records::run_time_error& e) {
        if (!is_read_failure(e.number()) || target != start) {
            std::abort();
        }
        return {std::nullopt, e.number()};
    }
}

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void check_double(const std::deque<std::string>& lines, const expectation& e)
{
    constexpr double start = -7.25;
    const auto [value, failure] = outcome<double>(lines, start, records::read_double);
    switch (e.kind) {
    case expectation::end_of_file:
        check(failure == 6501);
        return;
    case expectation::no_line:
        check(failure == 6500);
        return;
    case expectation::null_value:
        check(failure == 0 && *value == start);
        return;
    case expectation::not_simple:
        return;
    case expectation::value_text:
        break;
    }
    const auto spelling = strtod_spelling(e.text);
    if (!spelling) {
        check(failure == 6103);
        return;
    }
    errno = 0;
    const double reference = std::strtod(spelling->c_str(), nullptr);
    if (std::isinf(reference)) {
        check(failure == 6102);
        return;
    }
    // strtod rounds correctly; so must the scan, to the same bits (a value
    // below the double range included: zero or a subnormal, never a failure).
    check(failure == 0);
    check(std::memcmp(&*value, &reference, sizeof reference) == 0);
}

void check_integer(const std::deque<std::string>& lines, const expectation& e)
{
    constexpr std::int32_t start = 77;
    const auto [value, failure] = outcome<std::int32_t>(lines, start, records::read_integer);
    switch (e.kind) {
    case expectation::end_of_file:
        check(failure == 6501);
        return;
    case expectation::no_line:
        check(failure == 6500);
        return;
    case expectation::null_value:
        check(failure == 0 && *value == start);
        return;
    case expectation::not_simple:
        return;
    case expectation::value_text:
        break;
    }
    if (e.text == "-2147483648") {
        check(failure == 0 && *value == INT32_MIN);
        return;
    }
    // Only decimal integers are checked here, against strtoll: the digits
    // are taken in order, so an overflow before the first character that is
    // no digit wins over that character.
    std::string_view digits = e.text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    const std::size_t end = std::min(digits.find_first_not_of("0123456789"), digits.size());
    if (end < digits.size() && digits[end] == '#') {
        return;
    }
    std::string_view prefix = digits.substr(0, end);
    prefix.remove_prefix(std::min(prefix.find_first_not_of('0'), prefix.size()));
    const bool overflows = prefix.size() > 10 || std::strtoll(std::string(prefix).c_str(), nullptr, 10) > INT32_MAX;
    if (overflows) {
        check(failure == 6100);
        return;
    }
    if (end < digits.size()) {
        check(failure == 6101);
        return;
    }
    const long long magnitude = prefix.empty() ? 0 : std::strtoll(std::string(prefix).c_str(), nullptr, 10);
    const long long reference = e.text.front() == '-' ? -magnitude : magnitude;
    check(failure == 0 && *value == reference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::deque<std::string> lines = split_lines(std::string_view(reinterpret_cast<const char*>(data), size));
    const expectation e = expect(lines);
    check_double(lines, e);
    check_integer(lines, e);
    return 0;
}
