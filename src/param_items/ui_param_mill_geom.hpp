// Milling geometry of parameter objects: which geometry types the items
// "Geometry" (4059) and "Boundary Geometry" (4060) offer, and how a body
// geometry dialog is prepared from the object and its answer written back
// (tolerances, topology check, the blank's kind and offsets).
#pragma once

#include <cstdint>

#include "host/cam/param_fwd.hpp"

// Where a type's colour comes from in the CAM core's colour preferences.
enum UI_PARAM_geom_colour_t : int {
  UI_PARAM_COLOUR_NONE = 0,
  UI_PARAM_COLOUR_PART,
  UI_PARAM_COLOUR_BLANK,
  UI_PARAM_COLOUR_CHECK,
  UI_PARAM_COLOUR_CUT_AREA,
  UI_PARAM_COLOUR_TRIM,
};

// One geometry type an item may offer.
struct UI_PARAM_mill_geom_type_s {
  int type;
  const char* full_label;
  UI_PARAM_geom_colour_t colour;
};

// Most types one item offers.
constexpr int UI_PARAM_kMaxGeomTypes = 12;

// The types of item 4059 or 4060 that the object defines (attribute state
// not 2), in the item's order, into `out` (room for UI_PARAM_kMaxGeomTypes);
// answers the count, 0 for an object that defines none or another item.
int UI_PARAM_mill_geom_types(const ZQS::PARAM* object, int item_id, UI_PARAM_mill_geom_type_s* out);

// The CAM core's automatic-block preferences: the six block offsets (+X, -X,
// +Y, -Y, +Z, -Z) and the part offset, used where the object holds none.
struct UI_PARAM_auto_block_prefs_s {
  double block_offsets[6];
  double part_offset;
};

// What the body geometry dialog is handed for a type, and what it answers
// in the blank fields.
struct UI_PARAM_geom_edit_setup_s {
  int kind;              // geometry kind: 0 part, 2 check, 3 blank, 5 cut area, 7 wall
  int option_bits;       // topology 0x800, offset 0x8000, automatic-block values 0x10000
  double tolerances[2];  // the pair of attribute 109, else 0.001 and 0.001
  double topology[2];    // distance (269) and angle (268) tolerances, else 0 and 6
  int blank_kind;        // blank: 1 geometry, 3 automatic block, 4 offset from part
  double block_offsets[6];
  double part_offset;
};

// Option bits of the body geometry dialog.
constexpr int UI_PARAM_kGeomTopologyBit = 0x800;
constexpr int UI_PARAM_kGeomOffsetBit = 0x8000;
constexpr int UI_PARAM_kGeomAutoBlockBit = 0x10000;

// Prepares the body geometry dialog for `type` (3000 part, 3001 blank, 3002
// check, any other body type as part without options).
UI_PARAM_geom_edit_setup_s UI_PARAM_geom_edit_setup(const ZQS::PARAM* object, int type,
                                                    const UI_PARAM_auto_block_prefs_s& prefs);

// Writes back what the dialog answered: the topology tolerances (each where
// the object defines it) and, for a blank, its kind: 3 with the block
// offsets (382), 4 with the part offset (381), else 1. Answers whether the
// geometry list is to be written as well (false for an automatic block or a
// part offset, which keep no list of their own).
bool UI_PARAM_geom_edit_write_back(ZQS::PARAM* object, int type, const UI_PARAM_geom_edit_setup_s& answered);

// Whether the blank is an automatic block or an offset from the part (blank
// kind 380 holding 3 or 4): it counts as blank geometry without a list.
bool UI_PARAM_blank_is_derived(const ZQS::PARAM* object);

// Removing the blank when the object's own blank kind is 3 or 4: clears the
// kind and then the block offsets (3) or the part offset (4) and answers
// true; the blank geometry list is not touched. False, and nothing changed,
// for any other blank.
bool UI_PARAM_remove_derived_blank(ZQS::PARAM* object);

// ---- Dialogs of the milling geometry items --------------------------------------------------
struct UI_PARAM_s;
struct RING_header_s;
struct UI_PARAM_ci_geometry_data_s;

extern "C" {
// Runs the geometry dialog without application data on the list (kind 3
// blank, 2 check, 5 cut area, 7 wall, else 0) and writes the list back as the
// object's geometry of the type whatever the dialog answered. Answers the
// dialog's answer; -2 and nothing opened for a null list.
int UI_PARAM_edit_camgeom_wo_app(UI_PARAM_s* dialog, RING_header_s* list, int type);
// Makes a plane through the work coordinate system's origin normal to its Z
// axis and runs the plane dialog on it. OK: the plane becomes the object's
// floor and is answered. Otherwise the plane is deleted, the object keeps no
// floor of its own, and 0 is answered.
std::uint32_t UI_PARAM_select_floor(UI_PARAM_s* dialog);
// Refreshes the display and runs the plane dialog on the object's floor. A
// floor kept as a transform is first made a plane; OK deletes the transform
// and makes the plane the floor, Cancel deletes the plane again. OK makes the
// edited plane the floor.
void UI_PARAM_edit_floor(UI_PARAM_s* dialog);
}

// The wall dialog for the wall list of the item's type `type_index`, handed
// the item's part (3000) and cut-area (3008) lists, none for a type the item
// does not offer; the wall list is written back whatever the answer, the
// topology tolerances are not. Answers the dialog's answer; -2 for a null list.
int UI_PARAM_pbct_edit_wall(UI_PARAM_s* dialog, int type_index, UI_PARAM_ci_geometry_data_s* data);

// ---- Items 4059 and 4060 ------------------------------------------------------------------
struct UI_CSTD_s;
struct UI_CSTD_custom_item_s;

extern "C" {
// The item data of "Geometry" (4059) and "Boundary Geometry" (4060): the
// types the object defines with their colours and labels, one list per type
// read from the object (boundary lists for boundaries and text, none for the
// floor, geometry lists otherwise) and the milling operations below. Null,
// and nothing built, when the object defines none of the item's types.
void* UI_PARAM__cre_pbct_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
void* UI_PARAM__cre_pbct_boundary(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);

// The milling operations of the geometry row, by type. Select and edit
// answer the dialog's answer (-2 when no dialog opens), remove and display
// answer -2, has-geometry answers 1 or 0.
int UI_PARAM_pbct_select(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
int UI_PARAM_pbct_edit(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
int UI_PARAM_pbct_remove(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
int UI_PARAM_pbct_display(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
int UI_PARAM_pbct_has_geometry(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data);
}

// Loads one list per type of the item data into the dialog's pool (twelve
// slots) and installs the milling operations; false when the data keeps no type.
bool UI_PARAM_pbct_load_lists(UI_CSTD_s* dialog, UI_PARAM_ci_geometry_data_s* data);
