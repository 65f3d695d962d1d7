#pragma once
// A GNU message catalogue (.mo) read into memory, for a C library whose
// gettext cannot read it (the browser edition's).

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace textio {

class message_catalogue {
public:
    // The catalogue in bytes, in either byte order; malformed bytes give an
    // empty catalogue, as gettext ignores a catalogue it cannot read.
    static message_catalogue parse(std::string_view bytes);
    // The catalogue in file; a missing or unreadable file gives an empty one.
    static message_catalogue read(const std::filesystem::path& file);

    // The translation of msgid (the singular of a plural entry), or nullptr
    // when the catalogue has none or an empty one.  It lives as long as the
    // catalogue.
    const char* find(std::string_view msgid) const;
    // Every msgid with its translation.
    const std::unordered_map<std::string, std::string>& texts() const noexcept { return texts_; }

private:
    std::unordered_map<std::string, std::string> texts_;
};

}  // namespace textio
