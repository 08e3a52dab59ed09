#include <gtest/gtest.h>

#include <cstring>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/error.hpp"
#include "host/loader.hpp"
#include "host_test.hpp"

namespace {

int created_by = 0;
CMEM_pool_s* creator_pool = nullptr;
UI_PARAM_s* creator_a(CMEM_pool_s* pool, PARAM*) {
  created_by = 1;
  creator_pool = pool;
  return static_cast<UI_PARAM_s*>(CMEM_ALLOC(pool, 64));
}
UI_PARAM_s* creator_b(CMEM_pool_s* pool, PARAM*) {
  created_by = 2;
  return static_cast<UI_PARAM_s*>(CMEM_ALLOC(pool, 64));
}

class CamSession : public host::testing::HostTest {
 protected:
  CamSession() { fill({}); }
  ~CamSession() override {
    UI_ZID_arssion_enable_file_cb(false);
    fill({});
  }
  struct Row {
    int class_id;
    const char* icon;
    UI_CAM_creator_fn creator;
  };
  // The host's start-up: rows from the first, then the end row.
  void fill(std::initializer_list<Row> rows, bool end_row = true) {
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
    int i = 0;
    for (const auto& r : rows) {
      table[i].class_id = r.class_id;
      std::strncpy(table[i].icon, r.icon, UI_CAM_kIconSize - 1);
      table[i].creator = r.creator;
      ++i;
    }
    if (end_row) table[i].class_id = UI_CAM_kEndRow;
    created_by = 0;
  }
  PARAM* make(std::int16_t class_id) { return PARAM_create(class_id); }
  void TearDownObjects(PARAM* p) { OM_delete_object(p); }
};

TEST_F(CamSession, AccessorsTolerateNoSession) {
  UI_ZID_art_session(nullptr);
  EXPECT_EQ(UI_CAM_ask_session(), nullptr);
  EXPECT_EQ(UI_CAM_ask_navigation(), nullptr);
  EXPECT_EQ(UI_CAM_ask_MFN(), nullptr);
  EXPECT_EQ(UI_CAM_ask_wizard_app(), nullptr);
  EXPECT_THROW(UI_ZID_arssion_ask_rebuild_dlg(), host::Error);
}

TEST_F(CamSession, InstalledSessionReachesSetupRecordAndFlags) {
  UI_SETUP_s setup_record{};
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
  CP_set_run_wizard(1);
  EXPECT_EQ(UI_CAM_ask_wizard(), session.wizard);
  UI_ZID_arssion_set_rebuild_dlg(true);
  EXPECT_TRUE(UI_ZID_arssion_ask_rebuild_dlg());
  EXPECT_EQ(session.rebuild_dlg, 1);
  UI_ZID_arssion_set_current_view(&session, 3);
  EXPECT_EQ(UI_ZID_arssion_ask_current_view(&session), 3);
  UI_ZID_art_session(nullptr);
}

TEST_F(CamSession, CreatorTableFirstRowWinsAndOwnPoolIsNamed) {
  fill({{CAM_CLASS_NCGRP, "group_a", creator_a}, {CAM_CLASS_NCGRP, "group_b", creator_b}});
  PARAM* group = make(CAM_CLASS_NCGRP);
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(group, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(created_by, 1);
  EXPECT_STREQ(UI_ZID_arssion_ask_default_icon(group), "group_a");
  ASSERT_NE(creator_pool, nullptr);
  EXPECT_STREQ(CMEM_ask_pool_name(creator_pool), "UI_SETUP_create_operation");
  EXPECT_TRUE(host::pool_owns(creator_pool, dialog));
  CMEM_private_delete_pool(creator_pool);  // as the dialog object's deletion does
  host::PoolGuard given("given");
  EXPECT_NE(UI_CAM_create_ui_obj(group, given.get()), nullptr);
  EXPECT_EQ(creator_pool, given.get());
  OM_delete_object(group);
}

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
  for (int i = 0; i < UI_CAM_kCreatorRows; ++i) table[i].class_id = CAM_CLASS_CUTTER;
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

TEST_F(CamSession, DefaultIconsByClassRules) {
  fill({{CAM_CLASS_CUTTER, "row_icon", nullptr},
        {CAM_CLASS_OLDOPR, "row_icon", nullptr},
        {CAM_CLASS_SCOPR, "row_icon", nullptr},
        {CAM_CLASS_GMCOP, "row_icon", nullptr},
        {CAM_CLASS_NCMCT_HEAD, "row_icon", nullptr},
        {CAM_CLASS_NCMCT_TURRET, "row_icon", nullptr},
        {CAM_CLASS_MILL_OPER, "mill_planar", nullptr}});
  struct Case {
    std::int16_t class_id;
    void (*set)(PARAM*);
    const char* icon;
  };
  const Case cases[] = {
      {CAM_CLASS_CUTTER, [](PARAM* p) { p->tool_type = 7; }, "mill_tool"},
      {CAM_CLASS_CUTTER, [](PARAM* p) { p->tool_type = 2; }, "drill"},
      {CAM_CLASS_CUTTER, [](PARAM* p) { p->tool_type = 9; }, "od_55_l"},
      {CAM_CLASS_CUTTER, [](PARAM* p) { p->tool_type = 11; p->tool_subtype = 1; }, "probe"},
      {CAM_CLASS_CUTTER, [](PARAM* p) { p->tool_type = 11; p->tool_subtype = 2; }, "solid_tool"},
      {CAM_CLASS_CUTTER, [](PARAM* p) { p->tool_type = 12; }, ""},
      {CAM_CLASS_OLDOPR, [](PARAM* p) { p->subtype = 340; }, "lathe_thread"},
      {CAM_CLASS_OLDOPR, [](PARAM* p) { p->subtype = 341; }, ""},
      {CAM_CLASS_SCOPR, [](PARAM* p) { p->entity_subtype = 210; }, "mill_fixed_contour"},
      {CAM_CLASS_SCOPR, [](PARAM* p) { p->entity_subtype = 211; }, "mill_var_contour"},
      {CAM_CLASS_SCOPR, [](PARAM* p) { p->entity_subtype = 211; p->has_drive_method = true; }, "mill_var_contour"},
      {CAM_CLASS_SCOPR,
       [](PARAM* p) {
         p->entity_subtype = 211;
         p->has_drive_method = p->drive_method_qualifies = true;
         p->drive_method_type = 150;
       },
       "blade_finish"},
      {CAM_CLASS_SCOPR,
       [](PARAM* p) {
         p->entity_subtype = 211;
         p->has_drive_method = p->drive_method_qualifies = true;
         p->drive_method_type = 1;
       },
       "multi_blade_rough"},
      {CAM_CLASS_GMCOP, [](PARAM* p) { p->entity_subtype = 1000; }, "probe_surface_point"},
      {CAM_CLASS_GMCOP, [](PARAM*) {}, "gmcOper"},
      {CAM_CLASS_NCMCT_HEAD, [](PARAM*) {}, "head"},
      {CAM_CLASS_NCMCT_TURRET, [](PARAM* p) { p->turret_kind = "HEAD"; }, "tool_head"},
      {CAM_CLASS_NCMCT_TURRET, [](PARAM* p) { p->turret_kind = "head"; }, "turret"},
      {CAM_CLASS_MILL_OPER, [](PARAM*) {}, "mill_planar"},
  };
  for (const auto& c : cases) {
    PARAM* object = make(c.class_id);
    c.set(object);
    EXPECT_STREQ(UI_ZID_arssion_ask_default_icon(object), c.icon) << "class " << c.class_id;
    OM_delete_object(object);
  }
}

TEST_F(CamSession, PostUndoCallbackRegisteredOnceAndRemoved) {
  const int reason = ZQUI_UNDO_ask_post_user_undo_reason();
  UI_ZID_arssion_enable_file_cb(false);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 0u);
  UI_ZID_arssion_enable_file_cb(true);
  UI_ZID_arssion_enable_file_cb(true);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u);
  UI_ZID_arssion_enable_file_cb(false);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 0u);
  UI_ZID_arssion_enable_file_cb(true);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u);
}

struct Sibling : ZQS::System::ILibPellandrit {
  int calls = 0;
  void RefreshAfterUndo(int) override { ++calls; }
};

TEST_F(CamSession, UndoWithoutCurrentSetupGoesThroughSiblingLibrary) {
  Sibling sibling;
  ZQS::System::LibraryCallbackRegistrant::RegisterInterface("libpellandrit", "ZQS::System::ILibPellandrit", &sibling);
  UI_ZID_arssion_enable_file_cb(true);
  CALLBACK_call_list(ZQUI_UNDO_ask_post_user_undo_reason(), nullptr);
  EXPECT_EQ(sibling.calls, 1);
  // With a current setup the navigators refresh instead; without a session that is noted.
  SETUP_set_current_setup(reinterpret_cast<SETUP*>(&sibling));
  CALLBACK_call_list(ZQUI_UNDO_ask_post_user_undo_reason(), nullptr);
  EXPECT_EQ(sibling.calls, 1);
  ASSERT_FALSE(ctx().log().empty());
  EXPECT_NE(ctx().log().back().find("UI_ZID_arssion_refresh_all_ont called with no ui_session"), std::string::npos);
}

}  // namespace
