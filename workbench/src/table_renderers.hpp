#pragma once
// The layouts behind render_table.

#include "textio/output_format.hpp"
#include "workbench/critical_table.hpp"

#include <string>

namespace workbench::detail {

// One grid per level: rows n, columns r.  Not for JSON.
std::string render_grid(const critical_table& table, textio::output_format format, int digits);

// One row per cell with the exact values.  Not for JSON.
std::string render_list(const critical_table& table, textio::output_format format, int digits);

std::string render_json(const critical_table& table, int digits);

// A number of a cell, marked where the cell's value is the bisection's.
std::string marked_value(const critical_cell& cell, double value, int digits);

// The course tau of a cell, marked, or its marker ("-" or "error").
std::string course_tau_text(const critical_cell& cell, int digits);

// The note under a table with values of the bisection, or nothing.
std::string unproven_table_note(const critical_table& table, textio::output_format format);

}  // namespace workbench::detail
