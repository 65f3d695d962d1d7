// Fuzz target: the numeric fields of the record writer.  Fw.d of any double
// is checked against a reference built on the exact decimal value of the
// double (big-integer arithmetic, no floating-point formatting at all), and
// Iw of any integer against snprintf.
//
// Input: 8 bytes of the double's bit pattern, then one byte each for w and d.

#include "records/write.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A non-negative big integer in base 10^9, least significant limb first.
using big = std::vector<std::uint32_t>;
constexpr std::uint32_t limb_base = 1'000'000'000;

void multiply(big& n, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (auto& limb : n) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % limb_base);
        carry = product / limb_base;
    }
    while (carry != 0) {
        n.push_back(static_cast<std::uint32_t>(carry % limb_base));
        carry /= limb_base;
    }
}

std::string decimal(const big& n)
{
    std::string out = std::to_string(n.back());
    for (auto it = n.rbegin() + 1; it != n.rend(); ++it) {
        const std::string limb = std::to_string(*it);
        out += std::string(9 - limb.size(), '0') + limb;
    }
    return out;
}

// The exact value of a finite, non-zero |v| as digits D and a scale s with
// |v| = D x 10^-s: v = m x 2^q, and for q < 0, m x 2^q = m x 5^-q x 10^q.
std::pair<std::string, int> exact_decimal(double v)
{
    int q = 0;
    const double fraction = std::frexp(std::fabs(v), &q);
    // 53 bits of significand as an integer: |v| = m x 2^(q - 53).
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    q -= 53;
    big n{static_cast<std::uint32_t>(m % limb_base), static_cast<std::uint32_t>(m / limb_base % limb_base),
          static_cast<std::uint32_t>(m / limb_base / limb_base)};
    while (n.size() > 1 && n.back() == 0) {
        n.pop_back();
    }
    for (int k = 0; k < q; ++k) {
        multiply(n, 2);
    }
    for (int k = 0; k < -q; ++k) {
        multiply(n, 5);
    }
    return {decimal(n), std::max(-q, 0)};
}

// Adds one to a decimal digit string ("" -> "1", "99" -> "100").
std::string plus_one(std::string digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return "1" + digits;
}

// Fw.d as the field rule reads: 17 significant digits rounded half up, then
// at most 16 of the digits the field needs, rounded half up, then the text
// built from the count of units of 10^-d that result.
std::string reference_field(double v, int w, int d)
{
    std::string digits = "0";
    int e = 0;
    if (v != 0) {
        const auto [exact, scale] = exact_decimal(v);
        e = static_cast<int>(exact.size()) - scale;
        digits = exact.substr(0, 17);
        digits.resize(17, '0');
        if (exact.size() > 17 && exact[17] >= '5') {
            digits = plus_one(digits);
            if (digits.size() > 17) {
                digits.pop_back();
                ++e;
            }
        }
    }
    std::string text;
    if (e < -d) {
        text = "." + std::string(static_cast<std::size_t>(d), '0');
    } else {
        const int n = e + d;
        const int keep = std::min(n, 16);
        std::string units = digits.substr(0, static_cast<std::size_t>(keep));
        if (static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5') {
            units = plus_one(units);
        }
        units.append(static_cast<std::size_t>(n - keep), '0');
        units.erase(0, std::min(units.find_first_not_of('0'), units.size()));
        const bool negative = std::signbit(v) && !units.empty();
        const auto decimals = static_cast<std::size_t>(d);
        if (units.size() < decimals) {
            units.insert(0, decimals - units.size(), '0');
        }
        std::string whole = units.substr(0, units.size() - decimals);
        // Below 1 the field shows no zero before the point, unless it has no decimals.
        if (whole.empty() && d == 0) {
            whole = "0";
        }
        text = (negative ? "-" : "") + whole + "." + units.substr(units.size() - decimals);
    }
    if (text.size() > static_cast<std::size_t>(w)) {
        return std::string(static_cast<std::size_t>(w), '*');
    }
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

std::string reference_special(double v, int w)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    std::string text = std::isinf(v)                       ? "1#INF"
                       : bits == 0xFFF8000000000000u       ? "1#IND"
                       : (bits & 0x0008000000000000u) != 0 ? "1#QNAN"
                                                           : "1#SNAN";
    text.resize(static_cast<std::size_t>(w), '.');
    return text;
}

void check(bool condition, const std::string& got, const std::string& expected)
{
    if (!condition) {
        std::fprintf(stderr, "field text \"%s\", reference \"%s\"\n", got.c_str(), expected.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10) {
        return 0;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const double v = std::bit_cast<double>(bits);
    const int w = 1 + data[8] % 40;
    const int d = data[9] % 24;

    const std::string field = records::real_field_text(v, w, d);
    const std::string expected = std::isfinite(v) ? reference_field(v, w, d) : reference_special(v, w);
    check(field == expected, field, expected);

    const auto i = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    char text[16];
    std::snprintf(text, sizeof text, "%d", i);
    const std::string integer = records::integer_field_text(i, w);
    const std::string integer_expected = std::strlen(text) > static_cast<std::size_t>(w)
                                             ? std::string(static_cast<std::size_t>(w), '*')
                                             : std::string(static_cast<std::size_t>(w) - std::strlen(text), ' ') + text;
    check(integer == integer_expected, integer, integer_expected);
    return 0;
}
