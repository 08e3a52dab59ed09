/*
 * Runs the dialogs that select and edit boundary and note geometry, and writes the resulting lists
 * to the parameter object. The item lists are put together first, from the filter, the kind of
 * list and whether the object is a turning boundary; the dialog then changes the ring list in
 * place. Boundary lists are written back whatever the answer, note lists only when the caller
 * asks. For turning boundaries a set of handlers is installed in the geometry data after its lists
 * are loaded; they treat the blank separately and pass much of the rest to the general handlers. A
 * further query tells whether a turning boundary's part or blank comes from its parent.
 */
#include "param_items/ui_param_bnd_geom.hpp"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/param.hpp"
#include "host/cam/turn_bnd.hpp"
#include "host/ring.hpp"
#include "param_items/ui_param_mill_geom.hpp"

namespace {

// These numbers serve both as the `type` passed to the functions here and as the attribute index
// whose state is asked, so they cannot be changed for one use alone.
constexpr int kPartBoundary = 3003;
constexpr int kBlankBoundary = 3004;
constexpr int kPartBody = 3000;
constexpr int kBlankBody = 3001;
constexpr const char* kMemberDataSeparator = "Sep_for_custom_mem_data";

// A null object counts as not turning, so callers need not check it first.
bool is_turning_boundary(const ZQS::PARAM* object) { return object && object->class_id() == TURN_bndClassId; }

// Appends entries to an item list without ever writing past its room.
class ItemWriter {
 public:
  // A negative start counts as 0.
  ItemWriter(CAM_item_id_s* ids, int start) : ids_(ids), next_(std::max(start, 0)) {}
  void add(int id, const char* label = "") {
    // Once the room is used up, further items are dropped without notice and `next()` stays at the
    // capacity. Without an array the count stays at the start.
    if (!ids_ || next_ >= UI_PARAM_kBndItemCapacity) return;
    UI_CSTD_set_item_id(&ids_[next_++], id, label);
  }
  void add_all(std::initializer_list<int> list) {
    for (int id : list) add(id);
  }
  int next() const { return next_; }

 private:
  CAM_item_id_s* ids_;
  int next_;
};

// Strict: an attribute at its own default does not count. The offsets of blank kind 3 need a
// looser test, made in `blank_inherited`.
bool inherited(const ZQS::PARAM& object, int index) { return object.ask_state(index) == ZQS::PARAM_STATE_INHERITED; }

bool all_inherited(const ZQS::PARAM& object, std::span<const int> indexes) {
  return std::all_of(indexes.begin(), indexes.end(), [&](int index) { return inherited(object, index); });
}

// Blank kind by blank kind: the attributes that must all come from the
// parent, besides the kind itself, for the blank to count as inherited.
struct BlankRule {
  int kind;
  // How many of the six slots are in use; the rest are zero-filled and must not be asked about.
  int count;
  int attributes[6];
};
// Kind 3 is left out because it has a test of its own. A kind found neither here nor there counts
// as not inherited, so a new kind needs a row.
const BlankRule kBlankRules[] = {
    {0, 4, {TURN_BND_DIAMETER, TURN_BND_LENGTH, TURN_BND_MOUNT_POINT, TURN_BND_POINT_LOCATION}},
    {1, 5, {TURN_BND_DIAMETER, TURN_BND_INNER_DIAMETER, TURN_BND_LENGTH, TURN_BND_MOUNT_POINT, TURN_BND_POINT_LOCATION}},
    {2, 6,
     {TURN_BND_EDGES, TURN_BND_DIAMETER, TURN_BND_LENGTH, TURN_BND_SIZE_KIND, TURN_BND_MOUNT_POINT,
      TURN_BND_POINT_LOCATION}},
    {6, 3, {TURN_BND_MOUNT_POINT, TURN_BND_POINT_LOCATION, TURN_BND_REFERENCE_POINT}},
};

// The blank counts as inherited only when its kind and everything that kind depends on come from
// the parent. For kind 0, a diameter of its own is enough to make the answer false, even with the
// other attributes inherited.
bool blank_inherited(ZQS::PARAM& object) {
  const int kind = object.ask_int(TURN_BND_BLANK_KIND);
  const bool kind_inherited = inherited(object, TURN_BND_BLANK_KIND);
  if (kind == 3) {
    // Offsets left at their default have not been changed on this object, so they do not stop the
    // blank from counting as inherited.
    auto from_parent_or_default = [&](int index) {
      const auto state = object.ask_state(index);
      return state == ZQS::PARAM_STATE_OWN_DEFAULT || state == ZQS::PARAM_STATE_INHERITED;
    };
    // Either the blank boundary or the blank body will do, since the geometry may come from one or
    // the other. When this test fails, the answer is not yet no: the turning object is asked
    // below.
    if (kind_inherited && from_parent_or_default(TURN_BND_OFFSET_EQUIDISTANT) &&
        from_parent_or_default(TURN_BND_OFFSET_FACE) && from_parent_or_default(TURN_BND_OFFSET_RADIAL) &&
        (inherited(object, kBlankBoundary) || inherited(object, kBlankBody)))
      return true;
    const ZQS::TURN_bnd* turning = TURN_BND_of(&object);
    return turning && turning->is_blank_inherited();
  }
  for (const BlankRule& rule : kBlankRules)
    if (rule.kind == kind) return kind_inherited && all_inherited(object, std::span<const int>(rule.attributes, rule.count));
  return false;
}

}  // namespace

// Writes the items from `start` on and returns the index after the last one, not a count; the two
// agree only for a start of 0. With a face filter alone and no turning data, the list is 0,
// separator, 6, 7, 8, separator, 13, 14, 10, and the result is 9.
int UI_PARAM_bnd_level_items(const ZQS::PARAM* object, int filter_flags, CAM_item_id_s* ids, int start,
                             bool part_list, int type, bool edit) {
  ItemWriter out(ids, start);
  out.add(0);
  if (filter_flags & UI_GM_FILTER_FACE) out.add_all({UI_PARAM_kBndSeparator, 6, 7, 8});
  if (filter_flags & (UI_GM_FILTER_CURVE | UI_GM_FILTER_POINT)) {
    out.add_all({UI_PARAM_kBndSeparator, 4});
    if (part_list) out.add(11);
    out.add(3);
  }
  out.add_all({UI_PARAM_kBndSeparator, 13});
  // The pages are offered for editing only, and not for the blank; selecting gets the short ending
  // below.
  if (is_turning_boundary(object) && edit && type != kBlankBoundary) {
    // Custom machining data of the turning boundaries, on two pages.
    struct Page {
      const char* title;
      int first, second, third;
    };
    // Each page takes seven entries, its start and end marks included, so both use 14 of the
    // capacity, and the items after them four more.
    for (const Page& page : {Page{"Main", 30, 52, 53}, Page{"Fine Finish Offset", 35, 54, 55}}) {
      out.add(UI_PARAM_kBndPageStart, page.title);
      out.add(page.first);
      out.add(UI_PARAM_kBndSeparator, kMemberDataSeparator);
      out.add(page.second);
      out.add(UI_PARAM_kBndSeparator, kMemberDataSeparator);
      out.add(page.third);
      out.add(UI_PARAM_kBndPageEnd);
    }
    out.add_all({10, 56});
    out.add(UI_PARAM_kBndSeparator, kMemberDataSeparator);
    out.add(57);
  } else {
    out.add_all({14, 10});
  }
  return out.next();
}

// Three cases: an object that is not turning gets item 1 at the end, a turning one gets 39, 59 and
// 58 instead, and a turning blank gets neither. Without a part list, the first case gives nine
// entries: 4, 3, separator, 13, separator, 2, 16, 60, 1.
int UI_PARAM_bnd_member_items(const ZQS::PARAM* object, CAM_item_id_s* ids, bool part_list, int type) {
  const bool turning = is_turning_boundary(object);
  const bool turning_data = turning && type != kBlankBoundary;
  ItemWriter out(ids, 0);
  out.add(4);
  if (part_list) out.add(11);
  out.add_all({3, UI_PARAM_kBndSeparator, 13});
  if (turning_data) out.add_all({39, 59});
  out.add_all({UI_PARAM_kBndSeparator, 2, 16, 60});
  if (!turning)
    out.add(1);
  else if (turning_data)
    out.add_all({UI_PARAM_kBndSeparator, 58});
  return out.next();
}

// Notes have no variants: the list depends on neither object nor filter and always has three
// entries.
int UI_PARAM_note_level_items(CAM_item_id_s* ids) {
  ItemWriter out(ids, 0);
  out.add_all({0, UI_PARAM_kBndSeparator, 10});
  return out.next();
}

int UI_PARAM_note_member_items(CAM_item_id_s* ids) {
  ItemWriter out(ids, 0);
  out.add_all({2, 9, 60, 1});
  return out.next();
}

// For the part, an inherited boundary or an inherited body is enough. A type that is neither part
// nor blank is reported as inherited, and a null object as not.
bool UI_PARAM__turn_bnd_geom_is_inherited(ZQS::PARAM* object, int type) {
  if (!object) return false;
  if (type == kPartBoundary) return inherited(*object, kPartBoundary) || inherited(*object, kPartBody);
  if (type == kBlankBoundary) return blank_inherited(*object);
  return true;
}

namespace {

// Returned when there is no list to work on, and also by the blank display, which opens no dialog.
constexpr int kBndNoDialog = -2;
constexpr int kNoteFilter = UI_GM_FILTER_NOTE;

ZQS::PARAM* bnd_object_of(UI_PARAM_s* dialog) { return dialog ? dialog->param : nullptr; }
// Decides whether item 11 is offered, at both level and member level.
bool is_part_list(const RING_header_s* list) { return list && list->list_type == GM_LIST_PART; }


// The list's boundaries become the object's, with the machine data of every
// boundary and member.
void write_boundaries(UI_PARAM_s* dialog, RING_header_s* list, int type) {
  // Without an object the changes stay in the list alone. The context lives on the stack and
  // reaches the machine data writers by address, so it is good for this call only.
  ZQS::PARAM* object = bnd_object_of(dialog);
  if (!object) return;
  NCGEOM_write_context_s context{object, false, type};
  NCGEOM_write_bnd_list_of_type(object, list, type, GM_item_of_list_is_bnd, GM_APP_write_list_machine_data,
                                GM_APP_write_item_machine_data, &context);
}

// Select and edit differ only in the dialog called and in the member items, which only editing
// has. Whether the list is written depends on `write_back` and on there being an object, not on
// the answer, so a cancelled dialog writes too.
int run_note_dialog(UI_PARAM_s* dialog, RING_header_s* list, int type, int colour, const char* name,
                    int filter_flags, bool write_back, bool edit) {
  if (!list) return kBndNoDialog;
  // A filter of 0 means the caller has no preference, and notes alone can then be picked.
  const int filter = filter_flags ? filter_flags : kNoteFilter;
  CAM_item_id_s level[UI_PARAM_kBndItemCapacity] = {};
  const int level_count = UI_PARAM_note_level_items(level);
  int answer = 0;
  if (edit) {
    CAM_item_id_s members[UI_PARAM_kBndItemCapacity] = {};
    const int member_count = UI_PARAM_note_member_items(members);
    answer = UI_GM_edit_dialog(members, member_count, level, level_count, nullptr, filter, list, colour, nullptr,
                               nullptr, nullptr, bnd_object_of(dialog), name);
  } else {
    answer = UI_GM_select_dialog(level, level_count, filter, list, colour, nullptr, nullptr, nullptr, name, nullptr,
                                 nullptr);
  }
  if (write_back && bnd_object_of(dialog)) NCGEOM_write_note_list_of_type(bnd_object_of(dialog), list, type);
  return answer;
}

}  // namespace

void UI_PARAM_init_turning_machine_data(const ZQS::PARAM* object, GM_APP_machine_data_s* machine,
                                        GM_APP_prev_machine_corner_data_s* corner) {
  if (machine) {
    GM_APP_init_machine_data(machine, object, true);
    // Set after the initialising call, so that the turning mode stands whatever that call fills
    // in.
    machine->mode = UI_PARAM_kTurningMachineMode;
  }
  GM_APP_init_prev_machine_corner_data(corner);
}

int UI_GM_select_bnd_gm_items(UI_PARAM_s* dialog, int filter_flags, CAM_item_id_s* ids, int start,
                              RING_header_s* list, int type, bool edit) {
  return UI_PARAM_bnd_level_items(bnd_object_of(dialog), filter_flags, ids, start, is_part_list(list), type, edit);
}

// The same filter goes to the item list and to the dialog, so the items offered match what can be
// picked. A null list returns before anything is written.
int UI_PARAM_select_bnd_dialog(UI_PARAM_s* dialog, RING_header_s* list, int type, int colour, char* name,
                               int filter_flags) {
  if (!list) return kBndNoDialog;
  const int filter = filter_flags ? filter_flags : UI_PARAM_kBndDefaultFilter;
  CAM_item_id_s level[UI_PARAM_kBndItemCapacity] = {};
  const int count = UI_GM_select_bnd_gm_items(dialog, filter, level, 0, list, type, false);
  const int answer =
      UI_GM_select_dialog(level, count, filter, list, colour, nullptr, nullptr, nullptr, name, nullptr, nullptr);
  // Written back whatever the answer: the dialog changes the list in place.
  write_boundaries(dialog, list, type);
  return answer;
}

// Needs two item lists, one for the members of a boundary and one for the level above; passing
// `true` for the level brings in the turning pages.
int UI_PARAM_edit_bnd_dialog(UI_PARAM_s* dialog, RING_header_s* list, int type, int colour, char* name,
                             int filter_flags) {
  if (!list) return kBndNoDialog;
  const int filter = filter_flags ? filter_flags : UI_PARAM_kBndDefaultFilter;
  ZQS::PARAM* object = bnd_object_of(dialog);
  CAM_item_id_s members[UI_PARAM_kBndItemCapacity] = {};
  const int member_count = UI_PARAM_bnd_member_items(object, members, is_part_list(list), type);
  CAM_item_id_s level[UI_PARAM_kBndItemCapacity] = {};
  const int level_count = UI_GM_select_bnd_gm_items(dialog, filter, level, 0, list, type, true);
  // Tests the object and not the type, so a blank list of a turning object is edited in turning
  // mode too. For other objects the dialog gets a null pointer instead of two zero flags.
  const unsigned char turning_list = is_turning_boundary(object) ? 1 : 0;
  UI_GM_turning_mode_t turning{turning_list, turning_list};
  const int answer = UI_GM_edit_dialog(members, member_count, level, level_count, nullptr, filter, list, colour,
                                       nullptr, nullptr, turning_list ? &turning : nullptr, object, name);
  write_boundaries(dialog, list, type);
  return answer;
}

int UI_PARAM_select_note_geom_dialog(UI_PARAM_s* dialog, RING_header_s* list, int type, int colour, char* name,
                                     int filter_flags, bool write_back) {
  return run_note_dialog(dialog, list, type, colour, name, filter_flags, write_back, false);
}

int UI_PARAM_edit_note_geom_dialog(UI_PARAM_s* dialog, RING_header_s* list, int type, int colour, char* name,
                                   int filter_flags, bool write_back) {
  return run_note_dialog(dialog, list, type, colour, name, filter_flags, write_back, true);
}

namespace {

constexpr int kTurningFilter = UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE | UI_GM_FILTER_POINT;

// Gives null for missing data, missing lists or an index out of range, so callers have one test to
// make. A non-null result also means that the index is below `count`.
RING_header_s* bnd_slot(UI_PARAM_ci_geometry_data_s* data, int index) {
  return data && data->lists && index >= 0 && index < data->count ? data->lists[index] : nullptr;
}

// Turning boundaries other than the blank: open curves, holes, islands and
// chamfers ignored, plane automatic, in turning mode.
int select_turning_boundary(UI_PARAM_s* dialog, int index, int type, UI_PARAM_ci_geometry_data_s* data) {
  RING_header_s* list = bnd_slot(data, index);
  if (!list) return kBndNoDialog;
  CAM_item_id_s level[UI_PARAM_kBndItemCapacity] = {};
  const int count = UI_GM_select_bnd_gm_items(dialog, kTurningFilter, level, 0, list, type, false);
  UI_GM_default_data_s defaults;
  // Fills the whole struct first; the assignments below then replace only the values that turning
  // needs, so they must stay after this call.
  UI_GM_init_default_data(kTurningFilter, 1, &defaults);
  defaults.filter_mode = 2;  // curve or edge
  defaults.ignore_holes = 1;
  defaults.ignore_islands = 1;
  defaults.ignore_chamfers = 1;
  defaults.material_side = 0;
  defaults.plane_automatic = 1;
  defaults.boundary_type = 1;  // open
  GM_APP_machine_data_s machine;
  GM_APP_prev_machine_corner_data_s corner;
  UI_PARAM_init_turning_machine_data(bnd_object_of(dialog), &machine, &corner);
  UI_GM_turning_mode_t turning{1, 1};
  // The index was checked by `bnd_slot` above, but the arrays of colours and labels may be absent,
  // hence the fallbacks.
  const int colour = data->colours ? data->colours[index] : 0;
  const char* name = data->full_labels && data->full_labels[index] ? data->full_labels[index] : "";
  const int answer = UI_GM_select_dialog(level, count, kTurningFilter, list, colour, &machine, &corner, &turning,
                                         name, &defaults, bnd_object_of(dialog));
  write_boundaries(dialog, list, type);
  return answer;
}

// Creates the data through the parameter class's entry, then loads the lists into it. Returns null
// when there is no dialog or entry, when the data is missing or has no list, or when loading
// fails, so a non-null result has at least one slot and its lists loaded.
UI_PARAM_ci_geometry_data_s* create_and_load(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (!dialog) return nullptr;
  // The parameter dialog class's own create entry: the derived class's entry
  // is the one calling here.
  auto create = descriptor_entry<82>(UI_PARAM_ask_descriptor()->entries);
  if (!create) return nullptr;
  auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(create(dialog, item));
  if (!data || data->count < 1) return nullptr;
  return UI_PARAM_pbct_load_lists(dialog, data) ? data : nullptr;
}

}  // namespace

void* UI_PARAM_cre_and_load_geom_end(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_and_load(dialog, item);
}

// Creates and loads as the general entry does, then replaces the five handlers. On failure it
// returns before touching them.
void* UI_PARAM_tbnd_cre_and_load_bnd_end(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_ci_geometry_data_s* data = create_and_load(dialog, item);
  if (!data) return nullptr;
  data->select = UI_PARAM_tbnd_select;
  data->edit = UI_PARAM_tbnd_edit;
  data->remove = UI_PARAM_tbnd_remove;
  data->display = UI_PARAM_tbnd_display;
  data->has_geometry = UI_PARAM_tbnd_has_geometry;
  return data;
}

// A blank without a slot is turned away here, before its dialog is opened; for other types
// `select_turning_boundary` makes the same test.
int UI_PARAM_tbnd_select(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  if (type == kBlankBoundary && !bnd_slot(data, type_index)) return kBndNoDialog;
  if (type == kBlankBoundary) return UI_PARAM_turn_blank_dialog(dialog, type_index, data, bnd_slot(data, type_index));
  return select_turning_boundary(dialog, type_index, type, data);
}

// Editing the blank opens the same dialog as selecting it. Other types use the general edit, with
// no turning defaults set here.
int UI_PARAM_tbnd_edit(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  if (type == kBlankBoundary && !bnd_slot(data, type_index)) return kBndNoDialog;
  if (type == kBlankBoundary) return UI_PARAM_turn_blank_dialog(dialog, type_index, data, bnd_slot(data, type_index));
  return UI_PARAM_pbct_edit(dialog, type_index, type, data);
}

// The order matters: the list goes first, then the blank returns to its parent's values, and the
// refresh comes last so that the turning object sees both changes. The refresh runs for the part
// too.
int UI_PARAM_tbnd_remove(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  const int answer = UI_PARAM_pbct_remove(dialog, type_index, type, data);
  ZQS::PARAM* object = bnd_object_of(dialog);
  if (type == kBlankBoundary && object) UI_PARAM_inherit_turn_blank(object);
  if (ZQS::TURN_bnd* turning = object ? TURN_BND_of(object) : nullptr) turning->refresh(0, 0);
  return answer;
}

// The blank is drawn by the turning object, since it may be given by a kind and dimensions and not
// by the list; without such an object nothing is drawn.
int UI_PARAM_tbnd_display(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  if (type != kBlankBoundary) return UI_PARAM_pbct_display(dialog, type_index, type, data);
  ZQS::PARAM* object = bnd_object_of(dialog);
  if (ZQS::TURN_bnd* turning = object ? TURN_BND_of(object) : nullptr) turning->display_blank(2);
  return kBndNoDialog;
}

// Only the part is judged by its list. Any other type is judged by the blank kind, so a blank of
// kind 0 counts as present with an empty list, while -1 or an undefined attribute counts as none.
int UI_PARAM_tbnd_has_geometry(UI_PARAM_s* dialog, int type_index, int type, UI_PARAM_ci_geometry_data_s* data) {
  if (type == kPartBoundary) return GM_list_has_items(bnd_slot(data, type_index));
  ZQS::PARAM* object = bnd_object_of(dialog);
  return object && object->defines(TURN_BND_BLANK_KIND) && object->ask_int(TURN_BND_BLANK_KIND) != -1;
}
