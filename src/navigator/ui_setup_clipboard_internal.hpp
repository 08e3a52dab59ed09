// What the clipboard commands share between their two files: the selection
// they act on, the setup's interface, the "setup_paste" registration and the
// order check of divided operations.
#pragma once

#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "navigator/ui_ont.hpp"

struct UI_SETUP_s;

namespace clipboard {

// The handle's selection (none for a null handle), freed on every path out
// or at release(); the setup commands share it.
class Selection {
 public:
  explicit Selection(UI_ONT_s* ont);
  ~Selection() { release(); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  RING_header_s* ring() const { return ring_; }
  const std::vector<PARAM*>& objects() const { return objects_; }
  bool empty() const { return objects_.empty(); }
  void release();

 private:
  RING_header_s* ring_;
  std::vector<PARAM*> objects_;
};

// The setup the handle's commands act on; null for none.
SETUP* setup_of(UI_ONT_s* ont);
bool is_group_view(int view);
std::vector<tag_t> tags_of(PARAM* const* objects, int count);

// UI_SETUP_paste_cb on "setup_paste" (when the list exists) for a scope.
class PasteRegistration {
 public:
  explicit PasteRegistration(UI_ONT_s* ont);
  ~PasteRegistration();
  PasteRegistration(const PasteRegistration&) = delete;
  PasteRegistration& operator=(const PasteRegistration&) = delete;
  // Whether the core reported the objects in place (always true without the
  // list): false after a move or paste that the user declined, and after
  // one of a core that does not report; callers judge by the interface's
  // answer as well.
  bool placed() const { return placed_ || !handle_; }

 private:
  static void Called(int reason, const void* call_data, void* client_data);
  UI_ONT_s* ont_;
  void* handle_ = nullptr;
  bool placed_ = false;
};

// The journalled move of the active application's setup interface; true
// when the interface answers that the objects moved.
bool move_objects(tag_t setup, int view, const std::vector<tag_t>& tags, tag_t reference, int placement);

// After a move in the program order view: every moved divided operation (or
// divide parent) must still follow its parent's divided order. Shows the
// order message and raises UI_SETUP_kDividedOrderError when one does not.
void check_divided_order(const SETUP* setup, PARAM* const* moved, int count);

// A message of fewer than 12 lines in an information dialog, a longer one
// in the message-list dialog of 10 rows.
int show_lines(const std::string& title, const std::vector<std::string>& lines);

// After an undo of a command: the views show the model again, and while cut
// objects wait in the clipboard only Paste is offered.
void resync_after_undo(UI_ONT_s* ont, SETUP* setup);

// Takes the command back to its undo mark, forgets the mark and resyncs the views.
void undo_command(UI_ONT_s* ont, SETUP* setup, int mark);
// A command failed with `error`: its mark is undone and forgotten, the views
// show the model again, and a coded error with the command's own text is
// raised, with the failure's code.
[[noreturn]] void undo_and_raise(UI_ONT_s* ont, SETUP* setup, int mark, const char* text, const host::Error& error);

// The handle prepared for a drop on the navigator's rows (the Paste entry's
// client data and reason 76, the visible view, no callback record); the
// handle is given back as it was on every path out.
class DropHandle {
 public:
  DropHandle(UI_ONT_s* ont, ZQS::UI_ONT_app* app);
  ~DropHandle();
  DropHandle(const DropHandle&) = delete;
  DropHandle& operator=(const DropHandle&) = delete;

 private:
  UI_ONT_s* ont_;
  UI_ONT_s saved_;
};

// An array of objects in the navigator's pool, freed on every path out.
class PoolObjects {
 public:
  PoolObjects(CMEM_pool_s* pool, const std::vector<PARAM*>& objects);
  ~PoolObjects();
  PoolObjects(const PoolObjects&) = delete;
  PoolObjects& operator=(const PoolObjects&) = delete;
  PARAM** data() const { return items_; }
  int count() const { return items_ ? count_ : 0; }

 private:
  CMEM_pool_s* pool_;
  PARAM** items_;
  int count_;
};

}  // namespace clipboard
