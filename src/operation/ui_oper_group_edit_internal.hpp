// What the group editing item and the New group dialog share: the row of
// each view index, answers by meaning, the valid-parent list of the item
// data, the name search under a root and the journalled changes of parents.
#pragma once

#include <string>

#include "operation/ui_oper_group_edit.hpp"

namespace ZQS::CamBuilder {
class MillOperationBuilder;
}

namespace group_edit {

// Answers as these dialogs give them: OK, Cancel, Back.
constexpr int kOk = -2;
constexpr int kCancel = -3;
constexpr int kBack = -4;

// Menus hold at most this many groups.
constexpr int kMaxListedGroups = 255;

struct ViewRow {
  int group_class;
  int setup_view;  // the setup's view of the class (CAM_view_t)
  int move_code;
  const char* select_title;
  const char* reselect_title;
  const char* cue;
  const char* option_label;
};
// The row of a view index; index 4 (program) for any index outside 0-4.
const ViewRow& view_row(int view);

// The current name of a view (views 0-3 keep theirs in the item data, the
// program its group's); "" when none is recorded.
std::string current_name(const UI_OPER_ci_group_edit_data_s& data, int view);
void set_current_name(UI_OPER_ci_group_edit_data_s& data, int view, const std::string& name);
// Whether the view has no group yet (none recorded, or the null group).
bool has_no_group(const UI_OPER_ci_group_edit_data_s& data, int view);

// Fills the data's valid-parent list with the groups under its root that
// may hold `object`, sorted byte by byte and cut to kMaxListedGroups (the
// status area says so); frees the list it held before.
void load_valid_parents(UI_OPER_ci_group_edit_data_s& data, PARAM* object);
void free_valid_parents(UI_OPER_ci_group_edit_data_s& data);
// The index of the name among the listed parents; -1 when absent.
int listed_index(const UI_OPER_ci_group_edit_data_s& data, const std::string& name);

// Depth first from the root (the root first, then its members in order,
// descending into groups only): the first group named `name`.
PARAM* find_group(PARAM* root, const std::string& name);
// The name in upper case.
std::string upper(std::string name);

// Moves the object under the group in the view of the move code, through
// the setup's journalled move (the inspection setup's in the inspection
// application).
void move_under(PARAM* object, PARAM* group, int move_code);
// Makes the tool (null or the null group: none) the operation's reference
// tool, through the builder when one is given.
void set_reference_tool(PARAM* operation, ZQS::CamBuilder::MillOperationBuilder* builder, PARAM* tool);

}  // namespace group_edit
