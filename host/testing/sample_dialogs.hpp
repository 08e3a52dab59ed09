// The item lists of the dialog classes the host registers for the sample's
// objects (the demo host's creator table): the planar-milling class of
// CAVITY_MILL and FLOOR_FINISH, the drilling class of DRILLING, the group
// dialog of programs, methods and workpieces, and the MCS dialog. One list
// each, which the demo host's classes and the tests of their dialogs share.
// 9201-9203 are the demo host's own items (stepover, depth per cut and its
// Cut Levels button); the others are the library's.
#pragma once

#include <vector>

#include "host/cam/items_list.hpp"

namespace host::testing {

// An item list of a dialog from its ids, the labels left empty (the dialog's own).
inline std::vector<CAM_item_id_s> item_ids(const std::vector<int>& ids) {
  std::vector<CAM_item_id_s> out;
  for (int id : ids) {
    CAM_item_id_s item{};
    item.id = id;
    out.push_back(item);
  }
  return out;
}

inline constexpr int kSamplePlanarMillingItems[] = {
    9201, 9202, 1000, 2011, 2009, 2001, 2024, 2014, 2016, 2020, 4118, 4119, 4127, 2015, 2018, 2019, 2025, 4143,
    4177, 4186, 4181, 4172, 4162, 4059, 2021, 2022,
    // The From point, the clearance plane and the smart object action.
    4016, 4020, 4023,
    // Machine Control and the reference tool.
    2002, 2026,
    // The demo host's own Cut Levels button.
    9203,
    // In Process Workpiece and the items it greys.
    4149, 4171, 4079, 4196,
    // Boundary Geometry: its Select opens the boundary-list dialog.
    4060};
inline constexpr int kSampleDrillingItems[] = {9202, 1000, 2001, 2009, 2010, 2024, 2025, 2020, 4127};

struct SampleDialogItem {
  int id;
  const char* label;
};
// The group dialog's items: tolerances, stocks, feeds, material, orientation,
// Max Cut Width and (last, so that the indexes scripts use stay) the geometry.
inline constexpr SampleDialogItem kSampleGroupItems[] = {
    {4037, "Tolerances"},      {4116, "Part Side & Floor Stocks"}, {4080, "Merge Distance"},
    {4000, "Feed"},            {4043, "Feed Side Cut"},            {4114, "Part Material"},
    {4163, "Control Point"},   {4039, "Spindle Axis"},             {4040, "Tool Orientation"},
    {4041, "Tool Position"},   {4042, "Tool Track"},               {4192, "Plunge Direction"},
    {4191, "Max Cut Width"},   {4059, "Geometry"},
};
inline constexpr SampleDialogItem kSampleCsysItems[] = {
    {4003, "MCS"},
    {4002, "RCS"},
    {4178, "Coordinate System Purpose"},
    {4179, "Special Output"},
};

}  // namespace host::testing
