/*
 * Serves the generic items 1000 to 1019 in the per-item operations of a dialog. Creation allocates
 * an item's data in the dialog's pool, loading fills it from a wizard variable, building binds
 * toolkit entries to it and storing writes it back; loading and storing do nothing unless a wizard
 * is present. Each build returns the next free entry index, so an item that adds no entry returns
 * the index it was given. Activation matters only for the button that lists the remaining
 * parameters, which runs a second dialog on a copy of the first.
 */
#include "framework/ui_cstd_generic.hpp"

#include <string>

#include "framework/ui_cstd_expand.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/items_list.hpp"
#include "host/cam/output_variables.hpp"
#include "host/cam/wizard.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"

namespace {

constexpr int kMaxListEntries = 400;

// ---- wizard fields -------------------------------------------------------------------

// The wizard variable a field edits: its item text as the CAM core names
// output-manager variables; empty when the text names none.
std::string variable_name(const UI_CSTD_custom_item_s* item) {
  return PARAM_convert_to_zad_var_name(CAM_item_label(*item->id));
}

// Relies on the four field ids being consecutive, 1006 to 1009; an id inserted between them would
// be treated as a field too.
bool is_wizard_field(int id) { return id >= UI_CSTD_ITEM_INTEGER && id <= UI_CSTD_ITEM_TOGGLE; }

int build_wizard_field(MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  // Without a wizard or data the field gets no entry, and the unchanged index lets the next item
  // take its place.
  if (!UI_CAM_ask_wizard() || !item->data) return index;
  MT_item_s& e = entries[index];
  const std::string text(CAM_item_label(*item->id));
  const char* label = text.c_str();
  switch (item->id->id) {
    case UI_CSTD_ITEM_INTEGER:
      MT_initialize_item(&e, MT_KIND_INTEGER, label);
      e.int_value = static_cast<int*>(item->data);
      break;
    case UI_CSTD_ITEM_DOUBLE:
      // A status item without an object: a plain real field.
      UI_CAM_STATUS_add_real(&e, item->data, label, nullptr, -1, UI_CSTD_ITEM_DOUBLE);
      break;
    case UI_CSTD_ITEM_STRING:
      MT_initialize_item(&e, MT_KIND_TEXT, label);
      e.text_value = static_cast<std::string*>(item->data);
      break;
    default:
      MT_initialize_item(&e, MT_KIND_TOGGLE, label);
      e.int_value = static_cast<int*>(item->data);
      break;
  }
  return index + 1;
}

// ---- labels ------------------------------------------------------------------------

struct GenericLabel {
  int id;
  const char* label;  // null: the item shows the text of its list entry
};

constexpr GenericLabel kGenericLabels[] = {
    {UI_CSTD_ITEM_SEPARATOR, ""},
    {UI_CSTD_ITEM_CENTER_LABEL, nullptr},
    {UI_CSTD_ITEM_START_SCROLL, "===  Start Scroll  ==="},
    {UI_CSTD_ITEM_END_SCROLL, "===  End Scroll  ==="},
    {UI_CSTD_ITEM_START_GROUP, "*** Start Group ***"},
    {UI_CSTD_ITEM_END_GROUP, "*** End Group ***"},
    {UI_CSTD_ITEM_INTEGER, "*** Integer ***"},
    {UI_CSTD_ITEM_DOUBLE, "*** Double ***"},
    {UI_CSTD_ITEM_STRING, "*** String ***"},
    {UI_CSTD_ITEM_TOGGLE, "*** Toggle ***"},
    {UI_CSTD_ITEM_START_PAGE, nullptr},
    {UI_CSTD_ITEM_END_PAGE, nullptr},
    {UI_CSTD_ITEM_START_MORE_LESS, "=== Start More/Less ==="},
    {UI_CSTD_ITEM_END_MORE_LESS, "=== End More/Less ==="},
    {UI_CSTD_ITEM_ALL_PARAMETERS, "All other Parameters"},
    {UI_CSTD_ITEM_PICTURE, " Picture"},
    {UI_CSTD_ITEM_CENTER_PIXMAP, nullptr},
    {UI_CSTD_ITEM_START_COLLAPSIBLE, nullptr},
    {UI_CSTD_ITEM_END_COLLAPSIBLE, nullptr},
    {UI_CSTD_ITEM_START_COLLAPSIBLE_2, nullptr},
};

}  // namespace

// Answers 1 for a listed id even if it has no fixed label; the buffer is then left untouched, so
// the caller's text stands. An unlisted id empties the buffer and answers 0. With a null buffer
// the call only tells whether the id is listed.
int UI_CSTD__ask_item_label(UI_CSTD_s*, int item_id, char* buffer) {
  for (const auto& entry : kGenericLabels) {
    if (entry.id != item_id) continue;
    if (entry.label && buffer) platform::copy_bounded(buffer, UI_CSTD_kLabelSize, entry.label);
    return 1;
  }
  if (buffer) buffer[0] = '\0';
  return 0;
}

// The type allocated here is the one that loading, building and storing cast item->data back to,
// so a change for one id must be made in all of them. Items without data of their own get null.
void* UI_CSTD__cre_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  switch (item->id->id) {
    case UI_CSTD_ITEM_INTEGER:
    case UI_CSTD_ITEM_TOGGLE:
      return HOST_POOL_NEW(int, dialog->pool, 0);
    case UI_CSTD_ITEM_DOUBLE:
      return HOST_POOL_NEW(double, dialog->pool, 0.0);
    case UI_CSTD_ITEM_STRING:
      return HOST_POOL_NEW(std::string, dialog->pool);
    case UI_CSTD_ITEM_START_MORE_LESS:
      return UI_CSTD_create_more_less_data(dialog);
    case UI_CSTD_ITEM_PICTURE:
      return UI_CSTD_create_picture_data(dialog);
    case UI_CSTD_ITEM_START_COLLAPSIBLE:
    case UI_CSTD_ITEM_START_COLLAPSIBLE_2:
      return UI_CSTD_create_group_data(dialog);
    default:
      return nullptr;
  }
}

int UI_CSTD__mto_item(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  ZQS::UI_WIZD* wizard = UI_CAM_ask_wizard();
  if (!wizard || !is_wizard_field(item->id->id) || !item->data) return 1;
  std::string name = variable_name(item);
  // A field whose text names no variable keeps the value it already has, which is zero or empty
  // after creation.
  if (name.empty()) return 1;
  switch (item->id->id) {
    case UI_CSTD_ITEM_DOUBLE:
      *static_cast<double*>(item->data) = wizard->ask_real(name);
      break;
    case UI_CSTD_ITEM_STRING: {
      // Starts as a failure, so the field keeps its old text unless the call reports 0.
      int status = 1;
      std::string text = wizard->ask_text(name, &status);
      // The field holds at most 127 characters; a longer text is cut there.
      if (status == 0) *static_cast<std::string*>(item->data) = text.substr(0, UI_CSTD_kWizardTextSize - 1);
      break;
    }
    default:
      *static_cast<int*>(item->data) = wizard->ask_integer(name);
      break;
  }
  return 1;
}

int UI_CSTD__mfr_item(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  ZQS::UI_WIZD* wizard = UI_CAM_ask_wizard();
  if (!wizard || !is_wizard_field(item->id->id) || !item->data) return 1;
  std::string name = variable_name(item);
  if (name.empty()) return 1;  // a text without letters or digits names no variable
  switch (item->id->id) {
    case UI_CSTD_ITEM_DOUBLE:
      wizard->set_real(name, *static_cast<double*>(item->data));
      break;
    case UI_CSTD_ITEM_STRING:
      // The same cut as on loading applies to what the wizard receives; the field itself keeps its
      // full text.
      wizard->set_text(name, static_cast<std::string*>(item->data)->substr(0, UI_CSTD_kWizardTextSize - 1));
      break;
    default:
      wizard->set_integer(name, *static_cast<int*>(item->data));
      break;
  }
  return 1;
}

int UI_CSTD__bld_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  int id = item->id->id;
  const std::string label(CAM_item_label(*item->id));
  const char* text = label.c_str();
  switch (id) {
    case UI_CSTD_ITEM_SEPARATOR:
      MT_initialize_item(&entries[index], MT_KIND_SEPARATOR, "");
      return index + 1;
    case UI_CSTD_ITEM_CENTER_LABEL:
      return UI_CSTD_add_center_label(dialog, entries, text, index);
    case UI_CSTD_ITEM_START_SCROLL: {
      MT_initialize_item(&entries[index], MT_KIND_SCROLL_BEGIN, "");
      // The fallback is 0, so an unset, zero or negative setting leads to the built-in row count.
      int rows = host::customer_default_int("visible_scrollable_items", 0);
      entries[index].upper = rows > 0 ? rows : UI_CSTD_kDefaultScrollRows;
      return index + 1;
    }
    case UI_CSTD_ITEM_END_SCROLL:
      MT_initialize_item(&entries[index], MT_KIND_SCROLL_END, "");
      return index + 1;
    case UI_CSTD_ITEM_START_PAGE:
      MT_initialize_item(&entries[index], MT_KIND_PAGE_BEGIN, text);
      return index + 1;
    case UI_CSTD_ITEM_END_PAGE:
      MT_initialize_item(&entries[index], MT_KIND_PAGE_END, "");
      return index + 1;
    case UI_CSTD_ITEM_ALL_PARAMETERS:
      MT_initialize_item(&entries[index], MT_KIND_BUTTON, "All other Parameters");
      return index + 1;
    case UI_CSTD_ITEM_PICTURE:
      return UI_CSTD_build_picture(dialog, entries, static_cast<UI_CSTD_picture_data_s*>(item->data), index);
    case UI_CSTD_ITEM_CENTER_PIXMAP:
      return UI_CSTD_add_center_pixmap(dialog, entries, text, index);
    case UI_CSTD_ITEM_START_MORE_LESS:
      return UI_CSTD_build_more_less_start(dialog, entries, static_cast<UI_CSTD_more_less_data_s*>(item->data),
                                           index);
    case UI_CSTD_ITEM_END_MORE_LESS:
      return UI_CSTD_build_more_less_end(dialog, item, index);
    case UI_CSTD_ITEM_START_COLLAPSIBLE:
    case UI_CSTD_ITEM_START_COLLAPSIBLE_2:
      // Item 1017 comes up expanded and item 1019 collapsed, but only the first time; after that
      // the remembered state decides.
      return UI_CSTD_build_group_start(dialog, entries, static_cast<UI_CSTD_cg_data_s*>(item->data), text,
                                       id == UI_CSTD_ITEM_START_COLLAPSIBLE, index);
    case UI_CSTD_ITEM_END_COLLAPSIBLE:
      MT_initialize_item(&entries[index], MT_KIND_COLLAPSIBLE_END, "");
      return index + 1;
    default:
      // Ids not handled above, such as the group markers 1004 and 1005, add no entry.
      if (is_wizard_field(id)) return build_wizard_field(entries, item, index);
      return index;
  }
}

int UI_CSTD__act_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  if (item->id->id != UI_CSTD_ITEM_ALL_PARAMETERS) return MT_ANSWER_OK;
  CAM_items_list_s* list = UI_CSTD_ask_other_items(dialog);
  // The list holds its two scroll markers even when nothing else qualifies, so a count of 2 means
  // there is nothing to show.
  if (!list || list->count <= 2) {
    mtInformationDialog("All other Parameter Info.",
                        {"There are no more Parameters to show. All Parameters are currently shown."});
    return MT_ANSWER_OK;
  }
  return UI_CSTD__create_all_para_dialog(dialog, list);
}

// Collects the available entries that are neither generic nor in the customised list, between a
// scroll start and a scroll end. With 4003, 4127 and 4199 available, none of them generic, and
// 4127 customised, the result is 1002, 4003, 4199, 1003.
CAM_items_list_s* UI_CSTD_ask_other_items(UI_CSTD_s* dialog) {
  // Only parameter-dialog classes give lists by mode (entry 113).
  auto lists = UI_PARAM_is_param_dialog(dialog) ? descriptor_entry<113>(dialog->descriptor) : nullptr;
  // For a dialog of another class, or one whose entry 113 is null, both lists stay null and the
  // result is just the two markers.
  CAM_items_list_s* available = lists ? lists(dialog, UI_PARAM_LIST_AVAILABLE) : nullptr;
  CAM_items_list_s* customised = lists ? lists(dialog, UI_PARAM_LIST_CUSTOMISED) : nullptr;
  auto* result = HOST_POOL_NEW(CAM_items_list_s, dialog->pool);
  result->items = HOST_POOL_NEW_ARRAY(CAM_item_id_s, dialog->pool, kMaxListEntries);
  result->count = 0;
  // With a list missing or empty there is nothing to compare, so whatever is available is taken,
  // generic items included.
  bool take_all = !available || available->count <= 0 || !customised || customised->count <= 0;
  // A copy is framed, never the class's own list; entries that would not fit
  // between the two scroll markers are left out.
  UI_CSTD_set_item_id(&result->items[result->count++], UI_CSTD_ITEM_START_SCROLL, "");
  // The limit keeps one slot for the end marker: the start marker sits at 0, at most 398 entries
  // fill 1 to 398, and the end marker takes 399 at the latest.
  for (int i = 0; available && i < available->count && result->count < kMaxListEntries - 1; ++i) {
    const CAM_item_id_s& entry = available->items[i];
    bool customised_holds = false;
    // Testing take_all first also protects the access to customised, which may be null when it is
    // set.
    for (int k = 0; !take_all && k < customised->count; ++k)
      if (customised->items[k].id == entry.id) customised_holds = true;
    if (!take_all && (UI_CSTD_is_generic_item(entry.id) || customised_holds)) continue;
    result->items[result->count++] = entry;
  }
  UI_CSTD_set_item_id(&result->items[result->count++], UI_CSTD_ITEM_END_SCROLL, "");
  return result;
}

int UI_CSTD__create_all_para_dialog(UI_CSTD_s* dialog, CAM_items_list_s* list) {
  auto copy_fn = UI_CSTD_entry<26>(dialog);
  // The copy gets a pool of its own, while the list stays in the calling dialog's pool. The run
  // keeps pointers to the list's entries, so the list must outlive it.
  platform::PoolGuard pool("UI_CSTD-UI_CSTD__create_all_para_dialog");
  UI_CSTD_s* copy = copy_fn ? copy_fn(dialog, pool.get()) : nullptr;
  // A class without a copy operation, or a copy that fails, opens no dialog and answers OK.
  if (!copy) return MT_ANSWER_OK;
  int answer = MT_ANSWER_OK;
  do {
    // Cleared before each run so that only a request made during that run repeats the loop; a flag
    // left from the previous pass would count as a new request.
    copy->rebuild_dialog = 0;
    answer = UI_CSTD_entry<50>(copy)(copy, list->items, list->count, nullptr, "All other Parameters",
                                     "specify other Parameters", nullptr);
  } while (copy->rebuild_dialog);
  return answer;
}
