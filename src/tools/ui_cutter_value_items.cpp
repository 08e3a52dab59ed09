// The value items of the tool dialog. Plain values (lengths, angles,
// integers, option menus) share one table of rows: the attribute and the
// label each is built with; every kind has one set of five functions. The
// buttons and the pilot have functions of their own.
#include "tools/ui_cutter_value_items.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cammat.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_material.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter_vocabulary.hpp"

namespace {

using ZQS::PARAM;

// The kind decides both the member of the value union in use and the field that is built: Length
// and Angle work on the real, Integer and Option on the integer. The switches in load_value,
// store_value and build_value have no default, so a new kind needs a branch in each of them.
enum class Kind : unsigned char { Length, Angle, Integer, Option };

// The position of a label is the integer held in the tool's attribute, so labels may be added at
// the end but not reordered. The count must match the array, since build_value copies exactly that
// many labels.
struct Options {
  int count;
  const char* const* labels;
};

// A stored 0 shows the first label and a stored 2 shows "CCLW".
constexpr const char* kDirectionLabels[] = {"##746None", "CLW", "CCLW"};
constexpr Options kDirection = {3, kDirectionLabels};
constexpr const char* kFormTypeLabels[] = {"Unified",   "Metric",     "Trapezoidal", "Acme",
                                           "Stub Acme", "Lowenherz",  "Buttress",    "Spark Plug",
                                           "NPT",       "Hose Coupling", "Fire Hose"};
// Eleven labels make 0 to 10 the values load_value accepts; a stored 11 counts as unknown and is
// shown as option 0.
constexpr Options kFormType = {11, kFormTypeLabels};
constexpr const char* kThreadFormMethodLabels[] = {"Cutting", "Roll"};
constexpr Options kThreadFormMethod = {2, kThreadFormMethodLabels};
constexpr const char* kTapHolderLabels[] = {"Rigid", "##05Floating"};
constexpr Options kTapHolder = {2, kTapHolderLabels};

// One plain value item. The id is the search key, and the kind must suit the attribute's type in
// the tool, because it alone selects the accessor used.
struct ValueRow {
  int id;
  Kind kind;
  int attribute;
  const char* label;  // null: built elsewhere (the turning items that share the length transfer)
  // Required for every Option row: load_value and build_value follow this pointer without testing
  // it. The other kinds leave it null.
  const Options* options = nullptr;
};

// Rows in ascending id order.
constexpr ValueRow kRows[] = {
    {8003, Kind::Length, 1000, "(D) Diameter"},
    {8004, Kind::Length, 1005, "(R1) Lower Radius"},
    {8005, Kind::Length, 1001, "(L) Length"},
    {8006, Kind::Angle, 1003, "(B) Taper Angle"},
    {8007, Kind::Angle, 1004, "(A) Tip Angle"},
    {8008, Kind::Length, 1002, "(FL) Flute Length"},
    {8009, Kind::Length, 1006, "(X1) X Center R1"},
    {8010, Kind::Length, 1007, "(Y1) Y Center R1"},
    {8011, Kind::Length, 1008, "(R2) Upper Radius"},
    {8012, Kind::Length, 1009, "(X2) X Center R2"},
    {8013, Kind::Length, 1010, "(Y2) Y Center R2"},
    {8014, Kind::Length, 1005, "(CR) Corner Radius"},
    {8015, Kind::Angle, 1016, "(PA) Point Angle"},
    {8016, Kind::Length, 1012, "(ND) Neck Diameter"},
    {8017, Kind::Length, 1013, "(R1) Lower Radius"},
    {8018, Kind::Length, 1014, "(R2) Upper Radius"},
    {8019, Kind::Length, 1015, "(Y) Y Center"},
    {8020, Kind::Length, 1011, "(R) Barrel Radius"},
    {8021, Kind::Integer, 1017, "Number of Flutes"},
    {8022, Kind::Option, 1042, "Direction", &kDirection},
    {8028, Kind::Length, 1035, "X Offset"},
    {8029, Kind::Length, 1034, "Y/Z Offset"},
    {8030, Kind::Length, 1034, "Z Offset"},
    {8031, Kind::Integer, 1041, "Cutcom Register"},
    {8032, Kind::Integer, 1040, "Adjust Register"},
    {8033, Kind::Integer, 1038, "Tool Number"},
    {8037, Kind::Length, 1176, "(TD) Tip Diameter"},
    {8038, Kind::Length, 1177, "(TL) Tip length"},
    {8039, Kind::Angle, 1024, "(IA) Included Angle"},
    {8040, Kind::Angle, 1179, "(BA) Bell Angle"},
    {8041, Kind::Length, 1178, "(BD) Bell Diameter"},
    {8046, Kind::Length, 1184, "(TDD) Taper Diameter Distance"},
    {8047, Kind::Length, 1185, "(P) Pitch"},
    {8048, Kind::Option, 1187, "Form Type", &kFormType},
    {8049, Kind::Option, 1186, "Thread Form Method", &kThreadFormMethod},
    {8050, Kind::Length, 1189, "(CD) Cutting Diameter"},
    {8051, Kind::Length, 1102, "(IL) Insert Length"},
    {8053, Kind::Length, 1195, "(SD) Shoulder Distance"},
    {8068, Kind::Length, 1106, "Thickness"},
    {8073, Kind::Length, 1033, nullptr},
    {8075, Kind::Length, 1022, nullptr},
    {8084, Kind::Length, 1102, nullptr},
    {8090, Kind::Integer, 1156, "Holder Number"},
    {8094, Kind::Option, 1051, "Holder Type", &kTapHolder},
    {8106, Kind::Length, 1080, "X Mount"},
    {8107, Kind::Length, 1081, "Y Mount"},
    {8108, Kind::Length, 1082, "Z Mount"},
};

// The one row whose built label is asked for by tool instead of being taken from the table.
constexpr int kDiameterItem = 8003;

// A binary search, so it finds rows only while the table stays sorted by id; a row out of order
// could make itself or others unreachable.
const ValueRow* find_row(int id) {
  auto it = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                             [](const ValueRow& row, int wanted) { return row.id < wanted; });
  // lower_bound gives the first row not below the id, which need not be a match: 8023 lands on
  // 8028 and yields null. For 8109 it gives the end, which must be ruled out before the row is
  // read.
  return it != std::end(kRows) && it->id == id ? it : nullptr;
}

// Gives 0 for a missing item or id. No row has that id, so row_of then returns null and the item
// functions do nothing.
int value_item_id(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : 0; }
const ValueRow* row_of(const UI_CSTD_custom_item_s* item) { return find_row(value_item_id(item)); }

// The item data of a plain value: the value first, so that the data read
// as the one real or one int of the item.
struct ValueData {
  // Both members start at the address of the data. UI_CUTTER__bld_real casts the item data to a
  // double and the two integer transfers cast it to an int, so nothing may be placed before the
  // union.
  union {
    double real;
    int integer;
  } value;
  unsigned char absent;       // the tool's class does not define the attribute: shown as 0, never written
  unsigned char substituted;  // the stored option is none of the menu's: option 0 is shown, the value kept
};

// Only the "not defined" state counts as absent; an attribute in any other state is read and
// written as usual.
bool absent(const PARAM& tool, int attribute) { return tool.ask_state(attribute) == ZQS::PARAM_STATE_NOT_DEFINED; }

// ---- plain values ----------------------------------------------------------------------

void* create_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // An id without a row gets null data, which the load, store and build functions each test before
  // they use it.
  return row_of(item) ? UI_PARAM_NEW_ITEM_DATA(ValueData, dialog) : nullptr;
}

// Fills the item data from the tool and also sets the two flags that store_value and build_value
// rely on, so it has to run before them. It returns 1 even when there was nothing to load.
int load_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ValueRow* row = row_of(item);
  auto* data = static_cast<ValueData*>(item ? item->data : nullptr);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!row || !data || !tool) return 1;
  // Cleared before the absent test, so that an undefined attribute does not leave the value of an
  // earlier load in the field.
  data->value = {};
  data->absent = absent(*tool, row->attribute) ? 1 : 0;
  data->substituted = 0;
  if (data->absent) return 1;
  switch (row->kind) {
    case Kind::Length: data->value.real = tool->ask_length(row->attribute); break;
    // The tool holds radians and the field shows degrees: a stored 1.5708 appears as about 90.
    case Kind::Angle: data->value.real = tool->ask_real(row->attribute) * UI_CUTTER_kDegreesPerRadian; break;
    // The transfer writes through the item's data pointer, which is the address of value.integer.
    case Kind::Integer: UI_CUTTER__mto_int(dialog, row->attribute, item); break;
    case Kind::Option: {
      UI_CUTTER__mto_int(dialog, row->attribute, item);
      const int stored = data->value.integer;
      // With the two holder types, a stored 1 is known and kept as it is, while a stored 2 or -1
      // is replaced by 0 for display and marked as substituted. The range test also keeps the menu
      // from getting an index it has no label for.
      const bool known = stored >= 0 && stored < row->options->count;
      data->value.integer = known ? stored : 0;
      data->substituted = known ? 0 : 1;
      break;
    }
  }
  return 1;
}

// The counterpart of load_value: it writes the item data back in the same units and by the same
// kinds. It returns 1 whether or not anything was written.
int store_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ValueRow* row = row_of(item);
  auto* data = static_cast<ValueData*>(item ? item->data : nullptr);
  PARAM* tool = UI_PARAM_item_object(dialog);
  // The absent flag is the one taken at load time; the tool is not asked again here.
  if (!row || !data || !tool || data->absent) return 1;
  // A value equal to the one the tool holds (the one shown) is not written
  // again: an unchanged OK writes nothing. Angles compare in degrees, as shown.
  switch (row->kind) {
    case Kind::Length: UI_PARAM_set_length_if_changed(*tool, row->attribute, data->value.real); break;
    case Kind::Angle:
      // This repeats the very product load_value computed, so an untouched field compares equal to
      // the last bit. Comparing in radians would convert to degrees and back, and the rounding
      // could make an unchanged angle look edited.
      if (tool->ask_real(row->attribute) * UI_CUTTER_kDegreesPerRadian != data->value.real)
        tool->set_real(row->attribute, data->value.real * UI_CUTTER_kRadiansPerDegree);
      break;
    case Kind::Integer: UI_CUTTER__mfr_int(dialog, row->attribute, item); break;
    // For example, a stored 7 in a two-option menu was loaded as 0 with the flag set: leaving 0
    // keeps the 7, choosing option 1 writes 1.
    case Kind::Option:
      // A stored value that is none of the options stays until the user
      // chooses another option than the one shown for it.
      if (data->substituted && data->value.integer == 0) break;
      UI_CUTTER__mfr_int(dialog, row->attribute, item);
      break;
  }
  return 1;
}

// Adds one entry at index and returns the next free index. When nothing is added the index comes
// back unchanged, so the following item takes the same slot.
int build_value(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const ValueRow* row = row_of(item);
  auto* data = static_cast<ValueData*>(item ? item->data : nullptr);
  PARAM* tool = UI_PARAM_item_object(dialog);
  // A row without a label belongs to an item built elsewhere and gets no entry here, although its
  // attribute is still found through the table.
  if (!row || !data || !row->label) return index;
  const char* label = UI_CUTTER_ask_build_label(tool, row->id);
  // An attribute the class does not define shows 0 in a plain field.
  PARAM* bound = data->absent ? nullptr : tool;
  // The attribute is dropped together with the tool, so the field is bound to neither and only
  // shows the value in the item data.
  const int attribute = data->absent ? -1 : row->attribute;
  MT_item_s* entry = &entries[index];
  switch (row->kind) {
    case Kind::Length:
    // A null dialog is how UI_CUTTER__bld_real is told not to bind the field. It advances the
    // index itself, so this case returns at once instead of reaching the common index + 1.
    case Kind::Angle: return UI_CUTTER__bld_real(bound ? dialog : nullptr, entries, item, index, label, attribute);
    case Kind::Integer:
      UI_CAM_STATUS_add_integer(entry, &data->value.integer, label, bound, attribute, row->id);
      break;
    case Kind::Option:
      MT_initialize_item(entry, MT_KIND_OPTION_MENU, label);
      // The menu works directly on the item data, where store_value later finds the choice; the
      // data must therefore outlive the entry.
      entry->int_value = &data->value.integer;
      entry->options.assign(row->options->labels, row->options->labels + row->options->count);
      break;
  }
  return index + 1;
}

// ---- Parameter Type (8001) -------------------------------------------------------------

constexpr const char* kParameterTypeLabels[] = {"5-Parameter", "7-Parameter", "10-Parameter", "Ball Mill"};
// Must equal the number of labels above, as load_parameter_type uses it to keep the option within
// the menu.
constexpr int kParameterTypes = 4;

// Serves as the client data of the menu's callback, which gets no item; this is why it carries the
// dialog and the entry's index.
struct ParameterTypeData {
  UI_CSTD_s* dialog;
  int option;  // tool subtype - 1
  // Set by the callback when a new option is to take effect, then read and cleared by
  // activate_parameter_type.
  unsigned char apply;
  // The entry's position from the latest build; the callback ends the event loop with it.
  int toolkit_index;
};

void* create_parameter_type(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(ParameterTypeData, dialog);
  data->dialog = dialog;
  return data;
}

// Only the option is loaded. The apply flag is left alone, since it belongs to the exchange
// between the callback and the activation.
int load_parameter_type(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<ParameterTypeData*>(item ? item->data : nullptr);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  const int option = CUTTER_ask_subtype(tool) - 1;
  // Subtypes 1 to 4 become options 0 to 3, so subtype 4 shows "Ball Mill". A subtype outside that
  // range, such as 0 or 5, shows the first option.
  data->option = option >= 0 && option < kParameterTypes ? option : 0;
  return 1;
}

// A new option: the customisation of the tool's item list goes with the
// old subtype (when the user agrees), and the dialog is built again with the
// list of the new one.
int parameter_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<ParameterTypeData*>(client);
  if (!data || !cb || !cb->dialog) return 0;
  // Agreement is assumed first and withdrawn below if the user refuses. The subtype itself is not
  // changed in this callback but in activate_parameter_type.
  data->apply = 1;
  PARAM* tool = UI_PARAM_item_object(data->dialog);
  // The option reported by the call is preferred; the item data serves only when there is no call
  // data.
  const int chosen = call ? call->int_value : data->option;
  // The question is asked only if there is a customised list to lose and the subtype really
  // changes. With subtype 2, choosing option 1 gives 1 + 1 = 2 and passes without a warning.
  if (tool && !tool->custom_list().empty() && chosen + 1 != CUTTER_ask_subtype(tool)) {
    const int answer = MT_message_box(MT_MESSAGE_WARNING, "Warning", {"Customization will be removed."},
                                      MT_buttons({0, 2}));
    // Only an explicit OK clears the list; any other answer keeps both the list and the old
    // subtype.
    if (answer == MT_ANSWER_OK)
      tool->set_custom_list(nullptr, 0);
    else
      data->apply = 0;
  }
  // Reached after a refusal as well: the dialog is then rebuilt with the tool's subtype unchanged.
  data->dialog->rebuild_dialog = 1;
  mtEndEventLoop(cb->dialog, data->toolkit_index);
  return 1;
}

int build_parameter_type(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<ParameterTypeData*>(item ? item->data : nullptr);
  if (!data) return index;
  MT_item_s* entry = &entries[index];
  MT_initialize_item(entry, MT_KIND_OPTION_MENU, "");
  entry->int_value = &data->option;
  entry->options.assign(std::begin(kParameterTypeLabels), std::end(kParameterTypeLabels));
  MT_add_callback(entry, MT_REASON_VALUE_CHANGED, parameter_type_changed, data);
  // Has to be refreshed on each build, because the entry's position depends on the entries built
  // before it.
  data->toolkit_index = index;
  return index + 1;
}

// Writes the subtype only when the callback left the flag set, turning the option back into a
// subtype: option 3 becomes 4.
int activate_parameter_type(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  auto* data = static_cast<ParameterTypeData*>(item ? item->data : nullptr);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (data && tool && data->apply) CUTTER_set_subtype(tool, data->option + 1);
  // Cleared after use, and also when there was no tool, so that a later activation does not apply
  // an old choice.
  if (data) data->apply = 0;
  return MT_ANSWER_OK;
}

// ---- the pictures of the holder (8093) and the tool (8002) ----------------------------

// Both hold a bitmap name of up to 133 characters.
constexpr std::size_t kBitmapNameSize = 134;

void* create_bitmap(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_alloc_item_data(dialog, kBitmapNameSize, __FILE__, __LINE__);
}

int build_holder_bitmap(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  MT_initialize_item(&entries[index], MT_KIND_PIXMAP, "");
  entries[index].pixmap = UI_CUTTER_kHolderBitmap;
  return index + 1;
}

// The picture follows the tool as it is when the dialog is built: a new
// subtype (Parameter Type) rebuilds the dialog and so changes the picture.
int build_tool_bitmap(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* name = static_cast<char*>(item ? item->data : nullptr);
  if (!name) return index;
  // The bound is the same constant create_bitmap allocates with. The two must stay equal, or the
  // copy could run past the buffer.
  platform::copy_bounded(name, kBitmapNameSize, UI_CUTTER_ask_dialog_bitmap(UI_PARAM_item_object(dialog)));
  MT_initialize_item(&entries[index], MT_KIND_PIXMAP, "");
  entries[index].pixmap = name;
  return index + 1;
}

// ---- Display Tool (8035) ---------------------------------------------------------------

constexpr int kSolidToolPart = 2103;
// One hook for the whole program, null until UI_CUTTER_set_solid_tool_display installs a function.
// While it is null, Display Tool uses the plain display.
UI_CUTTER_show_solid_fn g_show_solid = nullptr;

void* create_value_int(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return UI_PARAM_NEW_ITEM_DATA(int, dialog); }

// The order matters: the fields go into the item data, the item data into the tool, and only then
// is the tool validated and drawn. Validating earlier would judge the values from before the edit.
int display_tool_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!tool || !cb || !cb->dialog) return 0;
  // The tool is shown as the dialog says, so the values go into it first.
  MT_update_dialog_data(cb->dialog);
  // A result of 0 ends the press here, before the tool is validated or drawn.
  if (UI_CSTD_entry<57>(dialog)(dialog) == 0) return 0;
  // Only positive codes are errors; the tool is then not drawn. Turning tools have a message
  // function of their own, so the code must not be passed to the wrong one.
  if (const int code = CUTTER_validate(tool); code > 0) {
    if (CUTTER_is_turning_tool(tool))
      CUTTER_turn_error_message(code);
    else
      mtMessage(um025e(code).c_str());
    return 0;
  }
  CUTTER_set_tracking_point_display(tool, 0);
  DSS_REFRSH_refresh_display();
  // The plain display is skipped only if the tool has the attribute, a hook is installed and the
  // hook returns 1. Any other result of the hook falls through to CUTTER_display.
  if (tool->has_attribute(kSolidToolPart) && g_show_solid && g_show_solid(dialog) == 1) return 0;
  CUTTER_display(tool, 0);
  return 0;
}

int build_display_tool(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Display Tool");
  // The client is the dialog itself, so the callback looks up the tool when the button is pressed
  // instead of keeping a pointer from the build.
  MT_add_callback(&entries[index], MT_REASON_ACTIVATED, display_tool_pressed, dialog);
  return index + 1;
}

// ---- Tool Material (8036) --------------------------------------------------------------

constexpr std::size_t kMaterialNameSize = 133;

// Falls back to the bare "Material" at each step that can fail: no tool, attribute not defined,
// zero tag, or no object for the tag.
std::string material_label(const PARAM* tool) {
  const ZQS::Tag tag = tool && tool->defines(PARAM_ATT_TOOL_MATERIAL_OBJECT)
                           ? tool->ask_tag(PARAM_ATT_TOOL_MATERIAL_OBJECT)
                           : 0;
  const PARAM* material = tag ? CSO_ask_object_of_tag(tag) : nullptr;
  if (!material) return "Material";
  // The limit applies to the name alone. With the 11 characters of the prefix the label can reach
  // 144.
  return "Material : " + material->name().substr(0, kMaterialNameSize);
}

// A button without callback: pressing it ends the event loop with its
// index, and the activate below runs once the values are stored.
int build_material(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  // The label is composed at build time, so a material chosen later appears in it only when the
  // dialog is built again.
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, material_label(UI_PARAM_item_object(dialog)).c_str());
  return index + 1;
}

// Lets a unique_ptr own a string that must be released with SM_free, whichever way
// activate_material returns.
struct FreeString {
  void operator()(char* text) const { SM_free(text); }
};

// Obtains a library reference, retrieves the material it names and puts the material's tag into
// the tool. If a step yields nothing the tool keeps the material it had, and the answer is OK in
// every case.
int activate_material(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!tool) return MT_ANSWER_OK;
  std::unique_ptr<char, FreeString> reference(UI_CAMMAT_get_cutter_libref());
  // Without a reference there is nothing to retrieve, so the library is not consulted.
  if (!reference) return MT_ANSWER_OK;
  ZQS::CAMMAT_cutter_lib* library = ZQS::CAMMAT_cutter_libFactory::no_retrieve();
  LIB_interpreter_s* interpreter = CAM_ask_library_interpreter(ZID_arssion_ask_current(), CAM_library::tool_material);
  // A missing library and a failed retrieval both give tag 0, which is not written; otherwise it
  // would wipe out the present material.
  if (const ZQS::Tag material = library ? library->retrieve(interpreter, reference.get()) : 0)
    tool->set_tag(PARAM_ATT_TOOL_MATERIAL_OBJECT, material);
  return MT_ANSWER_OK;
}

// ---- Pilot (8043) ----------------------------------------------------------------------

constexpr int kPilotDiameter = 1181;
constexpr int kPilotLength = 1182;

// Both lengths belong to one item, so the shared ValueData with its single value does not fit and
// the pilot has its own functions.
struct PilotData {
  double diameter;
  double length;
};

void* create_pilot(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return UI_PARAM_NEW_ITEM_DATA(PilotData, dialog); }

// Read and written through the length accessor alike: a value read as a
// plain real and written back as a length could be rescaled in an inch part
// by an OK that changed nothing.
int load_pilot(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<PilotData*>(item ? item->data : nullptr);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  data->diameter = tool->ask_length(kPilotDiameter);
  data->length = tool->ask_length(kPilotLength);
  return 1;
}

int store_pilot(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<PilotData*>(item ? item->data : nullptr);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  tool->set_length(kPilotDiameter, data->diameter);
  tool->set_length(kPilotLength, data->length);
  return 1;
}

int build_pilot(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<PilotData*>(item ? item->data : nullptr);
  if (!data) return index;
  PARAM* tool = UI_PARAM_item_object(dialog);
  // The two fields carry the same item id and differ only in the attribute they are bound to.
  const int id = value_item_id(item);
  // The label takes up entries of its own, so its returned index must be adopted before the two
  // fields are placed.
  index = UI_CSTD_add_center_label(dialog, entries, "Pilot", index);
  UI_CAM_STATUS_add_real(&entries[index++], &data->diameter, "(PD) Diameter", tool, kPilotDiameter, id);
  UI_CAM_STATUS_add_real(&entries[index++], &data->length, "(PL) Length", tool, kPilotLength, id);
  return index;
}

}  // namespace

// The order here is create, an empty slot, load, store, build and activate. One set serves four
// kinds because the functions find the row by the item's id and branch on its kind.
constexpr UI_PARAM_item_ops_s UI_CUTTER_length_item_ops = {create_value,  nullptr,     load_value,
                                                      store_value,   build_value, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_angle_item_ops = UI_CUTTER_length_item_ops;
constexpr UI_PARAM_item_ops_s UI_CUTTER_integer_item_ops = UI_CUTTER_length_item_ops;
constexpr UI_PARAM_item_ops_s UI_CUTTER_option_item_ops = UI_CUTTER_length_item_ops;
// Loaded, stored and built like any option menu; only the activation differs from the shared set.
constexpr UI_PARAM_item_ops_s UI_CUTTER_tap_holder_ops = {create_value, nullptr,     load_value,
                                                          store_value,  build_value, UI_PARAM__act_zero};
// Nothing happens in the store slot, because the subtype is written by the activation, after the
// callback has settled whether it may change.
constexpr UI_PARAM_item_ops_s UI_CUTTER_parameter_type_ops = {create_parameter_type, nullptr,
                                                         load_parameter_type,   UI_PARAM__do_nothing,
                                                         build_parameter_type,  activate_parameter_type};
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_bitmap_ops = {create_bitmap,       nullptr,
                                                        UI_PARAM__do_nothing, UI_PARAM__do_nothing,
                                                        build_holder_bitmap,  UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_tool_bitmap_ops = {create_bitmap,       nullptr,
                                                      UI_PARAM__do_nothing, UI_PARAM__do_nothing,
                                                      build_tool_bitmap,    UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_display_tool_ops = {create_value_int,           nullptr,
                                                       UI_PARAM__do_nothing, UI_PARAM__do_nothing,
                                                       build_display_tool,   UI_PARAM__act_zero};
// There is no value to load or store: the tag is written by the activation alone.
constexpr UI_PARAM_item_ops_s UI_CUTTER_material_ops = {create_value_int,           nullptr,        UI_PARAM__do_nothing,
                                                   UI_PARAM__do_nothing, build_material, activate_material};
constexpr UI_PARAM_item_ops_s UI_CUTTER_pilot_ops = {create_pilot, nullptr,     load_pilot,
                                                store_pilot,  build_pilot, UI_PARAM__act_generic};

// Returns null both for an id without a row and for a row without a label, so callers have to test
// the result.
const char* UI_CUTTER_ask_build_label(const ZQS::PARAM* tool, int item_id) {
  const ValueRow* row = find_row(item_id);
  if (!row || !row->label) return nullptr;
  // The diameter's label follows the tool (a ball mill's); the others are the rows'.
  return item_id == kDiameterItem ? UI_CUTTER_ask_dialog_label(tool, item_id) : row->label;
}

// The -1 for an unknown id fits the integer transfers, which treat a negative attribute as nothing
// to do.
int UI_CUTTER_value_item_attribute(int item_id) {
  const ValueRow* row = find_row(item_id);
  return row ? row->attribute : -1;
}

// The turning items' data are theirs: only the one real at their start is
// touched.
int UI_CUTTER__mto_length(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ValueRow* row = row_of(item);
  auto* value = static_cast<double*>(item ? item->data : nullptr);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  // The kind is checked because the data is about to be written as a double; for a row of another
  // kind that would overwrite data of a different type.
  if (!row || row->kind != Kind::Length || !value || !tool) return 1;
  *value = absent(*tool, row->attribute) ? 0.0 : tool->ask_length(row->attribute);
  return 1;
}

// A length equal to the one the tool holds is not written again: an
// unchanged OK writes nothing.
int UI_CUTTER__mfr_length(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ValueRow* row = row_of(item);
  const auto* value = static_cast<const double*>(item ? item->data : nullptr);
  PARAM* tool = UI_PARAM_item_object(dialog);
  // These items' data have no absent flag, so the tool is asked again here, where store_value
  // relies on the flag from the load.
  if (!row || row->kind != Kind::Length || !value || !tool || absent(*tool, row->attribute)) return 1;
  UI_PARAM_set_length_if_changed(*tool, row->attribute, *value);
  return 1;
}

// Returns 0 and leaves the item data untouched if nothing could be read. load_value ignores the
// result, having cleared the value beforehand.
int UI_CUTTER__mto_int(UI_CSTD_s* dialog, int attribute, UI_CSTD_custom_item_s* item) {
  auto* value = static_cast<int*>(item ? item->data : nullptr);
  const PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  if (!value || !tool || attribute < 0) return 0;
  *value = tool->ask_int(attribute);
  return 1;
}

// Unlike the reading side, this returns 1 even if nothing was written, so the result does not tell
// whether the tool changed.
int UI_CUTTER__mfr_int(UI_CSTD_s* dialog, int attribute, UI_CSTD_custom_item_s* item) {
  const auto* value = static_cast<const int*>(item ? item->data : nullptr);
  PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  if (value && tool && attribute >= 0) UI_PARAM_set_int_if_changed(*tool, attribute, *value);
  return 1;
}

int UI_CUTTER_refresh_display(DLG_cb_data_s*, void*, MT_call_data_s*) {
  DSS_REFRSH_refresh_display();
  return 0;
}

// The item data (one real) as the value of a real status item; with a
// dialog it is bound to the dialog's tool and the attribute.
int UI_CUTTER__bld_real(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index,
                        const char* label, int attribute) {
  auto* value = static_cast<double*>(item ? item->data : nullptr);
  // Without data there is no address to bind the field to, so no entry is used and the index
  // stays.
  if (!entries || !value) return index;
  PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  // The attribute is passed on only together with a tool; a null dialog, or one without a tool,
  // gives an unbound field with attribute -1.
  UI_CAM_STATUS_add_real(&entries[index], value, label, tool, tool ? attribute : -1, value_item_id(item));
  return index + 1;
}

// Hands back the hook that was installed before, so a caller can put it back later; passing null
// switches the solid display off.
UI_CUTTER_show_solid_fn UI_CUTTER_set_solid_tool_display(UI_CUTTER_show_solid_fn show) {
  return std::exchange(g_show_solid, show);
}

UI_CUTTER_show_solid_fn UI_CUTTER_ask_solid_tool_display() { return g_show_solid; }
