#include "workbench/critical_cell.hpp"

#include "records/run_time_error.hpp"

namespace workbench {

std::string report_with_line_breaks(const std::string& report_text, std::string_view line_break)
{
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = report_text.find("\r\n"); at != std::string::npos; at = report_text.find("\r\n", from)) {
        text.append(report_text, from, at - from).append(line_break);
        from = at + 2;
    }
    return text.append(report_text, from);
}

critical_cell compute_cell(double alpha, std::int32_t n_observations, std::int32_t degrees_of_freedom, bool with_exact)
{
    critical_cell cell;
    try {
        const std::optional<critical::critical_value> course =
            critical::compute_critical_value(alpha, n_observations, degrees_of_freedom);
        if (!course) {
            return cell;
        }
        cell.status = cell_status::value;
        cell.course = *course;
    } catch (const records::run_time_error& error) {
        cell.status = cell_status::failed;
        cell.error = report_with_line_breaks(error.report_text(), " ");
        return cell;
    }
    if (with_exact) {
        // alpha now holds the level actually used (0 replaced by 0.05).
        cell.exact = exact_critical_value(alpha, n_observations, degrees_of_freedom);
    }
    return cell;
}

}  // namespace workbench
