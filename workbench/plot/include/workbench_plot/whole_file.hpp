#pragma once
// Files written whole or not at all: beside its place, every write checked,
// then renamed over it, so that a full disk or a size limit keeps the old file.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace workbench_plot {

// A file that cannot be written; the message names it and says why.
class file_error : public std::runtime_error {
public:
    explicit file_error(const std::string& message) : std::runtime_error(message) {}
};

// Writes bytes to path, the name taken as the bytes given.  An existing
// regular file (or the regular file a symbolic link names) is replaced only
// once the new one is complete, and keeps its permissions; a read-only one,
// and anything else there (a FIFO, a device, a folder), is refused.  Throws file_error, with
// the reason, and leaves nothing behind when it cannot.
void write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// A file to write among others: where, and its bytes.
struct file_to_write {
    std::filesystem::path path;
    std::string bytes;
};

// Writes the files as write_whole_file writes one, all or none: every one
// is complete beside its place before the first is renamed over it, so that
// one that cannot be written leaves every old file as it was.
void write_whole_files(const std::vector<file_to_write>& files);

}  // namespace workbench_plot
