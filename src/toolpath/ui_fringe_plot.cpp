/*
 * Answers null for every input, without reading the record it gets.
 */
#include "toolpath/ui_fringe_plot.hpp"

IFringePlot* FringePlot_Factory::Create(const ANALYZE_IPW_input_data_s*) { return nullptr; }
