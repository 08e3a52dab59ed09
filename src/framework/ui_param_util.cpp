/*
 * Supplies name lists for parameter dialogs: template and subtype names from the session's option
 * set, valid parent groups from a walk of the setup tree, tool descriptions, and icons and balloon
 * tips of subtypes. The array forms are fixed-size buffers built by one allocator and copier, so
 * the caller releases them with the matching free and the same count. The parent functions are
 * layers over a single recursive walk: pointers are collected first, then copied to names, then
 * turned into sorted strings. Tip data gathered for the subtypes is read back by the balloon
 * callback, which finds it by subitem index.
 */
#include "framework/ui_param_util.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <optional>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/part_file.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"

namespace {

// The current session's option set; null (asserting at checking level
// above 0) when there is no session or no option set.
ZQS::Cam::OptionSet* option_set() {
  ZID_arssion* session = ZID_arssion_ask_current();
  HOST_ASSERT_TEXT(session != nullptr, "session != NULL");
  if (!session) return nullptr;
  ZQS::Cam::OptionSet* options = ZID_arssion_ask_option_set(session);
  HOST_ASSERT_TEXT(options != nullptr, "optSet != NULL");
  return options;
}

int to_names(const std::vector<std::string>& strings, int* count, char*** names) {
  *count = 0;
  *names = nullptr;
  // The outputs are reset first, so an empty list leaves a null array and a zero count along with
  // the UI_PARAM_kNoNames answer.
  if (strings.empty()) return UI_PARAM_kNoNames;
  *names = UI_PARAM_alloc_names(static_cast<int>(strings.size()));
  *count = static_cast<int>(strings.size());
  for (int i = 0; i < *count; ++i) UI_PARAM_copy_name((*names)[i], strings[static_cast<std::size_t>(i)]);
  return 0;
}

// A titled string attribute of a template object; empty when missing.
std::string template_attribute(unsigned int tag, const char* title) {
  const int count = ES_find_attribute_count(tag, ES_ATTRIBUTE_STRING);
  for (int i = 0; i < count; ++i) {
    std::string t;
    // An attribute whose title cannot be read is passed over like one with another title; the
    // first match ends the search.
    if (!ES_read_attribute_title(tag, ES_ATTRIBUTE_STRING, i, &t) || t != title) continue;
    std::string value;
    ES_read_attribute_value(tag, ES_ATTRIBUTE_STRING, i, &value);
    return value;
  }
  return {};
}

// Every member of every group is read for its class: a group's members lie
// anywhere in the setup, so the walk asks for the members ahead of it.
void collect_parents(PARAM* group, PARAM* object, const std::function<void(PARAM*)>& found) {
  // The group itself is tested before its members, so the root can be reported too and a parent
  // comes before the groups below it.
  if (NCGRP_can_be_parent(group, object)) found(group);
  const std::vector<PARAM*>& members = CAM_ask_members(group);
  const int total = static_cast<int>(members.size());
  // Members side by side mostly share their class: a class found in the
  // registry is not looked up again for the next member.
  int known_class = -1;
  for (int i = 0; i < total; ++i) {
    SETUP_ask_ahead(members.data(), members.size(), static_cast<std::size_t>(i),
                    SETUP_READS_FIRST_LINE | SETUP_READS_NODE);
    PARAM* member = members[static_cast<std::size_t>(i)];
    const int class_id = member ? PARAM_ask_class_id(member) : -1;
    // A null member counts as class -1 and is refused. The registry is asked just when the class
    // differs from the previous member's: for classes 7, 7, 9 it is asked twice. The message
    // counts from 1, so index 0 of 5 reads "1 of 5".
    if (class_id < 0 || (class_id != known_class && !OM_ask_class_name(class_id)))
      ERROR_raise(UI_PARAM_kCorruptGroup, __FILE__, __LINE__,
                  platform::translate_fill("Possible part corruption.\nGroup %s has invalid member at %d of %d\n",
                                       {group->name(), std::to_string(i + 1), std::to_string(total)}));
    known_class = class_id;
    // Recursion goes into every group, even one that cannot be a parent itself, because a group
    // below it may be.
    if (NCGRP_is_group(member)) collect_parents(member, object, found);
  }
}

std::optional<bool> g_vertical_layout;

bool vertical_balloon_layout() {
  // The environment is read on first use and the answer kept, an unset variable included; just "v"
  // or "V" selects the vertical layout.
  if (!g_vertical_layout) {
    const char* value = ENV_translate_variable("ZQII_CAM_BALLOON_TIP_LAYOUT");
    g_vertical_layout = value && (std::strcmp(value, "v") == 0 || std::strcmp(value, "V") == 0);
  }
  return *g_vertical_layout;
}

}  // namespace

char** UI_PARAM_alloc_names(int count) {
  if (count <= 0) return nullptr;
  auto** names = static_cast<char**>(
      CMEM_private_alloc_persistent(sizeof(char*) * static_cast<std::size_t>(count), __FILE__, __LINE__));
  for (int i = 0; i < count; ++i)
    names[i] = static_cast<char*>(CMEM_private_alloc_persistent(UI_PARAM_kNameSize, __FILE__, __LINE__));
  return names;
}

void UI_PARAM_free_names(int count, char** names) {
  if (!names) return;
  for (int i = 0; i < count; ++i) SM_free(names[i]);
  SM_free(names);
}

void UI_PARAM_copy_name(char* entry, std::string_view text) {
  // One byte is kept for the terminator, so longer text is cut. The length comes from the view,
  // which need not end in a null character.
  const std::size_t length = std::min(text.size(), UI_PARAM_kNameSize - 1);
  std::memcpy(entry, text.data(), length);
  entry[length] = '\0';
}

void UI_ONT__warn_group_list_truncated() {
  mtStatusAreaImmediate(platform::translate("Number of group list entries truncated to 255 entries per menu."));
}

int UI_PARAM_get_template_names(int class_id, int* count, char*** names) {
  ZQS::Cam::OptionSet* options = option_set();
  return to_names(options ? options->AskTemplateNames(class_id) : std::vector<std::string>{}, count, names);
}

int UI_PARAM_get_subtype_names(int class_id, int template_index, int* count, char*** names) {
  ZQS::Cam::OptionSet* options = option_set();
  return to_names(options ? options->AskSubtypeNames(class_id, template_index) : std::vector<std::string>{}, count,
                  names);
}

int UI_PARAM_get_active_template_index(int count, char** names) {
  ZQS::Cam::OptionSet* options = option_set();
  if (!options || !names) return -1;
  const std::string full = options->AskActiveTemplateSetName();
  std::string directory, leaf;
  PART_get_leaf(full.c_str(), &directory, &leaf);
  // Just the last extension goes: "mill.v2.prt" becomes "mill.v2". A name without a dot is
  // compared as it is.
  if (const std::size_t dot = leaf.rfind('.'); dot != std::string::npos) leaf.erase(dot);
  for (int i = 0; i < count; ++i)
    if (leaf == names[i] || full == names[i]) return i;
  return -1;
}

PARAM* UI_PARAM_ask_class_root(int class_id) {
  static constexpr struct {
    int base;
    int view;
  } kRoots[] = {{CAM_CLASS_NCMTHD, 1}, {CAM_CLASS_NCTASK, 0}, {CAM_CLASS_NCMCT, 3}, {CAM_CLASS_NCGEOM, 2}};
  for (const auto& root : kRoots)
    if (OM_is_subclass(class_id, root.base)) return CAM_ask_tree_root(root.view);
  return nullptr;
}

int UI_PARAM_get_valid_parents_pointer(PARAM* root, PARAM* object, int* count, char*** names, PARAM*** groups) {
  *count = 0;
  *names = nullptr;
  *groups = nullptr;
  std::vector<PARAM*> found;
  UI_PARAM_for_each_valid_parent(root, object, [&found](PARAM* group) { found.push_back(group); });
  // Finding no parent is no error here: the answer is 0 with null arrays, unlike the name lists
  // above.
  if (found.empty()) return 0;
  *count = static_cast<int>(found.size());
  *names = UI_PARAM_alloc_names(*count);
  *groups = static_cast<PARAM**>(
      CMEM_private_alloc_persistent(sizeof(PARAM*) * found.size(), __FILE__, __LINE__));
  // The group pointers are borrowed from the walk: the caller frees the array that holds them, not
  // the objects.
  for (int i = 0; i < *count; ++i) {
    UI_PARAM_copy_name((*names)[i], found[static_cast<std::size_t>(i)]->name());
    (*groups)[i] = found[static_cast<std::size_t>(i)];
  }
  return 0;
}

void UI_PARAM_for_each_valid_parent(PARAM* root, PARAM* object, const std::function<void(PARAM*)>& found) {
  if (root) collect_parents(root, object, found);
}

int UI_PARAM_get_valid_parents(PARAM* root, PARAM* object, int* count, char*** names) {
  PARAM** groups = nullptr;
  const int result = UI_PARAM_get_valid_parents_pointer(root, object, count, names, &groups);
  SM_free(groups);
  return result;
}

int UI_PARAM_get_parent_names(PARAM* root, PARAM* object, std::vector<std::string>& names) {
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    UI_PARAM_name_array found;
    UI_PARAM_get_valid_parents(root, object, found.count_out(), found.names_out());
    // The caller's list is cleared after the walk, so an error raised during it leaves the old
    // names in place.
    names.clear();
    for (int i = 0; i < found.count(); ++i) names.emplace_back(found[i]);
    // Plain character order, so upper case sorts before lower case: "MILL" comes ahead of "drill".
    std::stable_sort(names.begin(), names.end());
    return 0;
  });
}

void UI_PARAM_get_tool_description(int count, char** names, PARAM** objects, char*** texts) {
  *texts = UI_PARAM_alloc_names(count);
  for (int i = 0; i < count; ++i) {
    // The full text is composed in a string first, since the copy cuts it to the entry size; a
    // long description loses its end and the closing bracket.
    const std::string name = names[i];
    UI_PARAM_copy_name((*texts)[i], CUTTER_is_tool(objects[i])
                                        ? name + " (" + CUTTER_ask_description(objects[i]) + ")"
                                        : name);
  }
}

int UI_PARAM_get_subtype_tips(int class_id, const char* template_name, int count, char** subtype_names,
                              char*** icons, char*** tooltips, UI_PARAM_subtype_tips_s* tips) {
  *icons = nullptr;
  *tooltips = nullptr;
  if (tips) *tips = {};
  ZQS::Cam::OptionSet* options = option_set();
  if (!options) return UI_PARAM_kNoNames;
  // The arrays are made for every subtype; a walk that stops leaves the
  // rest empty, so that the caller frees them with the same count.
  *icons = UI_PARAM_alloc_names(count);
  *tooltips = UI_PARAM_alloc_names(count);
  int result = 0;
  for (int i = 0; i < count; ++i) {
    const char* subtype = subtype_names[i];
    const unsigned int tag = options->AskTemplateObject(template_name, subtype, class_id);
    // The arrays exist by now, so the caller has to free them on this answer too; the tips hold
    // just the subtypes handled so far.
    if (!tag) return UI_PARAM_kNoNames;
    PARAM* object = OPT_ask_template_object(tag);

    std::string icon_name = template_attribute(tag, "CAM_ICON");
    if (icon_name.empty()) icon_name = subtype;
    char icon[UI_CAM_kIconNameSize] = {};
    // A name too long for an entry is not looked up at all; it takes the default icon, as a failed
    // check does.
    if (icon_name.size() <= UI_PARAM_kNameSize - 1 && UI_CAM_check_icon_name(object, icon_name.c_str(), icon)) {
      UI_PARAM_copy_name((*icons)[i], icon);
    } else {
      UI_PARAM_copy_name((*icons)[i], object ? UI_ZID_arssion_ask_default_icon(object) : "");
      // One default icon is enough to set the answer for the whole call, while the walk goes on
      // with the remaining subtypes.
      result = UI_PARAM_kDefaultIcon;
    }

    std::string tooltip = template_attribute(tag, "CAM_TOOLTIP");
    if (tooltip.empty()) tooltip = subtype;
    UI_PARAM_copy_name((*tooltips)[i], tooltip);

    if (!tips) continue;
    // The array above keeps the untranslated text; the translated one goes into the tips.
    tips->tooltips.push_back(platform::translate(tooltip));
    std::string picture;
    if (const std::string file = template_attribute(tag, "CAM_PICTURE"); !file.empty())
      CAM_find_file(file.c_str(), false, &picture);
    // Added even when empty: each vector gets one element per subtype, so that subtype i stays at
    // index i in all three.
    tips->pictures.push_back(picture);
    tips->texts.push_back(
        platform::translate(template_attribute(tag, "CAM_TEXT") + template_attribute(tag, "CAM_TEXT2")));
  }
  return result;
}

void UI_PARAM_display_balloon_message_for_subitem(MT_dialog_s* /*dialog*/, void* client, MT_balloon_tip_s* tip) {
  const auto* tips = static_cast<const UI_PARAM_subtype_tips_s*>(client);
  if (!tips || !tip || tip->subitem < 0) return;
  const auto index = static_cast<std::size_t>(tip->subitem);
  if (index < tips->pictures.size() && !tips->pictures[index].empty())
    MT_balloon_tip_set_picture(tip, tips->pictures[index].c_str());
  if (index < tips->texts.size() && !tips->texts[index].empty())
    MT_balloon_tip_set_text(tip, tips->texts[index].c_str());
  if (index < tips->tooltips.size() && !tips->tooltips[index].empty())
    MT_balloon_tip_set_title(tip, tips->tooltips[index].c_str());
  if (vertical_balloon_layout()) MT_balloon_tip_set_layout(tip, MT_BALLOON_LAYOUT_VERTICAL);
}

// The next balloon reads the environment variable again.
void UI_PARAM__forget_balloon_tip_layout() { g_vertical_layout.reset(); }
