// Services around templates, groups and subitem tips for the create dialogs:
// the template and subtype names of a class as the CAM session's option set
// defines them, the active template set, the root group of a class's view,
// the groups that may become an object's parent, tool names with their
// descriptions, the icons and tips of template subtypes, and the balloon tip
// of an icon palette's entry.
//
// Name arrays are single blocks of the persistent allocator: an array of
// text pointers, each text with room for UI_PARAM_kNameSize characters. The
// caller frees them (UI_PARAM_free_names, or a UI_PARAM_name_array owner).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

using PARAM = ZQS::PARAM;

// Answers: no names (or no template object) for the request; a subtype
// without a usable icon, which took its object's default icon.
constexpr int UI_PARAM_kNoNames = 1986001;
constexpr int UI_PARAM_kDefaultIcon = 1986000;
// Raised: a group holds a member of an invalid class.
constexpr int UI_PARAM_kCorruptGroup = 580039;
// Room of each returned text: 132 characters and the terminator.
constexpr std::size_t UI_PARAM_kNameSize = 133;

// The per-subtype texts of a palette's balloon tips, indexed like the
// subtypes.
struct UI_PARAM_subtype_tips_s {
  std::vector<std::string> pictures;  // a located file, or empty
  std::vector<std::string> texts;
  std::vector<std::string> tooltips;
};

int UI_PARAM_get_template_names(int class_id, int* count, char*** names);
int UI_PARAM_get_subtype_names(int class_id, int template_index, int* count, char*** names);
// Index of the option set's active template among the names: the first name
// equal to the active set's stripped leaf, or else to its full name; -1 none.
int UI_PARAM_get_active_template_index(int count, char** names);
// The root group of the view the class belongs to (method, program, machine
// tool, geometry, tested in this order); null for any other class.
PARAM* UI_PARAM_ask_class_root(int class_id);
// The groups under the root (the root included), depth first with each group
// before its members, that may become the object's parent, with their names.
// Raises UI_PARAM_kCorruptGroup for a member of an invalid class.
int UI_PARAM_get_valid_parents_pointer(PARAM* root, PARAM* object, int* count, char*** names, PARAM*** groups);
int UI_PARAM_get_valid_parents(PARAM* root, PARAM* object, int* count, char*** names);
// Calls `found` with each of the same groups, in the same order, as the walk
// reaches it: the group's record is then at hand, so a caller that reads its
// name (or lists only some of the groups) reads no record a second time.
void UI_PARAM_for_each_valid_parent(PARAM* root, PARAM* object, const std::function<void(PARAM*)>& found);
// The same names, sorted.
int UI_PARAM_get_parent_names(PARAM* root, PARAM* object, std::vector<std::string>& names);
// "name (description)" for a tool, the name alone for any other object.
void UI_PARAM_get_tool_description(int count, char** names, PARAM** objects, char*** texts);
// Icons and tooltips of the subtypes (arrays the caller frees) and, when
// `tips` is given, their balloon-tip texts. 0, UI_PARAM_kDefaultIcon or
// UI_PARAM_kNoNames (the walk stops at a subtype without template object).
int UI_PARAM_get_subtype_tips(int class_id, const char* template_name, int count, char** subtype_names,
                              char*** icons, char*** tooltips, UI_PARAM_subtype_tips_s* tips);
// Balloon-tip callback of an icon palette; client data: the palette's
// UI_PARAM_subtype_tips_s.
void UI_PARAM_display_balloon_message_for_subitem(MT_dialog_s* dialog, void* tips, MT_balloon_tip_s* tip);

// Frees a name array of these functions (null is ignored).
void UI_PARAM_free_names(int count, char** names);
// A new name array of `count` empty texts; null for a count of 0.
char** UI_PARAM_alloc_names(int count);
// Copies a text into an entry of a name array, cut to 132 characters.
void UI_PARAM_copy_name(char* entry, std::string_view text);
// Tells the status area that a group list of these functions was cut to the
// option menus' limit (the create dialogs and the group editing items).
void UI_ONT__warn_group_list_truncated();

// Owns a name array (and its count) for a scope.
class UI_PARAM_name_array {
 public:
  UI_PARAM_name_array() = default;
  ~UI_PARAM_name_array() { reset(); }
  UI_PARAM_name_array(const UI_PARAM_name_array&) = delete;
  UI_PARAM_name_array& operator=(const UI_PARAM_name_array&) = delete;
  void reset() {
    UI_PARAM_free_names(count_, names_);
    names_ = nullptr;
    count_ = 0;
  }
  int* count_out() { return &count_; }
  char*** names_out() { return &names_; }
  int count() const { return count_; }
  char** get() const { return names_; }
  const char* operator[](int i) const { return names_[i]; }
  std::vector<std::string> strings() const { return {names_, names_ + count_}; }

 private:
  int count_ = 0;
  char** names_ = nullptr;
};

// The balloon-tip layout variable is read once per process; the library's
// unload (and a test) makes the next use read it again.
void UI_PARAM__forget_balloon_tip_layout();
