#pragma once
// A command line or an input file that the tool cannot take as it stands.
// The tool shows the message and ends with its usage status; nothing is
// computed from input that had to be guessed at.

#include <stdexcept>
#include <string>

namespace textio {

class input_error : public std::runtime_error {
public:
    explicit input_error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace textio
