// The Holder button and the holder's section list. The sections are core
// objects; the tool keeps their tags in order in attribute 1062, and the list
// shows one row per section keyed by its tag.
#include "tools/ui_cutter_holder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/items_list.hpp"
#include "host/cam/param.hpp"
#include "host/geom/math.hpp"
#include "host/geom/update.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter_value_items.hpp"
#include "tools/ui_holder_lib.hpp"

namespace {

using ZQS::PARAM;
using ZQS::Tag;

// The ids below are the entries of the holder sub-dialog, laid out in the order
// activate_holder_button lists them. The section list's id is also handed to the real fields that
// build_sections creates.
constexpr int kHolderBitmapItem = 8093;
constexpr int kSectionListItem = 8092;
constexpr int kSeparatorItem = 1000;
constexpr int kDescriptionItem = 8110;
constexpr int kReferenceItem = 8109;
constexpr int kRetrieveItem = 8111;
constexpr int kExportItem = 8112;

// ---- Holder button (8023) ---------------------------------------------------------------

void* create_int(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return UI_PARAM_NEW_ITEM_DATA(int, dialog); }

// The button carries no values, so its load and store do nothing and all the work happens in
// activate_holder_button.
int build_holder_button(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  // Without a callback the button ends the event loop with its index.
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Holder");
  return index + 1;
}

// The sub-dialog's OK and Apply: the typed values go into the dialog data
// and through the items' model-from, so that a refused value keeps the
// dialog open for the user to correct.
int holder_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* head = static_cast<UI_CSTD_s*>(client);
  // The typed values must reach the items' data first, because the call after this reads that data
  // and not the fields on the screen.
  if (cb && cb->dialog) MT_update_dialog_data(cb->dialog);
  return head ? UI_CSTD_entry<57>(head)(head) : 1;
}

// Adds no entries of its own, so the index goes back unchanged; its one effect is to register
// holder_ok for OK and Apply, with the dialog as client data.
int holder_trailer(UI_CSTD_s* dialog, MT_item_s*, int index) {
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_OK_APPLY, holder_ok, dialog);
  return index;
}

int activate_holder_button(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  // The size must match the number of rows in the list below: the loop writes one id per row, and
  // std::size(items) is the count passed to the sub-dialog.
  CAM_item_id_s items[7];
  const std::pair<int, const char*> list[] = {{kHolderBitmapItem, "Tool Holder Bitmap"},
                                              {kSectionListItem, "Holder"},
                                              {kSeparatorItem, ""},
                                              {kDescriptionItem, "Holder Description"},
                                              {kReferenceItem, "Holder Library Reference"},
                                              {kRetrieveItem, "Retrieve Holder from Library"},
                                              {kExportItem, "Export Holder to Library"}};
  for (std::size_t k = 0; k < std::size(list); ++k) UI_CSTD_set_item_id(&items[k], list[k].first, list[k].second);
  int answer = MT_ANSWER_CANCEL;
  {
    // The guard lives in its own block so that the holder's help context ends with the sub-dialog,
    // before the answer is translated.
    platform::HelpContextGuard help("UI_CAM_TOOL_HOLDER");
    answer = UI_PARAM__run_subdialog(UI_PARAM_of(dialog), items, static_cast<int>(std::size(items)), holder_trailer,
                                     "Holder", "Specify Holder parameters");
  }
  // Cancel and Back are translated to the holder's own results; every other answer is passed on as
  // it came.
  if (answer == MT_ANSWER_CANCEL) return UI_CUTTER_kHolderCancel;
  if (answer == MT_ANSWER_BACK) return UI_CUTTER_kHolderBack;
  return answer;
}

// ---- the section list (8092) ------------------------------------------------------------

enum Value : int { kDiameter = 0, kLength = 1, kTaper = 2, kRadius = 3, kValues = 4 };
// The order must match kButtonLabels, since button_pressed compares the pressed button's position
// with these values.
enum Button : int { kAdd = 0, kModify = 1, kDelete = 2 };
constexpr const char* kButtonLabels[] = {"Add", "Modify", "Delete"};
// Indexed by Value, as are SectionData::values and the four consecutive entry fields. A new value
// has to be added in the same position in each of them.
constexpr const char* kValueLabels[kValues] = {"(D) Diameter", "(L) Length", "(B) Taper Angle",
                                               "(R1) Corner Radius"};
constexpr int kEntries = 8;
// Bound below which an edit field counts as zero in all_zero: 1e-11 is zero, 0.001 is not.
constexpr double kZero = 1e-10;

// Pairs a result code of the section check, or the offset refusal of store_sections, with the
// field name and the text shown to the user.
struct Message {
  int code;
  const char* field;
  const char* text;
};
constexpr Message kMessages[] = {
    {HOLDER_BAD_CORNER_RADIUS, "Corner Radius", "Enter a value greater than or equal to zero."},
    {HOLDER_BAD_LENGTH, "Length", "Enter a value greater than zero."},
    {HOLDER_BAD_DIAMETER, "Diameter", "Enter a value greater than zero."},
    {HOLDER_BAD_TAPER_ANGLE, "Taper Angle", "Enter a value in the range -90 to 90 degrees."},
    {HOLDER_BAD_OFFSET, "Offset", "Enter a value greater than or equal to zero."},
    {HOLDER_TAPER_TOO_SMALL, "Taper Angle", "The taper angle is too small for the diameter and length."},
};

// A code without a row in kMessages still brings up a message, with null for both the field and
// the text.
void show_message(int code) {
  auto it = std::find_if(std::begin(kMessages), std::end(kMessages), [code](const Message& m) { return m.code == code; });
  if (it == std::end(kMessages))
    MT_input_validation_message(nullptr, nullptr);
  else
    MT_input_validation_message(it->field, it->text);
}

// Data shared by the list item's callbacks, its load and its store. The fields edit one section at
// a time, the one `current` names; the sections themselves belong to the core and are looked up by
// tag whenever they are needed.
struct SectionData {
  double values[kValues];  // the edit fields; the taper angle in degrees
  double offset;
  int list_index;
  // This index and the two below are dialog positions recorded by build_sections. They are needed
  // to address the entries later, when only the dialog and this data are at hand.
  int offset_index;
  int values_index;  // the first of the four fields
  int buttons_index;
  // Number of the last row, so the next appended section gets count + 1. It is set anew when the
  // list is created and after a delete.
  int count;
  // Tag of the section the fields edit, 0 when there is none.
  Tag current;
  UI_CSTD_s* dialog;
  // Null while no dialog is up; the helpers that write to the screen test it and then do nothing.
  MT_dialog_s* shown;
  // Created in list_created, deleted in list_destroyed, null in between.
  ZQS::EASYTL_app* app;
};

SectionData* data_of(UI_CSTD_custom_item_s* item) { return item ? static_cast<SectionData*>(item->data) : nullptr; }

// A null section clears all four fields. Together with modify's early return for four zeros, this
// lets an empty form be stored without adding a section.
void load_section(SectionData& d, const ZQS::HOLDER_section* section) {
  d.values[kDiameter] = section ? section->diameter : 0.0;
  d.values[kLength] = section ? section->length : 0.0;
  d.values[kTaper] = section ? section->taper_angle * UI_CUTTER_kDegreesPerRadian : 0.0;
  d.values[kRadius] = section ? section->corner_radius : 0.0;
}

// The four values into the fields of the dialog that is up.
void show_values(SectionData& d) {
  if (!d.shown) return;
  // Relies on the four fields being consecutive entries in the order of Value: with values_index
  // 13, the taper angle is entry 15.
  for (int v = 0; v < kValues; ++v) mtSetItemReal(d.shown, d.values_index + v, d.values[v]);
}

void set_button_sensitivity(SectionData& d) {
  if (!d.shown) return;
  // Modify and Delete need at least one row. Add is left alone, as it works on an empty list too.
  const bool rows = d.app && d.app->RowCount() > 0;
  MT_set_option_sensitivity(d.shown, d.buttons_index, kModify, rows);
  MT_set_option_sensitivity(d.shown, d.buttons_index, kDelete, rows);
}

// Row texts are formed whole, however many digits the number has.
void add_row(SectionData& d, const ZQS::HOLDER_section& section, int number) {
  // Without a list the section is still kept in the tool; just the row is skipped.
  if (!d.app) return;
  const Tag tag = section.GetTag();
  // The tag is the row's key, which is how row_selected finds the section again. The row's own
  // text fills column 0, so the cells set next start at column 1.
  d.app->AddRow(tag, std::to_string(number).c_str());
  d.app->SetCellText(tag, 1, platform::format("%.4f", section.diameter).c_str());
  d.app->SetCellText(tag, 2, platform::format("%.4f", section.length).c_str());
}

int validate(const SectionData& d) {
  // The taper angle goes to the check in degrees, as typed, unlike the section, which holds
  // radians. The offset is passed as 0.0 because it belongs to the whole holder and store_sections
  // checks it separately.
  const HOLDER_section_data_s record{d.values[kDiameter], d.values[kLength], d.values[kTaper], d.values[kRadius], 0.0};
  return HOLDER_validate_section(&record);
}

// Writes without checking, so callers run validate first. The angle is converted back to radians:
// 45 degrees is stored as about 0.7854.
void set_section(ZQS::HOLDER_section& section, const SectionData& d) {
  section.diameter = d.values[kDiameter];
  section.length = d.values[kLength];
  section.taper_angle = d.values[kTaper] * UI_CUTTER_kRadiansPerDegree;
  section.corner_radius = d.values[kRadius];
}

// A new section of the edit values, appended to the tool and the list and
// made current.
void append_section(SectionData& d, PARAM& tool) {
  ZQS::HOLDER_section* section = ZQS::HOLDERFactory::object(&tool);
  // The section gets its values before add_row, which forms the row's texts from the section and
  // not from the edit fields.
  set_section(*section, d);
  const Tag tag = section->GetTag();
  tool.append_tags(HOLDER_SECTIONS_ATT, 1, &tag);
  add_row(d, *section, ++d.count);
  d.current = tag;
  if (d.app) d.app->SelectRow(tag);
}

bool all_zero(const SectionData& d) {
  return std::all_of(std::begin(d.values), std::end(d.values), [](double v) { return std::fabs(v) <= kZero; });
}

bool differs(const ZQS::HOLDER_section& section, const SectionData& d) {
  // The angles are compared in radians with the number tolerance, the three lengths with the
  // length tolerance. A difference equal to the tolerance is no change, so the small error of
  // converting degrees back and forth does not mark an untouched section as modified.
  const double length_tolerance = EQ_ask_length_tolerance();
  return std::fabs(section.diameter - d.values[kDiameter]) > length_tolerance ||
         std::fabs(section.length - d.values[kLength]) > length_tolerance ||
         std::fabs(section.corner_radius - d.values[kRadius]) > length_tolerance ||
         std::fabs(section.taper_angle - d.values[kTaper] * UI_CUTTER_kRadiansPerDegree) > EQ_ask_number_tolerance();
}

// Modify's update: nothing for four zeros; otherwise the values are checked
// and written to the current section (a new one when none is current).
// Answers 0 when the check refused them (its message shown), 1 otherwise;
// `changed` tells whether a section changed or was made.
int modify(SectionData& d, PARAM& tool, bool* changed) {
  *changed = false;
  // Comes before the check because OK also passes through here: a holder without sections shows
  // four zeros, and these must not be taken as a wrong entry.
  if (all_zero(d)) return 1;
  if (const int code = validate(d); code != 0) {
    show_message(code);
    return 0;
  }
  // No section is found when nothing is current or the tag no longer leads to one; the values then
  // become a new section instead of being lost.
  ZQS::HOLDER_section* section = d.current ? ZQS::HOLDER_ask_section(d.current) : nullptr;
  if (!section) {
    append_section(d, tool);
    *changed = true;
    return 1;
  }
  // Equal values answer 1 with `changed` still false, so pressing OK on an untouched section sends
  // no change notice.
  if (!differs(*section, d)) return 1;
  set_section(*section, d);
  if (d.app) {
    // The texts are padded to eight characters and cut there: 12.5 gives " 12.5000" and 1234.5
    // gives "1234.500".
    d.app->SetCellText(d.current, 1, platform::format("%8.4f", section->diameter).substr(0, 8).c_str());
    d.app->SetCellText(d.current, 2, platform::format("%8.4f", section->length).substr(0, 8).c_str());
  }
  *changed = true;
  return 1;
}

// Answers whether a section was deleted, which button_pressed uses to decide on the change notice.
bool delete_current(SectionData& d, PARAM& tool) {
  if (!d.current) return false;
  const Tag deleted = d.current;
  UPDATE_log_entity_to_delete(deleted);
  // The update carries out the logged deletion. It has to run before the tool's tag list is read
  // below, since the count and the new current section are taken from that list.
  UPDATE_do_update();
  if (d.app) d.app->DeleteRow(deleted);
  std::vector<Tag> tags = tool.ask_tag_list(HOLDER_SECTIONS_ATT);
  d.count = static_cast<int>(tags.size());
  if (d.app) {
    int number = 1;
    // Closes the gap in the numbering: after the second of three rows is deleted, the rows
    // numbered 1 and 3 become 1 and 2.
    for (Tag key : d.app->Keys()) d.app->SetCellText(key, 0, std::to_string(number++).c_str());
  }
  // The last remaining section becomes current wherever the deleted one stood; with none left the
  // tag is 0.
  d.current = tags.empty() ? 0 : tags.back();
  load_section(d, ZQS::HOLDER_ask_section(d.current));
  show_values(d);
  if (d.app) d.app->SelectRow(d.current);
  return true;
}

int button_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<SectionData*>(client);
  PARAM* tool = d ? UI_PARAM_item_object(d->dialog) : nullptr;
  if (!d || !tool || !cb || !cb->dialog || !call) return 0;
  // Set before any action, since the helpers reach the dialog's fields and buttons through it.
  d->shown = cb->dialog;
  bool changed = false;
  switch (call->int_value) {
    case kAdd:
      // Brings the typed values into the data before they are checked. Delete has no need of this,
      // as it goes by the current tag alone.
      MT_update_dialog_data(cb->dialog);
      // Unlike Modify, Add has no exception for four zeros: the values go to the check whatever
      // they are, and a refusal leaves the tool and the list as they were.
      if (const int code = validate(*d); code != 0) {
        show_message(code);
      } else {
        append_section(*d, *tool);
        changed = true;
      }
      break;
    case kModify:
      MT_update_dialog_data(cb->dialog);
      modify(*d, *tool, &changed);
      break;
    case kDelete: changed = delete_current(*d, *tool); break;
    default: break;
  }
  // Runs after every button, because the first Add and the last Delete change whether there are
  // rows to modify or delete.
  set_button_sensitivity(*d);
  // One notice per press, sent after the tool and the list agree again, and just when a section
  // was added, changed or deleted.
  if (changed) tool->notify_change(ZQS::PARAM_kNoticeAttributeChanged, HOLDER_SECTIONS_ATT);
  return 1;
}

void row_selected(void* client, Tag key) {
  auto* d = static_cast<SectionData*>(client);
  const ZQS::HOLDER_section* section = ZQS::HOLDER_ask_section(key);
  if (!d || !section) return;
  // From here on Modify and Delete act on this section. Values typed for the previous one and not
  // yet applied are replaced by those loaded next.
  d->current = key;
  load_section(*d, section);
  show_values(*d);
}

// The list's application is made with the dialog's entry and goes with it.
int list_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<SectionData*>(client);
  PARAM* tool = d ? UI_PARAM_item_object(d->dialog) : nullptr;
  if (!d || !tool || !cb || !cb->dialog) return 0;
  d->shown = cb->dialog;
  // A list left from an earlier creation is deleted first, so that the pointer never drops one
  // that still exists.
  if (d->app) d->app->Delete();
  d->app = ZQS::EASYTL_appFactory::Create("Holder");
  d->app->AddColumn("No.", 30);
  d->app->AddColumn("Diameter", 70);
  d->app->AddColumn("Length", 70);
  d->app->SetSelectionCallback(row_selected, d);
  const std::vector<Tag> tags = tool->ask_tag_list(HOLDER_SECTIONS_ATT);
  d->count = 0;
  d->current = 0;  // a section current before may be gone (a retrieved holder)
  for (Tag tag : tags) {
    const ZQS::HOLDER_section* section = ZQS::HOLDER_ask_section(tag);
    // A tag without a section gets no row and uses up no number: of three tags with the middle one
    // missing, the rows are numbered 1 and 2.
    if (!section) continue;
    add_row(*d, *section, ++d->count);
    // Ends on the last section that was found, which is then selected and shown in the fields.
    d->current = tag;
  }
  if (d->current) {
    d->app->SelectRow(d->current);
    load_section(*d, ZQS::HOLDER_ask_section(d->current));
    show_values(*d);
  }
  set_button_sensitivity(*d);
  return 1;
}

int list_destroyed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<SectionData*>(client);
  if (!d) return 0;
  if (d->app) d->app->Delete();
  // Both pointers are cleared because the item's data can be used after the list is gone;
  // store_sections, for one, still calls helpers that test them.
  d->app = nullptr;
  d->shown = nullptr;
  return 1;
}

void* create_sections(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = UI_PARAM_NEW_ITEM_DATA(SectionData, dialog);
  // The toolkit's callbacks receive just this data as client, so it has to carry the dialog from
  // which they get the tool.
  if (d) d->dialog = dialog;
  return d;
}

int load_sections(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  SectionData* d = data_of(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!d || !tool) return 1;
  // With no current section the fields start at zero; list_created fills them later if the tool
  // has sections.
  load_section(*d, d->current ? ZQS::HOLDER_ask_section(d->current) : nullptr);
  d->offset = tool->ask_length(HOLDER_OFFSET_ATT);
  return 1;
}

int store_sections(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  SectionData* d = data_of(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!d || !tool) return 1;
  bool changed = false;
  // OK acts as an implied Modify, so values typed without pressing the button are kept. Answering
  // 0 keeps the dialog open after a refused value.
  if (!modify(*d, *tool, &changed)) return 0;
  if (changed) {
    set_button_sensitivity(*d);
    tool->notify_change(ZQS::PARAM_kNoticeAttributeChanged, HOLDER_SECTIONS_ATT);
  }
  // Zero is accepted and a negative offset refused: -0.5 brings the message, is reset to 0.0 in
  // the data and in the field, and the tool keeps its old offset. A section change made above
  // stays, as it is already written and announced.
  if (d->offset < 0.0) {
    show_message(HOLDER_BAD_OFFSET);
    d->offset = 0.0;
    if (d->shown) mtSetItemReal(d->shown, d->offset_index, 0.0);
    return 0;
  }
  tool->set_length(HOLDER_OFFSET_ATT, d->offset);
  return 1;
}

// Adds eight entries and answers the index after the last. Starting at 10, the list is 10, the
// offset 11, the separator 12, the four values 13 to 16 and the buttons 17, and the answer is 18.
int build_sections(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  SectionData* d = data_of(item);
  if (!d) return index;
  PARAM* tool = UI_PARAM_item_object(dialog);
  d->list_index = index;
  MT_item_s& list = entries[index++];
  MT_initialize_item(&list, MT_KIND_TREE, item->id ? std::string(CAM_item_label(*item->id)).c_str() : "");
  MT_add_callback(&list, MT_REASON_CREATED, list_created, d);
  MT_add_callback(&list, MT_REASON_DESTROYED, list_destroyed, d);
  d->offset_index = index;
  // The offset is tied to its tool attribute, while the four values below are passed without tool
  // or attribute: they belong to whichever section is current.
  UI_CAM_STATUS_add_real(&entries[index++], &d->offset, "(OS) Offset", tool, HOLDER_OFFSET_ATT, kSectionListItem);
  MT_initialize_item(&entries[index++], MT_KIND_SEPARATOR, "");
  d->values_index = index;
  for (int v = 0; v < kValues; ++v)
    UI_CAM_STATUS_add_real(&entries[index++], &d->values[v], kValueLabels[v], nullptr, -1, kSectionListItem);
  d->buttons_index = index;
  MT_item_s& buttons = entries[index++];
  MT_initialize_item(&buttons, MT_KIND_BUTTON_BOX, "");
  buttons.options.assign(std::begin(kButtonLabels), std::end(kButtonLabels));
  MT_add_callback(&buttons, MT_REASON_ACTIVATED, button_pressed, d);
  static_assert(kEntries == 8);
  return index;
}

// ---- Retrieve Holder from Library (8111), Export Holder to Library (8112) -------------

// Buttons without callback: the activate runs once the values are stored.
// Without a holder library they cannot be pressed.
int build_library_button(const char* label, MT_item_s* entries, int index) {
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, label);
  // Asked each time the entry is built, so the button reflects whether a holder library exists at
  // that moment.
  entries[index].sensitive = ZID_arssion_does_holder_lib_exist();
  return index + 1;
}
int build_retrieve(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  return build_library_button("Retrieve from Library", entries, index);
}
int build_holder_export(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  return build_library_button("Export Holder to Library", entries, index);
}

int activate_retrieve(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  // The retrieve can replace the holder's sections, which is why list_created drops the current
  // tag and reads the tool's list afresh.
  if (PARAM* tool = UI_PARAM_item_object(dialog)) UI_HOLDER_retrieve_holder(tool);
  return 0;
}

int activate_holder_export(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!tool) return 0;
  // Each outcome gets a status line, and every result other than exported or unchanged is reported
  // as cancelled. The activate answers 0 in all cases.
  switch (UI_HOLDER_export_holder(tool)) {
    case UI_HOLDER_kExported: mtStatusAreaImmediate("Holder exported to library."); break;
    case UI_HOLDER_kUnchanged: mtStatusAreaImmediate("Holder unchanged.  Library not modified."); break;
    default: mtStatusAreaImmediate("Export cancelled.  Library not modified."); break;
  }
  return 0;
}

}  // namespace

// The three button items differ in their build and activate functions alone; load and store do
// nothing, as a button holds no value of the tool.
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_retrieve_ops = {create_int,           nullptr,        UI_PARAM__do_nothing,
                                                               UI_PARAM__do_nothing, build_retrieve, activate_retrieve};
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_export_ops = {create_int,           nullptr,      UI_PARAM__do_nothing,
                                                             UI_PARAM__do_nothing, build_holder_export, activate_holder_export};
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_button_ops = {create_int,           nullptr,
                                                             UI_PARAM__do_nothing, UI_PARAM__do_nothing,
                                                             build_holder_button,  activate_holder_button};
// The one item here with values to load and store. Its buttons are handled by callbacks while the
// dialog stays up, so its activate is the framework's UI_PARAM__act_zero.
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_sections_ops = {create_sections, nullptr,        load_sections,
                                                               store_sections,  build_sections, UI_PARAM__act_zero};
