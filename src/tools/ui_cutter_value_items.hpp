// The value items of the tool dialog: dimensions, angles and numbers bound
// to tool attributes, the Direction, Form Type and Parameter Type menus, the
// tool's and the holder's pictures, the Display Tool and Tool Material
// buttons and the pilot dimensions. The tool item table (ui_cutter_items.cpp) names, per item id,
// which of the operations below serve it.
#pragma once

#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

// Angles of tools are stored in radians and shown in degrees.
constexpr double UI_CUTTER_kDegreesPerRadian = 57.29577951308235;
// The value items and the turning angle items store with this factor.
constexpr double UI_CUTTER_kRadiansPerDegree = 0.01745329251994328;
// The groove tip angle and the profile segments store with the finer one.
constexpr double UI_CUTTER_kRadiansPerDegreeFine = 0.017453292519943285;

// The operations of each kind of value item.
extern const UI_PARAM_item_ops_s UI_CUTTER_length_item_ops;     // one real, a length attribute
extern const UI_PARAM_item_ops_s UI_CUTTER_angle_item_ops;      // one real, shown in degrees
extern const UI_PARAM_item_ops_s UI_CUTTER_integer_item_ops;    // one int
extern const UI_PARAM_item_ops_s UI_CUTTER_option_item_ops;     // one int, an option menu
extern const UI_PARAM_item_ops_s UI_CUTTER_tap_holder_ops;      // 8094: an option menu whose activate answers 0
extern const UI_PARAM_item_ops_s UI_CUTTER_parameter_type_ops;  // 8001
extern const UI_PARAM_item_ops_s UI_CUTTER_tool_bitmap_ops;     // 8002
extern const UI_PARAM_item_ops_s UI_CUTTER_holder_bitmap_ops;   // 8093
extern const UI_PARAM_item_ops_s UI_CUTTER_display_tool_ops;    // 8035
extern const UI_PARAM_item_ops_s UI_CUTTER_material_ops;        // 8036
extern const UI_PARAM_item_ops_s UI_CUTTER_pilot_ops;           // 8043

// The label a value item is built with for the tool; null for an id that is
// no length, angle, integer or option item of this file (or is built
// elsewhere). It may differ from the item-list
// label: item 8003 of a milling tool of subtype 4 is "(D) Ball Diameter".
const char* UI_CUTTER_ask_build_label(const ZQS::PARAM* tool, int item_id);

// The tool attribute a value item reads and writes; -1 for another id. The
// turning items 8068, 8073, 8075 and 8084 are served by the length
// model-to and model-from too (their create and build live with them): their
// item data start with the one real.
int UI_CUTTER_value_item_attribute(int item_id);
int UI_CUTTER__mto_length(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_CUTTER__mfr_length(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);

// The shared integer reader and writer: the tool's integer attribute into
// the item data (one int) and back. The reader answers 1, or 0 changing
// nothing without data, tool or attribute; the writer answers 1 and writes
// only a value that differs from the tool's.
int UI_CUTTER__mto_int(UI_CSTD_s* dialog, int attribute, UI_CSTD_custom_item_s* item);
int UI_CUTTER__mfr_int(UI_CSTD_s* dialog, int attribute, UI_CSTD_custom_item_s* item);

// The value-changed callback of the items whose value changes the drawing
// of the tool: refreshes the graphics display.
int UI_CUTTER_refresh_display(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);

// The common builder of the length and angle items: one real status item at
// `index` with the item data (one real) as its value, bound to the dialog's
// tool, the attribute and the item id (a null dialog binds no attribute);
// answers index + 1.
int UI_CUTTER__bld_real(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index,
                        const char* label, int attribute);

// Display Tool shows a tool that has a solid tool part (attribute 2103) as
// a solid at the work coordinate system, through the solid-tool placement of
// the tool dialog class: the class registers the function that does it
// (remove any solid tool, display mode 6, show; remove it again when it did
// not show) and answers 1 when the solid is shown. Without one, or when it
// answers otherwise, the tool is shown as the core draws it.
using UI_CUTTER_show_solid_fn = int (*)(UI_CSTD_s* dialog);
// Answers the handler it replaces, so that a caller can put it back.
UI_CUTTER_show_solid_fn UI_CUTTER_set_solid_tool_display(UI_CUTTER_show_solid_fn show);
// The registered handler (null when none), for the other previews that show
// the tool the same way.
UI_CUTTER_show_solid_fn UI_CUTTER_ask_solid_tool_display();
