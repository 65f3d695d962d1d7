// Fuzz target: the whole dialogue on the terminal, with the input as its
// standard input.  Every run must end the way the program ends a run: exit
// code 0 after the stop message, or 1 after a run-time error report on the
// error stream.  A long quantile search is cut short by a time cap, so that
// one input cannot stall the fuzzer.
//
// The report file ".txt" is created in the working directory: run the
// fuzzer in a directory of its own.

#include "dialogue/critical_tau.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/terminal_window.hpp"
#include "records/console_connection.hpp"
#include "records/units.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using search_clock = std::chrono::steady_clock;

// Searches longer than this are cut short: the long searches have their own
// tests and benchmarks, the fuzzer wants many short runs.
constexpr auto search_time_cap = std::chrono::milliseconds(50);
search_clock::time_point run_started;

struct search_cut_short {};

void cap_search_time()
{
    if (search_clock::now() - run_started > search_time_cap) {
        throw search_cut_short{};
    }
}

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file = std::unique_ptr<std::FILE, file_closer>;

// A stream that collects what is written to it.
class memory_stream {
public:
    memory_stream() : stream_(open_memstream(&data_, &size_)) {}
    ~memory_stream()
    {
        stream_.reset();
        std::free(data_);
    }
    memory_stream(const memory_stream&) = delete;
    memory_stream& operator=(const memory_stream&) = delete;

    std::FILE* get() const { return stream_.get(); }
    std::string text()
    {
        std::fflush(stream_.get());
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    file stream_;
};

constexpr std::string_view stop_words = "Stop - Program terminated.";

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // fmemopen refuses an empty buffer; an empty input is /dev/null.
    file in(size == 0 ? std::fopen("/dev/null", "r") : fmemopen(const_cast<std::uint8_t*>(data), size, "r"));
    memory_stream out;
    memory_stream err;
    check(in && out.get() && err.get());

    dialogue::set_search_checkpoint(cap_search_time);
    run_started = search_clock::now();
    int exit_code = -1;
    {
        // Typed lines are not echoed, as on a terminal that shows them itself:
        // the echo would copy the input into the output, and the input may
        // spell any record (after the read's editing: tabs, cut lines, bytes
        // that are not text), so the output could no longer tell which
        // records the program wrote.
        dialogue::terminal_window terminal(in.get(), out.get(), err.get(), false);
        try {
            exit_code = dialogue::run_dialogue(terminal);
        } catch (const search_cut_short&) {
            // The run was stopped from outside, as Exit stops it in the window.
            records::close_all_units();
            records::console().attach(nullptr);
            return 0;
        }
    }
    const std::string shown = out.text();
    const std::string errors = err.text();
    if (exit_code == 0) {
        check(errors.empty());
        check(shown.ends_with("Stop - Program terminated.\n"));
    } else {
        check(exit_code == 1);
        check(errors.starts_with("run-time error "));
        check(shown.find(stop_words) == std::string::npos);
    }
    return 0;
}
