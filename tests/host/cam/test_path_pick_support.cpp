// What picking path events needs of the host: bytes saved into an undo step,
// gestures reported only through the owner's mask, and the graphics
// window's gestures on the events of a shown path (the first shown index
// the selection takes, its events as event data); appending to an index list.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/cam/path_display.hpp"
#include "host/cam/undo.hpp"
#include "host/toolkit/selection_record.hpp"
#include "host_test.hpp"
#include "path_events.hpp"
#include "sample_setup.hpp"

namespace path_pick_support_test {
namespace {

class PathPickSupport : public host::testing::HostTest {};

TEST_F(PathPickSupport, SavedBytesComeBackWhenTheStepIsUndone) {
  std::uint64_t slot = 7;
  UNDO_save_bytes(&slot, sizeof slot);  // no mark: nothing is recorded
  const UNDO_mark_t first = UNDO_ZQ_set_mark(UNDO_VISIBLE, "first");
  slot = 11;
  UNDO_save_bytes(&slot, sizeof slot);
  slot = 12;
  UNDO_ZQ_set_mark(UNDO_VISIBLE, "second");
  UNDO_save_bytes(&slot, sizeof slot);
  slot = 13;
  UNDO_save_bytes(nullptr, 8);
  UNDO_save_bytes(&slot, 0);
  ASSERT_EQ(UNDO_ZQ_undo_to_mark(first, nullptr), 1);
  EXPECT_EQ(slot, 11u) << "the earliest save after the mark is written back last";
}

int path_pick_reported = 0;
int path_pick_last = 0;
int path_pick_gesture(ZQUI_selection_s*, int gesture, void* context) {
  ++path_pick_reported;
  path_pick_last = gesture;
  return *static_cast<int*>(context);
}
// Takes every object but the one whose tag is in `refused`.
tag_t path_pick_refused = NULL_TAG;
int path_pick_filter(ZQUI_selection_s*, tag_t object, void*) { return object != path_pick_refused; }

TEST_F(PathPickSupport, GesturesOnShownPathsByTheOwnersMask) {
  host::testing::SampleSession sample;
  CAM_tool_path source;
  for (int i = 0; i < 6; ++i) source.append(host::testing::motion_event(PATH_MOTION_CUT, i, 0, 0));
  ZQS::PATH_entity* path = OPR_expand_given_path(sample.objects().cavity_mill, &source);
  std::vector<PATH_event_s*> ev;
  for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e)) ev.push_back(e);
  ZQS::PTHDSP* list = PTHDSP_create_index_list(nullptr, ev[0], ev[2], path, 2, false, sample.objects().cavity_mill);
  // Appending: not without a list, nor backwards; then 3 to 5 in ranges of two.
  EXPECT_FALSE(PTHDSP_append_index_list(nullptr, ev[3], ev[5], 2, false));
  EXPECT_FALSE(PTHDSP_append_index_list(list, ev[5], ev[3], 2, false));
  ASSERT_TRUE(PTHDSP_append_index_list(list, ev[3], ev[5], 2, false));
  std::vector<std::pair<PATH_event_s*, PATH_event_s*>> ranges;
  for (ZQS::PTHDSP* r = list; r; r = r->next) ranges.emplace_back(r->first, r->last);
  EXPECT_EQ(ranges, (std::vector<std::pair<PATH_event_s*, PATH_event_s*>>{
                        {ev[0], ev[1]}, {ev[2], ev[2]}, {ev[3], ev[4]}, {ev[5], ev[5]}}));
  PTHDSP_display_perm_list(list);

  ZQUI_selection_s selection;
  int answer = 5;
  SEL_register_gesture_cb(&selection, SEL_GESTURE_BIT_SINGLE | SEL_GESTURE_BIT_PRESELECT, path_pick_gesture, &answer);
  selection.filter_cb = path_pick_filter;
  // Without entity type 126 nothing is picked.
  EXPECT_EQ(host::cam::path_gesture(&selection, SEL_GESTURE_PICK, {ev[1]}), 0);
  EXPECT_EQ(path_pick_reported, 0);
  const int types[] = {ENTITY_PATH_DISPLAY};
  SEL_enable_types(&selection, 1, types);
  EXPECT_EQ(host::cam::path_gesture(&selection, SEL_GESTURE_PICK, {ev[1]}), 1);
  EXPECT_EQ(path_pick_last, SEL_GESTURE_PICK);
  ASSERT_EQ(selection.objects.size(), 1u);
  EXPECT_EQ(selection.objects[0].tag, list->GetTag());
  EXPECT_EQ(selection.objects[0].type, ENTITY_PATH_DISPLAY);
  ASSERT_NE(SEL_ask_event_data(&selection, list->GetTag()), nullptr);
  EXPECT_EQ(*SEL_ask_event_data(&selection, list->GetTag()), std::vector<PATH_event_s*>{ev[1]});
  // A refused index: the event finds nothing.
  path_pick_refused = list->next->next->GetTag();
  EXPECT_EQ(host::cam::path_gesture(&selection, SEL_GESTURE_UNPICK, {ev[3]}), 0);
  EXPECT_EQ(host::cam::path_gesture(&selection, SEL_GESTURE_UNPICK, {ev[5]}), 1);
  EXPECT_EQ(selection.deselected, std::vector<tag_t>{list->next->next->next->GetTag()});
  // Picks of many are not in the mask: the objects are picked, nobody is told.
  const int reported = path_pick_reported;
  EXPECT_EQ(host::cam::path_gesture(&selection, SEL_GESTURE_PICK_MANY, {ev[0], ev[1], ev[2]}), 3);
  EXPECT_EQ(path_pick_reported, reported);
  EXPECT_EQ(*SEL_ask_event_data(&selection, list->GetTag()), (std::vector<PATH_event_s*>{ev[0], ev[1]}));
  // The preselection: the object under the cursor with its event.
  EXPECT_EQ(host::cam::path_gesture(&selection, SEL_GESTURE_PRESELECT, {ev[2]}), 1);
  EXPECT_EQ(SEL_ask_preselected(&selection), list->next->GetTag());
  EXPECT_EQ(SEL_report_gesture(&selection, SEL_GESTURE_PRESELECT_LEAVE), 5);
  EXPECT_EQ(SEL_report_gesture(&selection, SEL_GESTURE_PRESELECT_CLEAR), -1);
  EXPECT_EQ(SEL_report_gesture(&selection, 99), -1);
  SEL_free_event_data(&selection, list->GetTag());
  EXPECT_EQ(SEL_ask_event_data(&selection, list->GetTag()), nullptr);
  PTHDSP_delete_index_list(list, 0);
  OPR_delete_path_and_link(path);
}

}  // namespace
}  // namespace path_pick_support_test
