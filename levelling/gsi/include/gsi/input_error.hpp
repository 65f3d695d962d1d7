#pragma once
// A GSI file that cannot be read as the levelling it should hold, by kind,
// with the line of the file it was found on.  Each is a textio::input_error,
// so the tool reports it with its usage status like any other bad input.

#include "textio/input_error.hpp"

#include <cstddef>
#include <string>

namespace gsi {

enum class problem {
    unreadable_file,   // a folder, a file that cannot be opened or read, or one too large
    not_gsi,           // the first block is no GSI block at all
    unreadable_word,   // a word of the wrong length, a bad sign, a number that is no number
    unknown_unit,      // a unit code the reader does not know (or an angle where a length is due)
    mixed_word_sizes,  // a GSI-8 word in a GSI-16 block, or the other way round
    no_line,           // no 41 block: nothing says where a levelling line starts
    unknown_method,    // a 41 block with a measuring method the reader does not know
    no_start,          // a line without its start benchmark and height
    missing_reading,   // a station without a reading its method needs
    no_end,            // a line that ends without a whole station to its end benchmark
};

class input_error : public textio::input_error {
public:
    input_error(problem kind, std::size_t line, const std::string& message);

    problem kind() const noexcept { return kind_; }
    // The line of the file (1 for the first), 0 for the file as a whole.
    std::size_t line() const noexcept { return line_; }

private:
    problem kind_;
    std::size_t line_;
};

}  // namespace gsi
