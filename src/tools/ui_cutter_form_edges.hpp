// The two row tables of the tool dialog: the edges of a form turning tool
// (Form Tool Edges, 8085) and the steps of a step drill (Step Parameters,
// 8052). Each shows its rows in a list with Add, Edit and Remove; Add and
// Edit open a small sub-dialog of real fields, and the rows are written to
// the tool's parallel array attributes after every change.
#pragma once

#include "framework/ui_param_item_protocol.hpp"

// Rows each table holds at most: the tool's arrays have room for no more.
constexpr int UI_CUTTER_kFormEdgeCapacity = 30;
constexpr int UI_CUTTER_kStepCapacity = 20;

extern const UI_PARAM_item_ops_s UI_CUTTER_form_edges_ops;     // 8085
extern const UI_PARAM_item_ops_s UI_CUTTER_step_parameters_ops;  // 8052
