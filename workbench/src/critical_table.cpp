#include "workbench/critical_table.hpp"

#include "textio/input_error.hpp"

#include "compat/thread.hpp"
#include "textio/translation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace workbench {

using textio::input_error;
using textio::tr;
using textio::tr_format;

critical_table::critical_table(table_request request, std::vector<critical_cell> cells)
    : request_(std::move(request)), cells_(std::move(cells))
{}

const critical_cell& critical_table::cell(std::size_t alpha_index, std::size_t n_index, std::size_t r_index) const
{
    const std::size_t rows = request_.n_values.size();
    const std::size_t columns = request_.r_values.size();
    return cells_.at((alpha_index * rows + n_index) * columns + r_index);
}

std::size_t critical_table::failed_cells() const noexcept
{
    return static_cast<std::size_t>(std::count_if(
        cells_.begin(), cells_.end(), [](const critical_cell& cell) { return cell.course.failure() != nullptr; }));
}

std::size_t critical_table::unproven_cells() const noexcept
{
    return static_cast<std::size_t>(std::count_if(cells_.begin(), cells_.end(), [](const critical_cell& cell) {
        return cell.course && !cell.course->stop_proven;
    }));
}

void check_table_request(const table_request& request)
{
    if (request.alphas.empty() || request.n_values.empty() || request.r_values.empty()) {
        throw input_error(tr("a table needs at least one level, one n and one r"));
    }
    // Each list holds at most max_list_length entries, so the product fits.
    const std::size_t cells = request.alphas.size() * request.n_values.size() * request.r_values.size();
    if (cells > max_table_cells) {
        throw input_error(tr_format("a table of {} cells is too large (at most {} cells)", cells, max_table_cells));
    }
}

namespace {

// The cells shared out among threads one at a time, since one cell may take
// a million times longer than its neighbour.
class cell_pool {
public:
    cell_pool(const table_request& request, std::vector<critical_cell>& cells) : request_(request), cells_(cells) {}

    // Takes cells until none is left or a cell has thrown.
    void work()
    {
        const std::size_t rows = request_.n_values.size();
        const std::size_t columns = request_.r_values.size();
        critical::search_options options;
        options.walk_budget = request_.walk_budget;
        for (std::size_t i = next_.fetch_add(1); i < cells_.size() && !failed_; i = next_.fetch_add(1)) {
            try {
                cells_[i] = compute_cell(request_.alphas[i / (rows * columns)], request_.n_values[i / columns % rows],
                                         request_.r_values[i % columns], request_.exact, options);
            } catch (...) {
                const std::scoped_lock hold(lock_);
                failure_ = std::current_exception();
                failed_ = true;
                finished_.notify_all();
                return;
            }
            if (done_.fetch_add(1) + 1 == cells_.size()) {
                const std::scoped_lock hold(lock_);
                finished_.notify_all();
            }
        }
    }

    // On the calling thread: reports progress a few times a second until
    // every cell is done, then passes on what a cell threw.  The workers
    // wake it only at the end, so that thousands of quick cells do not each
    // cost a switch of threads.
    void wait(const progress_function& progress)
    {
        const auto finished = [this] { return done_ == cells_.size() || failed_; };
        std::size_t reported = 0;
        std::unique_lock hold(lock_);
        while (!finished_.wait_for(hold, std::chrono::milliseconds(50), finished)) {
            report(progress, reported, hold);
        }
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        report(progress, reported, hold);
    }

private:
    void report(const progress_function& progress, std::size_t& reported, std::unique_lock<std::mutex>& hold)
    {
        const std::size_t done = done_;
        if (!progress || done == reported) {
            return;
        }
        reported = done;
        hold.unlock();
        progress(done, cells_.size());
        hold.lock();
    }

    const table_request& request_;
    std::vector<critical_cell>& cells_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> done_{0};
    std::atomic<bool> failed_{false};
    std::mutex lock_;
    std::condition_variable finished_;
    std::exception_ptr failure_;
};

}  // namespace

critical_table compute_table(const table_request& request, const progress_function& progress, std::size_t threads)
{
    check_table_request(request);
    const std::size_t total = request.alphas.size() * request.n_values.size() * request.r_values.size();
    std::vector<critical_cell> cells(total);
    if (threads == 0) {
        threads = std::max(1U, std::thread::hardware_concurrency());
    }
    threads = std::min(threads, total);
    cell_pool pool(request, cells);
    {
        std::vector<compat::jthread> workers;
        workers.reserve(threads);
        try {
            for (std::size_t t = 0; t < threads; ++t) {
                workers.emplace_back([&pool] { pool.work(); });
            }
        } catch (const std::system_error&) {
            // No more threads to be had: those started do the work, or this
            // thread when none could be.
            if (workers.empty()) {
                pool.work();
            }
        }
        pool.wait(progress);
    }
    return critical_table(request, std::move(cells));
}

}  // namespace workbench
