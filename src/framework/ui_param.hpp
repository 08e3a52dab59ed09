// The parameter-dialog class UI_PARAM: dialogs that edit one parameter object.
// Derived from UI_CSTD; parent of the operation, tool and wire-EDM dialog
// classes. Serves the parameter items 4000-4227 and the labels 4000-4308.
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"

constexpr int UI_PARAM_kClassNumber = 145;
constexpr int UI_PARAM_kEntries = 120;
constexpr int UI_PARAM_kFirstItem = 4000;
constexpr int UI_PARAM_kLastDispatchedItem = 4227;
constexpr int UI_PARAM_kLastLabelledItem = 4308;

// Item-list modes of entry 113.
enum UI_PARAM_list_mode_t : int {
  UI_PARAM_LIST_AVAILABLE = 0,
  UI_PARAM_LIST_DEFAULT = 1,
  UI_PARAM_LIST_CUSTOMISED = 2,
};

struct UI_PARAM_s {
  UI_CSTD_s head;
  ZQS::PARAM* param;
  unsigned char notify_after_ok;
};

using UI_PARAM_descriptor_s = DescriptorTable<UI_PARAM_kEntries>;

UI_CSTD_DEFINE_ENTRY(113, CAM_items_list_s* (*)(UI_CSTD_s*, int mode));
UI_CSTD_DEFINE_ENTRY(114, const char* (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(115, const char* (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(116, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(117, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_ENTRY(118, int (*)(UI_CSTD_s*, const char* title, const char* cue, const char* help_context));
UI_CSTD_DEFINE_ENTRY(119, void (*)(UI_CSTD_s*));

extern "C" void UI_PARAM_init_class();
extern "C" UI_PARAM_descriptor_s* UI_PARAM_ask_descriptor();

inline UI_PARAM_s* UI_PARAM_of(UI_CSTD_s* dialog) { return reinterpret_cast<UI_PARAM_s*>(dialog); }

// Opens the builder dialog that the object names through a data object and
// the component runner; answers the builder dialog's answer.
int UI_PARAM__run_builder_dialog(UI_PARAM_s* dialog, const char* title, const char* cue, const char* help_context);

// Runs a dialog over the given items for the calling dialog's object, in a
// second dialog object of the object's class (made through the session's
// creator table and destroyed afterwards); answers the run's answer, -3 when
// no dialog object can be made.
int UI_PARAM__run_subdialog(UI_PARAM_s* dialog, CAM_item_id_s* items, int count, UI_CSTD_trailer_fn trailer,
                            const char* title, const char* cue);

// A sub-dialog in a pool of its own: a new dialog object of the caller's
// class over the caller's object, made in a pool named `pool_name`. The
// object and its pool go when it is destroyed (destroy() or the end of its
// scope, also on an exception); the items of the caller stay untouched.
class UI_PARAM_PoolDialog {
 public:
  UI_PARAM_PoolDialog(UI_PARAM_s* caller, const char* pool_name);
  ~UI_PARAM_PoolDialog() { destroy(); }
  UI_PARAM_PoolDialog(const UI_PARAM_PoolDialog&) = delete;
  UI_PARAM_PoolDialog& operator=(const UI_PARAM_PoolDialog&) = delete;
  UI_PARAM_s* dialog() const { return dialog_; }
  // Runs the dialog over the items (entry 50); answers the toolkit's answer.
  int run(CAM_item_id_s* items, int count, const char* title, const char* cue);
  void destroy();

 private:
  CMEM_pool_s* pool_ = nullptr;
  UI_PARAM_s* dialog_ = nullptr;
};

// Writes the label of a parameter item into `buffer` (132 characters);
// answers false (buffer untouched) for ids without a label of this class.
bool UI_PARAM_ask_label(int item_id, char* buffer);

// True when the caller may go on with an object that may hold suppressed geometry.
bool UI_PARAM_act_on_suppressed_geom(ZQS::PARAM* param);

// Whether the dialog's class is UI_PARAM or derived from it, found by walking
// the chain of classes up from the dialog's own table.
bool UI_PARAM_is_param_dialog(const UI_CSTD_s* dialog);
