// The English and Portuguese names of the columns the tool reads.

#include "column_names.hpp"

#include "textio/translation.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace textio::detail {

namespace {

// The accented letters of Portuguese (and a few neighbours) in UTF-8, upper
// and lower case, with the letter each stands for.
constexpr std::array<std::pair<std::string_view, char>, 30> accented{{
    {"\u00e1", 'a'}, {"\u00e0", 'a'}, {"\u00e2", 'a'}, {"\u00e3", 'a'}, {"\u00e4", 'a'}, {"\u00c1", 'a'},
    {"\u00c0", 'a'}, {"\u00c2", 'a'}, {"\u00c3", 'a'}, {"\u00c4", 'a'}, {"\u00e9", 'e'}, {"\u00ea", 'e'},
    {"\u00e8", 'e'}, {"\u00c9", 'e'}, {"\u00ca", 'e'}, {"\u00ed", 'i'}, {"\u00cd", 'i'}, {"\u00f3", 'o'},
    {"\u00f4", 'o'}, {"\u00f5", 'o'}, {"\u00f6", 'o'}, {"\u00d3", 'o'}, {"\u00d4", 'o'}, {"\u00d5", 'o'},
    {"\u00fa", 'u'}, {"\u00fc", 'u'}, {"\u00da", 'u'}, {"\u00dc", 'u'}, {"\u00e7", 'c'}, {"\u00c7", 'c'},
}};

struct column_aliases {
    std::string_view english;
    std::initializer_list<std::string_view> portuguese;  // folded
};

// The Portuguese names of each column, folded; a column not listed has only
// its English name (dh, qvv, x, y read the same in both languages).  One
// table for every reader: "desvio" is the residual file's sigma_v and the
// network file's sigma alike.
// The English names are marked for the catalogue, whose messages name a
// missing column in the user's language.
const std::array<column_aliases, 17> aliases{{
    {tr_noop("name"), {"nome"}},
    {tr_noop("from"), {"de"}},
    {tr_noop("to"), {"para"}},
    {"v", {"residuo"}},
    {tr_noop("sigma_v"), {"desvio", "desvio_v"}},
    {"sigma", {"desvio"}},
    {tr_noop("distance"), {"distancia"}},
    {tr_noop("point"), {"ponto"}},
    {tr_noop("height"), {"altura", "cota", "altitude"}},
    {tr_noop("kind"), {"tipo"}},
    {tr_noop("at"), {"estacao", "em"}},
    {tr_noop("set"), {"serie", "conjunto"}},
    {tr_noop("value"), {"valor"}},
    {tr_noop("unit"), {"unidade"}},
    {tr_noop("sigma_unit"), {"unidade_sigma", "unidade_desvio"}},
    {tr_noop("status"), {"situacao", "estado"}},
    {"id", {"ident"}},
}};

}  // namespace

std::string folded_name(std::string_view field)
{
    std::string folded;
    std::size_t i = 0;
    while (i < field.size()) {
        const auto letter = std::find_if(accented.begin(), accented.end(), [&](const auto& entry) {
            return field.substr(i, entry.first.size()) == entry.first;
        });
        if (letter != accented.end()) {
            folded += letter->second;
            i += letter->first.size();
            continue;
        }
        const char c = field[i];
        folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        ++i;
    }
    return folded;
}

bool names_column(std::string_view field, std::string_view wanted)
{
    const std::string folded = folded_name(field);
    if (folded == wanted) {
        return true;
    }
    const auto column = std::find_if(aliases.begin(), aliases.end(),
                                     [&](const column_aliases& entry) { return entry.english == wanted; });
    return column != aliases.end() &&
           std::find(column->portuguese.begin(), column->portuguese.end(), folded) != column->portuguese.end();
}

}  // namespace textio::detail
