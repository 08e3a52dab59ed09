// Saving and restoring an object's display layout: views saved under names
// made from the object's name (the earlier ones deleted), the layout under
// the given name, the layers on request; every failure leaves the part and
// the object as they were and no undo mark behind; the restore sets the
// masks only when the selectable mask differs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/cam/name_iterator.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/turning_ipw.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/layouts.hpp"
#include "host/legacy/layers.hpp"
#include "host_test.hpp"
#include "operation/param_view_state.hpp"

namespace view_state_test {

using ZQS::PARAM;
using Mask = std::vector<int>;

Mask mask_of(int first) {
  Mask mask(LAYER_MASK_WORDS, -1);
  mask[0] = first;
  return mask;
}

class ViewStateTest : public host::testing::HostTest {
 protected:
  // A layout of one view of its own, made current.
  void open_single_view_layout() {
    const tag_t view = host::geom::add_view("WORK");
    const tag_t layout = host::geom::add_layout("SINGLE", {view}, false);
    ASSERT_EQ(DSS_LYT_open_layout(layout, 1, 1.0, 1), 0);
  }
  static tag_t view(const std::string& name) { return host::geom::find_display_object(VIEW_OBJECT_TYPE, name); }
  static tag_t layout(const std::string& name) { return host::geom::find_display_object(LAYOUT_OBJECT_TYPE, name); }
  static std::vector<std::string> names(const std::vector<tag_t>& tags) {
    std::vector<std::string> out;
    for (tag_t t : tags) out.push_back(host::geom::display_object_name(t));
    return out;
  }
  int save(const char* name, int layers = 0) {
    char buffer[133] = {};
    std::snprintf(buffer, sizeof buffer, "%s", name);
    return PARAM_save_view_state(&op, buffer, layers);
  }

  PARAM op{"OP1", CAM_CLASS_PMOP_CV};
};

// The first save names the view OP1_VIEW1; the second finds that name taken,
// saves OP1_VIEW2 and deletes OP1_VIEW1, which the object saved before.
TEST_F(ViewStateTest, EachSaveNamesTheViewsAfterTheObjectAndDeletesTheOnesSavedBefore) {
  open_single_view_layout();
  ASSERT_EQ(save("OP1_LAY1"), 1);
  EXPECT_NE(view("OP1_VIEW1"), NULL_TAG);
  EXPECT_EQ(op.ask_tag_list(PARAM_kViewSavedViews), (std::vector<ZQS::Tag>{view("OP1_VIEW1")}));
  EXPECT_EQ(op.ask_string(PARAM_kViewLayoutName), "OP1_LAY1");
  EXPECT_EQ(DISPLAY_ask_current_layout(), layout("OP1_LAY1"));
  EXPECT_EQ(names(host::geom::layout_views(layout("OP1_LAY1"))), (std::vector<std::string>{"OP1_VIEW1"}));

  ASSERT_EQ(save("OP1_LAY2"), 1);
  EXPECT_EQ(view("OP1_VIEW1"), NULL_TAG) << "the view saved before is deleted";
  EXPECT_NE(view("OP1_VIEW2"), NULL_TAG);
  EXPECT_EQ(op.ask_tag_list(PARAM_kViewSavedViews), (std::vector<ZQS::Tag>{view("OP1_VIEW2")}));
  EXPECT_EQ(op.ask_string(PARAM_kViewLayoutName), "OP1_LAY2");
  EXPECT_EQ(UNDO_ask_mark_count(), 0) << "no mark of the saves stays";
}

// A layout of four views gets four numbered views; names another object
// (or anything else) holds already are stepped over.
TEST_F(ViewStateTest, EveryViewOfTheLayoutIsSavedUnderTheNextFreeNumber) {
  host::geom::add_view("OP1_VIEW2");
  ASSERT_EQ(save("OP1_LAY1"), 1);
  EXPECT_EQ(names(host::geom::layout_views(layout("OP1_LAY1"))),
            (std::vector<std::string>{"OP1_VIEW1", "OP1_VIEW3", "OP1_VIEW4", "OP1_VIEW5"}));
  EXPECT_EQ(names(op.ask_tag_list(PARAM_kViewSavedViews)),
            (std::vector<std::string>{"OP1_VIEW1", "OP1_VIEW3", "OP1_VIEW4", "OP1_VIEW5"}));
}

// Saving under the current layout's own name keeps that layout (same tag);
// saving under the name of another layout replaces it.
TEST_F(ViewStateTest, TheCurrentLayoutKeepsItsNameAndAnotherOfThatNameIsReplaced) {
  open_single_view_layout();
  ASSERT_EQ(save("OP1_LAY1"), 1);
  const tag_t first = layout("OP1_LAY1");
  ASSERT_EQ(save("OP1_LAY1"), 1);
  EXPECT_EQ(layout("OP1_LAY1"), first);
  EXPECT_EQ(DISPLAY_ask_current_layout(), first);
  EXPECT_EQ(names(host::geom::layout_views(first)), (std::vector<std::string>{"OP1_VIEW2"}));

  const tag_t other = host::geom::add_layout("OTHER", {view("OP1_VIEW2")}, false);
  ASSERT_EQ(save("OTHER"), 1);
  EXPECT_FALSE(host::geom::display_object_exists(other)) << "the other layout of that name is deleted";
  ASSERT_NE(layout("OTHER"), NULL_TAG);
  EXPECT_EQ(DISPLAY_ask_current_layout(), layout("OTHER"));
}

// Earlier views that another action marked deleted, or that are gone, are
// not deleted again; the list is replaced all the same.
TEST_F(ViewStateTest, EarlierViewsMarkedDeletedOrGoneAreLeftAlone) {
  open_single_view_layout();
  const tag_t marked = host::geom::add_view("MARKED");
  host::geom::mark_view_deleted(marked);
  op.set_tag_list(PARAM_kViewSavedViews, {marked, 999999u});
  ASSERT_EQ(save("OP1_LAY1"), 1);
  EXPECT_TRUE(host::geom::display_object_exists(marked));
  EXPECT_EQ(names(op.ask_tag_list(PARAM_kViewSavedViews)), (std::vector<std::string>{"OP1_VIEW1"}));
}

TEST_F(ViewStateTest, TheLayersAreStoredOnlyOnRequest) {
  host::geom::set_work_layer(7);
  host::geom::set_layer_masks(mask_of(3).data(), mask_of(5).data());
  ASSERT_EQ(save("OP1_LAY1", 0), 1);
  EXPECT_FALSE(op.has_own(PARAM_kViewWorkLayer));
  EXPECT_FALSE(op.has_own(PARAM_kViewSelectableMask));
  EXPECT_FALSE(op.has_own(PARAM_kViewVisibleMask));
  ASSERT_EQ(save("OP1_LAY2", 1), 1);
  EXPECT_EQ(op.ask_int(PARAM_kViewWorkLayer), 7);
  EXPECT_EQ(op.ask_int_list(PARAM_kViewSelectableMask), mask_of(3));
  EXPECT_EQ(op.ask_int_list(PARAM_kViewVisibleMask), mask_of(5));
}

// Every failure: a view that cannot be found after its save (the second of
// four), a layout that cannot be saved, a canned layout of the name that is
// not current, and a standard exception of the name search. The views saved
// so far go, the earlier state of the object and the part stays, and
// neither the save's mark nor any other is left behind.
TEST_F(ViewStateTest, EveryFailureUndoesTheSaveAndRemovesItsMark) {
  struct Case {
    const char* what;
    void (*arrange)();
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"a view not found after its save", [] { host::geom::fail_view_save(1); }, "NEW_LAY", PARAM_kErrorSavingLayout},
      {"the layout not saved", [] { host::geom::fail_layout_save(true); }, "NEW_LAY", PARAM_kErrorSavingLayout},
      {"a canned layout of the name", [] { host::geom::add_layout("CANNED", {}, true); }, "CANNED",
       PARAM_kErrorSavingLayout},
      {"a standard exception", [] { host::cam::fail_name_iteration("no names"); }, "NEW_LAY", host::kSevereErrorCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM object{"OP2", CAM_CLASS_PMOP_CV};
    op.set_string(PARAM_kViewLayoutName, "OLD");
    const tag_t current = DISPLAY_ask_current_layout();
    const std::vector<tag_t> shown = base_View_GetObjects(VIEW_LIST_CURRENT_LAYOUT);
    const int views = host::geom::display_object_count(VIEW_OBJECT_TYPE);
    const int layouts = host::geom::display_object_count(LAYOUT_OBJECT_TYPE);
    const int marks = UNDO_ask_mark_count();
    c.arrange();
    const int layouts_arranged = host::geom::display_object_count(LAYOUT_OBJECT_TYPE);
    char buffer[133] = {};
    std::snprintf(buffer, sizeof buffer, "%s", c.name);
    try {
      PARAM_save_view_state(&object, buffer, 1);
      ADD_FAILURE() << "the save went through";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), c.code);
      if (c.code == PARAM_kErrorSavingLayout) { EXPECT_EQ(error.message(), "Error Saving Layout"); }
    }
    EXPECT_EQ(host::geom::display_object_count(VIEW_OBJECT_TYPE), views) << "no view saved stays";
    EXPECT_EQ(view("OP2_VIEW1"), NULL_TAG);
    EXPECT_EQ(host::geom::display_object_count(LAYOUT_OBJECT_TYPE), layouts_arranged);
    EXPECT_GE(layouts_arranged, layouts);
    EXPECT_EQ(DISPLAY_ask_current_layout(), current);
    EXPECT_EQ(base_View_GetObjects(VIEW_LIST_CURRENT_LAYOUT), shown) << "the screen shows its views again";
    EXPECT_FALSE(object.has_own(PARAM_kViewLayoutName));
    EXPECT_FALSE(object.has_own(PARAM_kViewWorkLayer));
    EXPECT_EQ(UNDO_ask_mark_count(), marks) << "no mark stays behind";
    host::geom::fail_view_save(-1);
    host::geom::fail_layout_save(false);
  }
}

// A replaced layout comes back when the save fails after deleting it.
TEST_F(ViewStateTest, AReplacedLayoutComesBackWhenTheSaveFails) {
  const tag_t other = host::geom::add_layout("OTHER", {}, false);
  host::geom::fail_layout_save(true);
  EXPECT_THROW(save("OTHER"), host::Error);
  EXPECT_EQ(layout("OTHER"), other);
}

TEST_F(ViewStateTest, BadInputSavesNothing) {
  const int views = host::geom::display_object_count(VIEW_OBJECT_TYPE);
  char empty[1] = {};
  EXPECT_EQ(PARAM_save_view_state(&op, empty, 1), 0);
  EXPECT_EQ(PARAM_save_view_state(nullptr, empty, 1), 0);
  EXPECT_EQ(PARAM_save_view_state(&op, nullptr, 1), 0);
  EXPECT_EQ(host::geom::display_object_count(VIEW_OBJECT_TYPE), views);
  EXPECT_FALSE(op.has_own(PARAM_kViewLayoutName));
}

// The restore opens the saved layout and sets the work layer; the masks only
// when the stored selectable mask differs from the current one, the visible
// mask then only when it differs too.
TEST_F(ViewStateTest, RestoreSetsTheMasksOnlyWhenTheSelectableMaskDiffers) {
  struct Case {
    const char* what;
    Mask stored_selectable, stored_visible;
    Mask want_selectable, want_visible;
    int mask_updates;
  };
  const Mask current_sel = mask_of(1), current_vis = mask_of(2);
  const Case cases[] = {
      {"same selectable, other visible", mask_of(1), mask_of(9), current_sel, current_vis, 0},
      {"other selectable, other visible", mask_of(4), mask_of(9), mask_of(4), mask_of(9), 1},
      {"other selectable, same visible", mask_of(4), mask_of(2), mask_of(4), current_vis, 0},
  };
  open_single_view_layout();
  ASSERT_EQ(save("OP1_LAY1"), 1);
  const tag_t saved = layout("OP1_LAY1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::geom::set_layer_masks(current_sel.data(), current_vis.data());
    host::geom::set_work_layer(1);
    ASSERT_EQ(DSS_LYT_open_layout(layout("L1"), 1, 1.0, 1), 0);
    op.set_int(PARAM_kViewWorkLayer, 12);
    op.set_int_list(PARAM_kViewSelectableMask, c.stored_selectable);
    op.set_int_list(PARAM_kViewVisibleMask, c.stored_visible);
    const host::geom::LayerCalls before = host::geom::layer_calls();
    PARAM_restore_view_state(&op);
    EXPECT_EQ(DISPLAY_ask_current_layout(), saved);
    int work = 0;
    dsp451(&work);
    EXPECT_EQ(work, 12);
    Mask selectable(LAYER_MASK_WORDS), visible(LAYER_MASK_WORDS);
    dsp456(selectable.data());
    dsp454(visible.data());
    EXPECT_EQ(selectable, c.want_selectable);
    EXPECT_EQ(visible, c.want_visible);
    const host::geom::LayerCalls& after = host::geom::layer_calls();
    EXPECT_EQ(after.mask_updates - before.mask_updates, c.mask_updates);
    const bool told = c.stored_selectable != current_sel;
    EXPECT_EQ(after.work_space_updates - before.work_space_updates, told ? 1 : 0);
    ASSERT_EQ(after.occurrence_changes.size() - before.occurrence_changes.size(), told ? 1u : 0u);
    if (told) { EXPECT_EQ(after.occurrence_changes.back(), c.want_visible); }
  }
}

// An object without saved state changes nothing; a saved layout that is
// gone is not opened, and a mask of the wrong size counts as none.
TEST_F(ViewStateTest, RestoreWithoutStateOrWithAGoneLayoutChangesNothing) {
  const tag_t current = DISPLAY_ask_current_layout();
  PARAM_restore_view_state(&op);
  PARAM_restore_view_state(nullptr);
  op.set_string(PARAM_kViewLayoutName, "GONE");
  op.set_int_list(PARAM_kViewSelectableMask, {1, 2});
  PARAM_restore_view_state(&op);
  EXPECT_EQ(DISPLAY_ask_current_layout(), current);
  Mask selectable(LAYER_MASK_WORDS);
  dsp456(selectable.data());
  EXPECT_EQ(selectable, Mask(LAYER_MASK_WORDS, -1));
  EXPECT_EQ(host::geom::layer_calls().work_space_updates, 0);
}

}  // namespace view_state_test
