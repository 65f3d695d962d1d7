// The tau test calculator.  It reads no configuration; its one argument,
// --version, prints the version and opens nothing.

#include "dialogue/dialogue.hpp"
#include "dialogue/terminal_window.hpp"
#include "project_version/project_version.hpp"

#ifdef TESTETAU_HAS_WINDOW
#include "dialogue_window/window_program.hpp"

#include <xcb/xcb.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

#ifdef TESTETAU_HAS_WINDOW
bool set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// The connection that found the X display answering.  It stays open while
// the window runs: an X server with no other client resets itself when its
// last client leaves, and a toolkit connecting during that reset aborts.
class x_display_probe {
public:
    x_display_probe() : connection_(set("DISPLAY") ? xcb_connect(nullptr, nullptr) : nullptr) {}
    ~x_display_probe()
    {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
    }
    x_display_probe(const x_display_probe&) = delete;
    x_display_probe& operator=(const x_display_probe&) = delete;

    // A DISPLAY naming a server that is gone would make the toolkit abort at
    // start; the terminal serves instead.
    bool answers() const { return connection_ != nullptr && xcb_connection_has_error(connection_) == 0; }

private:
    xcb_connection_t* connection_;
};

// A windowing system to open: an X display, or a platform chosen explicitly
// for the toolkit (the tests use the offscreen one).
bool display_available(const x_display_probe& probe)
{
    return set("QT_QPA_PLATFORM") || probe.answers();
}
#endif

// A standard descriptor the program was started without would be handed to
// the next file opened, the report file: the dialogue would then be written
// into it, or the answers read from it.  Each closed one is opened on
// /dev/null before anything else, standard input for writing only and the
// others for reading only, so that using it fails instead of passing
// silently: no input (end of file), output that cannot be written.
void open_closed_standard_descriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor is fd itself: those below it are open.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened != fd) {
            std::_Exit(1);  // no safe way to run at all
        }
    }
}

int run_on_terminal()
{
    // A reader that goes away, or a file size limit that a redirected
    // output reaches, must not kill the run mid-record: the write fails
    // instead, and the run says so.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    dialogue::terminal_window terminal(stdin, stdout, stderr, !isatty(STDIN_FILENO));
    return dialogue::run_dialogue(terminal);
}

}  // namespace

int main(int argc, char** argv)
{
    open_closed_standard_descriptors();
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("testetau %s\n", project_version::version);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
#ifdef TESTETAU_HAS_WINDOW
    const x_display_probe probe;
    if (display_available(probe)) {
        return dialogue_window::run_window_program(argc, argv);
    }
#else
    (void)argc;
    (void)argv;
#endif
    return run_on_terminal();
}
