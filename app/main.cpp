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

// An X display that answers.  A DISPLAY naming a server that is gone would
// make the toolkit abort at start; the terminal serves instead.
bool x_display_answers()
{
    if (!set("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A windowing system to open: an X display, or a platform chosen explicitly
// for the toolkit (the tests use the offscreen one).
bool display_available()
{
    return set("QT_QPA_PLATFORM") || x_display_answers();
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
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is fd itself: those below it are open.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened != fd)
            std::_Exit(1);  // no safe way to run at all
    }
}

int run_on_terminal()
{
    // A reader that goes away must not kill the run mid-record.
    std::signal(SIGPIPE, SIG_IGN);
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
    if (display_available())
        return dialogue_window::run_window_program(argc, argv);
#else
    (void)argc;
    (void)argv;
#endif
    return run_on_terminal();
}
