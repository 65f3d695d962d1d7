// The choice of the tool's language and the look-up of its texts.

#include "textio/translation.hpp"

#if defined(__EMSCRIPTEN__)
#include "message_catalogue.hpp"

#include <optional>
#else
#include <libintl.h>
#endif

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace textio {

bool portuguese_wanted(const char* lc_all, const char* lc_messages, const char* lang)
{
    for (const char* setting : {lc_all, lc_messages, lang}) {
        if (setting == nullptr || *setting == '\0') {
            continue;
        }
        const std::string_view name(setting);
        return name == "pt" || name.starts_with("pt_") || name.starts_with("pt.") || name.starts_with("pt@");
    }
    return false;
}

#if defined(__EMSCRIPTEN__)
namespace {

// The browser edition's C library cannot read the catalogue, so it is read
// here, once, and kept: the tool runs many times in one process, each run
// choosing its language, and a text looked up stays valid.
struct browser_language {
    std::optional<message_catalogue> portuguese;
    bool chosen = false;
};

browser_language& language()
{
    static browser_language state;
    return state;
}

}  // namespace

void choose_language(const std::filesystem::path& locale_folder)
{
    browser_language& state = language();
    state.chosen = portuguese_wanted(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    if (state.chosen && !state.portuguese) {
        state.portuguese =
            message_catalogue::read(locale_folder / "pt_BR" / "LC_MESSAGES" / (std::string(text_domain) + ".mo"));
    }
}

const char* tr(const char* msgid)
{
    const browser_language& state = language();
    const char* translated = state.chosen ? state.portuguese->find(msgid) : nullptr;
    return translated != nullptr ? translated : msgid;
}
#else
void choose_language(const std::filesystem::path& locale_folder)
{
    if (!portuguese_wanted(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))) {
        return;
    }
    // Only the messages change: numbers keep their point.  gettext reads no
    // catalogue in the C locale, and a machine may lack the Portuguese one:
    // C.UTF-8 then stands in, and LANGUAGE names the catalogue.
    if (std::setlocale(LC_MESSAGES, "") == nullptr || std::string_view(std::setlocale(LC_MESSAGES, nullptr)) == "C") {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    setenv("LANGUAGE", "pt_BR", 1);
    bindtextdomain(text_domain, locale_folder.c_str());
    bind_textdomain_codeset(text_domain, "UTF-8");
    // The C library's own messages (strerror's) in UTF-8 too: otherwise
    // they come in the character set of LC_CTYPE, ASCII in the C locale,
    // "diret?rio" for "diretório".
    bind_textdomain_codeset("libc", "UTF-8");
}

const char* tr(const char* msgid)
{
    return dgettext(text_domain, msgid);
}
#endif

}  // namespace textio
