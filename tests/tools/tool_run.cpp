// critical-tau run as a user runs it, and the scratch folders its tests work in.

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace tool_support {

namespace {

// The file-size limit of this process set for as long as the object lives,
// so that a child started meanwhile inherits it; none for std::nullopt.
class file_size_limit {
public:
    // Only RLIMIT_FSIZE is touched, and only when a size is given. The hard limit is kept as it
    // was, since raising it would need privileges.
    explicit file_size_limit(std::optional<std::uint64_t> bytes)
    {
        // The limit in force is saved so the destructor can put it back.
        getrlimit(RLIMIT_FSIZE, &previous_);
        if (bytes) {
            const rlimit limit{static_cast<rlim_t>(*bytes), previous_.rlim_max};
            // set_ records success, so the destructor restores only a limit this object actually
            // changed.
            set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
            EXPECT_TRUE(set_) << "cannot limit the file size";
        }
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;
    ~file_size_limit()
    {
        if (set_) {
            setrlimit(RLIMIT_FSIZE, &previous_);
        }
    }

private:
    rlimit previous_{};
    bool set_ = false;
};

// The program (the tool built, unless another is named) run after prefix
// (an env command, or nothing), with its files limited to limit bytes when
// one is given.
tool_run run_after(const std::string& prefix, const std::string& arguments,
                   std::optional<std::uint64_t> limit = std::nullopt,
                   const std::filesystem::path& program = CRITICAL_TAU_TOOL)
{
    // The folder holds the captured standard error and is removed when the run returns.
    const scratch_folder folder;
    const std::filesystem::path errors = folder.path() / "stderr";
    // Standard error goes to a file because popen gives only one stream, which is used for
    // standard output.
    const std::string command = prefix + "'" + program.string() + "' " + arguments + " 2>'" + errors.string() + "'";
    tool_run run;
    FILE* pipe = nullptr;
    {
        const file_size_limit limited(limit);
        pipe = popen(command.c_str(), "r");
    }
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    // Reads until end of file, so the whole of standard output is kept however long it is.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), got);
    }
    const int status = pclose(pipe);
    // -1 when the child did not exit normally, for instance when a signal killed it, as SIGXFSZ
    // does on going over the file-size limit.
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose, once the child has ended and its standard error is complete.
    run.errors = read_file(errors);
    return run;
}

}  // namespace

tool_run run_tool(const std::string& arguments)
{
    return run_after("", arguments);
}

tool_run run_tool_limited(std::uint64_t file_size_limit, const std::string& arguments)
{
    return run_after("", arguments, file_size_limit);
}

tool_run run_tool_with(const std::string& settings, const std::string& arguments)
{
    // The four locale variables are removed first, so only settings decides the language. Empty
    // settings leaves none set at all.
    return run_after("env -u LANG -u LC_ALL -u LC_MESSAGES -u LANGUAGE " + settings + " ", arguments);
}

tool_run run_program(const std::filesystem::path& program, const std::string& arguments)
{
    return run_after("", arguments, std::nullopt, program);
}

scratch_folder::scratch_folder()
{
    // mkdtemp replaces the XXXXXX in the buffer itself, giving a unique folder that only this
    // process made.
    std::string pattern = (std::filesystem::temp_directory_path() / "critical-tau-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    path_ = pattern;
}

scratch_folder::~scratch_folder()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the folder cannot be
    // removed.
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path scratch_folder::write(const std::string& name, const std::string& text) const
{
    const std::filesystem::path file = path_ / name;
    // Binary mode writes "\r\n" and NUL bytes exactly as given.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Text after the last line feed is dropped: "a\nb" gives only "a".
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', at)) {
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string replaced(std::string text, const std::string& placeholder, const std::string& by)
{
    // The search goes on past the inserted text, so a replacement that contains the placeholder is
    // not replaced again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + by.size())) {
        text.replace(at, placeholder.size(), by);
    }
    return text;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    std::string part;
    // getline yields no final empty part: "a,b," gives {"a", "b"}, and empty text gives no parts.
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

}  // namespace tool_support
