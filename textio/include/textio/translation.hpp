#pragma once
// The texts of critical-tau in the user's language: each message goes
// through the tool's GNU gettext catalogue (po/), English when the user
// asks for no Portuguese or the catalogue is missing.

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <utility>

namespace textio {

// The gettext domain of the tool's catalogue: critical-tau.mo.
inline constexpr const char* text_domain = "critical-tau";

// Whether the environment asks for Portuguese: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty is "pt" or begins with
// "pt_" or "pt." (pt_BR.UTF-8, pt_PT.UTF-8, pt).
bool portuguese_wanted(const char* lc_all, const char* lc_messages, const char* lang);

// Turns the catalogue in locale_folder (share/locale) on when the
// environment asks for Portuguese; otherwise every text stays English.
// Works whether or not the machine has a Portuguese locale.
void choose_language(const std::filesystem::path& locale_folder);

// msgid itself, marked for the catalogue: for a text kept in a constant
// and looked up with tr where it is used.
constexpr const char* tr_noop(const char* msgid)
{
    return msgid;
}

// The text in the chosen language (msgid itself in English).
const char* tr(const char* msgid);

// The text of msgid in the chosen language, its {} filled with args.
template <typename... Args>
std::string tr_format(const char* msgid, Args&&... args)
{
    return fmt::format(fmt::runtime(tr(msgid)), std::forward<Args>(args)...);
}

}  // namespace textio
