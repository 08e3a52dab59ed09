// Test helper: builds an MT_item_s array whose callbacks and hooks are
// std::functions, and shows it with mtDialogExtended.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"

namespace host::testing {

using Handler = std::function<int(DLG_cb_data_s* cb, MT_call_data_s* call)>;

// Entries and their std::function handlers live side by side: an entry holds only the static call
// function and a pointer to its Handler in handlers_. The builder must therefore outlive every
// dialog shown from it, and a copied builder would still have entries pointing at the first one's
// handlers.
class DialogBuilder {
 public:
  // Adds an entry; answers its toolkit index.
  int add(int kind, const char* label = "") {
    // Growing the vector may move the entries, so a reference from operator[] or a pointer from
    // data() holds only until the next add; the index stays good.
    items_.emplace_back();
    MT_initialize_item(&items_.back(), kind, label);
    return static_cast<int>(items_.size()) - 1;
  }
  int real(const char* label, double* storage) {
    int i = add(MT_KIND_REAL, label);
    // Only the pointer is kept, so the caller's variable must live as long as the entry is used.
    items_[i].real_value = storage;
    return i;
  }
  int integer(int kind, const char* label, int* storage) {
    int i = add(kind, label);
    items_[i].int_value = storage;
    return i;
  }
  int text(const char* label, std::string* storage) {
    int i = add(MT_KIND_TEXT, label);
    items_[i].text_value = storage;
    return i;
  }
  int options(int kind, const char* label, int* storage, std::vector<std::string> choices) {
    int i = integer(kind, label, storage);
    items_[i].options = std::move(choices);
    return i;
  }
  // A dialog-level hook entry (kinds 18, 22, 24, 26, 27, 31, 35, 46, 900).
  int hook(int kind, Handler handler) {
    int i = add(kind);
    handlers_.push_back(std::move(handler));
    items_[i].dialog_fn = &call;
    // Taken after the push, so back() is this hook's own handler; later pushes to the deque do not
    // move it.
    items_[i].dialog_client = &handlers_.back();
    return i;
  }
  // An item-level callback for a reason.
  void on(int index, int reason, Handler handler) {
    handlers_.push_back(std::move(handler));
    MT_add_callback(&items_[index], reason, &call, &handlers_.back());
  }

  MT_item_s& operator[](int index) { return items_[index]; }
  int count() const { return static_cast<int>(items_.size()); }
  MT_item_s* data() { return items_.data(); }

  int show(const char* title, const char* cue = "", const MT_dialog_attrs_s* attrs = nullptr) {
    // The toolkit takes the cue before the title, the reverse of this method's own order.
    return mtDialogExtended(cue, title, count(), items_.data(), attrs);
  }

 private:
  // A plain function pointer cannot carry a std::function, so the client pointer brings the
  // Handler back and its result becomes the callback's answer.
  static int call(DLG_cb_data_s* cb, void* client, MT_call_data_s* data) {
    return (*static_cast<Handler*>(client))(cb, data);
  }
  std::vector<MT_item_s> items_;
  std::deque<Handler> handlers_;  // stable addresses for client data
};

}  // namespace host::testing
