/*
 * Checks the CAM UI session accessors, the table that maps an object's class to its icon and
 * dialog creator, and the callback that refreshes after an undo. The table tests write rows
 * straight into the host's table with fill, make an object of some class and ask for its icon or
 * dialog. The creators record which of them ran and in which pool. Session, table and callback
 * registration are shared by the whole process, so the tests set up the state they need, and the
 * fixture empties the table and takes the callback off again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/insp_operations.hpp"
#include "host/error.hpp"
#include "host/loader.hpp"
#include "host_test.hpp"
#include "platform/guards.hpp"

namespace {

// At file level because the table holds plain functions, which cannot capture a test's variables.
// fill sets it back to 0, so 0 means that no creator has run since.
int created_by = 0;
// Written by creator_a alone; fill does not reset it.
CMEM_pool_s* creator_pool = nullptr;
// Returns a raw block as the dialog. The tests look at its address and pool and do not use it as a
// dialog, so it needs no contents.
UI_PARAM_s* creator_a(CMEM_pool_s* pool, PARAM*) {
  created_by = 1;
  creator_pool = pool;
  return static_cast<UI_PARAM_s*>(CMEM_ALLOC(pool, 64));
}
// Differs from creator_a in the number it records, which tells a test which row was taken.
UI_PARAM_s* creator_b(CMEM_pool_s* pool, PARAM*) {
  created_by = 2;
  return static_cast<UI_PARAM_s*>(CMEM_ALLOC(pool, 64));
}

class CamSession : public host::testing::HostTest {
 protected:
  CamSession() { fill({}); }
  // Leaves no callback and no rows behind, since the next test works on the same registration and
  // table.
  ~CamSession() override {
    UI_ZID_arssion_enable_file_cb(false);
    fill({});
  }
  // The part of a table row that a test chooses; fill copies it into the host's row.
  struct Row {
    int class_id;
    const char* icon;
    UI_CAM_creator_fn creator;
  };
  // The host's start-up: rows from the first, then the end row.
  void fill(std::initializer_list<Row> rows, bool end_row = true) {
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    // Clears all rows, not just those about to be written, so that nothing from an earlier fill is
    // left beyond the end row.
    std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
    int i = 0;
    for (const auto& r : rows) {
      table[i].class_id = r.class_id;
      // Copies at most one character less than the field holds. The last byte keeps the zero from
      // the memset, so a longer name is cut but still terminated.
      std::strncpy(table[i].icon, r.icon, UI_CAM_kIconSize - 1);
      table[i].creator = r.creator;
      ++i;
    }
    // Goes directly after the last row, so two rows put it at index 2. The rows given must leave
    // room for it.
    if (end_row) table[i].class_id = UI_CAM_kEndRow;
    created_by = 0;
  }
  // The caller owns the object and deletes it with OM_delete_object.
  PARAM* make(std::int16_t class_id) { return PARAM_create(class_id); }
  void TearDownObjects(PARAM* p) { OM_delete_object(p); }
};

TEST_F(CamSession, AccessorsTolerateNoSession) {
  UI_ZID_art_session(nullptr);
  EXPECT_EQ(UI_CAM_ask_session(), nullptr);
  EXPECT_EQ(UI_CAM_ask_navigation(), nullptr);
  EXPECT_EQ(UI_CAM_ask_MFN(), nullptr);
  EXPECT_EQ(UI_CAM_ask_wizard_app(), nullptr);
  // The exception among the accessors: it throws where the others answer null, because there is no
  // session to read the flag from.
  EXPECT_THROW(UI_ZID_arssion_ask_rebuild_dlg(), host::Error);
}

TEST_F(CamSession, InstalledSessionReachesSetupRecordAndFlags) {
  UI_SETUP_s setup_record{};
  // The casts here just supply recognizable addresses; the test compares them and does not use the
  // objects behind them.
  auto* mfn = reinterpret_cast<ZQS::CamUI::MfNavApp*>(&setup_record);
  setup_record.mfn = mfn;
  UI_ZID_arssion_s session{};
  session.ui_setup = &setup_record;
  session.wizard = reinterpret_cast<ZQS::UI_WIZD*>(&session);
  UI_ZID_art_session(&session);
  EXPECT_EQ(UI_CAM_ask_session(), &session);
  EXPECT_EQ(UI_CAM_ask_MFN(), mfn);
  EXPECT_EQ(UI_CAM_ask_navigation(), nullptr);
  EXPECT_EQ(UI_CAM_ask_wizard(), nullptr) << "no wizard runs";
  // The session held the wizard all along; the accessor gives it out once the run preference is on
  // as well.
  CP_set_run_wizard(1);
  EXPECT_EQ(UI_CAM_ask_wizard(), session.wizard);
  UI_ZID_arssion_set_rebuild_dlg(true);
  EXPECT_TRUE(UI_ZID_arssion_ask_rebuild_dlg());
  EXPECT_EQ(session.rebuild_dlg, 1);
  UI_ZID_arssion_set_current_view(&session, 3);
  EXPECT_EQ(UI_ZID_arssion_ask_current_view(&session), 3);
  // The session is a local of this test, so it has to be uninstalled before it goes out of scope.
  UI_ZID_art_session(nullptr);
}

TEST_F(CamSession, CreatorTableFirstRowWinsAndOwnPoolIsNamed) {
  // Both rows match the class. The search goes from the first row on, so creator_a and "group_a"
  // are expected and the second row has no effect.
  fill({{CAM_CLASS_NCGRP, "group_a", creator_a}, {CAM_CLASS_NCGRP, "group_b", creator_b}});
  PARAM* group = make(CAM_CLASS_NCGRP);
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(group, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(created_by, 1);
  EXPECT_STREQ(UI_ZID_arssion_ask_default_icon(group), "group_a");
  // With a null pool the dialog gets a pool of its own, which then belongs to the dialog and must
  // be deleted with it.
  ASSERT_NE(creator_pool, nullptr);
  EXPECT_STREQ(CMEM_ask_pool_name(creator_pool), "UI_SETUP_create_operation");
  EXPECT_TRUE(host::pool_owns(creator_pool, dialog));
  CMEM_private_delete_pool(creator_pool);  // as the dialog object's deletion does
  // A pool that is passed in is used as it is, and the guard here keeps its ownership.
  platform::PoolGuard given("given");
  EXPECT_NE(UI_CAM_create_ui_obj(group, given.get()), nullptr);
  EXPECT_EQ(creator_pool, given.get());
  OM_delete_object(group);
}

// Covers two ways to get no dialog: a row whose creator is null, and a class without a row. The
// leak report shows that no pool was created and forgotten on either way.
TEST_F(CamSession, MissingRowOrCreatorGivesNullAndNoPool) {
  fill({{CAM_CLASS_NCGRP, "group", nullptr}});
  PARAM* group = make(CAM_CLASS_NCGRP);
  PARAM* tool = make(CAM_CLASS_CUTTER);
  EXPECT_EQ(UI_CAM_create_ui_obj(group, nullptr), nullptr);
  EXPECT_EQ(UI_CAM_create_ui_obj(tool, nullptr), nullptr);
  EXPECT_STREQ(UI_ZID_arssion_ask_default_icon(tool), "");
  EXPECT_TRUE(ctx().leakReport().empty());
  OM_delete_object(group);
  OM_delete_object(tool);
}

TEST_F(CamSession, EndRowFirstMakesEveryLookupEmpty) {
  fill({});
  PARAM* group = make(CAM_CLASS_NCGRP);
  EXPECT_EQ(UI_CAM_create_ui_obj(group, nullptr), nullptr);
  EXPECT_STREQ(UI_ZID_arssion_ask_default_icon(group), "");
  OM_delete_object(group);
}

TEST_F(CamSession, RowsAfterTheEndRowAreNotRead) {
  fill({{CAM_CLASS_CUTTER, "tool", creator_a}});
  UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
  // fill has put the tool at index 0 and the end row at index 1, so this matching row lies behind
  // the end and must not be found.
  table[2].class_id = CAM_CLASS_NCGRP;
  table[2].creator = creator_b;
  PARAM* group = make(CAM_CLASS_NCGRP);
  EXPECT_EQ(UI_CAM_create_ui_obj(group, nullptr), nullptr);
  EXPECT_EQ(created_by, 0);
  OM_delete_object(group);
}

TEST_F(CamSession, TableWithoutEndRowIsBoundedToItsRows) {
  fill({}, false);
  UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
  // Overwrites every row, so no end row is left and the table size is the one thing that can stop
  // a search.
  for (int i = 0; i < UI_CAM_kCreatorRows; ++i) table[i].class_id = CAM_CLASS_CUTTER;
  // The match sits in the last row, which shows that the bound does not cut the search one row
  // short. The lookups for the other class below run through all rows and must stop there.
  table[UI_CAM_kCreatorRows - 1].class_id = CAM_CLASS_NCGRP;
  std::strcpy(table[UI_CAM_kCreatorRows - 1].icon, "last_row");
  PARAM* group = make(CAM_CLASS_NCGRP);
  PARAM* other = make(CAM_CLASS_MILL_OPER);
  EXPECT_STREQ(UI_ZID_arssion_ask_default_icon(group), "last_row");
  EXPECT_STREQ(UI_ZID_arssion_ask_default_icon(other), "");
  EXPECT_EQ(UI_CAM_create_ui_obj(other, nullptr), nullptr);
  OM_delete_object(group);
  OM_delete_object(other);
}

// One object of a class and what the icon table makes of it.
struct IconCase {
  std::int16_t class_id;
  // Sets the fields the icon rules look at; it runs after the object is made and before its icon
  // is asked.
  std::function<void(PARAM*)> set;
  const char* icon;
};

// The function captures by value because it is stored in the case table and called after this
// helper has returned.
IconCase tool(int type, int subtype, const char* icon) {
  return {CAM_CLASS_CUTTER,
          [=](PARAM* p) {
            p->tool_type = type;
            p->tool_subtype = subtype;
          },
          icon};
}
IconCase classic(int subtype, const char* icon) {
  return {CAM_CLASS_OLDOPR, [=](PARAM* p) { p->subtype = subtype; }, icon};
}
// A surface-contour operation; drive method type -1: none, -2: one whose own query does not qualify it.
IconCase contour(int entity_subtype, int drive_type, const char* icon) {
  return {CAM_CLASS_SCOPR,
          [=](PARAM* p) {
            p->entity_subtype = entity_subtype;
            // -1 gives no method, -2 a method that does not qualify, and 140 a qualifying method
            // of type 140. The first two both end in the plain contour icon.
            p->has_drive_method = drive_type != -1;
            p->drive_method_qualifies = drive_type >= 0;
            p->drive_method_type = drive_type;
          },
          icon};
}
template <class Inspection>
IconCase inspection(std::int16_t class_id, int Inspection::*kind, int value, const char* icon) {
  // The member pointer lets one helper set either kind or type. The cast is to a reference, so an
  // object that is not of the Inspection class throws instead of being skipped.
  return {class_id, [=](PARAM* p) { dynamic_cast<Inspection&>(*p).*kind = value; }, icon};
}

TEST_F(CamSession, DefaultIconsByClassRules) {
  using namespace ZQS::Cam;
  // The classes with rules of their own get "row_icon", which no case expects, so a rule that fell
  // back to the row would show. The milling operation has no such rule and must answer with its
  // row's icon.
  fill({{CAM_CLASS_CUTTER, "row_icon", nullptr},
        {CAM_CLASS_OLDOPR, "row_icon", nullptr},
        {CAM_CLASS_SCOPR, "row_icon", nullptr},
        {CAM_CLASS_GMCOP, "row_icon", nullptr},
        {InspFeatOpClassId, "row_icon", nullptr},
        {InspTolOpClassId, "row_icon", nullptr},
        {InspAlignOpClassId, "row_icon", nullptr},
        {InspConstructOpClassId, "row_icon", nullptr},
        {CAM_CLASS_NCMCT_HEAD, "row_icon", nullptr},
        {CAM_CLASS_NCMCT_TURRET, "row_icon", nullptr},
        {CAM_CLASS_MILL_OPER, "mill_planar", nullptr}});
  // Near misses stand beside the matches. Tool type 11 gives "probe" for subtype 1 and
  // "solid_tool" for 0 and 2, while type 7 ignores subtype 1. The turret kind is compared with
  // case: "HEAD" gives "tool_head" but "head" gives "turret".
  const IconCase cases[] = {
      tool(1, 0, "mill_tool"),
      tool(7, 0, "mill_tool"),
      tool(8, 0, "mill_tool"),
      tool(15, 0, "mill_tool"),
      tool(2, 0, "drill"),
      tool(3, 0, "od_55_l"),
      tool(4, 0, "od_55_l"),
      tool(5, 0, "od_55_l"),
      tool(9, 0, "od_55_l"),
      tool(6, 0, "cutter_wedm"),
      tool(11, 1, "probe"),
      tool(11, 2, "solid_tool"),
      tool(11, 0, "solid_tool"),
      tool(7, 1, "mill_tool"),  // the subtype matters only for type 11
      tool(12, 0, ""),
      tool(0, 0, ""),
      classic(220, "mill_sequential"),
      classic(240, "mill_zig_zag"),
      classic(310, "lathe_rough"),
      classic(320, "lathe_finish"),
      classic(330, "lathe_groove"),
      classic(340, "lathe_thread"),
      classic(350, "lathe_drill"),
      classic(450, "drill_point_to_point"),
      classic(461, "drive_curve_lathe"),
      classic(341, ""),
      contour(210, 140, "mill_fixed_contour"),  // not entity subtype 211: the drive method is not asked
      contour(211, -1, "mill_var_contour"),
      contour(211, -2, "mill_var_contour"),
      contour(211, 140, "hub_finish"),
      contour(211, 150, "blade_finish"),
      contour(211, 160, "blend_finish"),
      contour(211, 170, "edge_finish"),
      contour(211, 1, "multi_blade_rough"),
      {CAM_CLASS_GMCOP, [](PARAM* p) { p->entity_subtype = 1000; }, "probe_surface_point"},
      {CAM_CLASS_GMCOP, [](PARAM* p) { p->entity_subtype = 211; }, "gmcOper"},
      inspection(InspFeatOpClassId, &InspFeatOp::kind, 1, "insp_circle"),
      inspection(InspFeatOpClassId, &InspFeatOp::kind, 9, "insp_plane"),
      inspection(InspFeatOpClassId, &InspFeatOp::kind, 4, "insp_feature"),
      inspection(InspTolOpClassId, &InspTolOp::type, 1, "insp_tol_position"),
      inspection(InspTolOpClassId, &InspTolOp::type, 3, "insp_tolerance"),
      inspection(InspAlignOpClassId, &InspAlignOp::kind, 9, "insp_rotate_table"),
      inspection(InspAlignOpClassId, &InspAlignOp::kind, 1, "insp_alignment"),
      inspection(InspConstructOpClassId, &InspConstructOp::kind, 14, "insp_extract"),
      inspection(InspConstructOpClassId, &InspConstructOp::kind, 2, "insp_construct"),
      {CAM_CLASS_NCMCT_HEAD, [](PARAM* p) { p->turret_kind = "TURRET"; }, "head"},
      {CAM_CLASS_NCMCT_TURRET, [](PARAM* p) { p->turret_kind = "HEAD"; }, "tool_head"},
      {CAM_CLASS_NCMCT_TURRET, [](PARAM* p) { p->turret_kind = "head"; }, "turret"},
      {CAM_CLASS_NCMCT_TURRET, [](PARAM*) {}, "turret"},
      {CAM_CLASS_MILL_OPER, [](PARAM* p) { p->tool_type = 2; }, "mill_planar"},
  };
  for (const auto& c : cases) {
    // A new object for each case, so fields set by one case cannot influence the next.
    PARAM* object = make(c.class_id);
    c.set(object);
    EXPECT_STREQ(UI_ZID_arssion_ask_default_icon(object), c.icon) << "class " << c.class_id << ", " << c.icon;
    OM_delete_object(object);
  }
}

TEST_F(CamSession, InspectionRowWithAnObjectOfAnotherKindHasNoIcon) {
  fill({{ZQS::Cam::InspTolOpClassId, "row_icon", nullptr}});
  // The class id says inspection tolerance but the object is a plain PARAM. The rule checks the
  // real type too, and answers with no icon rather than the row's. The object is a local, so it is
  // not deleted through the host.
  PARAM plain("not an inspection tolerance", static_cast<std::uint16_t>(ZQS::Cam::InspTolOpClassId));
  EXPECT_STREQ(UI_ZID_arssion_ask_default_icon(&plain), "");
}

TEST_F(CamSession, PostUndoCallbackRegisteredOnceAndRemoved) {
  const int reason = ZQUI_UNDO_ask_post_user_undo_reason();
  // Starts from a known state, and shows that switching off an absent callback does no harm.
  UI_ZID_arssion_enable_file_cb(false);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 0u);
  UI_ZID_arssion_enable_file_cb(true);
  // The second call must not register again: with two entries, each undo would refresh twice.
  UI_ZID_arssion_enable_file_cb(true);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u);
  UI_ZID_arssion_enable_file_cb(false);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 0u);
  UI_ZID_arssion_enable_file_cb(true);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u);
}

// The guard takes the callback off for its scope and puts it back on every
// way out, an exception's among them.
TEST_F(CamSession, FileCallbacksOffRestoresTheCallbackOnAnException) {
  const int reason = ZQUI_UNDO_ask_post_user_undo_reason();
  UI_ZID_arssion_enable_file_cb(true);
  try {
    // Needs a name: an unnamed guard would be destroyed at the end of its own statement and the
    // callback would be back at once.
    const UI_ZID_arssion_FileCallbacksOff off;
    EXPECT_EQ(CALLBACK_ask_function_count(reason), 0u);
    throw std::runtime_error("dialog failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u);
}

// Stands for the other library and counts the refresh requests that reach it.
struct Sibling : ZQS::System::ILibPellandrit {
  int calls = 0;
  void RefreshAfterUndo(int) override { ++calls; }
  void* ServeInteropCallback(int, void*, void*) override { return nullptr; }
};

TEST_F(CamSession, UndoWithoutCurrentSetupGoesThroughSiblingLibrary) {
  Sibling sibling;
  // Registered under the library and interface names, through which the undo callback reaches the
  // double.
  ZQS::System::LibraryCallbackRegistrant::RegisterInterface("libpellandrit", "ZQS::System::ILibPellandrit", &sibling);
  UI_ZID_arssion_enable_file_cb(true);
  CALLBACK_call_list(ZQUI_UNDO_ask_post_user_undo_reason(), nullptr);
  EXPECT_EQ(sibling.calls, 1);
  // With a current setup the navigators refresh instead; without a session that is noted.
  SETUP_set_current_setup(reinterpret_cast<SETUP*>(&sibling));
  CALLBACK_call_list(ZQUI_UNDO_ask_post_user_undo_reason(), nullptr);
  // Still 1 from the first undo, so the second one did not go to the sibling library.
  EXPECT_EQ(sibling.calls, 1);
  ASSERT_FALSE(ctx().log().empty());
  // Searches within the message, so other text around it does not matter.
  EXPECT_NE(ctx().log().back().find("UI_ZID_arssion_refresh_all_ont called with no ui_session"), std::string::npos);
}

}  // namespace
