/*
 * Shows the display options dialogs over one options record: a main dialog, plus the tool pattern
 * and other options dialogs it opens. Each showing builds a fresh table of entries. A button ends
 * the event loop with its index, and the main loop uses that index to pick the sub-dialog before
 * it shows itself again. The main dialog's entries point straight into the record, so Back and
 * Cancel need saved values to put back. The pattern and other options dialogs edit local copies
 * and write to the record on OK.
 */
#include "operation/ui_disp_params.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/tool_pattern.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_classic_util.hpp"
#include "operation/ui_pmop_display.hpp"
#include "platform/guards.hpp"

namespace {

constexpr int kResponseOk = 3, kResponseCancel = 2, kResponseBack = 1;

// Anything that is neither OK nor Back counts as Cancel.
int response_of(int answer) {
  if (answer == MT_ANSWER_OK) return kResponseOk;
  return answer == MT_ANSWER_BACK ? kResponseBack : kResponseCancel;
}
// OK is left out because the loops that use this validate OK first and may stay up.
bool ends_dialog(int answer) { return answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL; }

template <std::size_t N>
bool is_one_of(int value, const int (&values)[N]) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// Types listed here get a fourth choice, Axis, after None, 2D and 3D, so their stored value can
// reach 3.
constexpr int kAxisToolDisplayTypes[] = {211, 700, 266};
// Types that get the Suppress Tool Path Display toggle, provided the process section is shown at
// all.
constexpr int kSuppressDisplayTypes[] = {110, 210, 211, 260, 261, 262, 263, 265, 266};
// These types get two fixed toggles; for the others UI_PMOP_add_disp_param fills in the toggles.
constexpr int kOwnProcessToggleTypes[] = {210, 211};
// Path display modes whose path is drawn with the tool's outline.
constexpr int kSilhouetteModes[] = {2, 3, 4};

// The position in this list is the stored path display mode, so its order is tied to
// kSilhouetteModes: 2 is Silhouette, 3 is Fill and 4 is Silhouette Fill.
constexpr const char* kPathDisplayChoices[] = {"Solid Center", "Dashed Center", "Silhouette", "Fill",
                                               "Silhouette Fill"};
// One bitmap per choice, in the same order as the texts.
constexpr const char* kPathDisplayBitmaps[] = {
    "path_display_solid_center_sc.bmp", "path_display_dashed_center_sc.bmp", "path_display_silhouette_sc.bmp",
    "path_display_fill_sc.bmp", "path_display_silhouette_fill_sc.bmp"};

// A growing list of dialog entries; each adder answers the entry's index.
class Entries {
 public:
  // Entries are appended one after another from 0, so an index handed out here stays right while
  // more are added.
  int add(int kind, const char* label) {
    items_.emplace_back();
    MT_initialize_item(&items_.back(), kind, label);
    return last();
  }
  // The entry keeps the address, not a copy, so the variable must outlive run().
  int toggle(const char* label, int* value) {
    add(MT_KIND_TOGGLE, label);
    items_.back().int_value = value;
    return last();
  }
  int integer(const char* label, int* value) {
    add(MT_KIND_INTEGER, label);
    items_.back().int_value = value;
    return last();
  }
  int real(const char* label, double* value) {
    add(MT_KIND_REAL, label);
    items_.back().real_value = value;
    return last();
  }
  // A push button that ends the event loop with its index.
  int button(const char* label) {
    add(MT_KIND_BUTTON, label);
    MT_add_callback(&items_.back(), MT_REASON_ACTIVATED, CUI_end_eventloop_cb, nullptr);
    return last();
  }
  // The reference holds only until the next add, because growth can move the entries. Callers keep
  // the index and look the entry up again.
  MT_item_s& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
  std::vector<MT_item_s>& items() { return items_; }
  int run(const char* cue, const char* title) {
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    return mtDialogExtended(cue, title, static_cast<int>(items_.size()), items_.data(), &attrs);
  }

 private:
  int last() const { return static_cast<int>(items_.size()) - 1; }
  std::vector<MT_item_s> items_;
};

// --- Main dialog ---------------------------------------------------------

// The values Back and Cancel give back.
struct Kept {
  // The process toggles and the values stored by the sub-dialogs are not among these, so restore()
  // leaves them as they are.
  int speed, tool_display, frequency, path_display, pattern_display;
  explicit Kept(const UI_PARAM_disp_opts_s& o)
      : speed(o.display_speed),
        tool_display(o.tool_display),
        frequency(o.tool_display_frequency),
        path_display(o.path_display),
        pattern_display(o.pattern_display) {}
  void restore(UI_PARAM_disp_opts_s& o) const {
    o.display_speed = speed;
    o.tool_display = tool_display;
    o.tool_display_frequency = frequency;
    o.path_display = path_display;
    o.pattern_display = pattern_display;
  }
};

// The Frequency field is used while the tool is shown.
int tool_display_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  // The client data is the address of the Frequency entry's index. Value 0 is None or Off, so 1
  // and above turn the field on.
  mtChangeItemSensitivity(cb->dialog, *static_cast<int*>(client), call->int_value >= 1);
  return 1;
}

// Indices the caller compares with the dialog's answer. They start at -1 so that an unset one does
// not match the index of a real entry.
struct MainEntries {
  int colours = -1, frequency = -1, specify = -1, other = -1;
};

// The position of a choice is the value stored in tool_display: 0 or 1 in the on/off form,
// otherwise 0 to 2, or 0 to 3 with Axis. In both forms 0 means no tool, which the tests for >= 1
// rely on.
std::vector<std::string> tool_display_choices(const UI_PARAM_disp_opts_s& o, int type) {
  if (o.tool_display_on_off) return {"##38Off", "##30On"};
  std::vector<std::string> choices = {"##281None", "2D", "3D"};
  if (is_one_of(type, kAxisToolDisplayTypes)) choices.emplace_back("Axis");
  return choices;
}

void add_process_section(Entries& e, UI_PARAM_disp_opts_s& o, int type) {
  if (!o.process_display_flag) return;
  e.add(MT_KIND_SEPARATOR, "");
  e.add(MT_KIND_LABEL, "Process Display Parameters");
  if (is_one_of(type, kOwnProcessToggleTypes)) {
    e.toggle("Pause After Display", &o.pause_after_display);
    e.toggle("Refresh Before Display", &o.refresh_before_display);
  } else {
    // The helper fills a plain array and reports how many slots it used, so its toggles are built
    // here and then moved to the end of the list.
    std::array<MT_item_s, 4> toggles;
    int count = 0;
    UI_PMOP_add_disp_param(toggles.data(), &count, &o.process_display, &o.display_ipw, &o.pause_after_display,
                           &o.refresh_before_display, type);
    for (int i = 0; i < count; ++i) e.items().push_back(std::move(toggles[static_cast<std::size_t>(i)]));
  }
  if (is_one_of(type, kSuppressDisplayTypes)) e.toggle("Suppress Tool Path Display", &o.suppress_path_display);
}

// The caller owns `at` and must keep it alive while the dialog runs, because the tool display
// callback reads at.frequency through a pointer.
int show_main(UI_PARAM_disp_opts_s& o, int type, MainEntries& at) {
  Entries e;
  at.colours = e.button("Specify Colors");
  e.add(MT_KIND_SEPARATOR, "");
  const int tool = e.integer("Tool Display", &o.tool_display);
  // Added as an integer to bind the value, then turned into a menu over the same value. Path
  // Display and the speed scale are made the same way.
  e[tool].type = MT_KIND_OPTION_MENU;
  e[tool].options = tool_display_choices(o, type);
  at.frequency = e.integer("Frequency", &o.tool_display_frequency);
  // Must follow the same rule as tool_display_changed, which runs only once the user changes the
  // menu.
  e[at.frequency].sensitive = o.tool_display >= 1;
  MT_add_callback(&e[tool], MT_REASON_VALUE_CHANGED, tool_display_changed, &at.frequency);
  e.add(MT_KIND_SEPARATOR, "");
  e.add(MT_KIND_LABEL, "##08Pattern");
  const int display = e.toggle("Display", &o.pattern_display);
  e[display].sensitive = o.pattern_name[0] != '\0';  // a pattern can be shown once a file is named
  at.specify = e.button("Specify");
  e.add(MT_KIND_SEPARATOR, "");
  const int path = e.integer("Path Display", &o.path_display);
  e[path].type = MT_KIND_OPTION_MENU;
  e[path].options.assign(std::begin(kPathDisplayChoices), std::end(kPathDisplayChoices));
  e[path].option_bitmaps.assign(std::begin(kPathDisplayBitmaps), std::end(kPathDisplayBitmaps));
  const int speed = e.integer("", &o.display_speed);
  e[speed].type = MT_KIND_SCALE;
  e[speed].lower = 1;
  e[speed].upper = 10;
  e.add(MT_KIND_LABEL, "Slow      <- Speed ->      Fast");
  e.add(MT_KIND_SEPARATOR, "");
  at.other = e.button("Other Options");
  e.add(MT_KIND_SEPARATOR, "");
  add_process_section(e, o, type);
  return e.run("Specify display options", "Display Options");
}

// --- Pattern dialog ------------------------------------------------------

constexpr const char* kNotSpecified = "Not Specified";
// The longest pattern file name the display options record holds.
constexpr std::size_t kPatternNameChars = UI_PARAM_kPatternNameSize - 1;

// Shared by the pattern dialog's loop and its Specify callback. `name` is what gets verified and
// stored, while `shown` is only the text on the label.
struct PatternDialog {
  std::string name;
  std::string shown;
  int name_entry = 1;
  int specify_entry = 2;
};

// Specify: the file box until a name that can be split is chosen or the box
// is left. A chosen file ends the dialog with the button's index, so that it
// is verified at once; leaving the box changes nothing.
int pattern_filebox_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* p = static_cast<PatternDialog*>(client);
  if (!CUI_choose_pattern_file(&p->name, kPatternNameChars, "Pattern File", &p->shown)) return 1;
  mtChangeItemLabel(cb->dialog, p->name_entry, p->shown.c_str());
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

}  // namespace

// Works on local copies and writes the record in one go once OK has passed the checks, so Back and
// Cancel leave it untouched.
int UI_DISP_pattern_dialog(UI_PARAM_disp_opts_s* options) {
  if (!options) return kResponseCancel;
  UI_PARAM_disp_opts_s& o = *options;
  platform::HelpContextGuard help("UI_CAM_SPEC_PATTERN");
  PatternDialog p;
  // The length is bounded by the array, so a name that fills it without a terminating zero is
  // still read correctly.
  p.name.assign(o.pattern_name, strnlen(o.pattern_name, sizeof o.pattern_name));
  p.shown = kNotSpecified;
  // A stored name that cannot be split is shown whole after a warning, and the dialog still opens
  // so that the user can choose another file.
  if (!p.name.empty() && !CUI_pattern_file_name_part(p.name, kPatternNameChars, &p.shown)) {
    p.shown = p.name;
    mtWarningDialog("Pattern File Name", {"You must respecify this pattern file using the Specify button."});
  }
  int frequency = o.pattern_frequency;
  int display = o.pattern_display;
  double delta[3] = {o.pattern_delta[0], o.pattern_delta[1], o.pattern_delta[2]};
  // A name equal to the last one that passed is not verified again. `verified` starts as false so
  // that the stored name is checked once even if the user leaves it alone.
  std::string last_verified = p.name;
  bool verified = false;

  int answer = MT_ANSWER_CANCEL;
  while (true) {
    // Rebuilt on each pass so that the label shows the current name. The numbers typed so far
    // survive because their variables live outside the loop.
    Entries e;
    e.add(MT_KIND_LABEL, "Pattern File Name");
    p.name_entry = e.add(MT_KIND_LABEL, p.shown.c_str());
    p.specify_entry = e.add(MT_KIND_BUTTON, "Specify");
    MT_add_callback(&e[p.specify_entry], MT_REASON_ACTIVATED, pattern_filebox_cb, &p);
    e.integer("Frequency", &frequency);
    e.add(MT_KIND_SEPARATOR, "");
    e.real("X Delta", &delta[0]);
    e.real("Y Delta", &delta[1]);
    e.real("Z Delta", &delta[2]);
    answer = e.run("Specify Pattern", "##07Pattern");
    if (ends_dialog(answer)) break;
    // After a file is chosen the Specify button arrives here with its own index. It goes through
    // the same verification as OK, and then the dialog opens again.
    if (answer != MT_ANSWER_OK && answer != p.specify_entry) continue;
    if (!verified || p.name != last_verified) {
      const int result = cam_ver_tool_ptrn(p.name.c_str(), &display);
      if (result == CAM_PATTERN_OK) {
        // A new name that verifies switches the display on. Checking the unchanged stored name
        // does not force it on.
        if (p.name != last_verified) display = 1;
      } else if (result == CAM_PATTERN_NO_NAME) {
        // Having no name is accepted rather than reported: OK then stores an empty name with the
        // display off.
        if (p.name.empty()) display = 0;
      } else {
        // Any other result keeps the dialog up. With `verified` false, the next OK checks again
        // even if the name matches one that passed earlier.
        verified = false;
        display = 0;
        if (result == CAM_PATTERN_NO_ACCESS) {
          mtErrorDialog("Input Validation", {"You do not have file access to the specified pattern."});
          p.name.clear();
          p.shown = kNotSpecified;
        }
        continue;
      }
      last_verified = p.name;
      verified = true;
    }
    if (answer != MT_ANSWER_OK) continue;
    // A negative frequency is refused in every case, and zero only while the tool is off. With
    // tool_display 1 a frequency of 0 passes; with tool_display 0 it must be at least 1.
    if (frequency < 0 || (frequency == 0 && o.tool_display == 0)) {
      mtErrorDialog("Input Validation",
                    {"When tool display is turned off, Tool Pattern Frequency\nmust be larger than zero."});
      // Only the frequency falls back to the stored one; the chosen file and the deltas stay as
      // entered.
      frequency = o.pattern_frequency;
      continue;
    }
    o.pattern_name_length = static_cast<int>(p.name.size());
    // Clearing the whole array first leaves no tail of a longer old name: ABCDEF replaced by XY
    // becomes XY followed by zeros.
    std::memset(o.pattern_name, 0, sizeof o.pattern_name);
    std::memcpy(o.pattern_name, p.name.data(), p.name.size());
    o.pattern_frequency = frequency;
    o.pattern_display = display;
    std::copy(delta, delta + 3, o.pattern_delta);
    break;
  }
  return response_of(answer);
}

// Edits a copy of the whole record and assigns it back on OK, so the other answers need no
// restoring.
int UI_DISP_other_options_dialog(UI_PARAM_disp_opts_s* options) {
  if (!options) return kResponseCancel;
  platform::HelpContextGuard help("UI_CAM_DIS_OPTION");
  UI_PARAM_disp_opts_s copy = *options;
  // Brings the value into the scale's range before the entry points at it: a stored 0 shows as 1,
  // and OK then stores 1.
  copy.tool_embedded = std::clamp(copy.tool_embedded, 1.0, 100.0);
  // No entry here changes path_display, so one test serves all the silhouette fields.
  const bool silhouette = is_one_of(copy.path_display, kSilhouetteModes);

  Entries e;
  e.toggle("Paint Feeds", &copy.paint_feeds);
  e.toggle("Paint Arrows", &copy.paint_arrows);
  e.toggle("Paint Line Numbers", &copy.paint_line_numbers);
  e.add(MT_KIND_SEPARATOR, "");
  e.add(MT_KIND_LABEL, "Silhouette Display Options");
  const int percent_label = e.add(MT_KIND_LABEL, "% Tool Embedded in Material");
  const int percent = e.add(MT_KIND_SCALE, "");
  e[percent].real_value = &copy.tool_embedded;
  e[percent].lower = 1.0;
  e[percent].upper = 100.0;
  e[percent_label].sensitive = e[percent].sensitive = silhouette;

  int axis_entries[4] = {};
  const int on_values[4] = {1, 1, 1, 1};
  // Points at the two arrays, so the callback sees the indices filled in further down. All three
  // are declared outside the block because they must last until run() returns.
  CUI_toggle_sensitivity_s axis_record{4, axis_entries, on_values};
  if (!copy.tool_display_on_off) {
    const int normal = e.integer("Path Normal", &copy.path_normal);
    e[normal].type = MT_KIND_OPTION_MENU;
    e[normal].options = {"Tool Axis", "I,J,K"};
    e[normal].sensitive = silhouette;
    axis_entries[0] = e.add(MT_KIND_LABEL, "Path Normal Axis");
    axis_entries[1] = e.real("I", &copy.normal_axis[0]);
    axis_entries[2] = e.real("J", &copy.normal_axis[1]);
    axis_entries[3] = e.real("K", &copy.normal_axis[2]);
    // Starts the axis fields in the state the callback keeps later: on for value 1, the I,J,K
    // choice, and off for Tool Axis.
    for (int entry : axis_entries) e[entry].sensitive = silhouette && copy.path_normal == 1;
    MT_add_callback(&e[normal], MT_REASON_VALUE_CHANGED, CUI_toggle_sensitivity_cb, &axis_record);
  }
  const int answer = e.run("Specify other display options", "Other Display Options");
  if (answer == MT_ANSWER_OK) *options = copy;
  return response_of(answer);
}

// Shows the main dialog again after each sub-dialog until OK passes or Back or Cancel ends it.
// `feed_mask` is this call's own copy, so a change made through its address lasts between showings
// but does not reach the caller.
int UI_DISP_display_params_dialog(UI_PARAM_s*, UI_PARAM_disp_opts_s* options, int feed_mask, int operation_type) {
  if (!options) return kResponseCancel;
  UI_PARAM_disp_opts_s& o = *options;
  platform::HelpContextGuard help("UI_CAM_DIS_OPER");
  Kept kept(o);
  const int entry_frequency = o.tool_display_frequency;
  int answer = MT_ANSWER_CANCEL;
  while (true) {
    MainEntries at;
    answer = show_main(o, operation_type, at);
    mtClearStatusArea();
    int sub = kResponseOk;
    if (answer == at.other) {
      sub = UI_DISP_other_options_dialog(&o);
    } else if (answer == at.colours) {
      sub = cui_color_disp_opts(o.colours, &feed_mask);
    } else if (answer == at.specify) {
      sub = UI_DISP_pattern_dialog(&o);
      // The saved switch follows the pattern dialog, so a later Cancel here does not undo the
      // display state that goes with a newly stored pattern.
      kept.pattern_display = o.pattern_display;
    } else if (answer == MT_ANSWER_OK) {
      // The frequency counts while the tool is shown (the field is greyed otherwise).
      if (o.tool_display >= 1 && o.tool_display_frequency <= 0) {
        mtErrorDialog("Input Validation", {"Tool Frequency must be greater than zero."});
        // Puts back the frequency from when the dialog was first opened, not the one from the last
        // showing.
        o.tool_display_frequency = entry_frequency;
        continue;
      }
      break;
    }
    // Back in a sub-dialog changes nothing here, so the loop simply shows the main dialog again.
    if (sub == kResponseCancel) answer = MT_ANSWER_CANCEL;  // Cancel in a sub-dialog cancels this one too
    if (ends_dialog(answer)) break;
  }
  // Also covers a Cancel passed up from a sub-dialog.
  if (ends_dialog(answer)) kept.restore(o);
  return response_of(answer);
}
