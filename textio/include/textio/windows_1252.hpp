#pragma once
// Text that is not UTF-8 read as Windows-1252, the encoding spreadsheets set
// to Portuguese (Excel among them) save CSV files in, and the notes a reader
// leaves for the user when it did so.

#include <functional>
#include <string>
#include <string_view>

namespace textio {

// The UTF-8 of Windows-1252 text: every byte is one character (the five
// bytes the code page leaves unassigned keep their C1 control code points).
std::string windows_1252_to_utf8(std::string_view text);

// Where the readers' notes go ("residuos.csv: not UTF-8, read as
// Windows-1252"): a front end sets it once, before reading; by default the
// notes go nowhere.  The library itself never writes to a stream.
using note_sink = std::function<void(std::string_view note)>;
void set_note_sink(note_sink sink);
void leave_note(std::string_view note);

}  // namespace textio
