// The user-defined tracking points of a milling tool: the dialog "User
// Defined Tracking Points" that lists the tool's points (its tag list 1060)
// and adds, modifies and deletes them at once, and the tool dialog's push
// button 8055 "Tracking Points" that opens it.
#pragma once

#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

// The point being edited.
struct UI_TRACKPOINT_rec_s {
  int z_offset_on;
  int adjust_on;
  int cutcom_on;
  int adjust_register;
  int cutcom_register;
  double diameter;
  double distance;
  double z_offset;
  unsigned point;  // the point shown; 0 none
  char name[33];
};

// The longest name a tracking point keeps; longer names are cut.
constexpr int UI_TOOL_kTrackpointNameLength = 32;

// The name made unique against `taken` (the names of the other points): an
// unused name comes back as it is; a used one is split at its last '_' when
// only digits follow (none counts, a number past the int range does not) and
// numbered "%s_%d" from that number (else from 0 on the whole name) up to the
// first unused one, the stem cut so that the result keeps at most 32
// characters. `changed` (may be null) says whether the name had to change.
std::string UI_TOOL_unique_trackpoint_name(const std::string& name, const std::vector<std::string>& taken,
                                           bool* changed);

// Runs the dialog for the tool; answers 0. An object that is no tool gets
// the error "Trackpoint Definition" / "Invalid object type for Trackpoints."
// and no dialog.
int UI_TOOL_edit_mill_trackpoints(ZQS::PARAM* tool);

// Item 8055: one int of data, a push button "Tracking Points" that opens the
// dialog for the dialog's tool.
void* UI_CUTTER__cre_trackpoint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_CUTTER__bld_trackpoint(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_CUTTER__act_trackpoint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);

extern const UI_PARAM_item_ops_s UI_CUTTER_trackpoint_ops;  // 8055
