// How long critical-tau takes as a script calls it: whole runs of the
// program, from the spawn to its exit, the median of 20 runs per form,
// beside the target of 5 ms wall for the plain form.  The forms that draw
// no PNG load no toolkit; the PNG run, which loads the PNG writer and Qt,
// is shown for comparison.  Beside the wall time, the CPU time the child
// used (user and system, from wait4), which a busy machine does not
// inflate, and the same for /bin/true: what any program's start costs here.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int runs = 20;
constexpr double plain_target_ms = 5.0;

struct form {
    const char* name;
    std::vector<std::string> arguments;
    bool targeted;  // the plain form: the target is set for it
};

struct run_time {
    double wall_ms = -1.0;  // negative when the run did not exit with status 0
    double cpu_ms = 0.0;
};

double ms_of(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// One whole run of program, its output thrown away.
run_time run_once(std::string program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    using clock = std::chrono::steady_clock;
    const clock::time_point start = clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    int status = 0;
    rusage usage{};
    const bool waited = spawned == 0 && wait4(child, &status, 0, &usage) == child;
    const clock::time_point end = clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            ms_of(usage.ru_utime) + ms_of(usage.ru_stime)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2.0;
}

}  // namespace

int main()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tool-start-" + std::to_string(getpid()));
    std::filesystem::create_directory(folder);
    const std::string levelling = EXAMPLES "/levelling/";
    const std::array<form, 6> forms{{
        {"critical-tau 0.05 10 5", {"0.05", "10", "5"}, true},
        {"critical-tau 0.01 50 30", {"0.01", "50", "30"}, false},
        {"table --n 5..50:5 --r 2..10", {"table", "--n", "5..50:5", "--r", "2..10"}, false},
        {"test residuals.csv --r 8", {"test", EXAMPLES "/residuals.csv", "--r", "8"}, false},
        {"adjust (example network)",
         {"adjust", levelling + "observations.csv", "--fixed", levelling + "fixed_heights.csv"},
         false},
        {"table ... --plot tau.png (Qt)",
         {"table", "--n", "5,10", "--r", "3", "--plot", (folder / "tau.png").string()},
         false},
    }};
    std::printf("whole runs of %s, median of %d runs in ms: wall time (its least), CPU time of the child\n",
                CRITICAL_TAU_TOOL, runs);
    std::printf("%-32s %8s %8s %8s  %s\n", "form", "wall", "least", "cpu", "target (wall)");
    int status = 0;
    const auto measure = [&](const char* name, const std::string& program, const std::vector<std::string>& arguments,
                             bool targeted) {
        std::vector<double> wall;
        std::vector<double> cpu;
        for (int run = 0; run < runs; ++run) {
            const run_time time = run_once(program, arguments);
            wall.push_back(time.wall_ms);
            cpu.push_back(time.cpu_ms);
        }
        if (*std::min_element(wall.begin(), wall.end()) < 0.0) {
            std::printf("%-32s failed\n", name);
            status = 1;
            return;
        }
        const double wall_median = median(wall);
        char target[32] = "-";
        if (targeted) {
            std::snprintf(target, sizeof target, "< %.0f ms %s", plain_target_ms,
                          wall_median < plain_target_ms ? "met" : "MISSED");
        }
        std::printf("%-32s %8.2f %8.2f %8.2f  %s\n", name, wall_median, *std::min_element(wall.begin(), wall.end()),
                    median(cpu), target);
    };
    measure("/bin/true (any program)", "/bin/true", {}, false);
    for (const form& f : forms) {
        measure(f.name, CRITICAL_TAU_TOOL, f.arguments, f.targeted);
    }
    std::filesystem::remove_all(folder);
    return status;
}
