// UI_PARAM class table: the parameter-dialog class over UI_CSTD.
#include "framework/ui_param.hpp"

#include "framework/CamUI_CstdDataObject.hpp"
#include "framework/ui_cam_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/om/object_model.hpp"

#include <exception>
#include <string>
#include <utility>

#include "framework/ui_cstd_internal.hpp"
#include "framework/ui_param_dispatch.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/wizard.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"

namespace {

UI_PARAM_descriptor_s g_descriptor;

constexpr int kSilhouetteDisplayItem = 4011;
constexpr int kShadedAssociatedKind = 2;
constexpr int kStartOfPathEventsItem = 4118;
constexpr int kEndOfPathEventsItem = 4119;
constexpr std::size_t kObjectNameSize = 132;

// Table of the parent class. A call through it runs the parent's version of an entry, while
// UI_CSTD_entry on a dialog runs the version of that dialog's own class. An override must forward
// through this table, or it would call itself.
const DescriptorWord* parent() { return UI_CSTD_ask_descriptor()->entries; }

int base_operation_1(UI_CSTD_s* dialog) { return descriptor_entry<1>(parent())(dialog); }
void destroy(UI_CSTD_s* dialog) { descriptor_entry<2>(parent())(dialog); }

// A missing object, a null name and an empty name all mean that there is no builder dialog.
bool holds_builder_dialog(const UI_PARAM_s* dialog) {
  const char* name = dialog->param ? dialog->param->ask_builder_dialog_class() : nullptr;
  return name && *name;
}

// Entry 51: the object's builder dialog, or the classic item dialog with the
// interface undo off.
int run_own_list(UI_CSTD_s* head, const char* title, const char* cue, const char* help_context) {
  UI_PARAM_s* dialog = UI_PARAM_of(head);
  int answer = 0;
  if (holds_builder_dialog(dialog)) {
    answer = UI_PARAM__run_builder_dialog(dialog, title, cue, help_context);
  } else {
    host::UiUndoOff undo_off;
    answer = descriptor_entry<51>(parent())(head, title, cue, help_context);
  }
  if (answer == MT_ANSWER_OK) {
    dialog->notify_after_ok = 0;
    UI_CSTD_entry<119>(head)(head);
  }
  return answer;
}

// The customer default is read on each call, so a change shows at the next request. The list comes
// from entry 113 of the dialog's own class; the version in this class answers null, so a derived
// class has to supply the items.
CAM_items_list_s* item_list(UI_CSTD_s* dialog) {
  bool customised = host::customer_default_int("use_customized_interface", 0) != 0;
  return UI_CSTD_entry<113>(dialog)(dialog, customised ? UI_PARAM_LIST_CUSTOMISED : UI_PARAM_LIST_DEFAULT);
}

// Answers 1 when this class settles the label, else whatever the parent's entry 62 answers. For
// the two path event items the buffer is left unwritten although the answer is 1.
int label(UI_CSTD_s* dialog, int item_id, char* buffer) {
  // The embedded events show the name their list entry carries.
  if (item_id == kStartOfPathEventsItem || item_id == kEndOfPathEventsItem) return 1;
  if (UI_PARAM_ask_label(item_id, buffer)) return 1;
  return descriptor_entry<62>(parent())(dialog, item_id, buffer);
}

void end_hook(UI_CSTD_s*, int) {}
int header(UI_CSTD_s* dialog, MT_item_s* entries, int index, int* answer) {
  return descriptor_entry<80>(parent())(dialog, entries, index, answer);
}

// Reason 23: the shading entries of "Silhouette Display" follow the kind of
// the object's associated object.
int sensitivity_callback(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* head = static_cast<UI_CSTD_s*>(client);
  UI_PARAM_s* dialog = UI_PARAM_of(head);
  int first = UI_CSTD_kNoIndex;
  bool held = UI_CSTD_entry<56>(head)(head, kSilhouetteDisplayItem, &first, nullptr, nullptr);
  // The item may be absent from a customised list, so its index is used only when entry 56 found
  // it and set one.
  if (held && first != UI_CSTD_kNoIndex && cb && cb->dialog && dialog->param) {
    bool sensitive = dialog->param->ask_associated_kind() == kShadedAssociatedKind;
    // The two entries right after the item's first one are switched: with first = 7 these are 8
    // and 9. The count test keeps the index inside the dialog when the item stands at its end.
    for (int offset = 1; offset <= 2; ++offset)
      if (first + offset < cb->dialog->count()) mtChangeItemSensitivity(cb->dialog, first + offset, sensitive);
  }
  if (const UI_PARAM_item_hooks_s* hooks = UI_PARAM_ask_item_hooks()) hooks->update_dialog_items(cb, dialog);
  return 0;
}

int trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index) {
  int next = descriptor_entry<81>(parent())(dialog, entries, index);
  // The dialog itself is the client pointer, which sensitivity_callback casts back to UI_CSTD_s;
  // registering another pointer type here would break that cast.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, sensitivity_callback, dialog);
  return next;
}

void before_show(UI_CSTD_s* dialog) { descriptor_entry<89>(parent())(dialog); }
void after_show(UI_CSTD_s* dialog) { descriptor_entry<90>(parent())(dialog); }

CAM_items_list_s* list_by_mode(UI_CSTD_s*, int) { return nullptr; }
const char* default_title(UI_CSTD_s*) { return "Object parameters dialog"; }
const char* default_cue(UI_CSTD_s*) { return "Specify Object parameters"; }
void hook(UI_CSTD_s*) {}

int edit(UI_CSTD_s* head, const char* title, const char* cue, const char* help_context) {
  // Covers the whole edit, including the wizard and a builder dialog; the guard in run_own_list
  // spans only the classic item dialog.
  host::UiUndoOff undo_off;
  UI_PARAM_s* dialog = UI_PARAM_of(head);
  // An existing wizard takes over the edit, and entry 51 is not run then.
  if (ZQS::UI_WIZD* wizard = UI_CAM_ask_wizard()) return wizard->edit(dialog->param);
  if (!dialog->param) return MT_ANSWER_BACK;
  // Goes through the dialog's own table, so a derived class that replaces entry 51 also changes
  // what edit opens.
  return UI_CSTD_entry<51>(head)(head, title, cue, help_context);
}

void after_ok(UI_CSTD_s* head) {
  UI_PARAM_s* dialog = UI_PARAM_of(head);
  if (dialog->notify_after_ok && dialog->param) dialog->param->notify_after_edit();
}

// Entry 26: a new dialog of the instance's class in the pool over the same
// object, its run state fresh.
UI_CSTD_s* copy_into(UI_CSTD_s* head, CMEM_pool_s* pool) {
  // The copy keeps the source's table but gets only the size of UI_PARAM_s. A derived class with a
  // larger record therefore needs an entry 26 of its own, or its methods would reach past the end
  // of the copy.
  auto* copy = UI_CSTD_new_instance<UI_PARAM_s>(pool, head->descriptor, __FILE__, __LINE__);
  if (!copy) return nullptr;
  const UI_PARAM_s* source = UI_PARAM_of(head);
  // Only the pointer is copied: both dialogs edit the same object.
  copy->param = source->param;
  copy->notify_after_ok = source->notify_after_ok;
  return &copy->head;
}

}  // namespace

void UI_PARAM_init_class() {
  // The parent's table must be filled first, because it is passed on as the base of this one.
  UI_CSTD_init_class();
  // UI_PARAM_ask_descriptor comes through here on every call, so the entries are written only when
  // begin_class_setup answers true.
  if (!begin_class_setup(g_descriptor, UI_CSTD_ask_descriptor()->entries, UI_CSTD_kEntries, UI_PARAM_kClassNumber))
    return;
  DescriptorWord* t = g_descriptor.entries;
  set_descriptor_entry<1>(t, base_operation_1);
  set_descriptor_entry<2>(t, destroy);
  set_descriptor_entry<26>(t, copy_into);
  set_descriptor_entry<51>(t, run_own_list);
  set_descriptor_entry<55>(t, item_list);
  set_descriptor_entry<62>(t, label);
  set_descriptor_entry<65>(t, end_hook);
  set_descriptor_entry<80>(t, header);
  set_descriptor_entry<81>(t, trailer);
  UI_PARAM_install_item_dispatch(t);
  if (const UI_PARAM_item_hooks_s* hooks = UI_PARAM_ask_item_hooks()) hooks->register_status_attributes();
  set_descriptor_entry<89>(t, before_show);
  set_descriptor_entry<90>(t, after_show);
  // Entries 113 to 119 are the ones declared in ui_param.hpp; the lower numbers set above replace
  // versions of the parent.
  set_descriptor_entry<113>(t, list_by_mode);
  set_descriptor_entry<114>(t, default_title);
  set_descriptor_entry<115>(t, default_cue);
  set_descriptor_entry<116>(t, hook);
  set_descriptor_entry<117>(t, hook);
  set_descriptor_entry<118>(t, edit);
  set_descriptor_entry<119>(t, after_ok);
}

UI_PARAM_descriptor_s* UI_PARAM_ask_descriptor() {
  UI_PARAM_init_class();
  return &g_descriptor;
}

// Needs a dialog with an object: run_own_list gets here only after holds_builder_dialog has found
// one.
int UI_PARAM__run_builder_dialog(UI_PARAM_s* dialog, const char* title, const char* cue, const char* help_context) {
  using ZQS::CamUI::CstdDataObject;
  CstdDataObject* data = ZQS::CamUI::CstdDataObjectFactory::Create(dialog->param);
  // Owns the data object from here on, so it is released after the run and also when a later call
  // throws.
  const OM_owned_ptr<CstdDataObject> owner(data);
  if (!data->IsLogged()) OM__log(data);
  data->SetDialogTitle(title);
  data->SetDialogCue(cue);
  data->SetHelpContext(help_context);
  data->SetDialogType(CstdDataObject::DIALOG_TYPE_OBJECT);
  return UI_CAM_run_component_dialog(data);
}

int UI_PARAM__run_subdialog(UI_PARAM_s* dialog, CAM_item_id_s* items, int count, UI_CSTD_trailer_fn trailer,
                            const char* title, const char* cue) {
  if (!dialog) return MT_ANSWER_BACK;
  UI_PARAM_s* second = UI_CAM_create_ui_obj(dialog->param, nullptr);
  if (!second) return MT_ANSWER_BACK;
  // The second dialog object is destroyed (its pool deleted) on every path out.
  struct Destroyer {
    UI_CSTD_s* head;
    // Runs after the return value has been computed, so the answer of entry 50 outlives the dialog
    // object that gave it.
    ~Destroyer() { UI_CSTD_entry<2>(head)(head); }
  } owner{&second->head};
  second->param = dialog->param;
  return UI_CSTD_entry<50>(&second->head)(&second->head, items, count, trailer, title, cue, nullptr);
}

// With a null caller both members stay null: run() then answers MT_ANSWER_CANCEL and destroy()
// does nothing.
UI_PARAM_PoolDialog::UI_PARAM_PoolDialog(UI_PARAM_s* caller, const char* pool_name) {
  if (!caller) return;
  pool_ = CMEM_private_create_pool(pool_name, 1024);
  try {
    // The caller's class makes the copy (entry 26): a class whose instance
    // holds more than a parameter dialog's record makes one of its own size.
    if (auto copy = UI_CSTD_entry<26>(&caller->head)) dialog_ = UI_PARAM_of(copy(&caller->head, pool_));
  } catch (...) {
    // The destructor does not run when a constructor throws, so the pool has to be deleted here.
    CMEM_private_delete_pool(std::exchange(pool_, nullptr));
    throw;
  }
  // Without an entry 26, or when it answers null, the pool goes at once and the object behaves as
  // for a null caller.
  if (!dialog_) CMEM_private_delete_pool(std::exchange(pool_, nullptr));
}

int UI_PARAM_PoolDialog::run(CAM_item_id_s* items, int count, const char* title, const char* cue) {
  if (!dialog_) return MT_ANSWER_CANCEL;
  return UI_CSTD_entry<50>(&dialog_->head)(&dialog_->head, items, count, nullptr, title, cue, nullptr);
}

void UI_PARAM_PoolDialog::destroy() {
  // The dialog object's destroy deletes its pool.
  if (dialog_) {
    // The entry is looked up while dialog_ is still set, as C++17 evaluates the called expression
    // before its arguments. The exchange then clears the member before the call, so a second
    // destroy() finds nothing to do.
    UI_CSTD_entry<2>(&dialog_->head)(&std::exchange(dialog_, nullptr)->head);
    // The pool went with the dialog object; clearing the pointer keeps the next line from deleting
    // it twice.
    pool_ = nullptr;
  }
  if (pool_) CMEM_private_delete_pool(std::exchange(pool_, nullptr));
}

bool UI_PARAM_act_on_suppressed_geom(ZQS::PARAM* param) {
  try {
    // No object, or one without suppressed geometry, lets the caller go on without a question.
    if (!param || !param->has_suppressed_geometry()) return true;
    std::string name = param->name().substr(0, kObjectNameSize);
    std::string first = host::translate("Object %s.");
    std::size_t at = first.find("%s");
    // The name is put in by replacing the marker, not by formatting, so a percent sign in the name
    // does no harm. A translation without the marker is shown as it is.
    if (at != std::string::npos) first.replace(at, 2, name);
    int answer = MT_message_dialog(host::MessageKind::Warning, "Suppressed Geometry",
                                   {first, "This object contains suppressed geometry and cannot be retrieved.",
                                    "Do you want to remove the suppressed geometry from the object\nand continue?"},
                                   {"&Yes", "&No"});
    // Any answer but OK leaves the geometry in place and stops the caller.
    if (answer != MT_ANSWER_OK) return false;
    param->remove_suppressed_geometry();
    return true;
  } catch (...) {
    // An exception, also one from the removal itself, is noted and answered with false, so the
    // caller does not go on with an object in an unknown state.
    host::Error error = host::to_severe(std::current_exception(), __FILE__, __LINE__);
    ERROR_note(error.file().c_str(), error.line(), error.message());
    return false;
  }
}

bool UI_PARAM_is_param_dialog(const UI_CSTD_s* dialog) {
  if (!dialog || !dialog->descriptor) return false;
  // Asking for the descriptor also sets up the class, so the table compared with is filled even
  // when no parameter dialog was made before.
  return host::class_derives_from(dialog->descriptor, UI_PARAM_ask_descriptor()->entries);
}
