// The three ways a UI_CSTD dialog is shown: the run (entry 50), the simple
// dialog (entry 64) and the display-only dialog (entry 52), and the rebuild
// loop of entry 51.
#include <cstdio>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_ccsh.hpp"
#include "framework/ui_cstd_internal.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"

namespace {

// Items' dialog-level Apply hooks, by item id (a few at most).
std::vector<std::pair<int, MT_callback_fn>>& apply_hooks() {
  static std::vector<std::pair<int, MT_callback_fn>> hooks;
  return hooks;
}

// Toolkit entries one build step may add. A step starts only where the
// dialog still has room (at the limit at the latest), so the array needs this
// reserve behind the limit.
constexpr int kStepReserve = 128;

constexpr const char* kSizeErrorTitle = "Dialog Size Error";
constexpr const char* kSizeErrorInternal = "The number of items on the dialog exceeds the maximum allowed.";

// The toolkit entry array of one run, freed on every path out.
//
// Build steps write into it while a step may start: at an index up to the
// limit. A step that would start past the limit means the dialog is too long.
// From then on the array is only counted: the remaining steps build into a
// scratch copy that is dropped with the run, so the size error can report the
// dialog's whole entry count and no entry past the array is ever written.
class EntryArray {
 public:
  EntryArray(UI_CSTD_s* dialog, int limit)
      : dialog_(dialog), limit_(limit), capacity_(limit + kStepReserve),
        entries_(HOST_POOL_NEW_ARRAY(MT_item_s, dialog->pool, static_cast<std::size_t>(capacity_))) {}
  ~EntryArray() { CMEM_private_free_in_pool(dialog_->pool, entries_); }
  EntryArray(const EntryArray&) = delete;
  EntryArray& operator=(const EntryArray&) = delete;

  MT_item_s* data() { return entries_; }
  MT_item_s& operator[](int index) { return entries_[index]; }
  int limit() const { return limit_; }
  // True once the dialog has proved too long: its entries are only counted.
  bool counting() const { return counting_; }

  // The entries a step starting at `index` builds into: the dialog's own
  // array while it has room, else the scratch copy. The step sees the
  // entries before `index` as a real build would.
  MT_item_s* stepAt(int index) {
    if (!counting_ && index <= limit_) return entries_;
    if (!counting_) {
      counting_ = true;
      scratch_.reserve(static_cast<std::size_t>(2 * capacity_));
      scratch_.assign(entries_, entries_ + index);
    }
    const auto needed = static_cast<std::size_t>(index + kStepReserve);
    if (scratch_.size() < needed) scratch_.resize(needed);
    return scratch_.data();
  }
  // Checks the index a step answered. A step that built more than the
  // reserve, or went backwards, is a defect of the item, not an over-long
  // dialog: stop before anything else reads the array.
  int endStep(int index, int next) const {
    const int bound = counting_ ? index + kStepReserve : capacity_;
    if (next > bound || next < index)
      ERROR_internal(__FILE__, __LINE__, "a dialog item built more toolkit entries than the dialog can hold");
    return next;
  }
  // Dialog-level entries come after the size check, in the array's reserve.
  void checkHookRoom(int index) const {
    if (index >= capacity_) ERROR_internal(__FILE__, __LINE__, "no room for the dialog-level entries");
  }
  // Clears the entries a previous pass wrote from `index` on.
  void resetFrom(int index) {
    for (int i = index; i < used_; ++i) entries_[i] = MT_item_s{};
    used_ = index;
  }
  // Notes how far a pass wrote (the count shown).
  void noteUsed(int count) { used_ = count > used_ ? count : used_; }

 private:
  UI_CSTD_s* dialog_;
  int limit_;
  int capacity_;
  MT_item_s* entries_;
  int used_ = 0;
  bool counting_ = false;
  std::vector<MT_item_s> scratch_;
};

// An over-long dialog: `count` entries where the limit allows fewer.
struct DialogSizeError {
  int count;
};

// Shows "Dialog Size Error" with the two formatted lines; answers its answer.
int show_size_error(int count, int limit) {
  char total[51];
  char maximum[51];
  std::snprintf(total, sizeof total, "%s %d", "Total number of dialog items", count);
  std::snprintf(maximum, sizeof maximum, "%s %d", "exceeds the maximum", limit);
  return mtErrorDialog(kSizeErrorTitle, {total, maximum});
}

void free_items(UI_CSTD_s* dialog) {
  CMEM_private_free_in_pool(dialog->pool, dialog->items);
  dialog->items = nullptr;
}

// A refused dialog is never shown: its custom items go, and so do the
// callbacks its items registered while building, whose data may refer to
// entries that are freed with the run.
void drop_refused_build(UI_CSTD_s* dialog) {
  free_items(dialog);
  UI_CSTD_clear_callbacks(dialog);
}

bool is_back_or_cancel(int answer) { return answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL; }
bool ends_passes(int answer) { return answer == MT_ANSWER_OK || is_back_or_cancel(answer); }

int id_at(const CAM_item_id_s* items, int i) { return items[i].id; }

// True when the list holds property pages but is not made of pages only.
bool mixed_pages(const CAM_item_id_s* items, int count) {
  if (count < 2) return false;
  bool pages = false;
  bool outside = false;
  for (int i = 0; i + 1 < count; ++i) {
    if (id_at(items, i) == UI_CSTD_ITEM_END_PAGE) {
      pages = true;
      if (id_at(items, i + 1) != UI_CSTD_ITEM_START_PAGE) outside = true;
    } else if (id_at(items, i) == UI_CSTD_ITEM_START_PAGE) {
      pages = true;
    }
  }
  if (pages && (id_at(items, 0) != UI_CSTD_ITEM_START_PAGE || id_at(items, count - 1) != UI_CSTD_ITEM_END_PAGE))
    outside = true;
  return pages && outside;
}

// Entries the user types into or chooses from: kinds 1 to 4, 7 to 15, 17, 20, 29 and 34.
bool is_user_input(int kind) {
  return (kind >= MT_KIND_INTEGER && kind <= MT_KIND_TEXT) || (kind >= MT_KIND_TOGGLE && kind <= MT_KIND_LAST_CHOICE) ||
         kind == MT_KIND_SCALE || kind == MT_KIND_SELECTION || kind == MT_KIND_SPIN_CHOICE ||
         kind == MT_KIND_BUTTON_BOX;
}

// ---- dialog-level toolkit callbacks --------------------------------------------

// Keeps the toolkit's callback data in the instance for the callbacks that run
// from it; the copy lives in the dialog pool for the whole show.
void remember_cb_data(UI_CSTD_s* dialog, DLG_cb_data_s* cb) {
  if (!dialog->cb_data) dialog->cb_data = HOST_POOL_NEW(DLG_cb_data_s, dialog->pool);
  *dialog->cb_data = *cb;
}

int setup_callback(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  remember_cb_data(dialog, cb);
  return UI_CSTD__execute_callbacks(dialog, cb, call, ZQUI_CB_REASON_SETUP);
}

int ok_apply_callback(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  remember_cb_data(dialog, cb);
  ZQUI_CB_RESPONSE response = UI_CSTD__execute_callbacks(dialog, cb, call, ZQUI_CB_REASON_OK_APPLY);
  if (response == 0 && cb) UI_CAM_STATUS_ok_refused(cb->dialog);  // the dialog stays open
  return response;
}

int page_switch_handler(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  if (!dialog || !call) return 1;
  dialog->active_page = call->page_index;
  if (cb && cb->dialog) UI_CSTD__page_switch(cb->dialog, dialog, call->page_index);
  return 1;
}

int select_active_page(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client);
  if (dialog && cb && cb->dialog && dialog->active_page >= 0) MT_set_active_property_page(cb->dialog, dialog->active_page);
  return 1;
}

// Display-only dialogs: nothing the user can change.
int make_read_only(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  MT_dialog_s* session = cb->dialog;
  for (int i = 0; i < session->count(); ++i) {
    if (is_user_input(session->item(i).type)) mtChangeItemSensitivity(session, i, false);
  }
  MT_set_navigation_sensitivity(session, MT_NAV_OK, false);
  MT_set_navigation_sensitivity(session, MT_NAV_APPLY, false);
  return 1;
}

// ---- picture layout ---------------------------------------------------------------

struct PictureLayout {
  MT_item_s* entries;
  int count;
};

bool takes_picture_input_layout(int kind) {
  return is_user_input(kind) || kind == MT_KIND_SEPARATOR || kind == MT_KIND_COMPONENT ||
         UI_CAM_STATUS_is_status_component(kind);
}

// Attaches input entries beside the picture: the top offset is 10 directly
// after a page begins, the left offset 260 outside frames.
int picture_layout_callback(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* layout = static_cast<PictureLayout*>(client);
  bool after_page_begin = false;
  bool in_frame = false;
  for (int i = 0; i < layout->count; ++i) {
    MT_item_s& entry = layout->entries[i];
    switch (entry.type) {
      case MT_KIND_PAGE_BEGIN: after_page_begin = true; continue;
      case MT_KIND_FRAME_BEGIN: in_frame = true; after_page_begin = false; continue;
      case MT_KIND_FRAME_END: in_frame = false; continue;
      default: break;
    }
    if (entry.type == MT_KIND_COMPONENT && entry.component_guid == MT_PICTURE_COMPONENT_GUID) {
      mtVaAddExtendedAttributes(&entry, {{MT_ATTR_LAYOUT_RECORD, {MT_LAYOUT_PICTURE}}});
      continue;
    }
    if (!takes_picture_input_layout(entry.type)) continue;
    mtVaAddExtendedAttributes(&entry, {{MT_ATTR_LAYOUT_RECORD,
                                        {MT_LAYOUT_INPUT, after_page_begin ? 10 : -4, in_frame ? -4 : 260}}});
    after_page_begin = false;
  }
  return 1;
}

// ---- group layout -------------------------------------------------------------------

// Places toggles two and push buttons four to a row of a group's grid.
void attach_in_group(MT_item_s& entry, int b, int m, bool first_row) {
  bool button = entry.type == MT_KIND_BUTTON;
  if (!button && entry.type != MT_KIND_TOGGLE) return;
  if (m == 1) {
    if (!first_row) mtVaAddExtendedAttributes(&entry, {{MT_ATTR_ATTACH_TOP_WIDGET, {1, b - 1}}});
    mtVaAddExtendedAttributes(&entry, {{MT_ATTR_ATTACH_FORM, {2}}});
  } else if (m <= 4 && first_row) {
    mtVaAddExtendedAttributes(&entry, {{MT_ATTR_ATTACH_FORM, {1}}, {MT_ATTR_ATTACH_TOP_WIDGET, {2, b - 1}}});
  } else {
    mtVaAddExtendedAttributes(&entry, {{MT_ATTR_ATTACH_TOP_WIDGET, {1, b - m}}, {MT_ATTR_ATTACH_TOP_WIDGET, {2, b - 1}}});
  }
  if (button) mtVaAddExtendedAttributes(&entry, {{MT_ATTR_CENTER, {}}});
}

// ---- building one pass ---------------------------------------------------------------

enum class RunKind { Full, Simple, DisplayOnly };

struct RunState {
  RunKind kind;
  bool mixed = false;
  std::vector<MT_callback_fn> apply_hooks;  // of the items listed, in list order
  bool has_pages = false;
  bool has_picture = false;
  bool group_edit_placed = false;
  bool first_pass = true;
  // per pass
  int container = -1;
  int first_page = -1;
};

// Adds one layout entry among the items at `index`; answers the next index.
int add_cstd_entry(EntryArray& entries, int index, int kind, const char* label = "") {
  MT_initialize_item(&entries.stepAt(index)[index], kind, label);
  return entries.endStep(index, index + 1);
}

// Adds a dialog-level entry after the items and the trailer.
int add_hook(EntryArray& entries, int index, int kind, MT_callback_fn fn, void* client) {
  entries.checkHookRoom(index);
  MT_initialize_item(&entries[index], kind, "");
  int next = index + 1;
  entries[index].dialog_fn = fn;
  entries[index].dialog_client = client;
  return next;
}

// Builds the custom items from `index` on; answers the next index.
int build_items(UI_CSTD_s* dialog, EntryArray& entries, int index, RunState& run) {
  bool in_group = false;
  bool group_started = false;
  bool first_row = false;
  int column = 1;
  const bool layout = run.kind == RunKind::Full;
  auto build = UI_CSTD_entry<85>(dialog);
  run.container = -1;
  run.first_page = -1;

  for (int j = 0; j < dialog->item_count; ++j) {
    UI_CSTD_custom_item_s& item = dialog->items[j];
    int id = item.id->id;

    if (id == UI_CSTD_ITEM_START_PAGE && run.mixed && run.container < 0 && run.kind != RunKind::Simple) {
      run.container = index;
      index = add_cstd_entry(entries, index, MT_KIND_TAB_BEGIN);
    }
    if (layout && id == UI_CSTD_ITEM_START_GROUP) {
      if (index == 0) first_row = true;
      column = 1;
      in_group = true;
      group_started = true;
      if (j > 0 && dialog->items[j - 1].id->id == UI_CSTD_ITEM_END_MORE_LESS) index = add_cstd_entry(entries, index, MT_KIND_LABEL, "");
    } else if (layout && id == UI_CSTD_ITEM_END_GROUP) {
      in_group = false;
      first_row = false;
    }
    if (layout && UI_OPER_is_group_select_item(id)) {
      if (run.group_edit_placed) continue;  // shown by the first of them
      item.id->id = id = UI_OPER_ITEM_GROUP_EDITING;
      run.group_edit_placed = true;
    }

    MT_item_s* target = entries.stepAt(index);
    int next = entries.endStep(index, build(dialog, target, &item, index));

    if (id == UI_CSTD_ITEM_PICTURE) run.has_picture = true;
    if (MT_callback_fn hook = UI_CSTD_ask_apply_hook(id);
        hook && std::find(run.apply_hooks.begin(), run.apply_hooks.end(), hook) == run.apply_hooks.end())
      run.apply_hooks.push_back(hook);
    if (id == UI_CSTD_ITEM_START_PAGE) {
      run.has_pages = true;
      if (run.first_page < 0) {
        run.first_page = index;
        if (run.first_pass && run.kind == RunKind::Full && !entries.counting()) dialog->active_page = index;
      }
    }
    if (next > index) {
      item.first_index = index;
      item.last_index = next - 1;
      if (layout && in_group && !group_started) {
        MT_item_s& entry = target[index];
        attach_in_group(entry, index, column, first_row);
        ++column;
        if ((entry.type == MT_KIND_TOGGLE && column > 2) || (entry.type == MT_KIND_BUTTON && column > 4)) {
          column = 1;
          first_row = false;
        }
      }
      index = next;
    }
    if (id == UI_CSTD_ITEM_START_GROUP) group_started = false;

    if (id == UI_CSTD_ITEM_END_PAGE && run.mixed && run.container >= 0 && run.kind != RunKind::Simple) {
      bool last = j == dialog->item_count - 1;
      if (last || dialog->items[j + 1].id->id != UI_CSTD_ITEM_START_PAGE) index = add_cstd_entry(entries, index, MT_KIND_TAB_END);
    }
  }
  return index;
}

void make_tab_container(EntryArray& entries, int container) {
  mtVaAddExtendedAttributes(&entries[container], {{MT_ATTR_TAB_CONTAINER, {1}},
                                                  {MT_ATTR_TAB_SCROLLABLE, {0}},
                                                  {MT_ATTR_TAB_SHOW_BORDER, {0}}});
}

bool holds_item(UI_CSTD_s* dialog, int item_id) { return UI_CSTD_entry<49>(dialog)(dialog, item_id) != nullptr; }

// Steps after the show common to the run and the simple dialog: store, hand
// the answer to its item, reload.
void after_answer(UI_CSTD_s* dialog, const MT_item_s* entries, int answer, bool reload_after_ok) {
  if (is_back_or_cancel(answer)) return;
  if (UI_CSTD_entry<57>(dialog)(dialog) == 0) {
    // A field that inherits its value wrote what the user typed into the
    // object at once: the items the store did not reach (the refusing one
    // and those after it; every item when that is not known) put their
    // attributes back, so a refused value never stays in the object.
    int from = UI_CSTD__refused_store_item(dialog);
    for (int i = from < 0 ? 0 : from; i < dialog->item_count && dialog->items; ++i)
      UI_CAM_STATUS_restore_unstored(entries, dialog->items[i].first_index, dialog->items[i].last_index);
    return;
  }
  if (UI_CSTD_custom_item_s* item = UI_CSTD__ask_item_by_index(dialog, answer))
    UI_CSTD_entry<86>(dialog)(dialog, item, answer);
  if (answer != MT_ANSWER_OK || reload_after_ok) UI_CSTD_entry<58>(dialog)(dialog);
}

int run_passes(UI_CSTD_s* dialog, EntryArray& entries, RunState& run, UI_CSTD_trailer_fn trailer, const char* title,
               const char* cue) {
  int header_end = 0;
  if (run.kind == RunKind::Full) {
    int header_answer = MT_ANSWER_OK;
    header_end = entries.endStep(0, UI_CSTD_entry<80>(dialog)(dialog, entries.data(), 0, &header_answer));
    if (header_answer != MT_ANSWER_OK) {
      free_items(dialog);
      return header_answer;
    }
  }
  UI_CSTD_entry<58>(dialog)(dialog);
  UI_CSTD_entry<91>(dialog)(dialog, entries.data(), 0);
  if (!trailer) trailer = UI_CSTD_entry<81>(dialog);

  int answer = MT_ANSWER_OK;
  for (;; run.first_pass = false) {
    int index = header_end;
    if (run.kind == RunKind::Simple) {
      entries.resetFrom(0);
      int ignored = MT_ANSWER_OK;
      index = entries.endStep(0, UI_CSTD_entry<80>(dialog)(dialog, entries.data(), 0, &ignored));
    } else {
      entries.resetFrom(header_end);
    }
    index = build_items(dialog, entries, index, run);
    int count = entries.endStep(index, trailer(dialog, entries.stepAt(index), index));
    if (entries.counting() || count > entries.limit()) throw DialogSizeError{count};

    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.layout_mode = 3;
    attrs.flags = MT_DLG_FLAG_STANDARD;
    if (run.kind == RunKind::Full) {
      // Items that act when the user applies the dialog.
      for (MT_callback_fn hook : run.apply_hooks) count = add_hook(entries, count, MT_KIND_APPLY_HOOK, hook, dialog);
      if (run.has_pages) {
        if (run.container >= 0) {
          make_tab_container(entries, run.container);
          MT_add_callback(&entries[run.container], MT_REASON_PAGE_SWITCH, page_switch_handler, dialog);
          count = add_hook(entries, count, MT_KIND_SHOW_HOOK, select_active_page, dialog);
          if (dialog->active_page == run.container) dialog->active_page = run.first_page;
          dialog->has_container = 1;
        } else {
          count = add_hook(entries, count, MT_KIND_PAGE_SWITCH_HOOK, page_switch_handler, dialog);
        }
      }
      bool pictures = CP_ask_dialog_show_pics() && run.has_picture;
      if (pictures) {
        auto* layout = HOST_POOL_NEW(PictureLayout, dialog->pool, PictureLayout{entries.data(), count});
        UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, picture_layout_callback, layout);
        attrs.layout_mode = 6;
      }
      count = add_hook(entries, count, MT_KIND_SETUP_HOOK, setup_callback, dialog);
      count = add_hook(entries, count, MT_KIND_OK_HOOK, ok_apply_callback, dialog);
      UI_CSTD_entry<89>(dialog)(dialog);
      attrs.active_page = dialog->active_page;
      attrs.picture_placement = pictures ? 0 : -1;
      if (holds_item(dialog, UI_PARAM_ITEM_MCS) || holds_item(dialog, UI_PARAM_ITEM_AUTO_AUX_FLOOR) ||
          holds_item(dialog, UI_GM_ITEM_IGNORE_MEMBERS))
        attrs.flags |= MT_DLG_FLAG_GEOMETRY_FEEDBACK;
    } else {
      UI_CSTD_entry<89>(dialog)(dialog);
    }

    entries.noteUsed(count);
    answer = mtDialogExtended(cue, title, count, entries.data(), &attrs);

    dialog->cb_data = nullptr;
    UI_CSTD_entry<92>(dialog)(dialog);
    UI_CSTD_entry<90>(dialog)(dialog);
    if (run.kind == RunKind::Simple && dialog->rebuild_dialog) break;
    after_answer(dialog, entries.data(), answer, run.kind == RunKind::Simple);
    if (ends_passes(answer) || dialog->rebuild_dialog) break;
  }
  UI_CSTD_entry<65>(dialog)(dialog, answer);
  if (!is_back_or_cancel(answer)) free_items(dialog);
  return answer;
}

int run_dialog(RunKind kind, UI_CSTD_s* dialog, CAM_item_id_s* items, int count, UI_CSTD_trailer_fn trailer,
               const char* title, const char* cue, const char* help_context) {
  std::string context = help_context ? std::string(help_context) : UI_CCSH_title_to_context(title ? title : "");
  platform::HelpContextGuard help(context.c_str());
  if (count <= 0 || !items) return MT_ANSWER_OK;
  dialog->rebuild_dialog = 0;
  if (UI_CSTD_entry<87>(dialog)(dialog, items, count) == 0) return 0;

  int limit = kind == RunKind::Full ? UI_CSTD_kMaxDialogItems : dialog->max_items;
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    EntryArray entries(dialog, limit);
    RunState run;
    run.kind = kind;
    run.mixed = kind == RunKind::Full && mixed_pages(items, count);
    try {
      return run_passes(dialog, entries, run, trailer, title, cue);
    } catch (const DialogSizeError& too_long) {
      drop_refused_build(dialog);
      show_size_error(too_long.count, limit);
      ERROR_internal(__FILE__, __LINE__, kSizeErrorInternal);
    }
  }, [&](host::Error error) {
    UI_CSTD_entry<88>(dialog)(dialog, error.code());
    throw error;
  });
}

}  // namespace

int UI_CSTD_run(UI_CSTD_s* dialog, CAM_item_id_s* items, int count, UI_CSTD_trailer_fn trailer, const char* title,
                const char* cue, const char* help_context) {
  return run_dialog(RunKind::Full, dialog, items, count, trailer, title, cue, help_context);
}

int UI_CSTD_run_simple(UI_CSTD_s* dialog, CAM_item_id_s* items, int count, UI_CSTD_trailer_fn trailer,
                       const char* title, const char* cue, const char* help_context) {
  return run_dialog(RunKind::Simple, dialog, items, count, trailer, title, cue, help_context);
}

int UI_CSTD_run_own_list(UI_CSTD_s* dialog, const char* title, const char* cue, const char* help_context) {
  int answer = MT_ANSWER_OK;
  do {
    CAM_items_list_s* list = UI_CSTD_entry<55>(dialog)(dialog);
    if (!list) return MT_ANSWER_BACK;
    answer = UI_CSTD_entry<50>(dialog)(dialog, list->items, list->count, nullptr, title, cue, help_context);
  } while (dialog->rebuild_dialog);
  return answer;
}

int UI_CSTD_run_display_only(UI_CSTD_s* dialog, CAM_item_id_s* items, int count) {
  if (UI_CSTD_entry<87>(dialog)(dialog, items, count) == 0) return MT_ANSWER_BACK;
  int answer = MT_ANSWER_OK;
  // The answer of the refusal when the dialog is too long to build; nothing
  // when the dialog ran (its answer in `answer`).
  const std::optional<int> refused = platform::callback_boundary(__FILE__, __LINE__, [&]() -> std::optional<int> {
    EntryArray entries(dialog, dialog->max_items < UI_CSTD_kMaxDialogItems ? dialog->max_items : UI_CSTD_kMaxDialogItems);
    RunState run;
    run.kind = RunKind::DisplayOnly;
    run.mixed = mixed_pages(items, count);
    int index = 0;
    try {
      index = build_items(dialog, entries, 0, run);
      // The read-only hook is one of the entries the limit counts.
      if (entries.counting() || index + 1 > entries.limit()) throw DialogSizeError{index + 1};
      if (run.container >= 0) make_tab_container(entries, run.container);
      index = add_hook(entries, index, MT_KIND_SHOW_HOOK, make_read_only, dialog);
    } catch (const DialogSizeError& too_long) {
      drop_refused_build(dialog);
      return show_size_error(too_long.count, entries.limit());
    }
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.layout_mode = 3;
    attrs.flags = MT_DLG_FLAG_STANDARD;
    do {
      answer = mtDialogExtended(" ", " ", index, entries.data(), &attrs);
    } while (!ends_passes(answer));
    return std::nullopt;
  });
  if (refused) return *refused;
  if (count > 0) free_items(dialog);
  return answer;
}

void UI_CSTD_register_apply_hook(int item_id, MT_callback_fn hook) {
  auto& hooks = apply_hooks();
  auto known = std::find_if(hooks.begin(), hooks.end(), [&](const auto& entry) { return entry.first == item_id; });
  if (known != hooks.end()) {
    if (hook)
      known->second = hook;
    else
      hooks.erase(known);
    return;
  }
  if (hook) hooks.emplace_back(item_id, hook);
}

MT_callback_fn UI_CSTD_ask_apply_hook(int item_id) {
  for (const auto& [id, hook] : apply_hooks())
    if (id == item_id) return hook;
  return nullptr;
}
