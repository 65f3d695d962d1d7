#pragma once
// The dialogue's warning for too few degrees of freedom, as a text of its
// own: the tool prints it too, without linking the dialogue.

#include <string_view>

namespace dialogue {

// The text of the second warning record, written when the degrees of freedom
// are 1 or less (it says "= 1" for all of them).
inline constexpr std::string_view degrees_of_freedom_warning = "  =====> GRAU DE LIBERDADE = 1, TAU NAO SERA CALCULADO";

}  // namespace dialogue
