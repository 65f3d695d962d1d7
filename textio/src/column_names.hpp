#pragma once
// The names a CSV header may give the tool's columns: the English ones and
// their Portuguese counterparts, matched whatever their case and accents.

#include <string>
#include <string_view>

namespace textio::detail {

// The header field folded for comparison: ASCII letters in lower case and
// the accented Latin letters of Portuguese without their accents ("Distância"
// gives "distancia").
std::string folded_name(std::string_view field);

// Whether a header field names the column whose English name is wanted
// ("nome" names "name", "Resíduo" names "v").
bool names_column(std::string_view field, std::string_view wanted);

}  // namespace textio::detail
