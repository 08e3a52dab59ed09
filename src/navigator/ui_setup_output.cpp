/*
 * Answers the output manager's requests by the kind of its record: some kinds refresh the
 * navigator or show an error, others put a question to the user and write the reply back into the
 * same record, where the caller reads it. A second callback shows the 2D in-process workpiece of
 * operations. It first expands the given objects into a pooled ring of collected items, then
 * builds a temporary dialog object for each operation among them and calls the display entry of
 * that dialog. Failures while showing one operation are contained, so the loop can go on to the
 * next.
 */
#include "navigator/ui_setup_output.hpp"

#include <exception>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_setup.hpp"
#include "operation/ui_oper.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

constexpr std::size_t kShortLineSize = 128;
constexpr std::size_t kLongLineSize = 2048;
constexpr int kListRows = 10;
// Below this many lines a list shows in a plain warning box.
constexpr int kListDialogLines = 12;

// A null array gives no lines whatever the count says. A null entry becomes an empty line, so the
// remaining lines keep their positions.
std::vector<std::string> lines_of(char** lines, int count) {
  std::vector<std::string> out;
  for (int i = 0; lines && i < count; ++i) out.emplace_back(lines[i] ? lines[i] : "");
  return out;
}

// The dialog follows from the number of lines: 11 lines still go into the message box, 12 go into
// the list dialog with its ten rows. Both offer the same two buttons, and the raw answer is
// returned for the caller to store.
int confirm_lines(const char* title, const std::vector<std::string>& lines) {
  const MT_BUTTONS_t buttons = MT_buttons({0, 2});
  if (static_cast<int>(lines.size()) < kListDialogLines)
    return MT_message_box(MT_MESSAGE_WARNING, title, lines, buttons);
  return MT_message_list_dialog(title, lines, MT_MESSAGE_WARNING, buttons, kListRows);
}

void error_lines(int code, const char* file, int line) {
  UI_CAM_show_error_lines("Output", code, file ? file : "", line, kShortLineSize - 1, kLongLineSize - 1);
}

// The record's whole_program flag selects both the wording and the meaning of OK: with it set, OK
// answers 2 (parent program), without it 1 (new program). An answer other than OK is stored as 0,
// cancel.
void ask_selection(UI_SETUP_output_record_s* record) {
  const std::vector<std::string> lines =
      record->whole_program ? std::vector<std::string>{platform::translate("All operations in a Program group have been selected"),
                                                       platform::translate("Parent Program group will be output")}
                            : std::vector<std::string>{platform::translate("Only single Program groups or operations can be output"),
                                                       platform::translate("A Program group will be created for the selected operations")};
  const int answer = MT_message_box(MT_MESSAGE_WARNING, platform::translate("Mutiple selection warning"), lines,
                                    MT_buttons({0, 2}));
  if (answer != MT_ANSWER_OK)
    record->selection_answer = UI_SETUP_OUTPUT_SELECTION_CANCEL;
  else
    record->selection_answer =
        record->whole_program ? UI_SETUP_OUTPUT_SELECTION_PARENT_PROGRAM : UI_SETUP_OUTPUT_SELECTION_NEW_PROGRAM;
}

// A dialog object of the pool's, destroyed on every path out.
class DialogObject {
 public:
  DialogObject(PARAM* object, CMEM_pool_s* pool) : dialog_(UI_CAM_create_ui_obj(object, pool)) {}
  ~DialogObject() {
    if (dialog_) UI_CSTD_entry<2>(&dialog_->head)(&dialog_->head);
  }
  // Copying is ruled out because two holders of one pointer would each run the destroying entry on
  // it.
  DialogObject(const DialogObject&) = delete;
  DialogObject& operator=(const DialogObject&) = delete;
  UI_PARAM_s* get() const { return dialog_; }

 private:
  UI_PARAM_s* dialog_;
};

}  // namespace

// Replies go to different fields: the path and gouge questions fill answer, the paste question
// fills instance_answer and the selection question fills selection_answer. A null record or an
// unknown kind does nothing.
void UI_SETUP_zad_output_cb(int, UI_SETUP_output_record_s* record, void*) {
  if (!record) return;
  switch (record->kind) {
    case UI_SETUP_OUTPUT_REFRESH: {
      UI_ZID_arssion_refresh_all_ont();
      UI_ONT_s* ont = UI_CAM_ask_navigation();
      // The last selected node is looked up after the refresh and brought into view again. Without
      // a navigator or a selected node this step is skipped.
      if (PARAM* last = ont ? UI_ONT_ask_last_selected_node(ont) : nullptr) UI_ONT_make_node_visible(ont, last);
      break;
    }
    case UI_SETUP_OUTPUT_ERROR:
      error_lines(record->code, record->file, record->line);
      break;
    case UI_SETUP_OUTPUT_PATH_OUT_OF_DATE:
    case UI_SETUP_OUTPUT_GOUGES:
      record->answer = confirm_lines(record->kind == UI_SETUP_OUTPUT_GOUGES ? " Gouges Detected " : " Path Out of Date ",
                                     lines_of(record->lines, record->line_count));
      break;
    case UI_SETUP_OUTPUT_MULTIPLE_SELECTION:
      ask_selection(record);
      break;
    case UI_SETUP_OUTPUT_MESSAGE:
      mtErrorDialog(platform::translate("Output"),
                    {UI_SETUP__bounded_message("%s", {platform::translate(record->text ? record->text : "")}, kShortLineSize)});
      break;
    case UI_SETUP_OUTPUT_NOTHING_SELECTED:
      mtErrorDialog(platform::translate("Output"), {platform::translate("Nothing selected to postprocess")});
      break;
    case UI_SETUP_OUTPUT_PASTE_INSTANCE:
      record->instance_answer =
          confirm_lines("Paste Instance Warning", lines_of(record->instance_lines, record->instance_line_count));
      break;
    default:
      break;
  }
}

// The ring and its nodes are created in the caller's pool, so the result must not be used once
// that pool is gone. The walk stops at the ring's count or at a null node, whichever comes first;
// a null ring gives an empty result.
RING_header_s* UI_SETUP_collect_items_in_pool(SETUP*, RING_header_s* ring, CMEM_pool_s* pool) {
  RING_header_s* items = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  int left = ring ? ring->count : 0;
  for (RING_node_s* node = ring ? ring->first : nullptr; node && left > 0; node = node->next, --left)
    for (PARAM* item : SETUP_collect_operations(static_cast<PARAM*>(node->app_data)))
      RING_append(items, RING_KIND_OBJECT, item);
  return items;
}

void UI_SETUP_show_2D_workpiece_cb(int, UI_SETUP_workpiece_record_s* record, void*) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup || !record) return;
  platform::PoolGuard pool("show 2D workpiece");
  RING_header_s* items = UI_SETUP_collect_items_in_pool(setup, record->objects, pool.get());
  // Counts the objects handed in, not the collected items: one program group holding five
  // operations still gives false.
  const bool several = RING_count(record->objects) > 1;
  for (RING_node_s* node = items->first; node; node = node->next) {
    auto* object = static_cast<PARAM*>(node->app_data);
    if (!OPR_is_operation(object)) continue;
    // The boundary lies inside the loop, so an error from one operation's dialog ends that turn
    // only.
    platform::callback_boundary(__FILE__, __LINE__, [&] {
      platform::PoolGuard dialog_pool("UI_SETUP_show_2D_workpiece_cb");
      // Declared after its pool, so it is destroyed before the guard. When no dialog could be
      // created, the guard still owns the pool and frees it on the early return.
      DialogObject dialog(object, dialog_pool.get());
      if (!dialog.get()) return;
      // Destroying the dialog object deletes its pool.
      dialog_pool.release();
      UI_CSTD_s* head = &dialog.get()->head;
      if (!UI_OPER_is_oper_dialog(head)) return;
      if (auto show = UI_OPER_entry<127>(head)) show(head, record->first, record->second, false, several);
    });
  }
}
