// The record of one creation: filled by a create dialog's checks, handed to
// the commit that makes the object, and by it to the companion that opens the
// new object's dialog. The operation dialogs' services write the
// new-operation user exit's report into it, so it lives where every area
// reaches it.
#pragma once

#include <cstddef>

#include "host/cam/param_fwd.hpp"

using PARAM = ZQS::PARAM;

// Room of the record's name: 132 characters and the terminator.
constexpr std::size_t UI_SETUP_kCreationNameSize = 133;

struct UI_SETUP_creation_data_s {
  // The template object at first; the new object once it exists (written
  // back by the companions: read again from its tag, or cleared when its
  // creation is undone).
  PARAM* object = nullptr;
  // The program group of an operation, or the location group of a group.
  PARAM* parent = nullptr;
  // The other parents of an operation; null for groups.
  PARAM* tool = nullptr;
  PARAM* geometry = nullptr;
  PARAM* method = nullptr;
  // The name to give.
  char name[UI_SETUP_kCreationNameSize] = {};
  // The object in the template part that the chosen template and subtype name.
  unsigned int template_tag = 0;
  // 2 leaves the object where it was made; 0 puts it right before and 1
  // right after the first selected row, within that row's parent group. The
  // create dialogs set 1 when the new object is to follow the operation
  // selected in the navigator, else 2.
  int placement = 2;
  // The class of the object to create.
  int class_id = 0;
  // Whether the operation companion sets its own "Edit" mark.
  bool set_edit_mark = false;
  // The new-operation user exit's answer (-1 undo the operation, 0 open its
  // dialog, 1 keep it without a dialog) and status, as the CAM core reported them.
  int user_exit_answer = 0;
  int user_exit_status = 0;
};
