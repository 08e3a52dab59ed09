// The path display and options items of operation dialogs (2021-2023, 4126),
// the Other Parameters dialog in its two forms, the predrill point dialog and
// the process-display toggles of planar milling.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/display_params.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/custdef.hpp"
#include "host/legacy/entities.hpp"
#include "host/legacy/predrill.hpp"
#include "host/legacy/work_files.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_oper_path_display.hpp"
#include "operation/ui_pmop_display.hpp"

namespace oper_path_display_test {
namespace {

using oper_testing::OperDialogTest;

// The probe class, whose three item lists come in blocks of their own while
// the user customizes (the command frees them), as classes that make them per
// call answer them.
bool g_customizing = false;

// The header and the item array are two separate persistent blocks, so a receiver that frees the
// list has to free both. Nothing here keeps a pointer to them.
CAM_items_list_s* allocated_list(const std::vector<CAM_item_id_s>& ids) {
  auto* list = static_cast<CAM_items_list_s*>(CMEM_private_alloc_persistent(sizeof(CAM_items_list_s), __FILE__, __LINE__));
  list->count = static_cast<int>(ids.size());
  list->items = static_cast<CAM_item_id_s*>(
      CMEM_private_alloc_persistent(ids.size() * sizeof(CAM_item_id_s), __FILE__, __LINE__));
  for (std::size_t i = 0; i < ids.size(); ++i) list->items[i] = ids[i];
  return list;
}

// With the flag off this passes on the probe class's own answer. With it on, each call returns a
// fresh copy of the probe state's ids and ignores mode, so every list the caller asks for has the
// same contents but its own memory.
CAM_items_list_s* customizable_lists(UI_CSTD_s* dialog, int mode) {
  if (!g_customizing) return oper_testing::probe_list(dialog, mode);
  return allocated_list(oper_testing::probe_state()->list);
}

// The table is static, so the entries returned stay valid for every dialog made from them. Entry
// 113, the one that answers the item lists, is replaced only in the call where begin_class_setup
// returns true.
DescriptorWord* customizable_class() {
  static UI_OPER_descriptor_s table;
  DescriptorWord* probe = oper_testing::probe_class();
  if (begin_class_setup(table, probe, UI_OPER_kEntries, 9011))
    set_descriptor_entry<113>(table.entries, customizable_lists);
  return table.entries;
}

class PathDisplayTest : public OperDialogTest {
 protected:
  // The type goes into the operation before open(), so the dialog finds it there from its creation
  // on. The path flag is a field of the dialog itself and can only be set once open() has made
  // one, but still before edit() runs.
  void open_with_path_items(int type, bool has_path) {
    o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, type);
    open(o.cavity_mill, ids({2023, 2021, 2022, 4126}));
    dialog->has_path = has_path ? 1 : 0;
  }
  // The Other Parameters dialogs the user saw.
  std::vector<host::DialogRecord> other_parameters(std::size_t from = 0) const {
    // The record of dialogs keeps growing from one edit() to the next. A loop passes the count it
    // took beforehand as from, so that it sees only the showings of its own case.
    std::vector<host::DialogRecord> out;
    for (std::size_t i = from; i < ui.dialogs().size(); ++i)
      if (ui.dialogs()[i].title == "Other Parameters") out.push_back(ui.dialogs()[i]);
    return out;
  }
  // Writes the work file that the predrill dialog reads: first a header record of five words whose
  // first word is the number of points, then one record of three doubles for each point. Each
  // inner vector must therefore hold at least three values.
  static void write_predrill(const std::vector<std::vector<double>>& points) {
    int channel = 0, status = 0;
    const int any = 0, fresh = 0;
    wf101("PREDRL  ", &any, &fresh, &channel, &status);
    std::vector<std::int32_t> header = {static_cast<std::int32_t>(points.size()), 0, 1, 0, 0};
    const int words = 5;
    WF_write_record(&channel, header.data(), &words, &status);
    for (const auto& p : points) {
      const int three = 3;
      WF_write_doubles(&channel, p.data(), &three, &status);
    }
  }
};

// Display Options is reached twice, once by the button and once by the icon row addressed as
// kind:12. The first showing ends with OK and stores speed 3; the second types 8 and is cancelled,
// so 3 has to survive. Each inner dialog needs its own answer before the last ok() closes the
// operation dialog.
TEST_F(PathDisplayTest, ItemsBuildAndEditDisplayStoresTheOperationsOptions) {
  open_with_path_items(100, false);
  ui.press("Edit Display").expect("Display Options").set("@10", "3").set("Tool Display", "3D").set("Frequency", "2");
  ui.ok();
  ui.set("kind:12", "Edit Display").expect("Display Options").set("@10", "8").cancel();
  ui.ok();
  EXPECT_EQ(edit(), MT_ANSWER_OK);
  const auto& d = ui.dialogs()[0];
  const auto* label = d.shown("Tool Path");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->kind, MT_KIND_LABEL);
  EXPECT_EQ(d.shown("Edit Display")->pixmap, "path_editdisplay");
  EXPECT_EQ(d.shown("Options")->pixmap, "path_options");
  // "Tool Path" occurs twice in the dialog: the first match is the plain label checked above, the
  // second is the row of icon buttons.
  const auto* row = d.shown("Tool Path", 2);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->kind, MT_KIND_ICON_RADIO);
  EXPECT_EQ(row->choices, (std::vector<std::string>{"Edit Display", "Options"}));
  EXPECT_EQ(row->value, "-1") << "no button pressed when the dialog comes up";
  EXPECT_EQ(row->choice_bitmaps, (std::vector<std::string>{"path_editdisplay", "path_options"}));
  // While Display Options is up, the operation dialog's help context is still on the stack, at its
  // front.
  EXPECT_EQ(ui.dialogs()[1].help_stack.front(), ui.dialogs()[0].help_context);

  // The casts give null when the operation holds no parameter of that kind, so both are asserted
  // before they are read.
  auto path = std::dynamic_pointer_cast<ZQS::CPARAM_disp_path>(OPR_ask_param(o.cavity_mill, OPR_PARAM_DISP_PATH));
  auto tool = std::dynamic_pointer_cast<ZQS::CPARAM_disp_tool>(OPR_ask_param(o.cavity_mill, OPR_PARAM_DISP_TOOL));
  ASSERT_TRUE(path && tool);
  EXPECT_EQ(path->display_speed, 3) << "OK stored; the Cancel of the second showing kept it";
  EXPECT_EQ(tool->mode, 2);
}

TEST_F(PathDisplayTest, VerifyPredrillPointsFollowsTheFormTheTypeAndThePath) {
  struct Case {
    int type;
    bool has_path;
    bool from_options;     // Path Options (2022)
    bool from_parameters;  // Tool Path Parameters' Options (4126)
  };
  // Without a path the button is grey from both places, and type 100 keeps it grey even with one.
  // Type 265 is the case that tells the two forms apart: with a path it is sensitive only from
  // Tool Path Parameters.
  const Case cases[] = {
      {265, true, false, true},
      {110, true, true, true},
      {260, true, true, true},
      {265, false, false, false},
      {100, true, false, false},
  };
  for (const Case& c : cases) {
    open_with_path_items(c.type, c.has_path);
    const std::size_t before = ui.dialogs().size();
    // The order of the script fixes the order of the records: the button's dialog becomes seen[0]
    // and the icon row's becomes seen[1]. Each back() leaves one Other Parameters dialog, and ok()
    // ends the operation dialog.
    ui.press("Options").back().set("kind:12", "Options").back().ok();
    EXPECT_EQ(edit(), MT_ANSWER_OK);
    const auto seen = other_parameters(before);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].shown("Verify Predrill Points")->sensitive, c.from_options) << c.type;
    EXPECT_EQ(seen[1].shown("Verify Predrill Points")->sensitive, c.from_parameters) << c.type;
    EXPECT_EQ(seen[0].cue, "Specify other operation parameters");
    EXPECT_EQ(seen[0].help_context, "UI_CAM_OTHER_PARA");
    EXPECT_EQ(seen[0].kinds(), (std::vector<int>{MT_KIND_BUTTON_ROW, MT_KIND_SEPARATOR, MT_KIND_BUTTON_ROW,
                                                 MT_KIND_SEPARATOR, MT_KIND_BUTTON_ROW}));
    // The case is finished with its dialog before the next pass opens another. The pointer is
    // cleared so that nothing reaches the old one through the fixture.
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
  }
}

// Three showings are expected: one from Path Options, which does not come back after customizing,
// and two from the icon row, where the dialog returns and needs the extra back().
TEST_F(PathDisplayTest, CustomizeClosesOtherParametersFromPathOptionsOnly) {
  o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, 100);
  state.list = ids({2023, 2021, 2022, 4126});
  // The dialog is made by hand, with the probe's list filled first, because it has to belong to
  // customizable_class().
  dialog = oper_testing::make_dialog<UI_OPER_s>(customizable_class(), o.cavity_mill);
  // The flag goes on just before Customize Dialog is pressed and goes off when the builder step
  // runs done. Only lists asked for in between are allocated; the rest come from the probe class.
  auto customizing = [](bool on) { return [on] { g_customizing = on; }; };
  auto done = [](ZQS::OM::Object*) { g_customizing = false; };
  ui.press("Options").run("customizing", customizing(true)).press("Customize Dialog").builder(false, done);
  ui.set("kind:12", "Options").run("customizing", customizing(true)).press("Customize Dialog").builder(true, done);
  ui.back().ok();
  EXPECT_EQ(edit(), MT_ANSWER_OK);
  EXPECT_EQ(other_parameters().size(), 3u) << "Path Options closed; Options showed again";
  EXPECT_EQ(ui.builders().size(), 2u);
}

// Path Options shows, runs Analysis Tools and shows again until back(), which makes two records.
// The icon row's form adds one more and ends by itself, so it gets no back() in the script and the
// total is 3.
TEST_F(PathDisplayTest, AnalysisToolsShowAgainFromPathOptionsAndEndWhenNothingIsShown) {
  open_with_path_items(100, false);
  OPR_set_analysis_available(o.cavity_mill, true);
  ui.press("Options").press("Analysis Tools").back();
  ui.set("kind:12", "Options").press("Analysis Tools");  // nothing to show: the dialog ends
  ui.ok();
  EXPECT_EQ(edit(), MT_ANSWER_OK);
  EXPECT_EQ(other_parameters().size(), 3u);

  // The same dialog is edited a second time, now with analysis switched off, and the last record
  // is the one that has to show the button grey.
  OPR_set_analysis_available(o.cavity_mill, false);
  ui.press("Options").back().ok();
  EXPECT_EQ(edit(), MT_ANSWER_OK);
  EXPECT_FALSE(other_parameters().back().shown("Analysis Tools")->sensitive);
}

// No work file is written here. The function still answers OK, but it reports the error, opens no
// dialog, draws nothing and leaves no help context behind.
TEST_F(PathDisplayTest, PredrillPointsErrorWhenThereAreNone) {
  EXPECT_EQ(UI_OPER_verify_predrill_points(), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Error");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"No pre-drill start hole points"}));
  EXPECT_TRUE(ui.dialogs().empty());
  EXPECT_EQ(host::legacy::predrill_displays(), 0);
  EXPECT_TRUE(host::help_stack().empty());
}

TEST_F(PathDisplayTest, PredrillPointsAreShownListedAndDisplayed) {
  write_predrill({{1, 2, 3}, {4, 5, 6}});
  ui.press("List").press("Display").ok();
  EXPECT_EQ(UI_OPER_verify_predrill_points(), MT_ANSWER_OK);
  const auto& d = ui.dialogs()[0];
  EXPECT_EQ(d.title, "Predrill Points");
  EXPECT_EQ(d.cue, "List or Display Predrill Points");
  EXPECT_EQ(d.help_context, "CAM_PREDRILL");
  EXPECT_EQ(host::legacy::predrill_displays(), 2) << "shown at once and by Display";
  EXPECT_EQ(host::legacy::predrill_listings(), 1);
  // Two points give three lines. The last one holds 4.0000, the first coordinate of the second
  // point, so one line stands ahead of the points.
  EXPECT_EQ(host::listing_lines().size(), 3u);
  EXPECT_NE(host::listing_lines()[2].find("4.0000"), std::string::npos);
  // Two points drawn twice, once on opening and once by Display, make four temporary displays.
  EXPECT_EQ(host::geom::temp_displays().size(), 4u);
  // The points written at the start serve these calls too. Cancel and Back are told apart by the
  // answer, -3 against -4.
  ui.cancel();
  EXPECT_EQ(UI_OPER_verify_predrill_points(), -3);
  ui.back();
  EXPECT_EQ(UI_OPER_verify_predrill_points(), -4);
}

TEST_F(PathDisplayTest, PmopToggles) {
  struct Case {
    int type;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {1, {"Display Cut Regions", "Pause After Display", "Refresh Before Display"}},
      {110, {"Display Cut Regions", "Display Uncut Regions", "Pause After Display", "Refresh Before Display"}},
      {2, {"Display Cut Regions", "Display Uncut Regions", "Pause After Display", "Refresh Before Display"}},
  };
  for (const Case& c : cases) {
    MT_item_s items[8];
    // The index starts at 2 to show that the toggles are appended where the caller stands and that
    // the index is moved past them: type 1 adds three and ends at 5, the other types add four and
    // end at 6.
    int index = 2, cut = 0, uncut = 0, pause = 0, refresh = 0;
    // A stale error code is planted first, so the 0 expected after the call shows that it was
    // cleared.
    UC_set_error_code(77, __FILE__);
    EXPECT_EQ(UI_PMOP_add_disp_param(items, &index, &cut, &uncut, &pause, &refresh, c.type), 1);
    EXPECT_EQ(index, 2 + static_cast<int>(c.labels.size())) << c.type;
    EXPECT_EQ(UC_ask_error_code(), 0);
    for (std::size_t i = 0; i < c.labels.size(); ++i) {
      EXPECT_EQ(items[2 + i].label, c.labels[i]) << c.type;
      EXPECT_EQ(items[2 + i].type, MT_KIND_TOGGLE);
    }
    // Each toggle works directly on the caller's variable, so those variables must outlive the
    // items. The first row is tied to cut and the last to refresh, whether or not the uncut row
    // stands between them.
    EXPECT_EQ(items[2].int_value, &cut);
    EXPECT_EQ(items[2 + c.labels.size() - 1].int_value, &refresh);
  }
}

TEST_F(PathDisplayTest, CreateNotesHowTheOperationIsReferencedAndTheReplayPreference) {
  struct Case {
    bool in_reference_set;
    int references;
    int state;
  };
  // Any reference count above zero gives state 4, even for a member of a reference set, as the
  // last row shows. Membership alone gives 2, and neither gives 0.
  const Case cases[] = {{false, 0, 0}, {true, 0, 2}, {false, 3, 4}, {true, 1, 4}};
  host::set_customer_default("clsf_replay_extverify", 1);
  open(o.cavity_mill);
  const DescriptorWord* t = UI_OPER_ask_descriptor()->entries;
  int entity = 40;
  for (const Case& c : cases) {
    // Every case gets an entity and an object tag of its own, 41 with 941, then 42 with 942 and so
    // on. Members added to the reference set are not taken out again, so a reused tag would carry
    // over into the next case.
    ++entity;
    const tag_t object = static_cast<tag_t>(900 + entity);
    host::legacy::set_operation_entity(o.cavity_mill, entity);
    host::legacy::set_legacy_entity(entity, entity * 10, c.references, object);
    if (c.in_reference_set) host::legacy::add_ref_set_member(object);
    for (int id : {2021, 2022, 4126}) {
      CAM_item_id_s entry{};
      UI_CSTD_set_item_id(&entry, id, "");
      UI_CSTD_custom_item_s item{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
      // Entry 82 is called directly, without running the dialog. It has to return the item's data
      // and also set created, which starts at 0.
      const auto* data = static_cast<const UI_OPER_path_item_data_s*>(descriptor_entry<82>(t)(head(), &item));
      ASSERT_NE(data, nullptr) << id;
      EXPECT_EQ(item.created, 1);
      EXPECT_EQ(data->reference_state, c.state) << id << " " << c.in_reference_set << " " << c.references;
      // The customer default is on for all three items, yet only 2021 picks it up.
      EXPECT_EQ(data->clsf_replay, id == 2021 ? 1 : 0) << id;
    }
  }
  CAM_item_id_s entry{};
  UI_CSTD_set_item_id(&entry, 2023, "");
  UI_CSTD_custom_item_s label{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
  EXPECT_NE(descriptor_entry<82>(t)(head(), &label), nullptr);
  EXPECT_EQ(label.created, 1);
}

}  // namespace
}  // namespace oper_path_display_test
