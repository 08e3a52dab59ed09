#include "param_items/ui_param_feed_items.hpp"

#include <algorithm>
#include <iterator>
#include <memory>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/legacy/common_blocks.hpp"

namespace {

using ZQS::PARAM;

constexpr int kFeedItem = 4000;
constexpr int kFeedSideCutItem = 4043;
constexpr int kFeedCreated = 1;         // the creation-field code of Feed
constexpr int kFeedSideCutCreated = 2;  // the creation-field code of Feed Side Cut
constexpr int kSideCutFeed = 9;         // the attribute of the side-cut feed value
constexpr int kPlainField = -1;         // a field bound to no attribute
constexpr int kAcomInch = 2;            // acom's unit code of an inch part

// Placement of the field and the menu in the row of the "Side Cut" label.
constexpr int kAttachAfter = MT_ATTR_ATTACH_TOP_WIDGET;  // (side, entry): placed beside an earlier entry
constexpr int kAttachForm = MT_ATTR_ATTACH_FORM;
constexpr int kFieldColumns = 18;  // the field's width in characters
constexpr int kSideCutFieldColumns = 7;

// ---- Feed (4000) ------------------------------------------------------------------------

// Feed's data is one int that nothing reads: the feeds and speeds dialog
// edits the object itself.
void* create_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  item->created = kFeedCreated;
  return UI_PARAM_NEW_ITEM_DATA(int, dialog);
}

int build_feed(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Feed");
  entries[index].pixmap = "feedsspeeds";
  return index + 1;
}

// ---- Feed Side Cut (4043) -------------------------------------------------------------------

// The unit menu speaks the part's units: acom's unit code 2 is an inch part.
constexpr const char* kInchUnits[] = {"##817None", "ipm", "ipr"};
constexpr const char* kMetricUnits[] = {"##818None", "mmpm", "mmpr"};
constexpr int kUnitCount = static_cast<int>(std::size(kInchUnits));

std::shared_ptr<ZQS::CPARAM_feed_value> side_cut_feed(const PARAM& object) {
  if (!object.defines(kSideCutFeed)) return nullptr;
  return std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(object.ask_subobject(kSideCutFeed));
}

UI_PARAM_feed_side_cut_s* side_cut_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_feed_side_cut_s*>(item ? item->data : nullptr);
}

void* create_side_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  item->created = kFeedSideCutCreated;
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_feed_side_cut_s, dialog);
}

int load_side_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* object = UI_PARAM_item_object(dialog);
  UI_PARAM_feed_side_cut_s* data = side_cut_of(item);
  if (!object || !data) return 1;
  const auto feed = side_cut_feed(*object);
  if (!feed) return 1;  // the data stay as they are
  data->value = feed->value();
  data->stored_unit = feed->unit();
  data->substituted = feed->unit() >= 0 && feed->unit() < kUnitCount ? 0 : 1;
  data->unit = data->substituted ? 0 : feed->unit();
  return 1;
}

// A changed rate or unit is written into the object's own feed value: an
// inherited one is copied first, so the group's feed stays as it is.
int store_side_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  PARAM* object = UI_PARAM_item_object(dialog);
  UI_PARAM_feed_side_cut_s* data = side_cut_of(item);
  if (!object || !data) return 1;
  const auto stored = side_cut_feed(*object);
  if (!stored) return 1;
  // "None" left on a unit that is none of the options keeps that unit.
  const int unit = data->substituted && data->unit == 0 ? data->stored_unit : data->unit;
  if (!UI_PARAM_differs(data->value, stored->value()) && unit == stored->unit()) return 1;
  auto own = ZQS::CPARAM_feed_valueFactory::dup(*stored);
  own->set_value(data->value);
  own->set_unit(unit);
  object->set_subobject(kSideCutFeed, own);
  object->notify_change(ZQS::PARAM_kNoticeAttributeChanged, kSideCutFeed);
  return 1;
}

int build_side_cut(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_feed_side_cut_s* data = side_cut_of(item);
  if (!data) return index;
  MT_item_s& label = entries[index];
  MT_item_s& field = entries[index + 1];
  MT_item_s& menu = entries[index + 2];
  MT_initialize_item(&label, MT_KIND_LABEL, "Side Cut");
  UI_CAM_STATUS_add_real(&field, &data->value, "", nullptr, kPlainField, kFeedSideCutItem);
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "");
  menu.int_value = &data->unit;
  const auto& units = acom().units == kAcomInch ? kInchUnits : kMetricUnits;
  menu.options.assign(std::begin(units), std::end(units));
  // One row: the field and the menu follow the label.
  mtVaAddExtendedAttributes(&field, {{kAttachAfter, {MT_ATTACH_SIDE_LEFT, index}},
                                     {kAttachForm, {MT_ATTACH_SIDE_TOP}},
                                     {kFieldColumns, {kSideCutFieldColumns}}});
  mtVaAddExtendedAttributes(&menu, {{kAttachAfter, {MT_ATTACH_SIDE_LEFT, index + 1}},
                                    {kAttachForm, {MT_ATTACH_SIDE_TOP}}});
  return index + 3;
}

// Rows in ascending id order.
constexpr UI_PARAM_item_row_s kRows[] = {
    {kFeedItem, {create_feed, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, build_feed, UI_PARAM__act_feed}},
    {kFeedSideCutItem,
     {create_side_cut, nullptr, load_side_cut, store_side_cut, build_side_cut, UI_PARAM__act_feed_side_cut}},
};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_feed_item(int item_id) { return UI_PARAM_find_item_row(kRows, item_id); }
