// The choice of the tool's language and the look-up of its texts.

#include "workbench/translation.hpp"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace workbench {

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
}

const char* tr(const char* msgid)
{
    return dgettext(text_domain, msgid);
}

}  // namespace workbench
