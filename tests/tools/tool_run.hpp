#pragma once
// critical-tau run as a user runs it, its two output streams kept apart, and
// a scratch folder for the files it reads and writes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tool_support {

struct tool_run {
    std::string output;  // standard output
    std::string errors;  // standard error
    int exit_status = -1;
};

// arguments as a shell would split them (quote names with blanks).
tool_run run_tool(const std::string& arguments);

// The same with every file it writes limited to file_size_limit bytes (a
// full disk as the tool meets it: a write beyond the limit fails).
tool_run run_tool_limited(std::uint64_t file_size_limit, const std::string& arguments);

// The same with the language settings (LANG, LC_ALL, LC_MESSAGES, LANGUAGE)
// cleared and then set as settings gives them, e.g. "LANG=pt_BR.UTF-8".
tool_run run_tool_with(const std::string& settings, const std::string& arguments);

// Another copy of the program, run as run_tool runs the one built.
tool_run run_program(const std::filesystem::path& program, const std::string& arguments);

// A fresh folder, removed with everything in it when the object goes.
class scratch_folder {
public:
    scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    ~scratch_folder();

    const std::filesystem::path& path() const noexcept { return path_; }
    // Writes text to the file name in the folder and gives its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);

// The residual file of examples/, quoted for run_tool's command line.
inline const std::string example_residuals = std::string("'") + EXAMPLE_RESIDUALS + "'";

// text with every placeholder replaced by by.
std::string replaced(std::string text, const std::string& placeholder, const std::string& by);

// The parts of text between separators.
std::vector<std::string> split(const std::string& text, char separator);

// The lines of a text, each without its line end; a last line without one is left out.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace tool_support
