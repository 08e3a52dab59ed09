/*
 * Runs the MF debugging dialog for a list and acts on what the user picks. MF_debug_menu passes
 * one settings record through load, dialog and load again, and repeats while the answer is
 * positive. MF_debug_menu_dialog lays out the items and ties the inputs to fields of that record.
 * MF_debug_menu_cb then stores a changed value, moves the focus and refreshes the items, or starts
 * the action behind a button. Two choices end the event loop with a special answer, which the
 * outer loop handles before it opens the dialog again.
 */
#include <string>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_list.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// Entries of the menu.
enum MenuItem : int {
  // The values are positions in the items array of MF_debug_menu_dialog. The gaps (3, 4, 14, 22,
  // 26 and so on) are separators, labels, page marks and hooks, filled there by literal index.
  // Renumbering an entry means changing those literals too, and checking the loops in menu_update
  // that run over ranges of entries.
  kMenuMain = 0,
  kMenuListMfList = 1,
  kMenuListParameters = 2,
  kMenuVisualOption = 5,
  kMenuView = 6,
  kMenuPointSymbol = 7,
  kMenuPointColour = 8,
  kMenuColour1 = 9,
  kMenuColour2 = 10,
  kMenuColour3 = 11,
  kMenuEventNumber = 12,
  kMenuDebugDisplayOnly = 13,
  kMenuListEvents = 15,
  kMenuListingFormat = 16,
  kMenuOutputRange = 17,
  kMenuFirstEvent = 18,
  kMenuLastEvent = 19,
  kMenuOutput = 20,
  kMenuBreakAfter = 21,
  kMenuMfPosition = 23,
  kMenuAddTool = 24,
  kMenuRemoveMf = 25,
  kMenuMfDebug = 27,
  kMenuNurbsDebugging = 31,
  kMenuTypeSizes = 33,
  kMenuTraceback = 34,
  kMenuHelp = 35,
  // Size of the items array, so valid indexes run from 0 to 39.
  kMenuItems = 40,
};
// Both answers lie above the last item index, 39, so they cannot be mistaken for an item's own
// number, and both are positive, which makes MF_debug_menu reopen the dialog.
constexpr int kTracebackAnswer = 41;
constexpr int kOptionsAnswer = 42;

// The options of every "MF Debug" item: one record for the library.
const char* const kMfDebugChoices[] = {"Off", "On", "Options"};

// The colour fields hold a position in this list, for example 0 for no display and 4 for red, so
// reordering it changes what stored settings mean.
const std::vector<std::string> kMenuColourChoices = {"No Display", "Blue",   "Green",  "Cyan",     "Red",
                                                 "Magenta",    "Yellow", "White",  "Olive",    "Pink",
                                                 "Brown",      "Orange", "Purple", "Dark Red", "Aquamarine",
                                                 "Gray"};

// Maps an item to the field it edits, or null for items that are not plain inputs. MF Debug and
// NURBS debugging have fields as well but are left out on purpose of the lookup's contract: a
// non-null result makes MF_debug_menu_cb return before its action switch, where those two are
// handled.
int* menu_bound_field(MF_debug_settings_t* s, int index) {
  switch (index) {
    case kMenuListParameters: return &s->list_parameters;
    case kMenuVisualOption: return &s->visual_option;
    case kMenuView: return &s->view_index;
    case kMenuPointSymbol: return &s->point_symbol;
    case kMenuPointColour: return &s->point_colour;
    case kMenuColour1: return &s->colour1;
    case kMenuColour2: return &s->colour2;
    case kMenuColour3: return &s->colour3;
    case kMenuEventNumber: return &s->event_number_colour;
    case kMenuDebugDisplayOnly: return &s->debug_display_only;
    case kMenuListEvents: return &s->list_events;
    case kMenuListingFormat: return &s->listing_format;
    case kMenuOutputRange: return &s->output_range;
    case kMenuFirstEvent: return &s->first_event;
    case kMenuLastEvent: return &s->last_event;
    case kMenuOutput: return &s->output;
    case kMenuBreakAfter: return &s->break_after;
    case kMenuMfPosition: return &s->mf_position;
    default: return nullptr;
  }
}

// Derives every sensitivity and colour label from the settings alone, so it can be called again
// after any change and in any earlier state of the dialog.
void menu_update(MT_dialog_s* dialog, const MF_debug_settings_t* s) {
  mtChangeItemSensitivity(dialog, kMenuListEvents, true);
  mtChangeItemSensitivity(dialog, kMenuMfPosition, true);
  // Items 16 to 21 are switched off first; the block below turns back on only what applies when
  // events are listed. The event limits also need the output range switch.
  for (int i = kMenuListingFormat; i <= kMenuBreakAfter; ++i) mtChangeItemSensitivity(dialog, i, false);
  if (s->list_events) {
    for (int i : {kMenuListingFormat, kMenuOutputRange, kMenuOutput, kMenuBreakAfter}) mtChangeItemSensitivity(dialog, i, true);
    mtChangeItemSensitivity(dialog, kMenuFirstEvent, s->output_range != 0);
    mtChangeItemSensitivity(dialog, kMenuLastEvent, s->output_range != 0);
  }
  const int option = s->visual_option;
  for (int i = kMenuView; i <= kMenuDebugDisplayOnly; ++i) mtChangeItemSensitivity(dialog, i, option != 0);
  if (option != 0) {
    // Exceptions to the range just enabled: the event number stays usable only for options 2 and
    // 10, the point colour is off for option 1, and the third colour is off for options 7 to 9.
    if (option != 2 && option != 10) mtChangeItemSensitivity(dialog, kMenuEventNumber, false);
    if (option == 1) mtChangeItemSensitivity(dialog, kMenuPointColour, false);
    if (option >= 7 && option <= 9) mtChangeItemSensitivity(dialog, kMenuColour3, false);
  }
  // Colour labels depend on the visual option. Option 0 gives a single blank; for 1 to 10 the text
  // is looked up with colour numbers 1 to 3, so k = 2 labels kMenuColour3 with colour number 3. A
  // null text becomes blanks, so a null label is never passed on.
  for (int k = 0; k < 3; ++k) {
    const char* label = " ";
    if (option >= 1 && option <= 10) {
      label = MF_debug_colour_label(option, k + 1);
      if (!label) label = "    ";
    }
    mtChangeItemLabel(dialog, kMenuColour1 + k, label);
  }
}

// Expects the new value to be in the settings already, since the target can depend on it:
// switching the output range on leads to the initial event number, switching it off leads to
// Output.
void menu_move_focus(MT_dialog_s* dialog, const MF_debug_settings_t* s, int index, bool activated) {
  switch (index) {
    case kMenuListEvents: mtSetItemFocus(dialog, s->list_events ? kMenuListingFormat : kMenuOutput); return;
    case kMenuOutputRange: mtSetItemFocus(dialog, s->output_range ? kMenuFirstEvent : kMenuOutput); return;
    case kMenuOutput: mtSetItemFocus(dialog, kMenuBreakAfter); return;
    case kMenuBreakAfter: mtSetItemFocus(dialog, kMenuMfPosition); return;
    default: break;
  }
  // The integer entries pass the focus on only when activated; a mere value change leaves it where
  // it is.
  if (!activated) return;
  switch (index) {
    case kMenuFirstEvent: mtSetItemFocus(dialog, kMenuLastEvent); return;
    case kMenuLastEvent: mtSetItemFocus(dialog, kMenuMfPosition); return;
    case kMenuMfPosition: mtSetItemFocus(dialog, kMenuAddTool); return;
    default: return;
  }
}

// Setup hook: selects the first page and brings sensitivities and labels in line with the loaded
// settings before any item has changed.
int menu_start_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MT_set_active_property_page(cb->dialog, kMenuMain);
  menu_update(cb->dialog, static_cast<MF_debug_settings_t*>(client));
  return 0;
}

// The value pointer must stay valid while the dialog runs. Both reasons share one callback, which
// tells them apart by call->reason. The choices come in by value, so moving them leaves the
// caller's list intact.
void menu_option_item(MT_item_s* item, const char* label, int* value, std::vector<std::string> choices,
                 MF_debug_settings_t* s) {
  MT_initialize_item(item, MT_KIND_OPTION_MENU, label);
  item->int_value = value;
  item->options = std::move(choices);
  MT_add_callback(item, MT_REASON_VALUE_CHANGED, MF_debug_menu_cb, s);
  MT_add_callback(item, MT_REASON_ACTIVATED, MF_debug_menu_cb, s);
}

void menu_toggle_item(MT_item_s* item, const char* label, int* value, MF_debug_settings_t* s) {
  MT_initialize_item(item, MT_KIND_TOGGLE, label);
  item->int_value = value;
  MT_add_callback(item, MT_REASON_VALUE_CHANGED, MF_debug_menu_cb, s);
}

void menu_integer_item(MT_item_s* item, const char* label, int* value, MF_debug_settings_t* s) {
  MT_initialize_item(item, MT_KIND_INTEGER, label);
  item->int_value = value;
  MT_add_callback(item, MT_REASON_VALUE_CHANGED, MF_debug_menu_cb, s);
  MT_add_callback(item, MT_REASON_ACTIVATED, MF_debug_menu_cb, s);
}

// A button has no bound value; the callback finds its action from the item index.
void menu_button_item(MT_item_s* item, const char* label, MF_debug_settings_t* s) {
  MT_initialize_item(item, MT_KIND_BUTTON, label);
  MT_add_callback(item, MT_REASON_ACTIVATED, MF_debug_menu_cb, s);
}

}  // namespace

// Fills one item and returns the next free index, or the same index when there is no array. It
// adds no callbacks, so a caller that wants to react to changes must register its own.
int MF_build_mf_debug_item(MT_item_s* items, int index, int option_count, int* value) {
  if (!items) return index;
  MT_item_s* item = &items[index];
  MT_initialize_item(item, MT_KIND_OPTION_MENU, "MF Debug");
  // Clamped to the three existing choices, so 5 gives 3 and -1 gives an empty list; a larger count
  // would read past the array. A count of 2 offers Off and On without Options.
  const int count = option_count < 0 ? 0 : option_count > 3 ? 3 : option_count;
  item->options.assign(kMfDebugChoices, kMfDebugChoices + count);
  item->int_value = value;
  return index + 1;
}

int MF_debug_menu_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* s = static_cast<MF_debug_settings_t*>(client);
  MT_dialog_s* dialog = cb->dialog;
  const int index = cb->index;
  const bool activated = call && call->reason == MT_REASON_ACTIVATED;
  // Plain inputs end here. The field is written first because both calls below read the settings.
  if (int* field = menu_bound_field(s, index)) {
    *field = mtAskItemInt(dialog, index);
    menu_move_focus(dialog, s, index, activated);
    menu_update(dialog, s);
    return 0;
  }
  switch (index) {
    case kMenuListMfList: MF_debug_list_mf_list(s); break;
    case kMenuAddTool: MF_debug_insert_tool(s); break;
    case kMenuRemoveMf: MF_debug_remove_filter(s); break;
    case kMenuMfDebug: {
      const int value = mtAskItemInt(dialog, index);
      // Options counts as On for now. Ending the loop with kOptionsAnswer lets MF_debug_menu open
      // the options dialog, whose result then replaces this 1 and is passed to
      // MF_set_debug_status.
      if (value == 2) {
        s->debug_status = 1;
        mtEndEventLoop(dialog, kOptionsAnswer);
        break;
      }
      s->debug_status = value;
      MF_set_debug_status(value);
      menu_update(dialog, s);
      break;
    }
    case kMenuNurbsDebugging: {
      s->nurbs_debugging = mtAskItemInt(dialog, index);
      // Choice 2 includes choice 1: 0 turns both flags off, 1 turns on creation only, and 2 turns
      // on creation and deviation.
      const bool deviation = s->nurbs_debugging == 2;
      const bool creation = s->nurbs_debugging == 1 || s->nurbs_debugging == 2;
      MF__set_debug_nurbs_deviation(deviation);
      MF__set_debug_nurbs_creation(creation);
      break;
    }
    case kMenuTypeSizes: MF_debug_list_type_sizes(); break;
    case kMenuTraceback: mtEndEventLoop(dialog, kTracebackAnswer); break;
    case kMenuHelp: MF_debug_list_help(); break;
    default: break;
  }
  return 0;
}

int MF_debug_menu_dialog(MF_debug_settings_t* s) {
  if (!s) return MT_ANSWER_CANCEL;
  // 37 blanks and a dot, 38 characters in all. Being static, the text outlives the dialog;
  // menu_update replaces these labels when the setup hook runs.
  static const std::string kColourPlaceholder = std::string(37, ' ') + ".";
  MT_item_s items[kMenuItems];
  MT_initialize_item(&items[0], MT_KIND_PAGE_BEGIN, "Main");
  menu_button_item(&items[kMenuListMfList], "List MF List", s);
  menu_toggle_item(&items[kMenuListParameters], "List Parameters", &s->list_parameters, s);
  MT_initialize_item(&items[3], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[4], MT_KIND_LABEL, "Inputs To MF__debug_tool:");
  std::vector<std::string> visual;
  // Eleven entries, so that the position equals the option number that menu_update tests.
  for (int o = 0; o <= 10; ++o) visual.emplace_back(MF_debug_visual_option_text(o));
  menu_option_item(&items[kMenuVisualOption], "", &s->visual_option, visual, s);
  menu_option_item(&items[kMenuView], "View", &s->view_index, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, s);
  menu_option_item(&items[kMenuPointSymbol], "Point Symbol", &s->point_symbol, {"  +  ", "  *  ", "  X  "}, s);
  menu_option_item(&items[kMenuPointColour], "Point Color", &s->point_colour, kMenuColourChoices, s);
  menu_option_item(&items[kMenuColour1], kColourPlaceholder.c_str(), &s->colour1, kMenuColourChoices, s);
  menu_option_item(&items[kMenuColour2], kColourPlaceholder.c_str(), &s->colour2, kMenuColourChoices, s);
  menu_option_item(&items[kMenuColour3], kColourPlaceholder.c_str(), &s->colour3, kMenuColourChoices, s);
  menu_option_item(&items[kMenuEventNumber], "Event Number", &s->event_number_colour, kMenuColourChoices, s);
  menu_toggle_item(&items[kMenuDebugDisplayOnly], "Debug Display Only", &s->debug_display_only, s);
  MT_initialize_item(&items[14], MT_KIND_SEPARATOR, "");
  menu_toggle_item(&items[kMenuListEvents], "List Events", &s->list_events, s);
  menu_option_item(&items[kMenuListingFormat], "Listing Format", &s->listing_format, {"Minimal", "Partial", "Full"}, s);
  menu_toggle_item(&items[kMenuOutputRange], "Output Specified Range", &s->output_range, s);
  menu_integer_item(&items[kMenuFirstEvent], "Initial Event #", &s->first_event, s);
  menu_integer_item(&items[kMenuLastEvent], "Final Event #", &s->last_event, s);
  menu_option_item(&items[kMenuOutput], "Output", &s->output,
              {"All Events", "Motion Events", "Contact Motion Events", "Non-Motion Only", "All With Errors",
               "Final Event"},
              s);
  menu_option_item(&items[kMenuBreakAfter], "Break After", &s->break_after,
              {"Off", "All Events Listed", "All Motion Events Listed", "Listed Events Having Errors",
               "Final Event If Listed"},
              s);
  MT_initialize_item(&items[22], MT_KIND_SEPARATOR, "");
  menu_integer_item(&items[kMenuMfPosition], "MF Position #", &s->mf_position, s);
  menu_button_item(&items[kMenuAddTool], "Add MF__debug_tool To List", s);
  menu_button_item(&items[kMenuRemoveMf], "Remove MF", s);
  MT_initialize_item(&items[26], MT_KIND_SEPARATOR, "");
  // Three choices are needed here because the callback treats value 2 as Options.
  MF_build_mf_debug_item(items, kMenuMfDebug, 3, &s->debug_status);
  MT_add_callback(&items[kMenuMfDebug], MT_REASON_VALUE_CHANGED, MF_debug_menu_cb, s);
  MT_add_callback(&items[kMenuMfDebug], MT_REASON_ACTIVATED, MF_debug_menu_cb, s);
  MT_initialize_item(&items[28], MT_KIND_PAGE_END, "");
  MT_initialize_item(&items[29], MT_KIND_PAGE_BEGIN, "Misc");
  MT_initialize_item(&items[30], MT_KIND_LABEL, "NURBS Debugging");
  menu_option_item(&items[kMenuNurbsDebugging], "", &s->nurbs_debugging,
              {"Off", "Curve Creation", "Curve Creation; Deviation Check"}, s);
  MT_initialize_item(&items[32], MT_KIND_SEPARATOR, "");
  menu_button_item(&items[kMenuTypeSizes], "Size Of Datatypes", s);
  menu_button_item(&items[kMenuTraceback], "Write Traceback To Syslog", s);
  menu_button_item(&items[kMenuHelp], "Help", s);
  MT_initialize_item(&items[36], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[37], MT_KIND_PAGE_END, "");
  MT_initialize_item(&items[38], MT_KIND_BUTTON_ROW, "");
  MT_initialize_item(&items[39], MT_KIND_SETUP_HOOK, "");
  items[39].dialog_fn = menu_start_cb;
  items[39].dialog_client = s;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  return mtDialogExtended("Debugging Tool For Machinging Filters", "MF Debugging Tool", kMenuItems, items, &attrs);
}

// Returns -2 without a list, otherwise the answer that ended the loop, which is zero or negative.
int MF_debug_menu(RING_header_s* list) {
  if (!list) return -2;
  MF_debug_end_listing();
  MF_debug_settings_t settings{};
  int answer = 0;
  // One round per dialog. The settings are loaded afresh with true before it and passed again with
  // false after it, whatever the answer was.
  do {
    MF_debug_load_settings(list, &settings, true);
    answer = MF_debug_menu_dialog(&settings);
    if (answer == kTracebackAnswer) {
      ERROR_note_traceback("mf_debug", __LINE__, "DUE_TO_CALL_TO_MF_debug_cb__traceback");
    } else if (answer == kOptionsAnswer) {
      // This has to come before the load call with false below, so that the call sees the status
      // the options dialog returned.
      settings.debug_status = MF_debug_options_dialog();
      MF_set_debug_status(settings.debug_status);
    }
    MF_debug_load_settings(list, &settings, false);
  } while (answer > 0);
  // Runs once after the last round, not between rounds.
  MF_debug_finish_tools(list);
  MF_debug_reserve_views(list);
  MF_debug_end_listing();
  return answer;
}
