/*
 * Carries the path display options of an operation between its parameter objects and a flat
 * record, and runs the dialog that edits the path colours. Loading fills the record from the tool,
 * path, pattern and feed objects and from integer attributes. Unloading compares the record with
 * them and replaces an object by a changed copy only where a value differs, so objects shared by
 * inheritance are not altered. Unloading relies on the operation type and flags that loading left
 * in the record, so a record has to be loaded first. Colours travel in slots, which one table ties
 * to the parameter indexes of the feeds.
 */
#include "framework/ui_param_disp_opts.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/display_params.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/vector.hpp"

using ZQS::PARAM;

namespace {

// Colour index of each slot of the record and the colour editor.
constexpr int kColourIndexOfSlot[UI_PARAM_kColourSlots] = {10, 11, 17, 12, 18, 13, 19, 14, 15, 16, 9};
constexpr int kColourSlotsWithoutSideCut = 10;  // slot 10 (index 9, the side-cut feed) is written only where defined
constexpr int kSideCutColourSlot = 10;
constexpr int kDefaultDisplaySpeed = 10;
constexpr int kEditorColours = 16;  // the editor's array; slots 0 to 10 are used

// For these operation types the tool display is only on or off: loading and unloading reduce any
// mode other than 0 to 1.
constexpr int kOnOffToolDisplayTypes[] = {310, 320, 330, 340, 350, 360, 461, 1200, 1400};
constexpr int kProcessDisplayTypes[] = {110, 210, 211, 260, 261, 262, 263, 265, 266};
constexpr int kTypeWithIpwDisplay = 110;
constexpr int kAttProcessDisplay = 307, kAttPause = 308, kAttRefresh = 309, kAttDisplayIpw = 325;

template <std::size_t N>
bool is_one_of(int type, const int (&types)[N]) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}
// Types 210 and 211 have the pause and refresh attributes but not the process display one, so that
// attribute is neither read nor written for them.
bool writes_process_display(int type) { return is_one_of(type, kProcessDisplayTypes) && type != 210 && type != 211; }

template <class T>
std::shared_ptr<T> fetch(const PARAM* operation, int param_index) {
  // Null when the operation has no such parameter or when it is of another class, so callers test
  // the result.
  return std::dynamic_pointer_cast<T>(OPR_ask_param(operation, param_index));
}

// Lengths and axis components are compared within the tolerance, so that rounding, such as from
// the turn into work coordinates and back, does not count as a change.
bool near(double a, double b) { return std::abs(a - b) <= EQ_ask_length_tolerance(); }

// The colour of a feed is held by the feed's value object.
int colour_of(const PARAM* operation, int colour_index) {
  auto feed = fetch<ZQS::CPARAM_feed_value>(operation, colour_index);
  // A feed without a value object reads as colour 0.
  return feed ? feed->colour() : 0;
}

// Writes one colour: a value object is made when the operation has none; an
// inherited or own one is replaced by a changed copy only when the colour
// differs, so that the feed's rate and unit stay as they were.
void write_colour(PARAM* operation, int colour_index, int colour) {
  auto feed = fetch<ZQS::CPARAM_feed_value>(operation, colour_index);
  if (!feed) {
    OPR_set_param(operation, colour_index, std::make_shared<ZQS::CPARAM_feed_value>(0.0, 0, colour));
    return;
  }
  if (feed->colour() == colour) return;
  auto copy = ZQS::CPARAM_feed_valueFactory::dup(*feed);
  copy->set_colour(colour);
  OPR_set_param(operation, colour_index, copy);
}

// A display object to write: the operation's (inherited or own), or a new one.
template <class T>
std::shared_ptr<T> fetch_or_create(PARAM* operation, int param_index) {
  auto object = fetch<T>(operation, param_index);
  if (object) return object;
  object = std::make_shared<T>();
  // Set on the operation at once: write_when_differs fetches the object again and uses it without
  // a null test.
  OPR_set_param(operation, param_index, object);
  return object;
}

// Stores a changed copy, so that an inherited object (and the undo log's
// record of the old one) stays as it was.
template <class T, class Change>
void write_when_differs(PARAM* operation, int param_index, bool differs, Change change) {
  if (!differs) return;
  // Only valid when the operation already holds a T at this index, which fetch_or_create ensures
  // for the callers below.
  auto copy = std::static_pointer_cast<T>(fetch<T>(operation, param_index)->dup());
  change(*copy);
  OPR_set_param(operation, param_index, copy);
}

void write_int_attribute(PARAM* operation, int index, int value) {
  // An unchanged value is not set again.
  if (operation->ask_int(index) != value) operation->set_int(index, value);
}

host::geom::Vec3 to_work(const ZQS::Point3& absolute) {
  double wcs[9];
  WCS_ask_matrix(wcs);
  host::geom::Vec3 v{absolute[0], absolute[1], absolute[2]};
  // Each group of three in the matrix is one work axis in absolute coordinates, and the dot
  // product gives the share along it. If work X points along absolute Y, the first group is (0, 1,
  // 0), and the absolute vector (0, 1, 0) becomes (1, 0, 0).
  return {platform::dot(v, {wcs[0], wcs[1], wcs[2]}), platform::dot(v, {wcs[3], wcs[4], wcs[5]}),
          platform::dot(v, {wcs[6], wcs[7], wcs[8]})};
}
ZQS::Point3 to_absolute(const double work[3]) {
  double wcs[9];
  WCS_ask_matrix(wcs);
  ZQS::Point3 out{};
  // Applies the transposed matrix, which undoes to_work because the axes are perpendicular unit
  // vectors. In the same example work (1, 0, 0) gives back absolute (0, 1, 0).
  for (int c = 0; c < 3; ++c) out[c] = wcs[c] * work[0] + wcs[3 + c] * work[1] + wcs[6 + c] * work[2];
  return out;
}

}  // namespace

int UI_PARAM_colour_index_of_slot(int slot) {
  // Slot 2 gives index 17, for example; a slot outside the table gives -1.
  return slot >= 0 && slot < UI_PARAM_kColourSlots ? kColourIndexOfSlot[slot] : -1;
}

int UI_PARAM_colour_slot_of_index(int colour_index) {
  // The reverse search: index 17 gives slot 2 and index 9 gives slot 10, while an index not in the
  // table, such as 8, gives -1.
  for (int slot = 0; slot < UI_PARAM_kColourSlots; ++slot)
    if (kColourIndexOfSlot[slot] == colour_index) return slot;
  return -1;
}

void UI_PARAM_load_disp_opts(UI_PARAM_disp_opts_s* opts, const PARAM* operation) {
  // A null argument leaves the record as it was. Otherwise it is reset first, so the fields of an
  // object the operation lacks keep their initial values and nothing remains from an earlier load.
  if (!opts || !operation) return;
  *opts = UI_PARAM_disp_opts_s{};
  const int type = OPR_ask_type(operation);
  opts->operation_type = type;

  if (auto tool = fetch<ZQS::CPARAM_disp_tool>(operation, OPR_PARAM_DISP_TOOL)) {
    opts->tool_display = tool->mode;
    opts->tool_display_frequency = tool->frequency;
  }
  if (is_one_of(type, kOnOffToolDisplayTypes)) {
    opts->tool_display = opts->tool_display != 0 ? 1 : 0;
    // Tells unload to write only 0 or 1; a stored mode 3, for example, has just been loaded as 1.
    opts->tool_display_on_off = 1;
  }

  if (auto path = fetch<ZQS::CPARAM_disp_path>(operation, OPR_PARAM_DISP_PATH)) {
    opts->paint_arrows = path->paint_arrows;
    opts->paint_feeds = path->paint_feeds;
    opts->path_display = path->path_display;
    // Speeds 1 to 9 are taken as stored; anything else, such as 0 or 12, loads as 10.
    opts->display_speed = path->display_speed >= 1 && path->display_speed <= 9 ? path->display_speed
                                                                                  : kDefaultDisplaySpeed;
    opts->tool_embedded = path->tool_embedded;
    // The record holds the axis in work coordinates, while the path object keeps it in absolute
    // ones.
    to_work(path->normal_axis).to(opts->normal_axis);
    opts->path_normal = path->path_normal;
    opts->paint_line_numbers = path->paint_line_numbers;
  }

  if (auto pattern = fetch<ZQS::CPARAM_disp_pattern>(operation, OPR_PARAM_DISP_PATTERN)) {
    // A stored name that does not fit the record is not loaded, never cut:
    // the record shows none and unload keeps the stored one.
    if (pattern->file_name.size() < sizeof opts->pattern_name)
      opts->pattern_name_length = static_cast<int>(
          platform::copy_bounded(opts->pattern_name, sizeof opts->pattern_name, pattern->file_name));
    std::copy(pattern->delta, pattern->delta + 3, opts->pattern_delta);
    opts->pattern_display = pattern->display;
    opts->pattern_frequency = std::max(pattern->frequency, 0);
  }
  // Without a loaded name the pattern display is off, also when the stored name was too long for
  // the record.
  if (opts->pattern_name_length == 0) opts->pattern_display = 0;

  // Every slot is loaded, the side-cut colour's included: unload writes it back.
  for (int slot = 0; slot < UI_PARAM_kColourSlots; ++slot)
    opts->colours[slot] = colour_of(operation, kColourIndexOfSlot[slot]);

  if (is_one_of(type, kProcessDisplayTypes)) {
    // Unload writes the attributes below only when this flag is set, so types without them are
    // left alone.
    opts->process_display_flag = 1;
    if (writes_process_display(type)) opts->process_display = operation->ask_int(kAttProcessDisplay);
    opts->pause_after_display = operation->ask_int(kAttPause);
    opts->refresh_before_display = operation->ask_int(kAttRefresh);
    if (type == kTypeWithIpwDisplay) opts->display_ipw = operation->ask_int(kAttDisplayIpw);
  }
  opts->suppress_path_display = OPR_ask_suppress_display(operation) ? 1 : 0;
}

void UI_PARAM_unload_disp_opts(const UI_PARAM_disp_opts_s* opts, PARAM* operation) {
  if (!opts || !operation) return;

  // Reduced again here, since the record may have been edited after loading.
  const int tool_display = opts->tool_display_on_off ? (opts->tool_display != 0 ? 1 : 0) : opts->tool_display;
  auto tool = fetch_or_create<ZQS::CPARAM_disp_tool>(operation, OPR_PARAM_DISP_TOOL);
  write_when_differs<ZQS::CPARAM_disp_tool>(
      operation, OPR_PARAM_DISP_TOOL,
      tool->mode != tool_display || tool->frequency != opts->tool_display_frequency,
      [&](ZQS::CPARAM_disp_tool& t) {
        t.mode = tool_display;
        t.frequency = opts->tool_display_frequency;
      });

  // Turned back with the work coordinate system of this moment. It has to be the one in force at
  // loading, or an axis that nobody edited would come out as changed.
  const ZQS::Point3 axis = to_absolute(opts->normal_axis);
  auto path = fetch_or_create<ZQS::CPARAM_disp_path>(operation, OPR_PARAM_DISP_PATH);
  // Counts, flags and modes are compared exactly, the embedded length and the axis within the
  // tolerance.
  bool path_differs = path->paint_arrows != opts->paint_arrows || path->paint_feeds != opts->paint_feeds ||
                      path->path_display != opts->path_display || path->display_speed != opts->display_speed ||
                      !near(path->tool_embedded, opts->tool_embedded) || path->path_normal != opts->path_normal ||
                      path->paint_line_numbers != opts->paint_line_numbers;
  for (int c = 0; c < 3; ++c) path_differs = path_differs || !near(path->normal_axis[c], axis[c]);
  write_when_differs<ZQS::CPARAM_disp_path>(operation, OPR_PARAM_DISP_PATH, path_differs,
                                            [&](ZQS::CPARAM_disp_path& p) {
                                              p.paint_arrows = opts->paint_arrows;
                                              p.paint_feeds = opts->paint_feeds;
                                              p.path_display = opts->path_display;
                                              p.display_speed = opts->display_speed;
                                              p.tool_embedded = opts->tool_embedded;
                                              p.normal_axis = axis;
                                              p.path_normal = opts->path_normal;
                                              p.paint_line_numbers = opts->paint_line_numbers;
                                            });

  for (int slot = 0; slot < kColourSlotsWithoutSideCut; ++slot)
    write_colour(operation, kColourIndexOfSlot[slot], opts->colours[slot]);
  // The side-cut feed is not defined for every operation; asking first keeps write_colour from
  // making a value object where there is no place for one.
  if (OPR_defines_param(operation, kColourIndexOfSlot[kSideCutColourSlot]))
    write_colour(operation, kColourIndexOfSlot[kSideCutColourSlot], opts->colours[kSideCutColourSlot]);

  // strnlen stops at the end of the array, so a name that fills it without a terminator is not
  // read past its end.
  std::string name(opts->pattern_name, strnlen(opts->pattern_name, sizeof opts->pattern_name));
  auto pattern = fetch_or_create<ZQS::CPARAM_disp_pattern>(operation, OPR_PARAM_DISP_PATTERN);
  // An empty name has two meanings: if the stored name fits the record, it was cleared there and
  // is removed; if the stored name is too long, it was never loaded and is kept.
  if (name.empty() && pattern->file_name.size() >= sizeof opts->pattern_name) name = pattern->file_name;
  bool pattern_differs = pattern->file_name != name || pattern->display != opts->pattern_display ||
                         pattern->frequency != opts->pattern_frequency;
  for (int c = 0; c < 3; ++c) pattern_differs = pattern_differs || !near(pattern->delta[c], opts->pattern_delta[c]);
  write_when_differs<ZQS::CPARAM_disp_pattern>(operation, OPR_PARAM_DISP_PATTERN, pattern_differs,
                                               [&](ZQS::CPARAM_disp_pattern& p) {
                                                 p.file_name = name;
                                                 std::copy(opts->pattern_delta, opts->pattern_delta + 3, p.delta);
                                                 p.display = opts->pattern_display;
                                                 p.frequency = opts->pattern_frequency;
                                               });

  if (opts->process_display_flag) {
    // The type comes from the record, not from the operation, so the record must have been loaded
    // from an operation of the same type.
    const int type = opts->operation_type;
    if (writes_process_display(type)) write_int_attribute(operation, kAttProcessDisplay, opts->process_display);
    write_int_attribute(operation, kAttPause, opts->pause_after_display);
    write_int_attribute(operation, kAttRefresh, opts->refresh_before_display);
    if (type == kTypeWithIpwDisplay) write_int_attribute(operation, kAttDisplayIpw, opts->display_ipw);
  }
  OPR_set_suppress_display(operation, opts->suppress_path_display != 0);
}

void UI_PARAM_load_color_opts(const PARAM* object, int colours[UI_PARAM_kColourSlots]) {
  if (!object || !colours) return;
  for (int index = OPR_PARAM_FIRST_COLOUR; index <= OPR_PARAM_LAST_COLOUR; ++index) {
    // The slot of an undefined feed colour is not touched, so the caller has to give the array its
    // starting values.
    if (!OPR_defines_param(object, index)) continue;
    // The table covers the indexes 9 to 19. A colour index outside it would give slot -1 here, so
    // a wider range needs new slots as well.
    colours[UI_PARAM_colour_slot_of_index(index)] = colour_of(object, index);
  }
}

void UI_PARAM_unload_color_opts(PARAM* object, const int colours[UI_PARAM_kColourSlots]) {
  if (!object || !colours) return;
  for (int slot = 0; slot < UI_PARAM_kColourSlots; ++slot)
    write_colour(object, kColourIndexOfSlot[slot], colours[slot]);
}

int UI_PARAM_edit_color_opts(PARAM* object) {
  constexpr int kEditorResponseOk = 3;
  int mask = PARAM_ask_active_feeds_mask(object);
  // The editor reads and writes CUI_kColourArraySize numbers, so this array must not be shorter
  // than that. The zeros stand for feeds the object does not define.
  int colours[kEditorColours] = {};
  UI_PARAM_load_color_opts(object, colours);
  int response = cui_color_disp_opts(colours, &mask);
  // Any other response leaves the object as it was.
  if (response == kEditorResponseOk) UI_PARAM_unload_color_opts(object, colours);
  return response;
}

// ---- The "Path Display Colors" dialog ----------------------------------------------------

namespace {

// A colour outside the palette is shown as this one, and OK hands it back in place of the old
// number.
constexpr int kShownForUnknownColour = 3;
constexpr int kSetAllStart = 1;

// The toolkit items point into this object and the callback receives its address, so it has to
// stay in place until the dialog has closed.
struct ColourDialog {
  int edited[CUI_kColourArraySize] = {};
  std::vector<int> feed_entries;  // toolkit indexes of the feed colours
  int set_all = kSetAllStart;
};

// "Set All To:" shows the chosen colour in every feed's picker; the pickers
// hand it to the colours when the dialog closes with OK.
int set_all_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<ColourDialog*>(client);
  // The colours are spread only when the "Set All To:" picker changes. OK without touching it
  // leaves the feeds' colours alone, although the picker starts with a colour of its own.
  for (int entry : d->feed_entries) mtSetItemInt(cb->dialog, entry, call->int_value);
  return 1;
}

// Turns toolkit answers into the editor's responses: 3 for OK, 1 for Back and 2 for everything
// else. UI_PARAM_edit_color_opts tests for the 3.
int response_of(int answer) {
  if (answer == MT_ANSWER_OK) return 3;
  return answer == MT_ANSWER_BACK ? 1 : 2;
}

// The feed's name as the current legacy operation knows it.
const char* feed_name(int feed) {
  // The type is read from the global legacy block, not from the object being edited, so that block
  // must describe the same operation for the names to match.
  const int code = globap().operation_type;
  if (code == 210 || code == 211) return PARAM_ask_surface_contouring_label_of_feed_index(feed);
  if (code == 700) return PARAM_ask_wedm_label_of_feed_index(feed);
  return PARAM_ask_default_label_of_feed_index(feed);
}

MT_item_s colour_picker(const char* label, int* value) {
  MT_item_s item;
  MT_initialize_item(&item, MT_KIND_COLOR_BUTTON, label);
  // The item keeps the address, not the number, so the variable must outlive the dialog.
  item.int_value = value;
  item.lower = 0;
  item.upper = CAM_PALETTE_SIZE - 1;
  return item;
}

}  // namespace

int cui_color_disp_opts(int colours[CUI_kColourArraySize], const int* mask) {
  // Answers the same response as a cancelled dialog.
  if (!colours) return 2;
  ColourDialog d;
  for (int i = 0; i < CUI_kColourArraySize; ++i)
    d.edited[i] = colours[i] < 0 || colours[i] >= CAM_PALETTE_SIZE ? kShownForUnknownColour : colours[i];
  std::vector<MT_item_s> items;
  // Room for every feed plus the separator and the "Set All To:" row.
  items.reserve(CAM_FEED_COUNT + 2);
  // One row per active feed: its name beside the picker of its colour.
  for (int feed = 0; feed < CAM_FEED_COUNT; ++feed) {
    // Without a mask no feed gets a row, and the dialog opens with the "Set All To:" picker alone.
    if (!mask || !CAM_feed_is_active(*mask, feed)) continue;
    const int slot = UI_PARAM_colour_slot_of_index(CAM_ask_feed_colour_index(feed));
    if (slot < 0) continue;
    // Taken before the push, so it is the position the row is about to get. If feed 3 is the first
    // active one, its entry is 0, not 3.
    d.feed_entries.push_back(static_cast<int>(items.size()));
    items.push_back(colour_picker(feed_name(feed), &d.edited[slot]));
  }
  MT_item_s separator;
  MT_initialize_item(&separator, MT_KIND_SEPARATOR, "");
  items.push_back(std::move(separator));
  MT_item_s all = colour_picker("Set All To:", &d.set_all);
  // Colour 0 cannot be chosen for all feeds at once, though each feed's own picker allows it.
  all.lower = 1;
  MT_add_callback(&all, MT_REASON_VALUE_CHANGED, set_all_changed, &d);
  items.push_back(std::move(all));

  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  int answer = 0;
  {
    // The block ends the help context as soon as the dialog has closed, also when the call throws.
    platform::HelpContextGuard help("UI_CAM_DIS_COLOR");
    answer = mtDialogExtended("Specify path display colors", "Path Display Colors", static_cast<int>(items.size()),
                              items.data(), &attrs);
  }
  const int response = response_of(answer);
  // The caller's array changes only on OK, as the pickers work on the copy in d.
  if (response == 3) std::copy(d.edited, d.edited + CUI_kColourArraySize, colours);
  return response;
}
