// The coordinate-system items. "MCS" drives the host's dynamic manipulator:
// the handle comes up on the MCS when the dialog is shown, moves the MCS or
// the RCS, and hands a moved position to the CAM core only when it is
// stopped or switched between the two. Reference geometry is written by the
// activations (and the handle), not on OK, so that it survives the reload of
// the items that follows every activation.
#include "param_items/ui_param_csys.hpp"

#include <algorithm>
#include <array>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_mcs.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/xform.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/toolkit/csys_constructor.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/manipulator.hpp"
#include "host/toolkit/message.hpp"

namespace {

// Item number looked up by the purpose callback, which greys that item's entries while "Main" is
// chosen.
constexpr int kSpecialOutput = 4179;
constexpr int kPurposeAttribute = 66;
constexpr int kMcsCreation = 5;
constexpr int kRcsCreation = 1;

// Buttons of the MCS and RCS rows.
enum McsButton : int { kNone = -1, kDynamics = 0, kConstructor = 1, kOrigin = 2, kRotate = 3 };
// Entries of the MCS item after its first: RCS row, link toggle, "Save MCS", the handle.
constexpr int kRcsRowOffset = 1;
// The offsets fix the order in which UI_PARAM__bld_mcs fills its entries, and UI_PARAM__act_mcs
// compares answers against the same offsets. Moving an entry means changing its offset, and adding
// one means raising kMcsEntries too.
constexpr int kLinkOffset = 2;
constexpr int kSaveOffset = 3;
constexpr int kHandleOffset = 4;
constexpr int kMcsEntries = 5;

// Answers of these items in the Parts' numbering.
constexpr int kAnswerOk = -2;

// One handle for every MCS item of the process, and the toolkit indexes of
// the one MCS item shown at a time.
MANIP_options_s g_manip;
// Set by each build of the MCS item and read by the row and link callbacks, which get the item
// data but not the entry positions.
int g_mcs_row = UI_CSTD_kNoIndex;
int g_rcs_row = UI_CSTD_kNoIndex;
int g_link = UI_CSTD_kNoIndex;

// The reference system last applied by "RCS".
double g_rcs_origin[3];
// Held in the form h110 produces, the same nine values that go into rsyscm(), not as the axis
// directions read from the system.
double g_rcs_matrix[9];

// Null for a null item and also for an item whose creation failed, so callers need just one test.
UI_PARAM_ci_mcs_data_s* mcs_of(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_PARAM_ci_mcs_data_s*>(item->data) : nullptr;
}

// The coordinate system an attribute names; 0 when it names none.
tag_t system_at(const ZQS::PARAM* object, int attribute) {
  // The attribute is asked for only after the object is known to define it.
  if (!object || !object->defines(attribute)) return NULL_TAG;
  const tag_t system = object->ask_tag(attribute);
  double origin[3], matrix[9];
  // Origin and matrix are scratch here. The query serves as the test that the tag really is a
  // coordinate system, so a tag it fails on counts as none.
  return CSYS_ask_origin_and_matrix(system, origin, matrix) ? system : NULL_TAG;
}

// Shows a value in a row of the dialog and keeps it in the item data.
void show_row(MT_dialog_s* dialog, int index, int* value, int shown) {
  *value = shown;
  // The value is kept even when there is no dialog or no row index, so the item data stays right
  // for the next activation.
  if (dialog && index != UI_CSTD_kNoIndex) mtSetItemInt(dialog, index, shown);
}

// Puts the handle on the system with the axis labels; up when it was not.
void load_handle(UI_PARAM_ci_mcs_data_s* data, tag_t system, const std::array<const char*, 3>& labels) {
  // Tests the old state in data->dynamics to choose between creating and updating the handle, so
  // callers set the new state after this call, not before.
  MANIP_options_s* manip = data->manip;
  // Overwrites the position held in the manipulator. A moved position not yet taken over would be
  // lost here, which is why a switch between MCS and RCS calls take_over_mcs or take_over_rcs
  // first.
  CSYS_ask_origin_and_matrix(system, manip->origin, manip->matrix);
  for (int k = 0; k < 3; ++k) manip->axis_labels[k] = labels[static_cast<std::size_t>(k)];
  // From STOP the handle has to be created; when switching, say from RCS to MCS, it is already up
  // and is moved and relabelled instead.
  if (data->dynamics == UI_PARAM_MCS_DYNAMICS_STOP)
    MANIP_create_anim_object(manip);
  else
    MANIP_update_anim_object(manip);
}

// Writes the handle's position to the object's MCS if the handle was moved. Clearing the flag
// makes a second call do nothing, so stopping twice cannot write the position twice.
void take_over_mcs(UI_PARAM_ci_mcs_data_s* data) {
  if (!data->mcs_moved) return;
  MCS_set_position(data->object, data->manip->origin, data->manip->matrix);
  data->mcs_moved = 0;
}

// The RCS counterpart of take_over_mcs. Both read the one shared manipulator, so the flag tells
// which system its position belongs to.
void take_over_rcs(UI_PARAM_ci_mcs_data_s* data) {
  if (!data->rcs_moved) return;
  RCS_set_position(data->object, data->manip->origin, data->manip->matrix);
  data->rcs_moved = 0;
}

// No system to move: the handle goes, the row shows no button and the status
// area says why.
void refuse_dynamics(UI_PARAM_ci_mcs_data_s* data, MT_dialog_s* dialog, int row, int* value, const char* message) {
  if (data->dynamics != UI_PARAM_MCS_DYNAMICS_STOP) MANIP_destroy_anim_object(data->manip, false);
  // Set even without a dialog, so that the next start creates a handle rather than updating one
  // that is gone.
  data->dynamics = UI_PARAM_MCS_DYNAMICS_STOP;
  if (!dialog) return;
  show_row(dialog, row, value, kNone);
  mtStatusAreaImmediate(message);
}

// Runs the coordinate-system constructor; answers its response and the system made.
int construct_system(const char* title, tag_t* system) {
  // The options get their defaults first and the title after, or the defaults would replace it.
  // Callers check both the response and the tag before using the system.
  UI_XFORM_options_s options;
  UI_XFORM_init_options(&options);
  options.title = title;
  return UI_XFORM_construct(&options, system);
}

// A copy of the MCS as a new coordinate system of the work part.
void save_mcs(const ZQS::PARAM* object) {
  const tag_t mcs = system_at(object, PARAM_ATT_MCS);
  // Without a valid MCS there is nothing to copy, and the button has no effect.
  if (!mcs) return;
  double origin[3];
  ES_ask_csys_origin(mcs, origin);
  double values[9];
  // The nine values are read out and a new matrix is made from them, so the MCS's own matrix tag
  // is not handed to the copy.
  MX_ask_matrix_values(ES_ask_matrix_tag_of_entity(mcs), values);
  tag_t copy = NULL_TAG;
  // Regenerated only when creation returned 0, since otherwise there is no new system to draw.
  if (ES_create_csys_in_wkpt(origin, MX_create_matrix(values), &copy) == 0) DSS_REGEN_regen_object(copy);
}

// Makes a system the setup's reference system: the legacy record and the
// coordinate-system object's tag 60.
void apply_rcs(ZQS::PARAM* csys_object, tag_t system) {
  double origin[3], rows[9];
  XFORM_ask_point(system, origin);
  // Builds the orientation by rows: X direction in elements 0 to 2, Y in 3 to 5, Z in 6 to 8. h110
  // then turns it into the legacy form.
  XFORM_ask_x_direction(system, rows);
  XFORM_ask_y_direction(system, rows + 3);
  XFORM_ask_z_direction(system, rows + 6);
  double converted[9];
  h110(rows, converted);
  std::copy(origin, origin + 3, g_rcs_origin);
  std::copy(converted, converted + 9, g_rcs_matrix);
  // The legacy common block gets the same values as the copy kept above, so
  // UI_PARAM_ask_applied_rcs and the legacy routines agree after each apply.
  std::copy(origin, origin + 3, rsyscm().origin);
  std::copy(converted, converted + 9, rsyscm().matrix);
  // Without a coordinate-system object the legacy record is still updated; only the tag is left
  // out.
  if (csys_object) UI_PARAM_set_tag_if_changed(*csys_object, PARAM_ATT_RCS, system);
  // gt554 takes its argument by address, hence the named constant.
  const int redraw = 1;
  gt554(&redraw);
}

}  // namespace

// Until apply_rcs has run once in the process, the statics are still zero, so both the origin and
// the matrix come back as zeros, which is not a usable orientation.
void UI_PARAM_ask_applied_rcs(double origin[3], double matrix[9]) {
  std::copy(g_rcs_origin, g_rcs_origin + 3, origin);
  std::copy(g_rcs_matrix, g_rcs_matrix + 9, matrix);
}

// ---------------------------------------------------------------------------
// MCS (4003)

void* UI_PARAM__cre_mcs(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_ci_mcs_data_s, dialog);
  if (!data) return nullptr;
  // All MCS items share this record; the build step ties it to the current item through its owner
  // field.
  data->manip = &g_manip;
  // Starting from STOP makes the first start, from the show callback, create the handle.
  data->dynamics = UI_PARAM_MCS_DYNAMICS_STOP;
  // Cached because the toolkit callbacks receive only this data block and have no other way to the
  // edited object.
  data->object = UI_PARAM_item_object(dialog);
  if (item) item->created = kMcsCreation;
  return data;
}

// Loads the link toggle from the object and makes the object's MCS and RCS the current, displayed
// ones.
int UI_PARAM__mto_mcs(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  UI_PARAM_ci_mcs_data_s* data = mcs_of(item);
  ZQS::PARAM* object = data ? data->object : nullptr;
  // Switched on before the object test, so it holds even when there is no object.
  // UI_PARAM__mcs_close_cb switches it off again.
  MCS_set_force_display(true);
  if (!object) return 1;
  const tag_t mcs = object->ask_tag(PARAM_ATT_MCS);
  data->link = object->ask_logical(PARAM_ATT_LINK_RCS_TO_MCS) ? 1 : 0;
  MCS_update(mcs);
  MCS_update_object(object);
  MCS_default_display();
  const tag_t rcs = object->ask_tag(PARAM_ATT_RCS);
  // With the link on, the RCS is taken from the MCS tag and written to the object. With it off,
  // the object's own RCS becomes current and the object is not written.
  if (data->link) {
    RCS_update(mcs);
    RCS_update_object(object);
  } else if (rcs) {
    RCS_update(rcs);
  }
  if (data->link || rcs) RCS_default_display();
  return 1;
}

// Stores the link toggle. With the link on, the RCS attribute is also set to the MCS tag so both
// name one system; with it off, the RCS tag is left alone.
int UI_PARAM__mfr_mcs(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  UI_PARAM_ci_mcs_data_s* data = mcs_of(item);
  if (!data || !data->object) return 1;
  UI_PARAM_set_logical_if_changed(*data->object, PARAM_ATT_LINK_RCS_TO_MCS, data->link == 1);
  if (data->link == 1) UI_PARAM_set_tag_if_changed(*data->object, PARAM_ATT_RCS, data->object->ask_tag(PARAM_ATT_MCS));
  return 1;
}

// Fills five consecutive entries and returns the index after them. With index 10 the MCS row is
// 10, the RCS row 11, the link 12, "Save MCS" 13 and the handle 14, and 15 is returned. Without
// item data no entry is used and index comes back unchanged.
int UI_PARAM__bld_mcs(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_ci_mcs_data_s* data = mcs_of(item);
  if (!data) return index;
  // "Dynamics" starts out pressed because the show callback starts the handle on the MCS. If the
  // object has no MCS, that start clears the button again.
  data->mcs_row = kDynamics;
  data->rcs_row = kNone;

  MT_item_s& mcs_row = entries[index];
  MT_initialize_item(&mcs_row, MT_KIND_ICON_RADIO, "MCS");
  mcs_row.options = {"##02Dynamics", "Constructor", "Origin", "Rotate"};
  mcs_row.option_bitmaps = {"csys_dynamics", "csys_2", "csys_origin", "csys_rotate"};
  // The row works directly on the item data, so the block has to live as long as the dialog's
  // entries.
  mcs_row.int_value = &data->mcs_row;
  MT_add_callback(&mcs_row, MT_REASON_VALUE_CHANGED, UI_PARAM__mcs_row_cb, data);
  MT_add_callback(&mcs_row, MT_REASON_DESTROYED, UI_PARAM__mcs_close_cb, data);

  MT_item_s& rcs_row = entries[index + kRcsRowOffset];
  MT_initialize_item(&rcs_row, MT_KIND_ICON_RADIO, "RCS");
  rcs_row.options = {"##03Dynamics", "Constructor"};
  rcs_row.option_bitmaps = {"csys_dynamics", "csys_2"};
  rcs_row.int_value = &data->rcs_row;
  MT_add_callback(&rcs_row, MT_REASON_VALUE_CHANGED, UI_PARAM__rcs_row_cb, data);

  MT_item_s& link = entries[index + kLinkOffset];
  MT_initialize_item(&link, MT_KIND_TOGGLE, "Link RCS to MCS");
  link.int_value = &data->link;
  // Also called on creation, so that the RCS row gets its sensitivity from the loaded link value
  // before the user touches the toggle.
  MT_add_callback(&link, MT_REASON_CREATED, UI_PARAM__mcs_link_cb, data);
  MT_add_callback(&link, MT_REASON_VALUE_CHANGED, UI_PARAM__mcs_link_cb, data);
  // The close callback hangs on two entries. Whichever is destroyed second finds the state at STOP
  // and does not destroy the handle again.
  MT_add_callback(&link, MT_REASON_DESTROYED, UI_PARAM__mcs_close_cb, data);

  // No callback here: the button is handled by its answer in UI_PARAM__act_mcs.
  MT_item_s& save = entries[index + kSaveOffset];
  MT_initialize_item(&save, MT_KIND_BUTTON, "Save MCS");

  // The handle: host defaults, then this item's options and callbacks. A
  // handle left up by a dialog that went away goes first.
  MANIP_options_s* manip = data->manip;
  if (manip->active) MANIP_destroy_anim_object(manip, true);
  MANIP_init_options(manip);
  manip->real_options[0] = 45.0;
  // Every kind of motion reports to the same callback, which only notes that something moved.
  std::fill(std::begin(manip->motion_cb), std::end(manip->motion_cb), UI_PARAM__mcs_moved_cb);
  manip->int_options[0] = 1;
  manip->flag_options[0] = false;
  MANIP_init_selection(manip);
  // The motion callback gets just the options record and finds the item data through this pointer.
  manip->owner = data;
  manip->axis_labels[0] = "XM";
  manip->axis_labels[1] = "YM";
  manip->axis_labels[2] = "ZM";
  MANIP_set_dialog_item(&entries[index + kHandleOffset], manip);

  g_mcs_row = index;
  g_rcs_row = index + kRcsRowOffset;
  g_link = index + kLinkOffset;
  // The handle is started from the setup callback rather than here, because a refused start has to
  // write to a row of the finished dialog.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, UI_PARAM__mcs_show_cb, data);
  return index + kMcsEntries;
}

// Handles an answer by its distance from the item's first entry: 0 is the MCS row, 1 the RCS row,
// 3 "Save MCS". Which button was pressed in a row comes from the item data, where the row
// callbacks stored it.
int UI_PARAM__act_mcs(UI_CSTD_s*, UI_CSTD_custom_item_s* item, int answer) {
  UI_PARAM_ci_mcs_data_s* data = mcs_of(item);
  if (!data || !item) return kAnswerOk;
  ZQS::PARAM* object = data->object;
  const int first = item->first_index;
  if (answer == first) {
    int response = kAnswerOk;
    switch (data->mcs_row) {
      case kConstructor: {
        tag_t system = NULL_TAG;
        response = construct_system("Specify Machine Coordinate System", &system);
        if (system && response == kAnswerOk) {
          // The new system is made current first, then written to the object, then drawn.
          MCS_update(system);
          MCS_update_object(object);
          MCS_default_display();
        }
        break;
      }
      case kOrigin: response = UI_CAM_specify_mcs_origin(object); break;
      // The rotate dialog answers in the toolkit's numbering, so its answer is translated before
      // it is compared with kAnswerOk.
      case kRotate: response = UI_CAM_answer_of_toolkit(UI_CAM_rotate_mcs_dialog(object)); break;
      default: break;
    }
    // Only the three buttons that run a dialog can end here with another answer or mark the item
    // modified; "Dynamics" falls through with OK.
    if (data->mcs_row >= kConstructor && data->mcs_row <= kRotate) {
      if (response != kAnswerOk) return response;
      item->modified = 1;
    }
    // An older handle position must not be written over the position just set when the handle is
    // next stopped.
    data->mcs_moved = 0;
    return kAnswerOk;
  }
  if (answer == first + kRcsRowOffset) {
    if (data->rcs_row == kConstructor) {
      tag_t system = NULL_TAG;
      const int response = construct_system("Specify Reference Coordinate System", &system);
      if (system && response == kAnswerOk) {
        // The old RCS display is removed while it is still the current one, before the new system
        // replaces it.
        RCS_remove_display();
        RCS_update(system);
        RCS_update_object(object);
        RCS_default_display();
      }
      if (response != kAnswerOk) return response;
      item->modified = 1;
      return kAnswerOk;
    }
    data->rcs_moved = 0;
    return kAnswerOk;
  }
  if (answer == first + kSaveOffset) save_mcs(object);
  return kAnswerOk;
}

// The one place where the handle changes state. A start takes over the position of the other
// system, loads the handle and then records the new state; a start without a usable system ends in
// refuse_dynamics.
void UI_PARAM__mcs_dynamics(UI_PARAM_ci_mcs_data_s* data, int mode, MT_dialog_s* dialog, bool flag) {
  if (!data) return;
  ZQS::PARAM* object = data->object;
  switch (mode) {
    case UI_PARAM_MCS_DYNAMICS_STOP:
      // Makes a repeated stop harmless: nothing is taken over, redrawn or destroyed twice.
      if (data->dynamics == UI_PARAM_MCS_DYNAMICS_STOP) return;
      if (data->dynamics == UI_PARAM_MCS_DYNAMICS_MCS) {
        // The position is read from the manipulator before the handle is destroyed, and the normal
        // display, removed when the handle was started, comes back at the new place.
        take_over_mcs(data);
        MCS_default_display();
      } else {
        take_over_rcs(data);
        RCS_default_display();
      }
      MANIP_destroy_anim_object(data->manip, flag);
      data->dynamics = UI_PARAM_MCS_DYNAMICS_STOP;
      return;
    case UI_PARAM_MCS_DYNAMICS_MCS: {
      if (data->dynamics == UI_PARAM_MCS_DYNAMICS_RCS) take_over_rcs(data);
      const tag_t mcs = system_at(object, PARAM_ATT_MCS);
      if (!mcs) {
        refuse_dynamics(data, dialog, g_mcs_row, &data->mcs_row, "MCS undefined. Unable to activate MCS dynamics.");
        return;
      }
      load_handle(data, mcs, {"XM", "YM", "ZM"});
      // The handle stands in for the MCS symbol while it is up; the stop branch draws the symbol
      // again.
      MCS_remove_display();
      data->dynamics = UI_PARAM_MCS_DYNAMICS_MCS;
      return;
    }
    case UI_PARAM_MCS_DYNAMICS_RCS: {
      if (data->dynamics == UI_PARAM_MCS_DYNAMICS_MCS) {
        take_over_mcs(data);
        MCS_default_display();
      }
      // Without an RCS of its own the handle starts at the MCS.
      tag_t system = system_at(object, PARAM_ATT_RCS);
      // Only an RCS of the object's own has a display to remove. When the MCS serves as the
      // starting point, its symbol stays.
      if (system)
        RCS_remove_display();
      else
        system = system_at(object, PARAM_ATT_MCS);
      if (!system) {
        refuse_dynamics(data, dialog, g_rcs_row, &data->rcs_row, "RCS undefined. Unable to activate RCS dynamics.");
        return;
      }
      load_handle(data, system, {"XR", "YR", "ZR"});
      data->dynamics = UI_PARAM_MCS_DYNAMICS_RCS;
      return;
    }
    default: return;
  }
}

int UI_PARAM__mcs_show_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s*) {
  UI_PARAM__mcs_dynamics(static_cast<UI_PARAM_ci_mcs_data_s*>(client_data), UI_PARAM_MCS_DYNAMICS_MCS,
                         cb ? cb->dialog : nullptr, false);
  return 1;
}

// Runs on handle motion and only sets a flag for the system being moved. The position waits in the
// manipulator until a stop or switch takes it over.
void UI_PARAM__mcs_moved_cb(MANIP_options_s* options, int) {
  auto* data = options ? static_cast<UI_PARAM_ci_mcs_data_s*>(options->owner) : nullptr;
  if (!data) return;
  if (data->dynamics == UI_PARAM_MCS_DYNAMICS_MCS) data->mcs_moved = 1;
  if (data->dynamics == UI_PARAM_MCS_DYNAMICS_RCS) data->rcs_moved = 1;
}

int UI_PARAM__mcs_row_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_ci_mcs_data_s*>(client_data);
  if (!data || !cb || !call) return 1;
  // Stored first, because UI_PARAM__act_mcs later reads the pressed button from here.
  data->mcs_row = call->int_value;
  if (call->int_value == kDynamics) {
    // "Dynamics" works as a toggle: pressed while the handle is on the MCS it stops the handle and
    // clears the row, otherwise it starts it or switches it over from the RCS.
    if (data->dynamics != UI_PARAM_MCS_DYNAMICS_MCS) {
      UI_PARAM__mcs_dynamics(data, UI_PARAM_MCS_DYNAMICS_MCS, cb->dialog, false);
      // Shown as pressed only if the start succeeded; on refusal the row has already been cleared.
      if (data->dynamics == UI_PARAM_MCS_DYNAMICS_MCS) show_row(cb->dialog, g_mcs_row, &data->mcs_row, kDynamics);
    } else {
      UI_PARAM__mcs_dynamics(data, UI_PARAM_MCS_DYNAMICS_STOP, cb->dialog, false);
      show_row(cb->dialog, g_mcs_row, &data->mcs_row, kNone);
    }
  } else {
    // Constructor, Origin, Rotate: the run loop stores the items and activates this one.
    UI_PARAM__mcs_dynamics(data, UI_PARAM_MCS_DYNAMICS_STOP, cb->dialog, false);
    // Ending the loop with the row's index makes it the answer that UI_PARAM__act_mcs compares
    // with the item's first entry.
    mtEndEventLoop(cb->dialog, g_mcs_row);
  }
  // The two rows behave as one group: a press in either clears the other.
  show_row(cb->dialog, g_rcs_row, &data->rcs_row, kNone);
  return 1;
}

int UI_PARAM__rcs_row_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_ci_mcs_data_s*>(client_data);
  if (!data || !cb || !call) return 1;
  data->rcs_row = call->int_value;
  if (call->int_value == kConstructor) {
    // Leaves the dialog with the RCS row as the answer, and the activation runs the constructor.
    mtEndEventLoop(cb->dialog, g_rcs_row);
  } else if (data->dynamics == UI_PARAM_MCS_DYNAMICS_RCS) {
    UI_PARAM__mcs_dynamics(data, UI_PARAM_MCS_DYNAMICS_STOP, cb->dialog, false);
    show_row(cb->dialog, g_rcs_row, &data->rcs_row, kNone);
  } else {
    // Starts the handle on the RCS, or switches it over from the MCS, whose moved position is then
    // taken over first.
    UI_PARAM__mcs_dynamics(data, UI_PARAM_MCS_DYNAMICS_RCS, cb->dialog, false);
    if (data->dynamics == UI_PARAM_MCS_DYNAMICS_RCS) show_row(cb->dialog, g_rcs_row, &data->rcs_row, kDynamics);
  }
  show_row(cb->dialog, g_mcs_row, &data->mcs_row, kNone);
  return 1;
}

int UI_PARAM__mcs_link_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_ci_mcs_data_s*>(client_data);
  if (!data || !cb || !call) return 1;
  data->manip->dialog_data.dialog = cb->dialog;
  // A creation call must not start the handle, so only a change of the toggle to 1 counts as
  // switching on.
  const bool switched_on = call->reason == MT_REASON_VALUE_CHANGED && call->int_value == 1;
  if (call->reason == MT_REASON_VALUE_CHANGED) data->link = call->int_value;
  // A linked RCS follows the MCS, so its row can be used only while the link is off.
  mtChangeItemSensitivity(cb->dialog, g_rcs_row, data->link == 0);
  if (!switched_on) return 1;
  // Brings the handle to the MCS. If it was on the RCS, a moved RCS position is taken over before
  // the switch.
  UI_PARAM__mcs_dynamics(data, UI_PARAM_MCS_DYNAMICS_MCS, cb->dialog, false);
  if (data->dynamics == UI_PARAM_MCS_DYNAMICS_MCS) show_row(cb->dialog, g_mcs_row, &data->mcs_row, kDynamics);
  show_row(cb->dialog, g_rcs_row, &data->rcs_row, kNone);
  return 1;
}

int UI_PARAM__mcs_close_cb(DLG_cb_data_s*, void* client_data, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_ci_mcs_data_s*>(client_data);
  MCS_set_force_display(false);
  if (!data) return 1;
  // A null dialog is passed because the entries are being destroyed and no row may be written. A
  // position still waiting in the handle is taken over here as well.
  if (data->dynamics != UI_PARAM_MCS_DYNAMICS_STOP)
    UI_PARAM__mcs_dynamics(data, UI_PARAM_MCS_DYNAMICS_STOP, nullptr, true);
  data->dynamics = UI_PARAM_MCS_DYNAMICS_STOP;
  return 1;
}

// ---------------------------------------------------------------------------
// RCS (4002)

void* UI_PARAM__cre_rcs(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // Nothing reads the block; it marks the item as made.
  void* data = UI_PARAM_NEW_ITEM_DATA(int, dialog);
  if (item) item->created = kRcsCreation;
  return data;
}

int UI_PARAM__bld_rcs(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  MT_item_s& button = entries[index];
  MT_initialize_item(&button, MT_KIND_BUTTON, "RCS");
  button.pixmap = "rcs";
  return index + 1;
}

int UI_PARAM__act_rcs(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) {
  // Works on the current setup's coordinate-system object, not on the object being edited in the
  // dialog.
  ZQS::PARAM* csys_object = SETUP_ask_csys_object(SETUP_ask_current_setup());
  // The setup's reference system is applied again before the user is asked.
  if (tag_t current = system_at(csys_object, PARAM_ATT_RCS)) apply_rcs(csys_object, current);
  UI_PLANE_options_s options;
  UI_PLANE_init_options(&options);
  tag_t system = NULL_TAG;
  const int response = UI_PLANE_construct_old("SPECIFY REFERENCE CSYS", &options, &system);
  // If the user backs out or no system is made, the reference system applied above stays in force.
  if (system && response == kAnswerOk) {
    apply_rcs(csys_object, system);
    const int redraw = 1;
    gt554(&redraw);
  }
  // Back in every case: the item is never marked modified.
  return UI_CAM_kAnswerBack;
}

// ---------------------------------------------------------------------------
// Coordinate System Purpose (4178)

void* UI_PARAM__cre_csys_purpose(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_ci_csys_purpose_s, dialog);
  if (!data) return nullptr;
  // Kept so that the value callback, which is given only this block, can look up another item of
  // the same dialog.
  data->dialog = UI_PARAM_of(dialog);
  data->purpose = 0;
  return data;
}

int UI_PARAM__mto_csys_purpose(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = item ? static_cast<UI_PARAM_ci_csys_purpose_s*>(item->data) : nullptr;
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  // Without an object the creation value 0, "Local", stays.
  if (data && object) data->purpose = object->ask_int(kPurposeAttribute);
  return 1;
}

int UI_PARAM__mfr_csys_purpose(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = item ? static_cast<UI_PARAM_ci_csys_purpose_s*>(item->data) : nullptr;
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) UI_PARAM_set_int_if_changed(*object, kPurposeAttribute, data->purpose);
  return 1;
}

int UI_PARAM__bld_csys_purpose(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = item ? static_cast<UI_PARAM_ci_csys_purpose_s*>(item->data) : nullptr;
  // No data means no entry: the unchanged index tells the caller that nothing was added.
  if (!data) return index;
  MT_item_s& radio = entries[index];
  MT_initialize_item(&radio, MT_KIND_RADIO, "Coordinate System Purpose");
  // The position of an option is the stored value, 0 for "Local" and 1 for "Main", so the order
  // must not change.
  radio.options = {"Local", "Main"};
  radio.int_value = &data->purpose;
  MT_add_callback(&radio, MT_REASON_VALUE_CHANGED, UI_PARAM__csys_purpose_cb, data);
  return index + 1;
}

int UI_PARAM__csys_purpose_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_ci_csys_purpose_s*>(client_data);
  if (!data || !cb || !call) return 1;
  data->purpose = call->int_value;
  UI_CSTD_s* dialog = &data->dialog->head;
  int first = UI_CSTD_kNoIndex, last = UI_CSTD_kNoIndex;
  void* special = nullptr;
  // Asks the dialog for the entry range of item kSpecialOutput. If the dialog does not have it,
  // there is nothing to grey and the new purpose is still kept.
  if (!UI_CSTD_entry<56>(dialog)(dialog, kSpecialOutput, &first, &last, &special)) return 1;
  if (first == UI_CSTD_kNoIndex) return 1;
  // The range includes its last entry: with first 7 and last 9, entries 7, 8 and 9 are greyed for
  // "Main" and made usable for "Local".
  for (int index = first; index <= last; ++index) mtChangeItemSensitivity(cb->dialog, index, call->int_value != 1);
  return 1;
}
