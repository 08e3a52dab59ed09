/*
 * Lets the user choose a tool class for a parameter object and build a tool query for that class,
 * from a box with two buttons. A press is stored in the item's data and ends the event loop; the
 * act function then opens the dialog that belongs to the button. The class is kept on the object
 * as a text of class names, the query as a subobject. A query needs a class, so the class dialog
 * comes first when none is set, and choosing a different class removes the object's own query.
 */
#include "param_items/ui_param_class_query.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "param_items/ui_qrybld.hpp"

namespace {

using ZQS::PARAM;

constexpr int kClassAttribute = 5209;
constexpr int kQueryAttribute = 5600;
constexpr std::size_t kMaxClassText = UI_PARAM_kClassTextSize - 1;
constexpr const char* kItemTitle = "Tool Class Query";

// The values are the positions of the labels in the button box built below, so both orders must
// change together.
enum Button : int { kClassButton = 0, kQueryButton = 1 };

// The item's data: the button pressed last.
struct ClassQueryData {
  int button = kClassButton;
};

// The target must have room for UI_PARAM_kClassTextSize characters; longer text is cut and the
// result is terminated in either case. A null target is skipped.
void copy_class_text(const std::string& text, char* class_text) {
  if (!class_text) return;
  const std::size_t n = std::min(text.size(), kMaxClassText);
  std::memcpy(class_text, text.data(), n);
  class_text[n] = '\0';
}

ZQS::DBC* tool_database() { return ZID_arssion_ask_tool_database(ZID_arssion_ask_current()); }

// Null when the object has no query or the subobject is of another type.
std::shared_ptr<ZQS::QRY> query_of(const PARAM& param) {
  return std::dynamic_pointer_cast<ZQS::QRY>(param.ask_subobject(kQueryAttribute));
}

int pressed_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<ClassQueryData*>(client);
  if (!cb || !data || !call) return 1;
  data->button = call->int_value;
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

}  // namespace

// Without an object the text comes back empty and the answer is false.
bool UI_PARAM_is_class_specified(PARAM* param, char* class_text) {
  const std::string text = param ? param->ask_string(kClassAttribute) : std::string();
  copy_class_text(text, class_text);
  return !text.empty();
}

// Answers whether the object has a class at the end, not whether the user chose one: after a
// cancel or an error, a class stored before still gives true and its text.
bool UI_PARAM_class_dialog(PARAM* param, char* class_text) {
  if (!param) return UI_PARAM_is_class_specified(nullptr, class_text);
  const std::string stored = param->ask_string(kClassAttribute);
  std::string result = stored;
  ZQS::DBC* dbc = tool_database();
  if (!dbc) {
    mtErrorDialog(kItemTitle, {"No tool library is open: the class cannot be chosen."});
  } else {
    UI_LIB_class_sel_data_s data;
    data.dbc = dbc;
    data.selected = stored.empty() ? nullptr : dbc->find_class(stored.c_str());
    if (UI_LIB_class_sel_dialog(&data) == MT_ANSWER_OK && data.selected) {
      std::vector<ZQS::DBC_class_s*> ancestors;
      if (dbc->ask_ancestors(data.selected, &ancestors) >= 0) {
        std::string text;
        // The path joins the ancestors, in the order the library gives them, and the class itself:
        // ancestors A and B with class C give "A;B;C".
        for (const ZQS::DBC_class_s* ancestor : ancestors) text += dbc->ask_class_name(ancestor) + ";";
        text += dbc->ask_class_name(data.selected);
        // A path that is too long is refused as a whole, because a cut one would no longer name
        // the chosen class.
        if (text.size() > kMaxClassText) {
          mtErrorDialog(kItemTitle, {"The class \"" + dbc->ask_class_name(data.selected) +
                                     "\" and its parent classes are longer than " + std::to_string(kMaxClassText) +
                                     " characters; the class is not changed."});
        } else {
          // A query belongs to its class.
          if (text != stored) param->remove_own(kQueryAttribute);
          param->set_string(kClassAttribute, text);
          result = text;
        }
      }
    }
  }
  copy_class_text(result, class_text);
  return !result.empty();
}

// Edits the object's query for the class named by `class_text`, which must be found in the open
// tool library; otherwise an error is shown and nothing changes.
void UI_PARAM_query_dialog(PARAM* param, char* class_text) {
  if (!param || !class_text) return;
  ZQS::DBC* dbc = tool_database();
  ZQS::DBC_class_s* cls = dbc ? dbc->find_class(class_text) : nullptr;
  if (!cls) {
    mtErrorDialog(kItemTitle, {"The tool library has no class \"" + std::string(class_text) + "\"."});
    return;
  }
  const std::shared_ptr<ZQS::QRY> existing = query_of(*param);
  const std::string old_text = existing ? existing->ask_text() : std::string();
  const std::string old_sort = existing ? existing->ask_sort_sequence() : std::string();
  // The builder hands back new strings in persistent memory, freed on every way out.
  struct Returned {
    char* text = nullptr;
    char* sort = nullptr;
    ~Returned() {
      SM_free(text);
      SM_free(sort);
    }
  } returned;
  auto copy = [](const std::string& s) {
    // An empty text is handed to the builder as null.
    if (s.empty()) return static_cast<char*>(nullptr);
    auto* p = static_cast<char*>(CMEM_private_alloc_persistent(s.size() + 1, __FILE__, __LINE__));
    if (p) std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
  };
  returned.text = copy(old_text);
  returned.sort = copy(old_sort);
  // The texts handed in stay this function's: after OK the builder answers new ones.
  struct HandedIn {
    char* text;
    char* sort;
    const Returned& now;
    // Runs before the destructor of `returned`, which is declared earlier, so the pointers
    // compared here are still valid. A text the builder did not replace is left for `returned` to
    // free, so it is freed once.
    ~HandedIn() {
      if (text != now.text) SM_free(text);
      if (sort != now.sort) SM_free(sort);
    }
  } handed_in{returned.text, returned.sort, returned};
  const int answer = UI_QRYBLD__create_dialog(dbc, cls, "Query from Method", param, UI_QRYBLD_SUPPORT_PARAM,
                                              UI_QRYBLD_DONT_MAKE_SPECIAL, &returned.text, &returned.sort);
  // Only OK changes the object: Cancel and Back leave the query as it was,
  // a query object without text included.
  if (answer != MT_ANSWER_OK) return;
  const std::string new_text = returned.text ? returned.text : "";
  if (existing) {
    // Emptying the text in the builder removes the object's own query, whatever the sort sequence
    // is.
    if (new_text.empty()) {
      param->remove_own(kQueryAttribute);
      return;
    }
    // The object may share its query with others: change a copy of its own.
    auto changed = std::static_pointer_cast<ZQS::QRY>(existing->dup());
    // If neither text nor sort sequence changed, the copy is dropped and the object keeps the
    // query it had.
    bool differs = false;
    // A query object that held no text takes the new one too.
    if (new_text != old_text) {
      changed->reset();
      changed->set_text(new_text, false);
      differs = true;
    }
    // A null sort sequence counts as empty, so null against an empty old one is no change.
    const std::string new_sort = returned.sort ? returned.sort : "";
    if (new_sort != old_sort) {
      changed->set_sort_sequence(returned.sort);
      differs = true;
    }
    if (differs) param->set_subobject(kQueryAttribute, changed);
    return;
  }
  // Without an earlier query a new one is made only when there is text; a sort sequence alone
  // creates nothing.
  if (!new_text.empty())
    param->set_subobject(kQueryAttribute, ZQS::QRYFactory::query(returned.text, param, returned.sort));
}

void* UI_PARAM__cre_tool_class_query(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* /*item*/) {
  return UI_PARAM_NEW_ITEM_DATA(ClassQueryData, dialog);
}

int UI_PARAM__bld_tool_class_query(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<ClassQueryData*>(item ? item->data : nullptr);
  if (!data) return index;
  const int next = UI_CSTD_add_center_label(dialog, entries, "Tool Query", index);
  // An index that did not advance means no label was added, so the button box is left out too.
  if (next <= index) return index;
  MT_item_s& box = entries[next];
  MT_initialize_item(&box, MT_KIND_BUTTON_BOX, "");
  box.options = {"Class", "Query"};
  box.columns = 2;
  box.int_value = &data->button;
  MT_add_callback(&box, MT_REASON_ACTIVATED, pressed_cb, data);
  return next + 1;
}

int UI_PARAM__act_tool_class_query(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int /*answer*/) {
  const auto* data = static_cast<const ClassQueryData*>(item ? item->data : nullptr);
  PARAM* param = UI_PARAM_item_object(dialog);
  if (!data || !param) return 0;
  char class_text[UI_PARAM_kClassTextSize] = {};
  if (data->button == kClassButton) {
    UI_PARAM_class_dialog(param, class_text);
  } else if (data->button == kQueryButton) {
    // The class dialog opens only when no class is stored, and the query dialog only when a class
    // is known afterwards. Whichever call ran last has filled `class_text`.
    if (UI_PARAM_is_class_specified(param, class_text) || UI_PARAM_class_dialog(param, class_text))
      UI_PARAM_query_dialog(param, class_text);
  }
  return 0;
}
