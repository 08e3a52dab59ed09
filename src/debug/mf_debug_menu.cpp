#include <string>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_list.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// Entries of the menu.
enum MenuItem : int {
  kMenuMain = 0,
  kListMfList = 1,
  kListParameters = 2,
  kVisualOption = 5,
  kView = 6,
  kPointSymbol = 7,
  kPointColour = 8,
  kColour1 = 9,
  kColour2 = 10,
  kColour3 = 11,
  kEventNumber = 12,
  kDebugDisplayOnly = 13,
  kListEvents = 15,
  kListingFormat = 16,
  kOutputRange = 17,
  kFirstEvent = 18,
  kLastEvent = 19,
  kOutput = 20,
  kBreakAfter = 21,
  kMfPosition = 23,
  kAddTool = 24,
  kRemoveMf = 25,
  kMfDebug = 27,
  kNurbsDebugging = 31,
  kTypeSizes = 33,
  kTraceback = 34,
  kHelp = 35,
  kMenuItems = 40,
};
constexpr int kTracebackAnswer = 41;
constexpr int kOptionsAnswer = 42;

// The options of every "MF Debug" item: one record for the library.
const char* const kMfDebugChoices[] = {"Off", "On", "Options"};

const std::vector<std::string> kColourChoices = {"No Display", "Blue",   "Green",  "Cyan",     "Red",
                                                 "Magenta",    "Yellow", "White",  "Olive",    "Pink",
                                                 "Brown",      "Orange", "Purple", "Dark Red", "Aquamarine",
                                                 "Gray"};

int* bound_field(MF_debug_settings_t* s, int index) {
  switch (index) {
    case kListParameters: return &s->list_parameters;
    case kVisualOption: return &s->visual_option;
    case kView: return &s->view_index;
    case kPointSymbol: return &s->point_symbol;
    case kPointColour: return &s->point_colour;
    case kColour1: return &s->colour1;
    case kColour2: return &s->colour2;
    case kColour3: return &s->colour3;
    case kEventNumber: return &s->event_number_colour;
    case kDebugDisplayOnly: return &s->debug_display_only;
    case kListEvents: return &s->list_events;
    case kListingFormat: return &s->listing_format;
    case kOutputRange: return &s->output_range;
    case kFirstEvent: return &s->first_event;
    case kLastEvent: return &s->last_event;
    case kOutput: return &s->output;
    case kBreakAfter: return &s->break_after;
    case kMfPosition: return &s->mf_position;
    default: return nullptr;
  }
}

void update_menu(MT_dialog_s* dialog, const MF_debug_settings_t* s) {
  mtChangeItemSensitivity(dialog, kListEvents, true);
  mtChangeItemSensitivity(dialog, kMfPosition, true);
  for (int i = kListingFormat; i <= kBreakAfter; ++i) mtChangeItemSensitivity(dialog, i, false);
  if (s->list_events) {
    for (int i : {kListingFormat, kOutputRange, kOutput, kBreakAfter}) mtChangeItemSensitivity(dialog, i, true);
    mtChangeItemSensitivity(dialog, kFirstEvent, s->output_range != 0);
    mtChangeItemSensitivity(dialog, kLastEvent, s->output_range != 0);
  }
  const int option = s->visual_option;
  for (int i = kView; i <= kDebugDisplayOnly; ++i) mtChangeItemSensitivity(dialog, i, option != 0);
  if (option != 0) {
    if (option != 2 && option != 10) mtChangeItemSensitivity(dialog, kEventNumber, false);
    if (option == 1) mtChangeItemSensitivity(dialog, kPointColour, false);
    if (option >= 7 && option <= 9) mtChangeItemSensitivity(dialog, kColour3, false);
  }
  for (int k = 0; k < 3; ++k) {
    const char* label = " ";
    if (option >= 1 && option <= 10) {
      label = MF_debug_colour_label(option, k + 1);
      if (!label) label = "    ";
    }
    mtChangeItemLabel(dialog, kColour1 + k, label);
  }
}

void move_focus(MT_dialog_s* dialog, const MF_debug_settings_t* s, int index, bool activated) {
  switch (index) {
    case kListEvents: mtSetItemFocus(dialog, s->list_events ? kListingFormat : kOutput); return;
    case kOutputRange: mtSetItemFocus(dialog, s->output_range ? kFirstEvent : kOutput); return;
    case kOutput: mtSetItemFocus(dialog, kBreakAfter); return;
    case kBreakAfter: mtSetItemFocus(dialog, kMfPosition); return;
    default: break;
  }
  if (!activated) return;
  switch (index) {
    case kFirstEvent: mtSetItemFocus(dialog, kLastEvent); return;
    case kLastEvent: mtSetItemFocus(dialog, kMfPosition); return;
    case kMfPosition: mtSetItemFocus(dialog, kAddTool); return;
    default: return;
  }
}

int menu_start_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  MT_set_active_property_page(cb->dialog, kMenuMain);
  update_menu(cb->dialog, static_cast<MF_debug_settings_t*>(client));
  return 0;
}

void option_menu(MT_item_s* item, const char* label, int* value, std::vector<std::string> choices,
                 MF_debug_settings_t* s) {
  MT_initialize_item(item, MT_KIND_OPTION_MENU, label);
  item->int_value = value;
  item->options = std::move(choices);
  MT_add_callback(item, MT_REASON_VALUE_CHANGED, MF_debug_menu_cb, s);
  MT_add_callback(item, MT_REASON_ACTIVATED, MF_debug_menu_cb, s);
}

void toggle(MT_item_s* item, const char* label, int* value, MF_debug_settings_t* s) {
  MT_initialize_item(item, MT_KIND_TOGGLE, label);
  item->int_value = value;
  MT_add_callback(item, MT_REASON_VALUE_CHANGED, MF_debug_menu_cb, s);
}

void integer(MT_item_s* item, const char* label, int* value, MF_debug_settings_t* s) {
  MT_initialize_item(item, MT_KIND_INTEGER, label);
  item->int_value = value;
  MT_add_callback(item, MT_REASON_VALUE_CHANGED, MF_debug_menu_cb, s);
  MT_add_callback(item, MT_REASON_ACTIVATED, MF_debug_menu_cb, s);
}

void button(MT_item_s* item, const char* label, MF_debug_settings_t* s) {
  MT_initialize_item(item, MT_KIND_BUTTON, label);
  MT_add_callback(item, MT_REASON_ACTIVATED, MF_debug_menu_cb, s);
}

}  // namespace

int MF_build_mf_debug_item(MT_item_s* items, int index, int option_count, int* value) {
  if (!items) return index;
  MT_item_s* item = &items[index];
  MT_initialize_item(item, MT_KIND_OPTION_MENU, "MF Debug");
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
  if (int* field = bound_field(s, index)) {
    *field = mtAskItemInt(dialog, index);
    move_focus(dialog, s, index, activated);
    update_menu(dialog, s);
    return 0;
  }
  switch (index) {
    case kListMfList: MF_debug_list_mf_list(s); break;
    case kAddTool: MF_debug_insert_tool(s); break;
    case kRemoveMf: MF_debug_remove_filter(s); break;
    case kMfDebug: {
      const int value = mtAskItemInt(dialog, index);
      if (value == 2) {
        s->debug_status = 1;
        mtEndEventLoop(dialog, kOptionsAnswer);
        break;
      }
      s->debug_status = value;
      MF_set_debug_status(value);
      update_menu(dialog, s);
      break;
    }
    case kNurbsDebugging: {
      s->nurbs_debugging = mtAskItemInt(dialog, index);
      const bool deviation = s->nurbs_debugging == 2;
      const bool creation = s->nurbs_debugging == 1 || s->nurbs_debugging == 2;
      MF__set_debug_nurbs_deviation(deviation);
      MF__set_debug_nurbs_creation(creation);
      break;
    }
    case kTypeSizes: MF_debug_list_type_sizes(); break;
    case kTraceback: mtEndEventLoop(dialog, kTracebackAnswer); break;
    case kHelp: MF_debug_list_help(); break;
    default: break;
  }
  return 0;
}

int MF_debug_menu_dialog(MF_debug_settings_t* s) {
  if (!s) return MT_ANSWER_CANCEL;
  static const std::string kColourPlaceholder = std::string(37, ' ') + ".";
  MT_item_s items[kMenuItems];
  MT_initialize_item(&items[0], MT_KIND_PAGE_BEGIN, "Main");
  button(&items[kListMfList], "List MF List", s);
  toggle(&items[kListParameters], "List Parameters", &s->list_parameters, s);
  MT_initialize_item(&items[3], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[4], MT_KIND_LABEL, "Inputs To MF__debug_tool:");
  std::vector<std::string> visual;
  for (int o = 0; o <= 10; ++o) visual.emplace_back(MF_debug_visual_option_text(o));
  option_menu(&items[kVisualOption], "", &s->visual_option, visual, s);
  option_menu(&items[kView], "View", &s->view_index, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, s);
  option_menu(&items[kPointSymbol], "Point Symbol", &s->point_symbol, {"  +  ", "  *  ", "  X  "}, s);
  option_menu(&items[kPointColour], "Point Color", &s->point_colour, kColourChoices, s);
  option_menu(&items[kColour1], kColourPlaceholder.c_str(), &s->colour1, kColourChoices, s);
  option_menu(&items[kColour2], kColourPlaceholder.c_str(), &s->colour2, kColourChoices, s);
  option_menu(&items[kColour3], kColourPlaceholder.c_str(), &s->colour3, kColourChoices, s);
  option_menu(&items[kEventNumber], "Event Number", &s->event_number_colour, kColourChoices, s);
  toggle(&items[kDebugDisplayOnly], "Debug Display Only", &s->debug_display_only, s);
  MT_initialize_item(&items[14], MT_KIND_SEPARATOR, "");
  toggle(&items[kListEvents], "List Events", &s->list_events, s);
  option_menu(&items[kListingFormat], "Listing Format", &s->listing_format, {"Minimal", "Partial", "Full"}, s);
  toggle(&items[kOutputRange], "Output Specified Range", &s->output_range, s);
  integer(&items[kFirstEvent], "Initial Event #", &s->first_event, s);
  integer(&items[kLastEvent], "Final Event #", &s->last_event, s);
  option_menu(&items[kOutput], "Output", &s->output,
              {"All Events", "Motion Events", "Contact Motion Events", "Non-Motion Only", "All With Errors",
               "Final Event"},
              s);
  option_menu(&items[kBreakAfter], "Break After", &s->break_after,
              {"Off", "All Events Listed", "All Motion Events Listed", "Listed Events Having Errors",
               "Final Event If Listed"},
              s);
  MT_initialize_item(&items[22], MT_KIND_SEPARATOR, "");
  integer(&items[kMfPosition], "MF Position #", &s->mf_position, s);
  button(&items[kAddTool], "Add MF__debug_tool To List", s);
  button(&items[kRemoveMf], "Remove MF", s);
  MT_initialize_item(&items[26], MT_KIND_SEPARATOR, "");
  MF_build_mf_debug_item(items, kMfDebug, 3, &s->debug_status);
  MT_add_callback(&items[kMfDebug], MT_REASON_VALUE_CHANGED, MF_debug_menu_cb, s);
  MT_add_callback(&items[kMfDebug], MT_REASON_ACTIVATED, MF_debug_menu_cb, s);
  MT_initialize_item(&items[28], MT_KIND_PAGE_END, "");
  MT_initialize_item(&items[29], MT_KIND_PAGE_BEGIN, "Misc");
  MT_initialize_item(&items[30], MT_KIND_LABEL, "NURBS Debugging");
  option_menu(&items[kNurbsDebugging], "", &s->nurbs_debugging,
              {"Off", "Curve Creation", "Curve Creation; Deviation Check"}, s);
  MT_initialize_item(&items[32], MT_KIND_SEPARATOR, "");
  button(&items[kTypeSizes], "Size Of Datatypes", s);
  button(&items[kTraceback], "Write Traceback To Syslog", s);
  button(&items[kHelp], "Help", s);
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

int MF_debug_menu(RING_header_s* list) {
  if (!list) return -2;
  MF_debug_end_listing();
  MF_debug_settings_t settings{};
  int answer = 0;
  do {
    MF_debug_load_settings(list, &settings, true);
    answer = MF_debug_menu_dialog(&settings);
    if (answer == kTracebackAnswer) {
      ERROR_note_traceback("mf_debug", __LINE__, "DUE_TO_CALL_TO_MF_debug_cb__traceback");
    } else if (answer == kOptionsAnswer) {
      settings.debug_status = MF_debug_options_dialog();
      MF_set_debug_status(settings.debug_status);
    }
    MF_debug_load_settings(list, &settings, false);
  } while (answer > 0);
  MF_debug_finish_tools(list);
  MF_debug_reserve_views(list);
  MF_debug_end_listing();
  return answer;
}
