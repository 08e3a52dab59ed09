/*
 * Builds and runs the geometry selection part of a dialog: a label, a choice of geometry types, a
 * row of Select, Edit and Display buttons and, where it applies, an automatic wall toggle. In a
 * customised group the end item collects the types from the members before it into the start
 * item's data, and building and activation then work on that shared data, so the start item has to
 * be created first. A press on Select or Edit is recorded in the data and ends the event loop; the
 * activate function then runs the matching operation. Sensitivities are worked out afresh from the
 * chosen type, the existing geometry and inheritance after each change.
 */
#include "param_items/ui_param_geom_select.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "param_items/ui_param_action_row.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

using ZQS::PARAM;

constexpr int kGeometryItem = 4058;
constexpr int kFaceStart = 4088;
constexpr int kFaceEnd = 4089;
constexpr int kBoundaryStart = 4094;
constexpr int kBoundaryEnd = 4095;
constexpr int kAutomaticWall = 1786;

constexpr int kPreviousIpw = 351;
constexpr int kPart = 3000;
constexpr int kBlank = 3001;
constexpr int kCheck = 3002;
constexpr int kPartBoundary = 3003;
constexpr int kBlankBoundary = 3004;
constexpr int kCheckBoundary = 3005;
constexpr int kTrimBoundary = 3006;
constexpr int kFloor = 3007;
constexpr int kCutArea = 3008;
constexpr int kWall = 3017;
constexpr int kText = 3030;

constexpr int kSelectionScope = 3;

// Gives the Floor row a function to point at, so that the colour of a row can be asked without a
// null test.
int no_colour() { return 0; }

struct TypeRow {
  int code;
  const char* short_label;
  const char* bitmap;
  const char* turning_bitmap;  // the bitmap on a turning boundary object; null: the same
  const char* full_label;
  int (*colour)();
};

// Searched by code. A type missing here gets colour 0 and an empty full label, and is passed over
// when short labels and bitmaps are filled.
constexpr TypeRow kTypes[] = {
    {kPreviousIpw, "Previous IPW", "ipw_3d_in_arrow", nullptr, "IPW Geometry", CP_ask_blank_geom_color},
    {856, "Part Surface", "geom_type_part_surface", nullptr, "Part Surface", CP_ask_part_geom_color},
    {857, "Bottom Surface", "geom_type_bottom_surface", nullptr, "Bottom Surface", CP_ask_check_geom_color},
    {kPart, "Part", "mill_geom", nullptr, "Part Geometry", CP_ask_part_geom_color},
    {kBlank, "##33Blank", "geom_type_blank", nullptr, "Blank Geometry", CP_ask_blank_geom_color},
    {kCheck, "##01Check", "geom_type_check", nullptr, "Check Geometry", CP_ask_check_geom_color},
    {kPartBoundary, "Part", "boundary_part", "geom_turn_featr", "Part Boundary", CP_ask_part_geom_color},
    {kBlankBoundary, "##33Blank", "boundary_blank", "blank_tube_stock", "Blank Boundary", CP_ask_blank_geom_color},
    {kCheckBoundary, "##01Check", "boundary_check", nullptr, "Check Boundary", CP_ask_check_geom_color},
    {kTrimBoundary, "Trim", "boundary_trim", nullptr, "Trim Boundary", CP_ask_trim_geom_color},
    {kFloor, "##08Floor", "plane_floor", nullptr, "##10Floor", no_colour},
    {kCutArea, "Cut Area", "geom_type_cut_area", nullptr, "Cut Area Geometry", CP_ask_cutArea_geom_color},
    {3010, "Holes", "geom_type_holes", nullptr, "Holes", CP_ask_part_geom_color},
    {kWall, "Wall", "geom_type_walls", nullptr, "Wall Geometry", CP_ask_wall_geom_color},
    {3020, "Auxiliary Floor", "geom_type_aux_floor", nullptr, "Aux Floor Geometry", CP_ask_aux_floor_geom_color},
    {kText, "Text", "text_single_letter", nullptr, "Text Geometry", CP_ask_part_geom_color},
};

const TypeRow* type_row(int code) {
  for (const TypeRow& row : kTypes)
    if (row.code == code) return &row;
  return nullptr;
}

// Members of the customised groups and the type each selects.
struct Member {
  int id;
  int type;
};
constexpr Member kMembers[] = {
    {4090, kPart},  {4091, kBlank},         {4092, kCheck},          {4093, kCutArea},
    {4096, kPartBoundary}, {4097, kBlankBoundary}, {4098, kCheckBoundary}, {4099, kTrimBoundary},
    {4100, kFloor}, {4101, 3010},           {4102, 856},             {4103, 857},
    {4104, kWall},  {4105, kPreviousIpw},   {4106, kText},           {4107, 3020},
};
// The member ids a boundary group accepts: besides the boundary types these are Floor (4100) and
// Text (4106).
constexpr int kBoundaryMembers[] = {4096, 4097, 4098, 4099, 4100, 4106};

// Answers 0 for an id that selects nothing. The filter works one way: 4090 in a boundary group
// gives 0, while 4096 in a body/face group still gives Part Boundary.
int member_type(int id, bool boundary_group) {
  if (boundary_group && std::find(std::begin(kBoundaryMembers), std::end(kBoundaryMembers), id) ==
                            std::end(kBoundaryMembers))
    return 0;
  for (const Member& m : kMembers)
    if (m.id == id) return m.type;
  return 0;
}

UI_PARAM_ci_geometry_data_s* geometry_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_ci_geometry_data_s*>(item ? item->data : nullptr);
}

UI_PARAM_s* param_dialog(UI_CSTD_s* dialog) { return UI_PARAM_of(dialog); }

PARAM* object_of(const UI_PARAM_ci_geometry_data_s* data) { return data->dialog ? data->dialog->param : nullptr; }

// A null object counts as defining nothing, so callers need no test of their own before asking.
bool defines(const PARAM* object, int index) {
  return object && object->ask_state(index) != ZQS::PARAM_STATE_NOT_DEFINED;
}

// The memory belongs to the dialog's item data and is not freed here. No constructors run, so T
// has to be a plain type such as int or a pointer. The file and line passed on are those of this
// helper, not of its caller.
template <typename T>
T* pool_array(UI_CSTD_s* dialog, int count) {
  return static_cast<T*>(UI_PARAM_alloc_item_data(dialog, sizeof(T) * static_cast<std::size_t>(count), __FILE__,
                                                  __LINE__));
}

// Gives the first position when a type occurs twice, and -1 when it is not offered;
// has_geometry_at takes -1 as "no geometry", so the two can be chained.
int index_of_type(const UI_PARAM_ci_geometry_data_s* data, int type) {
  for (int k = 0; k < data->count; ++k)
    if (data->types[k] == type) return k;
  return -1;
}

// The answer comes from the function stored in the data. While none is set, no type counts as
// holding geometry, so Select asks for no confirmation and the mixing rules do not apply.
bool has_geometry_at(UI_PARAM_ci_geometry_data_s* data, int k) {
  if (!data->has_geometry || k < 0 || k >= data->count) return false;
  return data->has_geometry(data->dialog, k, data->types[k], data) != 0;
}

// Whether a type this same item offers holds geometry.
bool offered_type_has_geometry(UI_PARAM_ci_geometry_data_s* data, int type) {
  return has_geometry_at(data, index_of_type(data, type));
}

// Relies on the four boundary codes being consecutive, 3003 to 3006.
bool is_boundary(int type) { return type >= kPartBoundary && type <= kTrimBoundary; }

bool is_geometry_class(int type) {
  return (type >= kPart && type <= kCheck) || type == kCutArea || type == kWall || type == 3019 || type == 3020 ||
         (type >= 7097 && type <= 7101) || (type >= 7119 && type <= 7128);
}

// ---- layout -------------------------------------------------------------------------------

std::string title_of(const UI_PARAM_ci_geometry_data_s* data) {
  bool boundary = false, floor = false, geometry = false, text = false;
  for (int k = 0; k < data->count; ++k) {
    const int t = data->types[k];
    boundary |= is_boundary(t);
    floor |= t == kFloor;
    geometry |= is_geometry_class(t);
    text |= t == kText;
  }
  if (boundary) {
    if (floor || geometry || text) return "Geometry";
    return data->count == 1 ? "Boundary" : "Boundary Geometry";
  }
  if (data->count == 1 && data->types[0] == kFloor) return "";
  return "Geometry";
}

// Reads the short labels, so they have to be filled before. A single type is named in front of the
// title, as in "Part" with "Geometry"; several types show the title alone.
std::string centre_label(const UI_PARAM_ci_geometry_data_s* data) {
  const std::string title = title_of(data);
  std::string label;
  if (title.empty())
    label = data->short_labels[0];
  else if (data->count == 1)
    label = platform::display_label(data->short_labels[0]) + " " + platform::translate(title);
  else
    label = title;
  // The limit counts bytes of the finished text, after translation.
  if (label.size() > static_cast<std::size_t>(UI_CSTD_kLabelSize))
    label.resize(static_cast<std::size_t>(UI_CSTD_kLabelSize));
  return label;
}

// ---- sensitivities ------------------------------------------------------------------------

bool inherited_type(const UI_PARAM_ci_geometry_data_s* data, int type) {
  return NCGEOM_is_inherited_geom_type(object_of(data), type);
}

// Works out which buttons of the action row respond for the chosen type. The general rules come
// first; the tests for the operation and for automatic walls follow and override them, so their
// order matters.
UI_PARAM_action_row_state_s row_state(UI_PARAM_ci_geometry_data_s* data) {
  UI_PARAM_action_row_state_s s;
  if (data->count <= 0) return s;
  const int k = std::clamp(data->current, 0, data->count - 1);
  const int t = data->types[k];
  const PARAM* object = object_of(data);
  // The previous IPW can only be displayed; whether it holds geometry is not asked.
  if (t == kPreviousIpw) {
    s.display = true;
    return s;
  }
  if (t == kFloor && CAM_is_of_class(object, CAM_CLASS_PMOP) && PMOP_has_user_defined_tool(object)) return s;

  const bool has = has_geometry_at(data, k);
  const bool inherited = inherited_type(data, t);
  // Inherited boundaries may still be edited, other inherited geometry may not: with geometry
  // present and inherited, type 3003 allows Edit and type 3000 does not. Floor never does.
  s.edit = t != kFloor && has && (is_boundary(t) || !inherited);
  s.display = has;
  s.reselect = has;
  if (!inherited) {
    s.select = true;
  } else if (data->turning_boundary) {
    const RING_header_s* list = data->lists ? data->lists[k] : nullptr;
    // On a turning boundary object an inherited type can be selected only while its list is
    // missing or empty.
    s.select = !list || RING_count(list) == 0;
  } else {
    const bool blank_kind_inherited = object && object->ask_state(CAM_ATT_BLANK_KIND) == ZQS::PARAM_STATE_INHERITED;
    // The kind is read only when it is inherited; otherwise the 0 is a filler, which the test
    // below never compares.
    const int kind = blank_kind_inherited ? object->ask_int(CAM_ATT_BLANK_KIND) : 0;
    // Inherited geometry can be selected when the object has no tag for this type, unless it
    // inherits a blank kind of auto block or offset from part.
    s.select = NCGEOM_get_tag_of_geom_index(object, t) == 0 &&
               !(blank_kind_inherited && (kind == CAM_BLANK_AUTO_BLOCK || kind == CAM_BLANK_OFFSET_FROM_PART));
  }
  if (CAM_is_of_class(object, OPRClassId) && OPR_is_geometry_not_editable(object)) s.edit = s.select = false;
  // Comes last, so that it wins: with automatic walls on, Wall cannot be selected or edited but
  // can be displayed, even when no wall geometry was selected.
  if (t == kWall && data->automatic_wall == 1) {
    s.edit = s.select = false;
    s.display = true;
  }
  return s;
}

void refresh_sensitivities(MT_dialog_s* dialog, UI_PARAM_ci_geometry_data_s* data) {
  // The row has no index until the item is built, so an earlier call changes nothing.
  if (!dialog || data->button_row == UI_CSTD_kNoIndex) return;
  UI_PARAM_refresh_action_row(dialog, data->button_row, row_state(data));
}

// ---- mixing geometry and boundaries -----------------------------------------------------

struct MixRule {
  // One forbidden pair: selecting the first type is refused while the second holds geometry. The
  // two texts are the lines of the warning, and the first has a place for the object's name.
  int selecting;
  int conflict;
  int also;  // a second type that must hold geometry too; 0: none
  bool only;  // the conflict alone: `also` must hold none
  const char* first;
  const char* second;
};

constexpr const char* kPartMix = "%s can not mix Part Geometry with Part Boundaries.";
constexpr const char* kBlankMix = "%s can not mix Blank Geometry with Blank Boundaries.";
constexpr const char* kFaceMix =
    "%s can not mix Face Geometry (Blank Boundaries) with Wall Geometry and Cut Area.";
constexpr const char* kCheckMix = "%s can not mix Check Bodies with Check Boundaries.";

// Tried in order: for Blank Boundaries the Blank Geometry row comes first.
constexpr MixRule kMixRules[] = {
    {kPart, kPartBoundary, 0, false, kPartMix, "To select Part Geometry, remove Part Boundaries."},
    {kPartBoundary, kPart, 0, false, kPartMix, "To select Part Boundaries, remove Part Geometry."},
    {kBlank, kBlankBoundary, 0, false, kBlankMix, "To select Blank Geometry, remove Blank Boundaries."},
    {kBlankBoundary, kBlank, 0, false, kBlankMix, "To select Blank Boundaries, remove Blank Geometry."},
    {kBlankBoundary, kWall, kCutArea, false, kFaceMix,
     "To select Blank Boundaries, remove Wall Geometry and Cut Area."},
    {kBlankBoundary, kWall, kCutArea, true, kFaceMix, "To select Blank Boundaries, remove Wall Geometry."},
    {kBlankBoundary, kCutArea, kWall, true, kFaceMix, "To select Blank Boundaries, remove Cut Area."},
    {kCheck, kCheckBoundary, 0, false, kCheckMix, "To select Check Bodies, remove Check Boundaries."},
    {kCheckBoundary, kCheck, 0, false, kCheckMix, "To select Check Boundaries, remove Check Bodies."},
    {kCutArea, kBlankBoundary, 0, false, kFaceMix, "To select Cut Area, remove Blank Boundaries."},
    {kWall, kBlankBoundary, 0, false, kFaceMix, "To select Wall Geometry, remove Blank Boundaries."},
};

// The two flags let three rows tell the cases of Blank Boundaries apart. With both Wall and Cut
// Area present the first of them applies. With Wall alone that row fails on its second type, and
// the row marked `only` applies, so the warning names just Wall Geometry. A conflict is noticed
// only among the types this item offers.
bool rule_applies(UI_PARAM_ci_geometry_data_s* data, const MixRule& rule) {
  if (!offered_type_has_geometry(data, rule.conflict)) return false;
  if (rule.also == 0) return true;
  const bool also = offered_type_has_geometry(data, rule.also);
  return rule.only ? !also : also;
}

// Answers true when the selection may go on; shows the warning otherwise.
bool mixing_allowed(UI_PARAM_ci_geometry_data_s* data, int type) {
  for (const MixRule& rule : kMixRules) {
    // The first row that applies ends the search, so at most one warning appears for a press.
    if (rule.selecting != type || !rule_applies(data, rule)) continue;
    const PARAM* object = object_of(data);
    // The warning names the operation being edited; an object of another class appears as
    // "Object".
    const std::string name = CAM_is_of_class(object, OPRClassId) ? object->name() : std::string("Object");
    mtWarningDialog("Geometry Warning", {platform::translate_fill(rule.first, {name}), platform::translate(rule.second)});
    return false;
  }
  return true;
}

// ---- toolkit callbacks ---------------------------------------------------------------------

void end_loop(MT_dialog_s* dialog, int answer) {
  if (dialog) mtEndEventLoop(dialog, answer);
}

// Select: refuse a mix, confirm a reselection, then let the dialog store its
// values and activate this item.
void on_select(MT_dialog_s* dialog, UI_PARAM_ci_geometry_data_s* data) {
  const int k = data->current;
  const int t = data->types[k];
  // Checked before anything is removed, so a refused selection leaves the existing geometry as it
  // was.
  if (!mixing_allowed(data, t)) return;
  if (has_geometry_at(data, k)) {
    std::string line;
    if (data->short_labels && data->short_labels[k])
      line = platform::translate("All selected") + " " + platform::display_label(data->short_labels[k]) + " " +
             platform::translate("Geometry objects will be removed");
    else
      line = platform::translate("All selected geometry objects will be removed");
    if (line.size() > static_cast<std::size_t>(UI_CSTD_kLabelSize))
      line.resize(static_cast<std::size_t>(UI_CSTD_kLabelSize));
    // Any answer but OK returns here, with the geometry kept and the event loop still running.
    if (MT_message_dialog(host::MessageKind::Warning, "Reselect", {line}, {"OK", "Cancel"}) != MT_ANSWER_OK) return;
    // The remove function can ask for the dialog to end. Its own code is then the loop's answer
    // instead of the row's index. With any other result the selection goes on.
    if (data->remove && data->remove(data->dialog, k, t, data) == UI_PARAM_kGeometryRemoveEndsDialog) {
      end_loop(dialog, UI_PARAM_kGeometryRemoveEndsDialog);
      return;
    }
  }
  // The row's index is the answer that leads back to this item.
  end_loop(dialog, data->button_row);
}

int on_button(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(client);
  if (!data || data->count <= 0 || !call) return 1;
  MT_dialog_s* dialog = cb ? cb->dialog : nullptr;
  // Recorded before the button is handled, because the activate function runs after the loop has
  // ended and learns from this value which operation to start.
  data->pressed = call->int_value;
  switch (call->int_value) {
    case UI_PARAM_ACTION_SELECT:
      on_select(dialog, data);
      break;
    case UI_PARAM_ACTION_EDIT:
      end_loop(dialog, data->button_row);
      break;
    case UI_PARAM_ACTION_DISPLAY:
      // Display is done on the spot: the event loop keeps running and nothing is activated.
      if (data->display) data->display(data->dialog, data->current, data->types[data->current], data);
      break;
    default:
      break;
  }
  return 1;
}

// Sets the buttons when the row appears, since the build function itself does not work out their
// state.
int on_row_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(client);
  if (data && cb) refresh_sensitivities(cb->dialog, data);
  return 1;
}

int on_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(client);
  if (!data || !cb || !call) return 1;
  // The choice is stored before the two refreshes below, as both read it. A value outside the
  // offered types is ignored and the former choice stays.
  if (call->int_value >= 0 && call->int_value < data->count) data->current = call->int_value;
  refresh_sensitivities(cb->dialog, data);
  UI_PARAM_update_geometry_offset_item(cb, data->dialog);
  return 1;
}

int on_automatic_wall(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(client);
  if (!data || !cb) return 1;
  MT_update_dialog_data(cb->dialog);
  data->automatic_wall = mtAskItemInt(cb->dialog, cb->index) ? 1 : 0;
  // Gives -1 when Wall is not offered; the test below then finds no geometry and no question is
  // asked.
  const int wall = index_of_type(data, kWall);
  if (data->automatic_wall == 1 && has_geometry_at(data, wall)) {
    const int answer = MT_message_dialog(
        host::MessageKind::Warning, "Wall Geometry Already Defined",
        {"All selected Wall Geometry objects will be removed. \nDo you still wish to use Automatic Wall "
         "Identification?"},
        {"OK", "Cancel"});
    if (answer == MT_ANSWER_OK) {
      // Automatic identification replaces the selected walls, so they are removed once the user
      // agrees.
      if (data->remove) data->remove(data->dialog, wall, kWall, data);
    } else {
      // On a refusal both the stored flag and the visible toggle go back to off, so that they
      // agree and model-from writes off.
      data->automatic_wall = 0;
      mtSetItemInt(cb->dialog, cb->index, 0);
    }
  }
  // Needed on each path, because the state of the Wall buttons depends on the flag just set.
  refresh_sensitivities(cb->dialog, data);
  return 1;
}

// Fills the short labels and bitmaps from the type table. The build function calls it only while
// there are no short labels, so a later build reuses the arrays.
void fill_first_build(UI_CSTD_s* dialog, UI_PARAM_ci_geometry_data_s* data) {
  bool floor_cut_area = false;
  // This query passes no item data, unlike the one in the build function for the wall toggle. A
  // nonzero answer makes Cut Area appear under the Floor label.
  if (data->special_query) floor_cut_area = data->special_query(data->dialog, 0, 0, nullptr) != 0;
  data->short_labels = pool_array<const char*>(dialog, data->count);
  data->bitmaps = pool_array<const char*>(dialog, data->count);
  for (int k = 0; k < data->count; ++k) {
    const TypeRow* row = type_row(data->types[k]);
    if (!row) continue;
    data->short_labels[k] = row->code == kCutArea && floor_cut_area ? "##08Floor" : row->short_label;
    // The turning bitmap is used only if the row has one: on a turning boundary object Part
    // Boundary shows "geom_turn_featr", while Check Boundary keeps "boundary_check".
    data->bitmaps[k] = data->turning_boundary && row->turning_bitmap ? row->turning_bitmap : row->bitmap;
  }
}

// ---- groups ---------------------------------------------------------------------------------

struct GroupIds {
  int start;
  int end;
  bool boundary;
};
constexpr GroupIds kFaceGroup{kFaceStart, kFaceEnd, false};
constexpr GroupIds kBoundaryGroup{kBoundaryStart, kBoundaryEnd, true};

// An item without an id gives 0, which matches no member and neither end of a group.
int item_id(const UI_CSTD_custom_item_s& item) { return item.id ? item.id->id : 0; }

// Fills the start item's data with the members between start and end that
// the object defines; null (the end item has no data) when the group is
// malformed or keeps no type. Members beyond the twelve the arrays hold are
// left out.
void* create_group_end(UI_CSTD_s* dialog, const GroupIds& group) {
  if (!dialog || !dialog->items) return nullptr;
  // The first start item and the first end item of either group, whichever
  // group this end closes; the scan stops once both are found. The members
  // between them count by this end's group (a body/face member between the
  // ends of a boundary group is skipped).
  int start = -1, end = -1;
  for (int i = 0; i < dialog->item_count && (start < 0 || end < 0); ++i) {
    const int id = item_id(dialog->items[i]);
    if (start < 0 && (id == kFaceStart || id == kBoundaryStart)) start = i;
    if (end < 0 && (id == kFaceEnd || id == kBoundaryEnd)) end = i;
  }
  // Covers a missing end as well as an end that stands before its start.
  if (start < 0 || end < 0 || start >= end) return nullptr;
  auto* data = geometry_of(&dialog->items[start]);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data) return nullptr;
  // Collected first, so that the arrays can be allocated at their exact length. The order of the
  // members becomes the order of the choices, and a member listed twice is kept twice.
  std::vector<int> kept;
  for (int i = start + 1; i < end; ++i) {
    const int type = member_type(item_id(dialog->items[i]), group.boundary);
    // Skips ids that are not members of this group and types the object does not define. With
    // members 4090, 4091 and 4093 on an object without a cut area, Part and Blank are kept.
    if (type == 0 || !defines(object, type)) continue;
    if (static_cast<int>(kept.size()) == UI_PARAM_kMaxGeometryTypes) break;
    kept.push_back(type);
  }
  if (kept.empty()) return nullptr;
  const int count = static_cast<int>(kept.size());
  data->types = pool_array<int>(dialog, count);
  data->colours = pool_array<int>(dialog, count);
  data->full_labels = pool_array<const char*>(dialog, count);
  data->lists = pool_array<RING_header_s*>(dialog, count);
  for (int k = 0; k < count; ++k) {
    data->types[k] = kept[static_cast<std::size_t>(k)];
    data->colours[k] = UI_PARAM_geometry_type_colour(kept[static_cast<std::size_t>(k)]);
    data->full_labels[k] = UI_PARAM_geometry_type_full_label(kept[static_cast<std::size_t>(k)]);
  }
  // Set last: the other functions take a count of 0 as "no group", so it is raised only once the
  // arrays are filled.
  data->count = count;
  // The end item shares the start item's data instead of having its own. This is how the offset
  // item can find the chosen type through the end item's id.
  return data;
}

// Finds the data through the start item, and gives null for a missing start as well as for a group
// that kept no type.
UI_PARAM_ci_geometry_data_s* group_data(UI_CSTD_s* dialog, int start_id) {
  UI_CSTD_custom_item_s* start = UI_CSTD_entry<49>(dialog)(dialog, start_id);
  auto* data = geometry_of(start);
  return data && data->count > 0 ? data : nullptr;
}

// The end item places the controls, but the start item is passed on. An empty group adds no
// entries and returns the index unchanged.
int build_group_end(UI_CSTD_s* dialog, MT_item_s* entries, int start_id, int index) {
  UI_CSTD_custom_item_s* start = UI_CSTD_entry<49>(dialog)(dialog, start_id);
  if (!group_data(dialog, start_id)) return index;
  return UI_PARAM__bld_geometry(dialog, entries, start, index);
}

// Activation goes to the start item too, so that is the item marked as modified. An empty group
// answers OK without doing anything.
int activate_group_end(UI_CSTD_s* dialog, int start_id, int answer) {
  UI_CSTD_custom_item_s* start = UI_CSTD_entry<49>(dialog)(dialog, start_id);
  if (!group_data(dialog, start_id)) return MT_ANSWER_OK;
  return UI_PARAM__act_geometry(dialog, start, answer);
}

// The plain item has no model functions. The start and end items of both groups share one pair,
// which goes to the body/face start item whichever of them runs it.
constexpr UI_PARAM_item_row_s kGeomSelectRows[] = {
    {kGeometryItem,
     {UI_PARAM__cre_geometry, nullptr, nullptr, nullptr, UI_PARAM__bld_geometry, UI_PARAM__act_geometry}},
    {kFaceStart,
     {UI_PARAM__cre_geom_group_start, nullptr, UI_PARAM__mto_geom_group, UI_PARAM__mfr_geom_group,
      UI_PARAM__bld_geom_group_start, UI_PARAM__act_generic}},
    {kFaceEnd,
     {UI_PARAM__cre_geom_group_end_face, nullptr, UI_PARAM__mto_geom_group, UI_PARAM__mfr_geom_group,
      UI_PARAM__bld_geom_group_end_face, UI_PARAM__act_geom_group_end_face}},
    {kBoundaryStart,
     {UI_PARAM__cre_geom_group_start, nullptr, UI_PARAM__mto_geom_group, UI_PARAM__mfr_geom_group,
      UI_PARAM__bld_geom_group_start, UI_PARAM__act_generic}},
    {kBoundaryEnd,
     {UI_PARAM__cre_geom_group_end_bnd, nullptr, UI_PARAM__mto_geom_group, UI_PARAM__mfr_geom_group,
      UI_PARAM__bld_geom_group_end_bnd, UI_PARAM__act_geom_group_end_bnd}},
};

}  // namespace

int UI_PARAM_geometry_type_colour(int type) {
  const TypeRow* row = type_row(type);
  return row ? row->colour() : 0;
}

const char* UI_PARAM_geometry_type_full_label(int type) {
  const TypeRow* row = type_row(type);
  return row ? row->full_label : "";
}

const UI_PARAM_item_ops_s* UI_PARAM_find_geom_select_item(int item_id) {
  return UI_PARAM_find_item_row(kGeomSelectRows, item_id);
}

// Prepares the data without any types. Until types and a count are filled in, building adds
// nothing and activation answers OK.
void* UI_PARAM__cre_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_ci_geometry_data_s, dialog);
  if (!data) return nullptr;
  data->dialog = param_dialog(dialog);
  // Marks that there is no action row yet; refresh_sensitivities tests for this value.
  data->button_row = UI_CSTD_kNoIndex;
  const PARAM* object = UI_PARAM_item_object(dialog);
  // Decided once from the object's class; it later selects the turning bitmaps and the rule for
  // inherited lists.
  data->turning_boundary = object && object->class_id() == CAM_CLASS_TURN_BND;
  return data;
}

// Adds the controls in order and returns the next free index. If the type choice lands at index n,
// the action row is n + 1, the toggle n + 2 and the result n + 3. With a single type there is no
// choice, and the row takes n.
int UI_PARAM__bld_geometry(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_ci_geometry_data_s* data = geometry_of(item);
  if (!data || data->count <= 0 || !data->types) return index;
  // Puts the choice into range before it is used as an index below and bound to the type choice.
  data->current = std::clamp(data->current, 0, data->count - 1);
  // Has to come before the label and the choice, which both read the short labels.
  if (!data->short_labels) fill_first_build(dialog, data);

  index = UI_CSTD_add_center_label(dialog, entries, centre_label(data).c_str(), index);

  if (data->count > 1) {
    MT_item_s& radio = entries[index];
    MT_initialize_item(&radio, MT_KIND_ICON_RADIO, "");
    for (int k = 0; k < data->count; ++k) {
      radio.options.emplace_back(data->short_labels[k] ? data->short_labels[k] : "");
      radio.option_bitmaps.emplace_back(data->bitmaps[k] ? data->bitmaps[k] : "");
    }
    radio.int_value = &data->current;
    MT_add_callback(&radio, MT_REASON_VALUE_CHANGED, on_type_changed, data);
    ++index;
  }

  // The row's value is not bound: the press itself tells which button it was.
  UI_PARAM_init_action_row(entries[index], nullptr, on_row_shown, on_button, data);
  // Used twice later: to refresh the buttons, and as the answer that ends the event loop for
  // Select and Edit.
  data->button_row = index;
  // Edit is the starting value, so an activation without an earlier press runs the edit function.
  data->pressed = UI_PARAM_ACTION_EDIT;
  ++index;

  // The toggle needs both the Wall type among those offered and a nonzero answer to the query.
  if (index_of_type(data, kWall) >= 0 && data->special_query &&
      data->special_query(data->dialog, data->current, data->types[data->current], data) != 0) {
    MT_item_s& toggle = entries[index];
    MT_initialize_item(&toggle, MT_KIND_TOGGLE, "Automatic Wall");
    toggle.int_value = &data->automatic_wall;
    // With inherited walls the toggle is shown but cannot be changed.
    toggle.sensitive = !NCGEOM_is_inherited_geom_type(object_of(data), kWall);
    MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, on_automatic_wall, data);
    ++index;
  }
  return index;
}

// Runs after a press has ended the event loop and turns the recorded button into the edit or
// select function. For another button, or where the function is not set, nothing is called. The
// answer is OK in each case.
int UI_PARAM__act_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_PARAM_ci_geometry_data_s* data = geometry_of(item);
  if (!data || data->count <= 0) return MT_ANSWER_OK;
  const int k = std::clamp(data->current, 0, data->count - 1);
  UI_PARAM_geometry_op_fn op = data->pressed == UI_PARAM_ACTION_EDIT ? data->edit : data->pressed == UI_PARAM_ACTION_SELECT ? data->select : nullptr;
  // Lives until the function returns, so the scope covers the whole operation, also when that
  // fails.
  const platform::SelectionScopeGuard scope(kSelectionScope);
  // The dialog goes on; a failure is reported.
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    if (op) op(param_dialog(dialog), k, data->types[k], data);
  }, platform::report);
  // Set whether or not the operation succeeded, since the failure stops at the boundary above.
  if (item) item->modified = 1;
  return MT_ANSWER_OK;
}

void* UI_PARAM__cre_geom_group_start(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return UI_PARAM__cre_geometry(dialog, item);
}

// Adds no entries: the group's controls are placed by its end item.
int UI_PARAM__bld_geom_group_start(UI_CSTD_s*, MT_item_s*, UI_CSTD_custom_item_s*, int index) { return index; }

void* UI_PARAM__cre_geom_group_end_face(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return create_group_end(dialog, kFaceGroup);
}

void* UI_PARAM__cre_geom_group_end_bnd(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return create_group_end(dialog, kBoundaryGroup);
}

int UI_PARAM__bld_geom_group_end_face(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  return build_group_end(dialog, entries, kFaceStart, index);
}

int UI_PARAM__bld_geom_group_end_bnd(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  return build_group_end(dialog, entries, kBoundaryStart, index);
}

int UI_PARAM__act_geom_group_end_face(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int answer) {
  return activate_group_end(dialog, kFaceStart, answer);
}

int UI_PARAM__act_geom_group_end_bnd(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int answer) {
  return activate_group_end(dialog, kBoundaryStart, answer);
}

// Loads the automatic wall flag. The body/face start item is looked up whichever item of either
// group this runs for, so a dialog without that item loads nothing.
int UI_PARAM__mto_geom_group(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  UI_CSTD_custom_item_s* start = UI_CSTD_entry<49>(dialog)(dialog, kFaceStart);
  UI_PARAM_ci_geometry_data_s* data = geometry_of(start);
  if (!data) return 1;
  const PARAM* object = UI_PARAM_item_object(dialog);
  // An object that does not define the attribute gives 0, the same as one that has it switched
  // off.
  data->automatic_wall = defines(object, kAutomaticWall) && object->ask_logical(kAutomaticWall) ? 1 : 0;
  return 1;
}

int UI_PARAM__mfr_geom_group(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  UI_CSTD_custom_item_s* start = UI_CSTD_entry<49>(dialog)(dialog, kFaceStart);
  UI_PARAM_ci_geometry_data_s* data = geometry_of(start);
  PARAM* object = UI_PARAM_item_object(dialog);
  // Without this test the attribute would be set on objects that do not define it.
  if (!data || !defines(object, kAutomaticWall)) return 1;
  // Just the value 1 counts as on, matching the test in row_state.
  object->set_logical(kAutomaticWall, data->automatic_wall == 1);
  return 1;
}
