// The browser edition reads the tool's catalogue with its own reader; GNU
// gettext, reading the same file, is the oracle for every text in it.

#include "message_catalogue.hpp"

#include "textio/translation.hpp"

#include <gtest/gtest.h>

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path locale_folder = TOOL_LOCALE_FOLDER;
const std::filesystem::path catalogue_file = locale_folder / "pt_BR" / "LC_MESSAGES" / "critical-tau.mo";

TEST(message_catalogue, finds_what_gettext_finds_for_every_text)
{
    const textio::message_catalogue catalogue = textio::message_catalogue::read(catalogue_file);
    ASSERT_GT(catalogue.texts().size(), 50U);
    ASSERT_NE(std::setlocale(LC_MESSAGES, "C.UTF-8"), nullptr);
    setenv("LANGUAGE", "pt_BR", 1);
    bindtextdomain(textio::text_domain, locale_folder.c_str());
    bind_textdomain_codeset(textio::text_domain, "UTF-8");
    for (const auto& [msgid, translation] : catalogue.texts()) {
        EXPECT_EQ(translation, dgettext(textio::text_domain, msgid.c_str())) << msgid;
        EXPECT_STREQ(catalogue.find(msgid), translation.c_str());
    }
    EXPECT_EQ(catalogue.find("a text the catalogue does not hold"), nullptr);
}

TEST(message_catalogue, is_empty_for_a_missing_or_malformed_file)
{
    EXPECT_TRUE(textio::message_catalogue::read(locale_folder / "missing.mo").texts().empty());
    for (const std::string& bytes : {std::string(), std::string("\xde\x12\x04\x95"),
                                     std::string("\xde\x12\x04\x95\0\0\0\0\x05\0\0\0\xff\xff\xff\x7f\0\0\0\0", 20)}) {
        EXPECT_TRUE(textio::message_catalogue::parse(bytes).texts().empty());
    }
}

}  // namespace
