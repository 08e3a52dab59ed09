// UI_CUTTER class table: the tool dialog class over UI_PARAM.
#include "tools/ui_cutter.hpp"

#include <algorithm>

#include <cstddef>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/om/object_model.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter_lists.hpp"
#include "tools/ui_cutter_placement.hpp"
#include "tools/ui_cutter_tracking.hpp"
#include "tools/ui_cutter_value_items.hpp"
#include "tools/ui_cutter_vocabulary.hpp"
#include "tools/ui_tool_editor.hpp"

namespace {

UI_CUTTER_descriptor_s g_descriptor;

static_assert(offsetof(UI_CUTTER_s, solid) ==
                  offsetof(UI_CUTTER_placement_head_s, placement) + offsetof(UI_CUTTER_placement_s, solid),
              "the placement entries read the solid-tool record where the instance holds it");
static_assert(offsetof(UI_CUTTER_s, display_mode) ==
                  offsetof(UI_CUTTER_placement_head_s, placement) + offsetof(UI_CUTTER_placement_s, display_mode),
              "the placement entries read the display mode where the instance holds it");

constexpr int kAskDisplayModeEntry = 130;

constexpr int kRetrieveHolderItem = 8111;
constexpr int kExportHolderItem = 8112;
constexpr int kExportToolItem = 8115;
constexpr int kLibraryItems[] = {kExportHolderItem, kRetrieveHolderItem, kExportToolItem};

// The run's answer when the user does not keep a library tool's change: a
// Cancel, so that the caller's undo takes the change back (the edit road
// undoes on Cancel only; Back would keep the change).
constexpr int kLibraryChangeRefused = MT_ANSWER_CANCEL;

// Tool attributes removed when a turning, grooving or threading tool is
// accepted (1029 for grooving tools only).
constexpr int kEditDataAttribute = 1044;
constexpr int kEditStateAttribute = 1175;
constexpr int kGrooveDataAttribute = 1029;

const DescriptorWord* parent() { return UI_PARAM_ask_descriptor()->entries; }
ZQS::PARAM* tool_of(UI_CSTD_s* dialog) { return UI_PARAM_of(dialog)->param; }

using AskDisplayModeFn = int (*)(UI_CSTD_s*);

// ---- left and right of mirrored tools -------------------------------------

struct Pair {
  int left, right;
};
constexpr Pair kGrooveIntegers[] = {{1133, 1138}, {1135, 1140}, {1137, 1142}, {1148, 1150},
                                    {1147, 1149}, {1152, 1154}, {1151, 1153}};
constexpr Pair kGrooveLengths[] = {{1134, 1139}, {1136, 1141}};
constexpr Pair kAngles[] = {{1100, 1101}};
constexpr Pair kRadii[] = {{1030, 1031}};

constexpr int kGrooveWithoutExchange = 3;
constexpr int kGrooveWithAngles = 2;
constexpr int kGrooveWithAnglesAndRadii = 4;

// Exchanges what the tool holds of two attributes: its own values (or none,
// so that an attribute the tool does not hold stays without one).
template <std::size_t N>
void exchange(ZQS::PARAM* tool, const Pair (&pairs)[N]) {
  for (const Pair& pair : pairs) {
    ZQS::AttributeValue left = tool->own_value(pair.left);
    ZQS::AttributeValue right = tool->own_value(pair.right);
    tool->restore_own_value(pair.left, right);
    tool->restore_own_value(pair.right, left);
  }
}

// The values a tool of that type and subtype exchanges.
void exchange_left_right(ZQS::PARAM* tool, int type, int subtype) {
  if (type == CUTTER_TYPE_THREAD) {
    exchange(tool, kAngles);
    return;
  }
  if (type != CUTTER_TYPE_GROOVE || subtype == kGrooveWithoutExchange) return;
  exchange(tool, kGrooveIntegers);
  exchange(tool, kGrooveLengths);
  if (subtype == kGrooveWithAngles || subtype == kGrooveWithAnglesAndRadii) exchange(tool, kAngles);
  if (subtype == kGrooveWithAnglesAndRadii) exchange(tool, kRadii);
}

// ---- running the tool dialog ----------------------------------------------

struct SubtypeContext {
  int subtype;
  const char* context;
};
constexpr SubtypeContext kDrillContexts[] = {
    {1, "UI_CAM_HM_DRILL_CENTER_DRILL"}, {2, "UI_CAM_HM_DRILL_COUNTERSINK"}, {4, "UI_CAM_HM_DRILL_SPOT_DRILL"},
    {5, "UI_CAM_HM_DRILL_BORE"},         {6, "UI_CAM_HM_DRILL_REAM"},        {7, "UI_CAM_HM_DRILL_COUNTERBORE"},
    {8, "UI_CAM_HM_DRILL_TAP"},          {10, "UI_CAM_HM_DRILL_THREAD_MILL"}, {12, "UI_CAM_HM_DRILL_STEP"}};
constexpr const char* kToolsContext = "UI_CAM_HM_TOOLS";

const char* drill_context(int subtype) {
  for (const SubtypeContext& row : kDrillContexts)
    if (row.subtype == subtype) return row.context;
  return kToolsContext;
}

// How entry 51 runs a tool of a type.
enum class RunKind { Param, ParamRemove, ParamRemoveGroove, ParamOnly, Legacy };

RunKind run_kind(int type) {
  switch (type) {
    case CUTTER_TYPE_MILL:
    case CUTTER_TYPE_DRILL:
    case CUTTER_TYPE_BARREL:
    case CUTTER_TYPE_T_CUTTER:
    case CUTTER_TYPE_SOLID:
    case CUTTER_TYPE_USER_MILL: return RunKind::Param;
    case CUTTER_TYPE_TURN:
    case CUTTER_TYPE_THREAD: return RunKind::ParamRemove;
    case CUTTER_TYPE_GROOVE: return RunKind::ParamRemoveGroove;
    case CUTTER_TYPE_FORM: return RunKind::ParamOnly;
    default: return RunKind::Legacy;
  }
}

void remove_attribute(ZQS::PARAM* tool, int index) {
  if (tool->has_own(index)) tool->remove_own(index);
}

// Puts the WCS back where it was when the tool's workplane moved it.
class WcsKeeper {
 public:
  WcsKeeper() {
    WCS_ask_origin(origin_);
    WCS_ask_matrix(matrix_);
  }
  ~WcsKeeper() {
    if (!changed_) return;
    WCS_set_origin_and_orientation(origin_, matrix_);
    base_WCS_Origin();
  }
  WcsKeeper(const WcsKeeper&) = delete;
  WcsKeeper& operator=(const WcsKeeper&) = delete;
  void note_changed(bool changed) { changed_ = changed; }

 private:
  double origin_[3] = {};
  double matrix_[9] = {};
  bool changed_ = false;
};

int run_param(UI_CSTD_s* head, const char* title, const char* cue, const char* help_context) {
  return descriptor_entry<51>(parent())(head, title, cue, help_context);
}

// The run of the item dialog by tool type; the answer of the run.
int run_by_type(UI_CSTD_s* head, ZQS::PARAM* tool, const char* title, const char* cue, const char* help_context,
                const std::string& material) {
  const int type = CUTTER_ask_type(tool);
  const RunKind kind = run_kind(type);
  if (kind == RunKind::Legacy) {
    // The legacy editor answers Cancel -3 and Back -4: back to the toolkit's numbers.
    std::string edited_material = material;
    const int flag_a = 0;
    const int flag_b = 1;
    int answer = UI_TOOL_kEditorCancel;
    UI_TOOL_editor_run(tool, &edited_material, &flag_a, &flag_b, &answer);
    return UI_CAM_answer_of_toolkit(answer);
  }
  if (type == CUTTER_TYPE_DRILL && !help_context) help_context = drill_context(CUTTER_ask_subtype(tool));
  int answer = run_param(head, title, cue, help_context);
  if (kind == RunKind::ParamOnly || answer != MT_ANSWER_OK) return answer;

  const bool from_library = CUTTER_ask_external_library_mark(tool);
  if (!from_library && (kind == RunKind::ParamRemove || kind == RunKind::ParamRemoveGroove)) {
    remove_attribute(tool, kEditDataAttribute);
    if (kind == RunKind::ParamRemoveGroove) remove_attribute(tool, kGrooveDataAttribute);
    remove_attribute(tool, kEditStateAttribute);
  }
  if (from_library) {
    if (!UI_TOOL_ask_edit_library_tool()) answer = kLibraryChangeRefused;
    if (!tool->IsLogged()) OM__log(tool);
    CUTTER_set_external_library_mark(tool, false);
  }
  return answer;
}

// Entry 51: the tool dialog.
int run(UI_CSTD_s* head, const char* title, const char* cue, const char* help_context) {
  UI_CUTTER_s* dialog = UI_CUTTER_of(head);
  ZQS::PARAM* tool = tool_of(head);
  WcsKeeper wcs;
  wcs.note_changed(CUTTER_orient_wcs_to_workplane(tool));
  const std::string material = TOOL_ask_material(tool);
  const std::string own_context = tool ? tool->help_context : std::string();
  const char* context = help_context ? help_context : (own_context.empty() ? nullptr : own_context.c_str());
  // A drill without a given context takes its subtype's, never its own.
  if (CUTTER_ask_type(tool) == CUTTER_TYPE_DRILL) context = help_context;

  // Back and Cancel store nothing: a mirrored tool gets its left and right
  // values back however the run ends, whether or not the caller undoes it.
  struct ExchangeBack {
    UI_CUTTER_s* dialog;
    ~ExchangeBack() {
      if (!dialog->exchanged) return;
      exchange_left_right(dialog->base.param, CUTTER_ask_type(dialog->base.param), dialog->shown_subtype);
      dialog->exchanged = 0;
    }
  } exchange_back{dialog};

  int answer = run_by_type(head, tool, title, cue, context, material);
  UI_CUTTER_entry<131>(head)(head);  // the solid tool goes with the dialog
  if (answer == MT_ANSWER_OK) SIM_KIM_update_solid_display_in_machine(tool);
  return answer;
}

// ---- class entries -----------------------------------------------------------

void destroy(UI_CSTD_s* head) {
  if (!head) return;
  UI_CUTTER_s* dialog = UI_CUTTER_of(head);
  UI_CUTTER_entry<131>(head)(head);
  UI_CUTTER__free_solid_tool(head);
  UI_CUTTER_release_tracking_list(head);
  // One block, wherever it lives; a dialog object of the creator table
  // goes with the pool it owns.
  if (dialog->owns_pool && head->pool) {
    CMEM_private_delete_pool(head->pool);
  } else {
    CMEM_private_delete_object(dialog);
  }
}

// Entry 26: a new object for the same tool in the pool. The copy holds no
// dialog state of the source (items, callbacks) and a solid-tool record of
// its own, so that neither frees what the other holds.
UI_CSTD_s* copy_into(UI_CSTD_s* head, CMEM_pool_s* pool) {
  const UI_CUTTER_s* source = UI_CUTTER_of(head);
  UI_CUTTER_s* copy = host::pool_new<UI_CUTTER_s>(pool, __FILE__, __LINE__);
  if (!copy) return nullptr;
  *copy = *source;
  copy->base.head.pool = pool;
  copy->base.head.items = nullptr;
  copy->base.head.item_count = 0;
  copy->base.head.callback_list = nullptr;
  copy->base.head.cb_data = nullptr;
  copy->owns_pool = 0;
  copy->own_block = 0;
  // The shown component stays the source's: the copy loads its own state
  // and component on its first solid display.
  UI_CUTTER__detach_solid_tool(&copy->base.head);
  return &copy->base.head;
}

int store_all(UI_CSTD_s* head) {
  UI_CUTTER_s* dialog = UI_CUTTER_of(head);
  ZQS::PARAM* tool = tool_of(head);
  // The dialog shows the values as the user sees them: store them into the
  // tool in that form, then give the tool its own form back. Both follow
  // the subtype the values were loaded with: a new insert shape stored here
  // may change the tool's subtype, not the form the dialog shows.
  if (dialog->mirrored && !dialog->exchanged && tool) {
    if (dialog->shown_subtype < 0) dialog->shown_subtype = CUTTER_ask_subtype(tool);
    exchange_left_right(tool, CUTTER_ask_type(tool), dialog->shown_subtype);
    dialog->exchanged = 1;
  }
  int stored = descriptor_entry<57>(parent())(head);
  if (dialog->exchanged && tool) {
    exchange_left_right(tool, CUTTER_ask_type(tool), dialog->shown_subtype);
    dialog->exchanged = 0;
  }
  return stored;
}

int load_all(UI_CSTD_s* head) {
  UI_CUTTER_s* dialog = UI_CUTTER_of(head);
  ZQS::PARAM* tool = tool_of(head);
  if (dialog->mirrored && !dialog->exchanged && tool) {
    dialog->shown_subtype = CUTTER_ask_subtype(tool);
    exchange_left_right(tool, CUTTER_ask_type(tool), dialog->shown_subtype);
    dialog->exchanged = 1;
  }
  return descriptor_entry<58>(parent())(head);
}

// Entry 80: the workspace check of turning tools (types 3, 4, 5 and 9).
// Unless the user cancels, the check's mirrored flag is kept and the run
// goes on.
int header(UI_CSTD_s* head, MT_item_s*, int index, int* answer) {
  UI_CUTTER_s* dialog = UI_CUTTER_of(head);
  ZQS::PARAM* tool = tool_of(head);
  if (answer) *answer = MT_ANSWER_OK;
  dialog->mirrored = 0;
  if (!CUTTER_is_turning_tool(tool)) return index;
  int asked = MT_ANSWER_OK;
  bool mirrored = false;
  UI_TOOL_check_tool_workspace(tool, &asked, &mirrored);
  if (asked == UI_TOOL_kCancelToolEdit) {
    if (answer) *answer = UI_TOOL_kCancelToolEdit;
    return index;
  }
  dialog->mirrored = mirrored ? 1 : 0;
  return index;
}

// Reason 23: the milling title and the library buttons.
int setup_callback(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* head = static_cast<UI_CSTD_s*>(client);
  // An error here is noted in the host's log and the dialog comes up anyway.
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    ZQS::PARAM* tool = tool_of(head);
    MT_dialog_s* shown = cb ? cb->dialog : nullptr;
    if (!shown) return;
    if (CUTTER_ask_type(tool) == CUTTER_TYPE_MILL) mtChangeDialogTitle(shown, CUTTER_ask_title_text(tool).c_str());
    if (!ZID_arssion_does_holder_lib_exist()) {
      for (int id : kLibraryItems) {
        int first = UI_CSTD_kNoIndex;
        int last = UI_CSTD_kNoIndex;
        if (!UI_CSTD_entry<56>(head)(head, id, &first, &last, nullptr) || first < 0) continue;
        for (int index = first; index <= last && index < shown->count(); ++index)
          mtChangeItemSensitivity(shown, index, false);
      }
    }
  }, [](const host::Error& error) { ERROR_note(error.file().c_str(), error.line(), error.message()); });
  return 0;
}

// Reason 7: OK or Apply is accepted only for a valid tool.
int validation_callback(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* head = static_cast<UI_CSTD_s*>(client);
  if (cb && cb->dialog) MT_update_dialog_data(cb->dialog);
  if (UI_CSTD_entry<57>(head)(head) == 0) return 0;
  ZQS::PARAM* tool = tool_of(head);
  const int type = CUTTER_ask_type(tool);
  const bool milling_like = type == CUTTER_TYPE_MILL || type == CUTTER_TYPE_DRILL || type == CUTTER_TYPE_BARREL ||
                            type == CUTTER_TYPE_T_CUTTER;
  const bool turning = CUTTER_is_turning_tool(tool);
  if (!milling_like && !turning) return 1;
  const int code = CUTTER_validate(tool);
  if (code <= 0) return 1;
  if (milling_like) {
    mtErrorDialog("Input Validation", {um025e(code)});
  } else {
    CUTTER_turn_error_message(code);
  }
  return 0;
}

int trailer(UI_CSTD_s* dialog, MT_item_s*, int index) {
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, setup_callback, dialog);
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_OK_APPLY, validation_callback, dialog);
  return index;
}

int ask_display_mode(UI_CSTD_s* dialog) { return UI_CUTTER_of(dialog)->display_mode; }

// ---- the legacy tool data editor ---------------------------------------------

// Display Tool's solid step: the tool at the WCS origin along its Z axis in
// display mode 6; answers 1 when the solid shows, else removes it again.
int show_solid_tool(UI_CSTD_s* dialog) {
  CUTTER_display_param_t record;
  CUTTER_init_display_param(&record);
  double origin[3], matrix[9];
  WCS_ask_origin(origin);
  WCS_ask_matrix(matrix);
  std::copy_n(origin, 3, record.position);
  std::copy_n(matrix + 6, 3, record.axis);  // the matrix rows are x, y, z
  UI_CUTTER_entry<131>(dialog)(dialog);
  UI_CUTTER_entry<129>(dialog)(dialog, UI_CUTTER_kSolidAssemblyMode);
  const int shown = UI_CUTTER_entry<120>(dialog)(dialog, nullptr, &record, nullptr);
  if (shown != 1) UI_CUTTER_entry<131>(dialog)(dialog);
  return shown;
}

}  // namespace

void UI_CUTTER_init_class() {
  UI_PARAM_init_class();
  if (!begin_class_setup(g_descriptor, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries,
                         UI_CUTTER_kClassNumber))
    return;
  DescriptorWord* t = g_descriptor.entries;
  set_descriptor_entry<2>(t, destroy);
  set_descriptor_entry<26>(t, copy_into);
  set_descriptor_entry<51>(t, run);
  set_descriptor_entry<57>(t, store_all);
  set_descriptor_entry<58>(t, load_all);
  set_descriptor_entry<62>(t, UI_CUTTER__ask_item_label);
  set_descriptor_entry<80>(t, header);
  set_descriptor_entry<81>(t, trailer);
  set_descriptor_entry<82>(t, UI_CUTTER__cre_item);
  set_descriptor_entry<83>(t, UI_CUTTER__mto_item);
  set_descriptor_entry<84>(t, UI_CUTTER__mfr_item);
  set_descriptor_entry<85>(t, UI_CUTTER__bld_item);
  set_descriptor_entry<86>(t, UI_CUTTER__act_item);
  set_descriptor_entry<113>(t, UI_CUTTER_ask_item_list);
  t[kAskDisplayModeEntry].operation = reinterpret_cast<void (*)()>(static_cast<AskDisplayModeFn>(ask_display_mode));
  UI_CUTTER__set_placement_entries(g_descriptor);
  UI_CUTTER_set_solid_tool_display(show_solid_tool);
}

UI_CUTTER_descriptor_s* UI_CUTTER_ask_descriptor() {
  UI_CUTTER_init_class();
  return &g_descriptor;
}

UI_CUTTER_s* UI_CUTTER_create(CMEM_pool_s* pool, ZQS::PARAM* tool) {
  UI_CUTTER_init_class();
  UI_CUTTER_s* dialog = nullptr;
  if (pool) {
    dialog = UI_CSTD_new_instance<UI_CUTTER_s>(pool, g_descriptor.entries, __FILE__, __LINE__);
  } else {
    dialog = static_cast<UI_CUTTER_s*>(CMEM_private_alloc_persistent(sizeof(UI_CUTTER_s), __FILE__, __LINE__));
    if (dialog) {
      dialog->base.head.descriptor = g_descriptor.entries;
      dialog->base.head.max_items = UI_CSTD_kDefaultMaxItems;
      dialog->base.head.active_page = -1;
      dialog->own_block = 1;
    }
  }
  if (dialog) {
    dialog->base.param = tool;
    dialog->shown_subtype = -1;
  }
  return dialog;
}

UI_PARAM_s* UI_CUTTER_create_dialog(CMEM_pool_s* pool, ZQS::PARAM* tool) {
  UI_CUTTER_s* dialog = UI_CUTTER_create(pool, tool);
  if (!dialog) return nullptr;
  if (pool) dialog->owns_pool = 1;
  return &dialog->base;
}

void UI_CUTTER_exchange_left_right(ZQS::PARAM* tool) {
  if (!tool) return;
  exchange_left_right(tool, CUTTER_ask_type(tool), CUTTER_ask_subtype(tool));
}

int UI_TOOL_ask_workspace_mismatch(int check) {
  if (check != CUTTER_WORKSPACE_MISMATCH) return UI_TOOL_kWorkspaceNotAsked;
  MT_BUTTONS_t buttons;
  buttons.button[0] = {true, "Adjust WCS", UI_TOOL_kAdjustWcs};
  buttons.button[1] = {true, "Override", UI_TOOL_kOverride};
  buttons.button[2] = {true, "Cancel", UI_TOOL_kCancelToolEdit};
  return MT_message_box(MT_MESSAGE_WARNING, "Tool editing",
                        {"Tool orientation and WCS do not match.\nParameters cannot be mapped to WCS.\n"
                         "Select Override to edit tool with current WCS."},
                        buttons);
}

bool UI_TOOL_check_tool_workspace(ZQS::PARAM* tool, int* answer, bool* mirrored) {
  double wcs[9];
  WCS_ask_matrix(wcs);
  bool is_mirrored = false;
  const int check = CUTTER_check_tool_workspace(tool, wcs, &is_mirrored);
  if (mirrored) *mirrored = is_mirrored;
  if (check == CUTTER_WORKSPACE_MATCH) return false;
  const int asked = UI_TOOL_ask_workspace_mismatch(check);
  if (answer) *answer = asked;
  if (asked == UI_TOOL_kAdjustWcs) {
    double origin[3];
    double workspace[9];
    WCS_ask_origin(origin);
    CUTTER_ask_tool_workspace(tool, workspace);
    WCS_set_origin_and_orientation(origin, workspace);
    base_WCS_Origin();
  } else if (asked == UI_TOOL_kOverride) {
    CUTTER_set_tool_workspace(tool, wcs);
  }
  return false;
}

bool UI_TOOL_ask_edit_library_tool() {
  if (!CP_ask_tool_allow_editing_of_library_tools()) {
    mtInformationDialog("Edit Tool",
                        {"You can not edit this tool because\nit was retrieved from an external library."});
    return false;
  }
  const int answer =
      MT_message_dialog(host::MessageKind::Warning, "Edit Tool",
                        {"You have modified a tool which was retrieved from an external library.\n"
                         "Do you want to keep your modification?\n"
                         "If you choose Yes, the library reference will be lost."},
                        {"&Yes", "&No"});
  return answer == MT_ANSWER_OK;
}

// ---- item dispatch (entries 62, 82-86) -----------------------------------------

namespace {

constexpr int kNotBuilt = -1;

int id_of(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : 0; }

// The row of an id the tool dialog serves itself; null sends the role to UI_PARAM.
const UI_PARAM_item_ops_s* tool_item(const UI_CSTD_custom_item_s* item) {
  const int id = id_of(item);
  return UI_CUTTER_dispatches_item(id) ? UI_CUTTER_find_tool_item(id) : nullptr;
}

}  // namespace

int UI_CUTTER__ask_item_label(UI_CSTD_s* dialog, int item_id, char* buffer) {
  const char* text = UI_CUTTER_ask_tool_label(item_id);
  if (!text) return descriptor_entry<62>(parent())(dialog, item_id, buffer);
  if (buffer) platform::copy_bounded(buffer, UI_CSTD_kLabelSize, text);
  return 1;
}

void* UI_CUTTER__cre_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (const UI_PARAM_item_ops_s* ops = tool_item(item)) {
    const int attribute = UI_CUTTER_ask_item_attribute(id_of(item));
    if (ops->create_at && attribute != UI_CUTTER_kNoAttribute) return ops->create_at(dialog, item, attribute);
    if (ops->create) return ops->create(dialog, item);
  }
  return descriptor_entry<82>(parent())(dialog, item);
}

int UI_CUTTER__mto_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const UI_PARAM_item_ops_s* ops = tool_item(item);
  if (ops && ops->load) return ops->load(dialog, item);
  return descriptor_entry<83>(parent())(dialog, item);
}

int UI_CUTTER__mfr_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const UI_PARAM_item_ops_s* ops = tool_item(item);
  if (ops && ops->store) return ops->store(dialog, item);
  return descriptor_entry<84>(parent())(dialog, item);
}

// The turning-holder items of a tool that is no turning (or, for Style,
// grooving) tool build nothing: their toolkit indexes are -1 and the next
// free index is the one given, which the run loop reads as an item without
// toolkit entries.
int UI_CUTTER__bld_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const int id = id_of(item);
  if (UI_CUTTER_dispatches_item(id) && !UI_CUTTER_builds_item_for_type(id, CUTTER_ask_type(tool_of(dialog)))) {
    item->first_index = kNotBuilt;
    item->last_index = kNotBuilt;
    return index;
  }
  const UI_PARAM_item_ops_s* ops = tool_item(item);
  if (ops && ops->build) return ops->build(dialog, entries, item, index);
  return descriptor_entry<85>(parent())(dialog, entries, item, index);
}

int UI_CUTTER__act_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  const UI_PARAM_item_ops_s* ops = tool_item(item);
  if (ops && ops->activate) return ops->activate(dialog, item, answer);
  return descriptor_entry<86>(parent())(dialog, item, answer);
}

int UI_CUTTER_toggle_field_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  if (!cb || !client_data) return 1;
  const int field = static_cast<const int*>(client_data)[4];
  const bool on = (call ? call->int_value : 0) != 0;
  mtChangeItemSensitivity(cb->dialog, field, on);
  if (on) mtSetItemFocus(cb->dialog, field);
  return 1;
}

int UI_CUTTER_update_dialog_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (cb) MT_update_dialog_data(cb->dialog);
  return 1;
}
