// The dialogue's call of the critical value: the computation itself is
// critical::compute_critical_value; this layer writes back what the dialogue
// shows and turns a failure into the run's MATH report.

#include "dialogue/critical_tau.hpp"

#include "critical/critical_value.hpp"
#include "records/run_time_error.hpp"
#include "records/units.hpp"
#include "records/write.hpp"

#include <atomic>

namespace dialogue {

namespace {

// Set by the window thread, read by the worker between search points.
std::atomic<checkpoint_function> search_checkpoint{nullptr};

void pass_checkpoint()
{
    const checkpoint_function checkpoint = search_checkpoint.load(std::memory_order_acquire);
    if (checkpoint != nullptr) {
        checkpoint();
    }
}

void write_warning_records()
{
    records::write_list_directed(records::console_unit);
    records::write_list_directed(records::console_unit, {degrees_of_freedom_warning});
}

}  // namespace

void critical_tau(double& alpha, std::int32_t& n_observations, std::int32_t& degrees_of_freedom, double& tau)
{
    critical::search_options options;
    options.checkpoint = pass_checkpoint;
    const critical::critical_result result =
        critical::compute_critical_value(alpha, n_observations, degrees_of_freedom, options);
    if (result.not_computed()) {
        write_warning_records();
        return;
    }
    if (const critical::math_error* failure = result.failure()) {
        throw records::run_time_error(failure->number(), failure->report_text());
    }
    alpha = result->alpha;
    tau = result->tau;
}

void set_search_checkpoint(checkpoint_function checkpoint) noexcept
{
    search_checkpoint.store(checkpoint, std::memory_order_release);
}

}  // namespace dialogue
