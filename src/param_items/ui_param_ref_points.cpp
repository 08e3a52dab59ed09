// The reference items are rows of two tables (points, planes); the item
// functions of one family are shared and find their row by the item id. The
// exported names are thin wrappers around them.
#include "param_items/ui_param_ref_points.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "framework/ui_cam_picker.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/clearance_geometry.hpp"
#include "host/cam/geometry_display.hpp"
#include "host/cam/information.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/plane.hpp"
#include "host/geom/update.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/uifw.hpp"
#include "platform/guards.hpp"

namespace {

using ZQS::PARAM;

// Item ids. The first six are the keys of the rows in kPoints and kPlanes; the last is the id
// under which the pressed callback asks the dialog for the smart action's data.
constexpr int kFrom = 4016;
constexpr int kStart = 4017;
constexpr int kReturn = 4018;
constexpr int kGohome = 4019;
constexpr int kClearance = 4020;
constexpr int kLowerLimit = 4021;
constexpr int kSmartAction = 4023;

constexpr double kTextSize = 0.125;
constexpr double kPlaneSize = 0.3;
constexpr int kMarkerKind = 1;
// create_toggle writes this into the created field of plane items as well as point items.
constexpr int kRefPointCreatedMark = 1;
constexpr const char* kPlaneDialog = "UICOMP_plane_dialog";
constexpr int kInterfaceMissingError = 1540002;  // a host interface the call needs is missing

// The values are the button positions in kActionButtons: the pressed callback stores the position
// it is given as the action, and the activation switches on it. A button added or moved there
// needs the same change here and in kSpecifyButton.
enum Action : int { kDisplay = 0, kSpecify = 1, kInfo = 2 };
constexpr int kSpecifyButton = 1;

// One reference point: its attributes, what the dialog shows, what the
// picker asks, and the texts put beside it in the graphics window and the
// listing.
struct PointRow {
  int id;
  // An int attribute; any value but 0 means that the reference is in use.
  int use_attribute;
  // The tag attribute that holds the point itself, independent of the use attribute: switching the
  // toggle off leaves the point in place.
  int point_attribute;
  const char* toggle_label;
  const char* cue;
  const char* specified_text;  // beside a point just specified
  const char* displayed_text;  // beside a point the smart action displays
  const char* info_label;
  // The member of the smart action's data that says whether this row takes part. The pressed
  // callback writes it; displaying, specifying and listing read it, so one loop over the table
  // serves all rows.
  int UI_PARAM_ci_smart_action_data_s::*flag;
};

// In the order the smart action displays, specifies and lists them.
constexpr PointRow kPoints[] = {
    {kFrom, 27, 1205, "##20From Point", "Select FROM Point", " FR", " FR", "FROM pt.:  ",
     &UI_PARAM_ci_smart_action_data_s::from},
    {kStart, 47, 1203, "Start Point", "Select Start Point", " ST ", " ST", "Start pt.:  ",
     &UI_PARAM_ci_smart_action_data_s::start},
    {kReturn, 32, 1204, "Return Point", "Select Return Point", " RT ", " RT", "Return pt.:  ",
     &UI_PARAM_ci_smart_action_data_s::ret},
    {kGohome, 34, 1206, "Gohome Point", "Select GOHOME Point", " GH ", " GH", "GOHOME pt.:  ",
     &UI_PARAM_ci_smart_action_data_s::gohome},
};

// One reference plane.
struct PlaneRow {
  int id;
  int use_attribute;
  int plane_attribute;
  const char* toggle_label;
  const char* builder_title;
  // Appears in the trace line only and has no effect on the plane.
  const char* trace_name;  // the source named by the "SO" trace
  const char* displayed_text;
  const char* info_point_label;
  const char* info_normal_label;
  bool separator_after_info;
  // When true, reference_plane looks at the object's clearance geometry before the plane
  // attribute.
  bool uses_clearance_geometry;
  int UI_PARAM_ci_smart_action_data_s::*flag;
};

// Display, specify and list go through these rows in this order, after all the points. Only the
// clearance row asks for a separator in the listing and looks at the clearance geometry.
constexpr PlaneRow kPlanes[] = {
    {kClearance, 220, 1200, "##89Clearance", "SPECIFY CLEARANCE PLANE", "ui_param_ci_clearance", " ClP",
     "Clear plane pt.:  ", "Clear pl norm.:  ", true, true, &UI_PARAM_ci_smart_action_data_s::clearance},
    {kLowerLimit, 226, 1201, "Lower Limit", "SPECIFY LOWER LIMIT PLANE", "ui_param_ci_low_limit", " Llp",
     "Lower limit pt.:  ", "Lower limit norm.:  ", false, false, &UI_PARAM_ci_smart_action_data_s::lower_limit},
};

// The array length is deduced, so the same search serves both tables, and rows can be added
// without touching it. The search is linear and does not need the rows sorted; an id that no row
// has gives null.
template <class Row, std::size_t N>
const Row* row_of_id(const Row (&rows)[N], int id) {
  const auto it = std::find_if(std::begin(rows), std::end(rows), [id](const Row& row) { return row.id == id; });
  return it == std::end(rows) ? nullptr : it;
}

// The id must be one of the table's own, as the result of the search is dereferenced directly. A
// point item therefore has to be bound to the point functions and a plane item to the plane
// functions.
const PointRow& point_row(int id) { return *row_of_id(kPoints, id); }
const PlaneRow& plane_row(int id) { return *row_of_id(kPlanes, id); }

// Answers 0 for an item without an id record; no row uses 0 as its id.
int item_id(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : 0; }

// ---- the toggle of a reference ----------------------------------------------------

// The toggle's value first, so that the data read as the item's one int;
// then where the point item's button is, the toggle callback's client data.
struct ToggleData {
  // The toolkit entry is bound to this int by address, so a click changes it directly and
  // store_toggle finds the user's choice here.
  int value;
  // Set by build_point to the entry index of the Select button. Plane items have no such button
  // and do not use it.
  int button;
};

// Null when there is no item or it has no data; the load, store and build functions test for that
// before they use the result.
ToggleData* toggle_of(UI_CSTD_custom_item_s* item) { return static_cast<ToggleData*>(item ? item->data : nullptr); }

void* create_toggle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = kRefPointCreatedMark;
  return UI_PARAM_NEW_ITEM_DATA(ToggleData, dialog);
}

// A use attribute that is on switches the toggle on; one that is off leaves
// what the user left.
int load_toggle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int use_attribute) {
  // The use attribute is reduced to on or off: a stored 1 or 5 both give a toggle value of 1. A
  // stored 0 writes nothing.
  const PARAM* object = UI_PARAM_item_object(dialog);
  ToggleData* data = toggle_of(item);
  if (object && data && object->ask_int(use_attribute) != 0) data->value = 1;
  return 1;
}

int store_toggle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int use_attribute) {
  PARAM* object = UI_PARAM_item_object(dialog);
  const ToggleData* data = toggle_of(item);
  // Written only on a difference, so set_int is not called for a toggle that already agrees with
  // the object.
  if (object && data && object->ask_int(use_attribute) != data->value) object->set_int(use_attribute, data->value);
  return 1;
}

// The entry keeps a pointer into the item data, which must therefore outlive the dialog's entries.
// The entry is returned so that build_point can attach its callback to it.
MT_item_s& add_toggle(MT_item_s* entries, int index, const char* label, ToggleData* data) {
  MT_item_s& toggle = entries[index];
  MT_initialize_item(&toggle, MT_KIND_TOGGLE, label);
  toggle.int_value = &data->value;
  return toggle;
}

// A point's toggle greys its button at once.
int point_toggle_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  // The client data is the address of ToggleData::button, not the item data as a whole. The index
  // is read when the callback runs.
  const int* button = static_cast<const int*>(client_data);
  if (cb && button && call) mtChangeItemSensitivity(cb->dialog, *button, call->int_value != 0);
  return 1;
}

// ---- showing and specifying references ----------------------------------------------

// A marker and the text beside a point.
void show_point(const DSS_TEMP_view_spec_s& view, tag_t point, const char* text) {
  // The point is drawn at its current coordinates, read anew on each call. Marker and text share
  // one attribute record, so both go to the same view.
  double xyz[3];
  ES_ask_coordinates_of_point(point, xyz);
  DSS_TEMP_attrib_s attrib;
  attrib.view = view.option;
  DSS_TEMP_display_markers(kMarkerKind, 1, xyz, attrib);
  DSS_TEMP_display_text(attrib, xyz, text, kTextSize);
}

// Lets the user pick the point of one row and stores it on the object. Without an object, or when
// the picker returns no point, the answer is cancel and the attribute keeps its former point. The
// marker is drawn only after the new point is stored.
int specify_point(UI_CSTD_s* dialog, const PointRow& row) {
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!object) return MT_ANSWER_CANCEL;
  const DSS_TEMP_view_spec_s view = DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_ALL);
  // The point held so far is handed to the picker together with the row's cue text.
  const tag_t point = UI_CAM_get_smart_point(object->ask_tag(row.point_attribute), row.cue, nullptr);
  if (point == NULL_TAG) return MT_ANSWER_CANCEL;
  object->set_tag(row.point_attribute, point);
  show_point(view, point, row.specified_text);
  return MT_ANSWER_OK;
}

// The plane is created first, and the dialog then edits that plane. It ends in one of two ways:
// stored in the row's plane attribute on OK, or logged for deletion. The attribute is not touched
// before OK, so a cancelled dialog leaves the former plane tag in place.
int specify_plane(UI_CSTD_s* dialog, const PlaneRow& row) {
  UI_PLANE_options_s options;
  UI_PLANE_init_options(&options);
  options.title = row.builder_title;
  auto* planes =
      dynamic_cast<ZQS::JAM::PlaneCollection*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("PlaneCollection"));
  // One test covers both an absent interface and an object of another type, since dynamic_cast
  // gives null for either.
  if (!planes) ERROR_raise(kInterfaceMissingError, __FILE__, __LINE__, "the interface PlaneCollection is missing");
  const tag_t plane = planes->CreatePlane(options);
  int answer = UIFW_ANSWER_CANCEL;
  {
    // The inner block limits the life of the init data: its owner is destroyed here, before the
    // plane is stored or logged for deletion below.
    UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
    const OM_owned_ptr<ZQS::OM::Object> data(ZQS::UICOMP::InitDataFactory::Create(plane));
    answer = UIFW_edit_command(kPlaneDialog, data.get());
  }
  // Written whatever the dialog answered, so the trace also shows tags of planes that are then
  // given up.
  if (RDEBUG_ask_flag("SO")) {
    char line[128];
    std::snprintf(line, sizeof line, "SO plane tag of UICOMP_plane (%s) is %d\n", row.trace_name,
                  static_cast<int>(plane));
    host::context().appendLog(line);
  }
  PARAM* object = UI_PARAM_item_object(dialog);
  // Both conditions are needed to keep the plane: an OK without an edited object has nowhere to
  // store it and takes the deletion path too.
  if (answer == UIFW_ANSWER_OK && object) {
    object->set_tag(row.plane_attribute, plane);
    return MT_ANSWER_OK;
  }
  // The plane was made for this dialog only.
  UPDATE_log_object_to_delete(plane);
  return MT_ANSWER_CANCEL;
}

// The plane a reference stands for: the clearance plane is the first entry
// of the object's clearance geometry when that is a plane entry, else the
// plane attribute.
tag_t reference_plane(const PARAM& object, const PlaneRow& row) {
  if (row.uses_clearance_geometry) {
    // Only the front entry counts. With a list whose first entry is of another kind and whose
    // second is a plane, the result is still the plane attribute.
    const ZQS::Cam::ClrgeomList list = CAM_ask_clrgeom_list(&object);
    // An empty list, a null first entry, another kind or a failed cast all fall through to the
    // attribute. Once a plane entry is found its tag is final, even a null one; the callers skip a
    // null tag.
    if (!list.empty() && list.front() && list.front()->kind() == ZQS::Cam::CLRGEOM_KIND_PLANE)
      if (const auto* entry = dynamic_cast<const ZQS::Cam::ClrgeomPlane*>(list.front().get())) return entry->plane();
  }
  return object.ask_tag(row.plane_attribute);
}

// Reads the flag through the row's pointer to member; any value but 0 counts as set.
bool flag_set(const UI_PARAM_ci_smart_action_data_s& data, int UI_PARAM_ci_smart_action_data_s::*flag) {
  return data.*flag != 0;
}

// Draws the flagged references and changes nothing on the object. A flagged row without a point or
// plane is passed over silently, so the others still appear.
void display_references(const PARAM& object, const UI_PARAM_ci_smart_action_data_s& data) {
  const DSS_TEMP_view_spec_s view = DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_ALL);
  for (const PointRow& row : kPoints) {
    if (!flag_set(data, row.flag)) continue;
    const tag_t point = object.ask_tag(row.point_attribute);
    if (point != NULL_TAG) show_point(view, point, row.displayed_text);
  }
  for (const PlaneRow& row : kPlanes) {
    if (!flag_set(data, row.flag)) continue;
    const tag_t plane = reference_plane(object, row);
    if (plane == NULL_TAG) continue;
    // The matrix gives the drawn plane its orientation; the listing below asks for the normal
    // alone.
    double point[3], matrix[9];
    CAM_GEOMETRY_TYPE_ask_point(plane, point);
    CAM_GEOMETRY_TYPE_ask_matrix(plane, matrix);
    DSS_TEMP_display_plane(view, point, matrix, kPlaneSize);
    DSS_TEMP_attrib_s attrib;
    attrib.view = view.option;
    DSS_TEMP_display_text(attrib, point, row.displayed_text, kTextSize);
  }
}

void list_references(const PARAM& object, const UI_PARAM_ci_smart_action_data_s& data) {
  for (const PointRow& row : kPoints) {
    if (!flag_set(data, row.flag)) continue;
    const tag_t point = object.ask_tag(row.point_attribute);
    if (point == NULL_TAG) continue;
    // Constructed after the null test, so a row without a point creates no device. It lives to the
    // end of this pass, which covers the output and the separator.
    platform::ListingDevice device;
    double xyz[3];
    ES_ask_coordinates_of_point(point, xyz);
    PARAM_dump_point(&object, row.info_label, xyz);
    base_ListWin_OutputSep(1);
  }
  for (const PlaneRow& row : kPlanes) {
    if (!flag_set(data, row.flag)) continue;
    const tag_t plane = reference_plane(object, row);
    if (plane == NULL_TAG) continue;
    platform::ListingDevice device;
    double point[3], normal[3];
    CAM_GEOMETRY_TYPE_ask_point(plane, point);
    CAM_GEOMETRY_TYPE_ask_direction(plane, normal);
    PARAM_dump_point(&object, row.info_point_label, point);
    PARAM_dump_vector(&object, row.info_normal_label, normal);
    // With both planes listed, the separator stands between them: the clearance row asks for one
    // after its output and the lower limit row, being last, does not.
    if (row.separator_after_info) base_ListWin_OutputSep(1);
  }
}

// Every reference is asked, also after a cancelled one; the answer is the
// last one's.
int specify_references(UI_CSTD_s* dialog, const UI_PARAM_ci_smart_action_data_s& data) {
  // With no flag set, nothing is asked and the answer stays OK. If From is cancelled and Start is
  // then picked, the answer is OK; the other way round it is cancel, although the From point has
  // already been stored.
  int answer = MT_ANSWER_OK;
  for (const PointRow& row : kPoints)
    if (flag_set(data, row.flag)) answer = specify_point(dialog, row);
  for (const PlaneRow& row : kPlanes)
    if (flag_set(data, row.flag)) answer = specify_plane(dialog, row);
  return answer;
}

// ---- shared item functions ------------------------------------------------------------

int load_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return load_toggle(dialog, item, point_row(item_id(item)).use_attribute);
}

int store_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return store_toggle(dialog, item, point_row(item_id(item)).use_attribute);
}

// Adds two entries, the toggle at index and its button at index + 1, and returns the next free
// index. Called with 4, it fills 4 and 5 and returns 6. Without item data it adds nothing and
// returns the index unchanged.
int build_point(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  ToggleData* data = toggle_of(item);
  if (!data) return index;
  const PointRow& row = point_row(item_id(item));
  const PARAM* object = UI_PARAM_item_object(dialog);
  // Stored in the item data because the callback receives its address and runs long after this
  // function has returned.
  data->button = index + 1;
  MT_add_callback(&add_toggle(entries, index, row.toggle_label, data), MT_REASON_VALUE_CHANGED, point_toggle_cb,
                  &data->button);
  // Decides the button's text once, while the entries are built: "Reselect" when the object
  // already has a point for this row.
  const bool has_point = object && object->ask_tag(row.point_attribute) != NULL_TAG;
  MT_item_s& button = entries[index + 1];
  MT_initialize_item(&button, MT_KIND_BUTTON, has_point ? "Reselect" : "Select");
  // Gives the button the state that point_toggle_cb maintains from then on, so the two agree
  // before the first click.
  button.sensitive = data->value != 0;
  return index + 2;
}

int activate_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int /*answer*/) {
  return specify_point(dialog, point_row(item_id(item)));
}

int load_plane(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return load_toggle(dialog, item, plane_row(item_id(item)).use_attribute);
}

int store_plane(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return store_toggle(dialog, item, plane_row(item_id(item)).use_attribute);
}

// A plane item is a toggle alone, one entry. Its plane is specified through the specify functions
// below or the smart action.
int build_plane(UI_CSTD_s* /*dialog*/, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  ToggleData* data = toggle_of(item);
  if (!data) return index;
  add_toggle(entries, index, plane_row(item_id(item)).toggle_label, data);
  return index + 1;
}

// Null when the item or its data is missing. A non-null result thus also proves that the item
// exists.
UI_PARAM_ci_smart_action_data_s* action_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_ci_smart_action_data_s*>(item ? item->data : nullptr);
}

// The order must follow the Action enum, as the position of the pressed button becomes the action.
constexpr const char* kActionButtons[] = {"Display", "Specify", "Info"};

}  // namespace

extern "C" {

// Defines the five exported functions of one point item. In their names, mto loads the toggle from
// the object and mfr stores it back. The macro argument only forms the names; which attributes are
// used depends on the item id at run time, so the four expansions have identical bodies.
#define UI_PARAM_POINT_ITEM(name)                                                                          \
  void* UI_PARAM__cre_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_toggle(dialog, item); } \
  int UI_PARAM__mto_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return load_point(dialog, item); }      \
  int UI_PARAM__mfr_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return store_point(dialog, item); }     \
  int UI_PARAM__bld_##name(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {           \
    return build_point(dialog, entries, item, index);                                                                 \
  }                                                                                                                   \
  int UI_PARAM__act_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {                              \
    return activate_point(dialog, item, answer);                                                                      \
  }

// The argument "return" below is a keyword, but it is only pasted into longer names such as
// UI_PARAM__cre_return and never stands alone.
UI_PARAM_POINT_ITEM(from)
UI_PARAM_POINT_ITEM(start)
UI_PARAM_POINT_ITEM(return)
UI_PARAM_POINT_ITEM(gohome)
#undef UI_PARAM_POINT_ITEM

void* UI_PARAM__cre_clearance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_toggle(dialog, item); }
int UI_PARAM__mto_clearance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return load_plane(dialog, item); }
int UI_PARAM__mfr_clearance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return store_plane(dialog, item); }
int UI_PARAM__bld_clearance(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_plane(dialog, entries, item, index);
}
// Takes its row from the constant instead of an item id, so it can be called with only a dialog.
int UI_PARAM__specify_clearance_plane(UI_CSTD_s* dialog) { return specify_plane(dialog, plane_row(kClearance)); }

void* UI_PARAM__cre_low_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_toggle(dialog, item); }
int UI_PARAM__mto_low_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return load_plane(dialog, item); }
int UI_PARAM__mfr_low_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return store_plane(dialog, item); }
int UI_PARAM__bld_low_limit(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_plane(dialog, entries, item, index);
}
int UI_PARAM__specify_low_limit_plane(UI_CSTD_s* dialog) { return specify_plane(dialog, plane_row(kLowerLimit)); }

int UI_PARAM__act_low_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int /*answer*/) {
  // Goes through the exported specify function. The item is marked as modified only when a plane
  // was really stored; a cancel is passed on unchanged.
  const int answer = UI_PARAM__specify_low_limit_plane(dialog);
  if (item && answer == MT_ANSWER_OK) item->modified = 1;
  return answer;
}

void* UI_PARAM__cre_smart_action(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* /*item*/) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_ci_smart_action_data_s, dialog);
}

// Adds a centred label and the button box below it, two entries in all. Both callbacks get the
// dialog as client data, and the pressed callback finds the item data through it.
int UI_PARAM__bld_smart_action(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_ci_smart_action_data_s* data = action_of(item);
  if (!data) return index;
  MT_item_s& label = entries[index];
  MT_initialize_item(&label, MT_KIND_LABEL, "All selected items");
  mtVaAddExtendedAttributes(&label, {{MT_ATTR_CENTER, {}}});
  MT_item_s& row = entries[index + 1];
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options.assign(std::begin(kActionButtons), std::end(kActionButtons));
  // Kept for the pressed callback, which ends the event loop with this index.
  data->row_index = index + 1;
  MT_add_callback(&row, MT_REASON_ACTIVATED, UI_PARAM__smart_action_pressed_cb, dialog);
  MT_add_callback(&row, MT_REASON_CREATED, UI_PARAM__smart_action_setup_cb, dialog);
  return index + 2;
}

// Runs the action that the pressed callback recorded, on the references it flagged. It reads no
// toggles itself, so it depends on that callback having run first.
int UI_PARAM__act_smart_action(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int /*answer*/) {
  const UI_PARAM_ci_smart_action_data_s* data = action_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return MT_ANSWER_OK;
  switch (data->action) {
    case kDisplay:
      display_references(*object, *data);
      return MT_ANSWER_OK;
    case kSpecify: {
      const int answer = specify_references(dialog, *data);
      // The item needs no null test here: without an item, action_of gave null and the function
      // has already returned.
      if (answer == MT_ANSWER_OK) item->modified = 1;
      return answer;
    }
    case kInfo:
      list_references(*object, *data);
      return MT_ANSWER_OK;
    default:
      return MT_ANSWER_OK;
  }
}

// Records the pressed button and the state of the toggles in the smart action's data, then ends
// the event loop. The recording must come first, because the activation works from this data
// alone.
int UI_PARAM__smart_action_pressed_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* dialog = static_cast<UI_CSTD_s*>(client_data);
  if (!cb || !dialog) return 1;
  auto* data = static_cast<UI_PARAM_ci_smart_action_data_s*>(UI_CSTD_entry<59>(dialog)(dialog, kSmartAction));
  if (!data) return 1;
  // Without call data the previously recorded action stays.
  if (call) data->action = call->int_value;
  // Each reference item the dialog holds tells through its toggle (its
  // first entry) whether the action takes it.
  auto take = [&](int id, int UI_PARAM_ci_smart_action_data_s::*flag) {
    const UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(dialog)(dialog, id);
    // The state is asked from the toolkit entry on screen. An item that the dialog lacks, or whose
    // first index is negative, leaves its flag as it was.
    if (item && item->first_index >= 0) data->*flag = mtAskItemInt(cb->dialog, item->first_index) == 1 ? 1 : 0;
  };
  for (const PointRow& row : kPoints) take(row.id, row.flag);
  for (const PlaneRow& row : kPlanes) take(row.id, row.flag);
  mtEndEventLoop(cb->dialog, data->row_index);
  return 1;
}

// Disables Specify when the edited object is an NC optimisation object or of a subclass; Display
// and Info stay as they are. Runs when the button box is created, since it needs the live dialog
// handle and entry index.
int UI_PARAM__smart_action_setup_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* /*call*/) {
  const PARAM* object = UI_PARAM_item_object(static_cast<UI_CSTD_s*>(client_data));
  if (cb && object && OM_is_subclass(object->class_id(), CAM_CLASS_NCOPTIM))
    MT_set_option_sensitivity(cb->dialog, cb->index, kSpecifyButton, false);
  return 1;
}

}  // extern "C"
