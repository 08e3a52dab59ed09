// The common run of the processors' local-copy debug dialogs, shared by the
// dialogs of this area.
#pragma once

#include <vector>

#include "debug/processor_debug.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/items.hpp"

// A call's copy of the record's values: slot k (1-based) in ints[k] or
// reals[k] by its width.
struct DBG_local_copy_s {
  void* record = nullptr;
  const DBG_member_s* member = nullptr;
  int ints[40] = {};
  double reals[40] = {};
};

// The action of a button (without callback) that ended the dialog.
using DBG_action_fn = void (*)(int answer, DBG_local_copy_s& copy, void* client);

bool DBG_is_final_answer(int answer);
void DBG_copy_in(DBG_local_copy_s* copy);
void DBG_copy_out(const DBG_local_copy_s* copy);
// The toolkit items of a table, bound to ints[slot] and reals[slot]; the end
// item carries the dialog callback and its client data.
void DBG_build_items(const DBG_item_row_s* rows, int count, int* ints, double* reals, MT_callback_fn end_fn,
                     void* end_client, std::vector<MT_item_s>* items);
// Copy in, show until -2, -3 or -4 (running button actions between
// showings), refresh when asked, copy every value back, answer. -3 at once
// without a record.
int DBG_local_copy_run(DBG_member_t member, void* record, MT_callback_fn end_fn, DBG_action_fn action,
                       void* action_client);

// A face of a solid picked in the graphics window (cue as given); false
// when the user ended without one.
bool DBG_select_face(const char* cue, const char* title, tag_t* face);
