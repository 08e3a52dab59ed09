/*
 * Carries the Save View item through create, fill, build and action, which share one
 * UI_PARAM_view_state_s held in item->data. Create allocates it from the dialog's pool, fill
 * proposes a name from the edited object, and build binds the toolkit entries to its fields, so
 * that the user's input lands there directly. The action function answers only to the save button
 * and hands the data to save(), which checks the name, settles a clash with an existing layout and
 * then stores the view. The later steps do nothing useful until create's result is in item->data.
 */
#include "param_items/ui_param_view_state.hpp"

#include <array>
#include <cstring>

#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/name_iterator.hpp"
#include "host/cam/names.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/geom/layouts.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "operation/param_view_state.hpp"
#include "platform/translate.hpp"

namespace {

using ZQS::PARAM;

constexpr int kCreatedCode = 4;
// Proposals stop at a candidate longer than this even when its layout exists.
constexpr std::size_t kProposalSearchLength = 28;
constexpr const char* kTitle = "Layout Name";

struct NameMessage {
  int result;
  const char* text;
};
// Rows are found by their result code, so their order is free. The "%d" in the last row is filled
// with the limit of 30 when the message is made.
constexpr std::array<NameMessage, 5> kNameMessages{{
    {CAM_NAME_EMPTY, "No name entered."},
    {CAM_NAME_RESERVED, "The name you entered is a reserved name."},
    {CAM_NAME_ILLEGAL_CHARACTERS,
     "The name you entered contains\nillegal characters. The name\nmust only consists of letters,\ndigits, periods, "
     "underscores,\nand dashes."},
    {CAM_NAME_BAD_FIRST_CHARACTER, "The name must begin with a letter or a number."},
    {CAM_NAME_TOO_LONG, "The name must be no more\nthan %d characters."},
}};

UI_PARAM_view_state_s* view_state_data_of(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_PARAM_view_state_s*>(item->data) : nullptr;
}

bool layout_exists(const std::string& name, tag_t* layout = nullptr) {
  ZQS::Part::UserNameIterator it(LAYOUT_OBJECT_TYPE, name);
  // Only the first match is taken. NULL_TAG here means that no layout has this name, and it is
  // also what the caller's tag then receives.
  const tag_t found = it.Next();
  if (layout) *layout = found;
  return found != NULL_TAG;
}

// Cuts to 132 characters, because the size of 133 counts the terminating null: a name of 140
// characters becomes 132, and one of 132 is left alone.
void keep_bounded(std::string& name) {
  if (name.size() >= static_cast<std::size_t>(UI_PARAM_kLayoutNameSize))
    name.resize(static_cast<std::size_t>(UI_PARAM_kLayoutNameSize - 1));
}

// The translated text with the name put in for its "%U".
std::string with_name(const char* text, const std::string& name) {
  // The constant text is translated before the name goes in, so the lookup does not depend on what
  // the user typed. A text without "%U" comes back without the name.
  std::string out = platform::translate(text);
  const std::size_t at = out.find("%U");
  if (at != std::string::npos) out.replace(at, 2, name);
  return out;
}

bool replace_confirmed(const std::string& name) {
  MT_BUTTONS_t buttons = MT_buttons({0, 1});
  buttons.button[0].label = "Yes";
  buttons.button[0].answer = 1;
  buttons.button[1].label = "No";
  buttons.button[1].answer = 2;
  const std::string question =
      with_name("The name %U has already been used.\nDo you want to replace this layout\nwith the current layout?", name);
  // Any answer other than that of Yes counts as a refusal, so the layout is replaced only on an
  // explicit choice.
  return MT_message_box(MT_MESSAGE_WARNING, kTitle, {question}, buttons) == 1;
}

// The checks run from cheap to final: naming rules, then canned layout, then the user's consent.
// Each one returns before anything is stored, so a refusal leaves both the part and the object
// unchanged.
void save(PARAM* object, UI_PARAM_view_state_s& data) {
  const int result = CAM_name_validate(LAYOUT_baseClassId, data.name.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT,
                                       &data.name);
  const std::string message = UI_PARAM_layout_name_message(result);
  if (!message.empty()) {
    mtWarningDialog(kTitle, {message});
    return;
  }
  tag_t layout = NULL_TAG;
  if (layout_exists(data.name, &layout)) {
    if (LAYOUT_is_canned(layout)) {
      mtWarningDialog(kTitle, {with_name("The layout name %U is a canned layout\nthat cannot be replaced.", data.name)});
      return;
    }
    if (!replace_confirmed(data.name)) return;
  }
  char buffer[UI_PARAM_kLayoutNameSize] = {};
  // One byte less than the buffer is copied, so the null from the initializer always ends the
  // string.
  std::strncpy(buffer, data.name.c_str(), sizeof buffer - 1);
  try {
    // The object remembers the name only after a non-zero result. A zero result or an exception
    // leaves its attribute as it was.
    if (PARAM_save_view_state(object, buffer, data.save_layers) != 0)
      object->set_string(PARAM_kViewLayoutName, buffer);
  } catch (const host::Error& error) {
    // The save put the part back as it was; the dialog stays open.
    mtErrorDialog("Save View", {error.message()});
  }
}

}  // namespace

std::string UI_PARAM_propose_layout_name(const PARAM& object) {
  if (object.has_attribute(PARAM_kViewLayoutName)) {
    // A stored name is shown even though its layout may exist; saving under it again then goes
    // through the replace question.
    std::string name = object.ask_string(PARAM_kViewLayoutName);
    keep_bounded(name);
    return name;
  }
  const std::string& base = object.name();
  auto candidate = [&base](int n) {
    const std::string suffix = "_LAY" + std::to_string(n);
    // The suffix is kept whole and the object's name gives way: "_LAY1" leaves room for 25
    // characters of it, "_LAY10" for 24.
    const std::size_t room = static_cast<std::size_t>(UI_PARAM_kLayoutNameMax) - suffix.size();
    return base.substr(0, std::min(base.size(), room)) + suffix;
  };
  int n = 1;
  // With PLANAR_LAY1 taken, PLANAR gives PLANAR_LAY2. An object name of 30 characters gives a
  // candidate of 30, which is over 28, so the first one is returned even if it is taken.
  std::string name = candidate(n);
  while (layout_exists(name) && name.size() <= kProposalSearchLength) name = candidate(++n);
  return name;
}

std::string UI_PARAM_layout_name_message(int result) {
  if (result == CAM_NAME_VALID) return {};
  for (const NameMessage& m : kNameMessages) {
    if (m.result != result) continue;
    return platform::translate_fill(m.text, {std::to_string(UI_PARAM_kLayoutNameMax)});
  }
  // No return follows, so the function relies on this call not coming back.
  ERROR_internal(__FILE__, __LINE__, "Not a member of CAM_name_result_t.\n");
}

void* UI_PARAM__cre_view_state(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (!dialog || !item) return nullptr;
  item->created = kCreatedCode;
  return HOST_POOL_NEW(UI_PARAM_view_state_s, dialog->pool);
}

int UI_PARAM__mto_view_state(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_view_state_s* data = view_state_data_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->name = UI_PARAM_propose_layout_name(*object);
  data->save_layers = 1;
  return 1;
}

int UI_PARAM__bld_view_state(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_view_state_s* data = view_state_data_of(item);
  if (!data) return index;
  // The entries keep pointers to the item data, which must therefore outlive the dialog run. The
  // returned index is the first free one after the button.
  index = UI_CSTD_add_center_label(dialog, entries, "Layout/Layer", index);
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, "Save Layer Settings");
  entries[index++].int_value = &data->save_layers;
  MT_initialize_item(&entries[index], MT_KIND_TEXT, "Layout Name");
  entries[index++].text_value = &data->name;
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Save Layout/Layer");
  data->button = index;
  return index + 1;
}

int UI_PARAM__act_view_state(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  UI_PARAM_view_state_s* data = view_state_data_of(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  // The button's index, recorded by build, tells this item's answer from those of other entries;
  // -2 is returned whether or not a save took place.
  if (!data || !object || answer != data->button) return -2;
  // The text field can hold more than a layout name may have, so the excess is dropped before the
  // name is checked.
  if (data->name.size() > static_cast<std::size_t>(UI_PARAM_kLayoutNameMax))
    data->name.resize(static_cast<std::size_t>(UI_PARAM_kLayoutNameMax));
  save(object, *data);
  return -2;
}
