#pragma once
// A strict JSON reader (RFC 8259) for the fuzz targets: it checks that the
// tool's JSON parses, independently of the code that writes it, and gives
// the values back exactly: strings as UTF-8 with every escape decoded,
// numbers through std::from_chars (correctly rounded, subnormals included).

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz_checks {

struct json_value {
    enum class kind { null, boolean, number, string, array, object };
    kind type = kind::null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<json_value> items;  // of an array
    // Of an object, in order: each name and its value.
    std::vector<std::string> names;
    std::vector<json_value> values;

    const json_value* member(std::string_view name) const
    {
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (names[k] == name) {
                return &values[k];
            }
        }
        return nullptr;
    }
};

class json_reader {
public:
    explicit json_reader(std::string_view text) : text_(text) {}

    // The document, or std::nullopt when the text is not exactly one JSON value.
    std::optional<json_value> document()
    {
        json_value value;
        if (!read_value(value, 0)) {
            return std::nullopt;
        }
        skip_blanks();
        if (at_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    static constexpr int deepest = 64;

    void skip_blanks()
    {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    bool take(char c)
    {
        skip_blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool take_word(std::string_view word)
    {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    bool read_value(json_value& value, int depth)
    {
        skip_blanks();
        if (at_ >= text_.size() || depth > deepest) {
            return false;
        }
        const char c = text_[at_];
        if (c == '{') {
            value.type = json_value::kind::object;
            return read_object(value, depth);
        }
        if (c == '[') {
            value.type = json_value::kind::array;
            return read_array(value, depth);
        }
        if (c == '"') {
            value.type = json_value::kind::string;
            return read_string(value.text);
        }
        if (take_word("true") || take_word("false")) {
            value.type = json_value::kind::boolean;
            value.boolean = c == 't';
            return true;
        }
        if (take_word("null")) {
            return true;
        }
        value.type = json_value::kind::number;
        return read_number(value.number);
    }

    bool read_object(json_value& value, int depth)
    {
        ++at_;
        if (take('}')) {
            return true;
        }
        do {
            std::string key;
            json_value member;
            skip_blanks();
            if (at_ >= text_.size() || text_[at_] != '"' || !read_string(key) || !take(':') ||
                !read_value(member, depth + 1)) {
                return false;
            }
            value.names.push_back(std::move(key));
            value.values.push_back(std::move(member));
        } while (take(','));
        return take('}');
    }

    bool read_array(json_value& value, int depth)
    {
        ++at_;
        if (take(']')) {
            return true;
        }
        do {
            json_value item;
            if (!read_value(item, depth + 1)) {
                return false;
            }
            value.items.push_back(std::move(item));
        } while (take(','));
        return take(']');
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool read_number(double& number)
    {
        const std::size_t start = at_;
        const auto digits = [this] {
            const std::size_t first = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                ++at_;
            }
            return at_ - first;
        };
        if (at_ < text_.size() && text_[at_] == '-') {
            ++at_;
        }
        const std::size_t whole = at_;
        if (digits() == 0 || (text_[whole] == '0' && at_ - whole > 1)) {
            return false;
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (digits() == 0) {
                return false;
            }
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            if (digits() == 0) {
                return false;
            }
        }
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, number);
        return error == std::errc{} && end == text_.data() + at_;
    }

    bool read_hex4(std::uint32_t& unit)
    {
        if (at_ + 4 > text_.size()) {
            return false;
        }
        const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, unit, 16);
        if (error != std::errc{} || end != text_.data() + at_ + 4) {
            return false;
        }
        at_ += 4;
        return true;
    }

    static void append_utf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool read_escape(std::string& out)
    {
        if (at_ >= text_.size()) {
            return false;
        }
        const char c = text_[at_++];
        const std::string_view simple = "\"\\/bfnrt";
        const std::string_view meant = "\"\\/\b\f\n\r\t";
        if (const std::size_t k = simple.find(c); k != std::string_view::npos) {
            out += meant[k];
            return true;
        }
        std::uint32_t unit = 0;
        if (c != 'u' || !read_hex4(unit)) {
            return false;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;  // a low surrogate alone
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!take_word("\\u") || !read_hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(out, unit);
        return true;
    }

    bool read_string(std::string& out)
    {
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;  // a control character must be escaped
            }
            if (c == '\\') {
                if (!read_escape(out)) {
                    return false;
                }
            } else {
                out += c;
            }
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace fuzz_checks
