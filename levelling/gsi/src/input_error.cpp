// The typed input errors of the GSI reader.

#include "gsi/input_error.hpp"

namespace gsi {

input_error::input_error(problem kind, std::size_t line, const std::string& message)
    : textio::input_error(message), kind_(kind), line_(line)
{}

}  // namespace gsi
