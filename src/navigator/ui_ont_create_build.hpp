// Internal to the create dialogs: the steps that Create Operation and the
// group dialogs take alike to build one showing (template with subtypes,
// the subtype palette, the location menus, the name) and the loop of
// showings inside the template-error handling.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/ui_cam_items.hpp"
#include "navigator/ui_ont_create_dialog.hpp"

namespace ui_ont_create {

inline constexpr const char* kUnreadableText =
    "The required template part files could not\nbe loaded from the CAM environment.\n\nTemplate reset to default "
    "template part.";
inline constexpr const char* kSameNameText =
    "Template part and work part have the same\nname but are different parts.\n\nTemplate reset to default "
    "template part.";
// Raised when the user declines the default template: closes the dialog
// without a further message.
inline constexpr int kDeclinedCode = 1986008;

// The template object of the state's template, subtype and class (0 / null
// for none).
unsigned int template_tag(const UI_ONT_creation_state_s* state);
PARAM* template_object(const UI_ONT_creation_state_s* state);

// Reads the subtypes of the chosen template (`read(false)`). Without any
// asks "Template error" with `question`: Cancel raises kDeclinedCode with
// `declined`; OK tries the templates from the first on (`read(true)`) until
// one has subtypes, and without any shows `none_anywhere` and answers false.
// Keeps the subtypes and the chosen template's name in the state.
bool choose_template_with_subtypes(UI_ONT_creation_state_s* state, const std::vector<std::string>& types,
                                   const char* question, const char* declined, const char* none_anywhere,
                                   const std::function<std::vector<std::string>(bool retry)>& read);

// The palette's texts and icons.
struct Palette {
  std::vector<std::string> texts;
  std::vector<std::string> icons;
};
// Reads the palette and the balloon texts of the state's subtypes; an
// unreadable template part is reported (the next showing takes another
// template) and answers false. Puts the subtype index in range and keeps
// the subtype's name.
bool read_subtype_palette(UI_ONT_creation_state_s* state, Palette* palette);

// The items of one showing, their positions kept in the state.
class DialogItems {
 public:
  explicit DialogItems(UI_ONT_creation_state_s* state) : state_(state) {}
  DialogItems(const DialogItems&) = delete;
  DialogItems& operator=(const DialogItems&) = delete;

  void group(int which, const char* label, int* position);
  void end_group();
  void option_menu(const char* label, const std::vector<std::string>& options, int* value, int* position);
  void palette(const Palette& palette);
  // A location menu of the groups below `root` that may hold `object`,
  // sorted, with the initial choice for the list's class.
  void location_menu(const char* label, int list_class, PARAM* root, PARAM* object, int* index, char* name,
                     int* position);
  // The tool menu: names kept as the tool location names, shown with
  // descriptions when `descriptions` and the customer default ask for them.
  void tool_menu(const char* label, PARAM* root, PARAM* object, int* index, char* name, int* position,
                 bool descriptions);
  void button(const char* bitmap, int* position);
  void label(const char* text);
  // The Name group and field (an empty name takes the core's default name).
  void name_group();
  // Adds the handler items and attributes and runs the dialog modelessly;
  // the name entered is kept in the state unless the dialog was cancelled.
  int run(const char* cue, const char* title);

 private:
  UI_ONT_creation_state_s* state_;
  std::vector<MT_item_s> items_;
  UI_CAM_item_builder builder_{items_};
  std::string name_text_;
};

// Copies the names of the chosen subtype and template into the state.
void copy_chosen_names(UI_ONT_creation_state_s* state, const std::vector<std::string>& types);

// Runs showings while the state's reopen flag is set. An exception of a
// showing becomes the host's error; a template error that the handler takes
// ends the dialog, any other goes on.
// What a create dialog does with the answer of one showing: OK and Apply
// check and create (`check_and_create` answers the check's code), Browse
// loads a template part (Create Operation also starts afresh with the first
// subtype and a new name: `browse_starts_afresh`), a type change starts
// afresh, -101 shows the dialog again, a rebuild, Back or Cancel close it.
// Any other answer is an assertion naming `dialog`.
void follow_answer(UI_ONT_creation_state_s* state, int answer, const std::vector<std::string>& types,
                   int (*check_and_create)(UI_ONT_creation_state_s*), bool browse_starts_afresh, const char* dialog);

void run_showings(UI_ONT_creation_state_s* state, const std::function<void(UI_ONT_creation_state_s*)>& show);

// When the dialog closes: its lists are freed and the per-subtype lists emptied.
class ClosingRelease {
 public:
  explicit ClosingRelease(UI_ONT_creation_state_s* state, bool clear_status = true)
      : state_(state), clear_status_(clear_status) {}
  ~ClosingRelease();
  ClosingRelease(const ClosingRelease&) = delete;
  ClosingRelease& operator=(const ClosingRelease&) = delete;

 private:
  UI_ONT_creation_state_s* state_;
  bool clear_status_;
};

}  // namespace ui_ont_create
