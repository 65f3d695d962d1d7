// Files written whole or not at all: a partial file beside the target, every
// write and the close checked, then renamed over the target.

#include "workbench_plot/whole_file.hpp"

#include "textio/translation.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace workbench_plot {

namespace {

[[noreturn]] void cannot_write(const std::filesystem::path& path, const std::string& reason)
{
    throw file_error(textio::tr_format("{}: cannot be written ({})", path.string(), reason));
}

[[noreturn]] void cannot_write(const std::filesystem::path& path, int error)
{
    cannot_write(path, std::strerror(error));
}

// Where the bytes go and the permissions they keep: the name itself, or the
// regular file its symbolic link names; exists is false for a new file.
struct target_file {
    std::filesystem::path path;
    bool exists = false;
    mode_t mode = 0;
};

target_file target_of(const std::filesystem::path& path)
{
    struct stat link_status {};
    if (::lstat(path.c_str(), &link_status) != 0) {
        if (errno != ENOENT) {
            cannot_write(path, errno);
        }
        return {path, false, 0};
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return {path, false, 0};  // a link to nothing: the link is replaced
    }
    if (!S_ISREG(status.st_mode)) {
        cannot_write(path, textio::tr("it is not a regular file, and only a regular file is replaced"));
    }
    // The rename would replace a file its owner has made read-only, or that
    // this user may not write, as if it were writable: refused as opening
    // it for writing would be, and for every user, so that a file protected
    // with chmod a-w stays protected.
    if ((status.st_mode & 0222) == 0) {
        cannot_write(path, EACCES);
    }
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        cannot_write(path, errno);
    }
    if (!S_ISLNK(link_status.st_mode)) {
        return {path, true, status.st_mode & 07777};
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        cannot_write(path, errno);
    }
    std::filesystem::path real(resolved);
    std::free(resolved);
    return {real, true, status.st_mode & 07777};
}

// The partial file, removed unless it was renamed into place.
class partial_file {
public:
    explicit partial_file(const std::filesystem::path& target, const std::filesystem::path& shown) : shown_(shown)
    {
        for (int attempt = 0; descriptor_ < 0; ++attempt) {
            path_ = target;
            path_ += ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
            descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor_ < 0 && (errno != EEXIST || attempt == 100)) {
                cannot_write(shown_, errno);
            }
        }
    }
    partial_file(const partial_file&) = delete;
    partial_file& operator=(const partial_file&) = delete;
    ~partial_file()
    {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        if (!renamed_) {
            ::unlink(path_.c_str());
        }
    }

    void write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                cannot_write(shown_, written < 0 ? errno : ENOSPC);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void set_mode(mode_t mode)
    {
        if (::fchmod(descriptor_, mode) != 0) {
            cannot_write(shown_, errno);
        }
    }

    // Flushed to the disk and closed, every step checked.
    void complete()
    {
        if (::fsync(descriptor_) != 0 && errno != EINVAL && errno != ENOTSUP) {
            cannot_write(shown_, errno);
        }
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0) {
            cannot_write(shown_, errno);
        }
    }

    // Once complete: renamed over the target.
    void put_in_place(const std::filesystem::path& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            cannot_write(shown_, errno);
        }
        renamed_ = true;
    }

private:
    std::filesystem::path shown_;
    std::filesystem::path path_;
    int descriptor_ = -1;
    bool renamed_ = false;
};

// A file written whole beside its target, not yet in its place.
struct prepared_file {
    target_file target;
    std::unique_ptr<partial_file> partial;
};

prepared_file prepared(const std::filesystem::path& path, std::string_view bytes)
{
    prepared_file file{target_of(path), nullptr};
    file.partial = std::make_unique<partial_file>(file.target.path, path);
    file.partial->write(bytes);
    if (file.target.exists) {
        file.partial->set_mode(file.target.mode);
    }
    file.partial->complete();
    return file;
}

}  // namespace

void write_whole_file(const std::filesystem::path& path, std::string_view bytes)
{
    const prepared_file file = prepared(path, bytes);
    file.partial->put_in_place(file.target.path);
}

void write_whole_files(const std::vector<file_to_write>& files)
{
    std::vector<prepared_file> ready;
    for (const file_to_write& file : files) {
        ready.push_back(prepared(file.path, file.bytes));
    }
    for (const prepared_file& file : ready) {
        file.partial->put_in_place(file.target.path);
    }
}

}  // namespace workbench_plot
