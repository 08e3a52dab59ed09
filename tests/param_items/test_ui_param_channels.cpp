// Automatic Auxiliary Floor (toggle, its button's sensitivity and the
// automatic-floor dialog), Channel (the shown channel, its sensitivity, names
// bounded to 31 characters, the chosen name written) and Feature Types
// (adding, refusing a listed type, deleting, the status messages, typed
// text never used as a format, the list written only when changed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_channels.hpp"

namespace channel_item_tests {

using param_item_test::run_items;
using param_item_test::running_handle;
using ZQS::PARAM;

class ChannelItems : public host::testing::HostTest {
 protected:
  const host::DialogRecord& last() { return ui.dialogs().back(); }
  // The index of the first entry of a kind in the running dialog.
  static int entry_of_kind(int kind) {
    for (int index = 0; index < running_handle()->count(); ++index)
      if (running_handle()->widget(index).kind == kind) return index;
    return -1;
  }
  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"FLOOR_FINISH", CAM_CLASS_PMOP_CV, &group};
};

// ---- Automatic Auxiliary Floor ------------------------------------------------

TEST_F(ChannelItems, AutoFloorButtonFollowsTheToggleAndOpensTheFloorDialog) {
  ui.run("button off", [] { EXPECT_FALSE(running_handle()->widget(entry_of_kind(MT_KIND_BUTTON)).sensitive); });
  ui.set("Automatic Auxiliary Floor", "on");
  ui.run("button on", [] { EXPECT_TRUE(running_handle()->widget(entry_of_kind(MT_KIND_BUTTON)).sensitive); });
  ui.press("Edit parameters").builder(true);
  ui.ok();
  run_items(&oper, {{4199, "Automatic Auxiliary Floor"}});
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders().front().class_name, "UICOMP_auto_floor");
  EXPECT_TRUE(oper.ask_logical(3024));
  EXPECT_EQ(last().shown("Edit parameters")->pixmap, "edit");

  // Stored on: the button is sensitive at once; switching off writes false.
  ui.run("button on", [] { EXPECT_TRUE(running_handle()->widget(entry_of_kind(MT_KIND_BUTTON)).sensitive); });
  ui.set("Automatic Auxiliary Floor", "off");
  ui.run("button off", [] { EXPECT_FALSE(running_handle()->widget(entry_of_kind(MT_KIND_BUTTON)).sensitive); });
  ui.ok();
  run_items(&oper, {{4199, "Automatic Auxiliary Floor"}});
  EXPECT_FALSE(oper.ask_logical(3024));
}

// ---- Channel ----------------------------------------------------------------

// Runs the exported channel functions in a toolkit dialog of their own, as a
// class of another library does: create, model-to, build, show, model-from.
struct ChannelRun {
  std::vector<std::string> choices;
  std::string shown;
  bool sensitive = false;
};

ChannelRun run_channel(PARAM& object) {
  CMEM_pool_s* pool = CMEM_private_create_pool("channel test", 1024);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = &object;
  struct Destroy {
    UI_PARAM_s* dialog;
    ~Destroy() { UI_CSTD_entry<2>(&dialog->head)(&dialog->head); }
  } destroy{dialog};
  UI_CSTD_custom_item_s item{};
  EXPECT_EQ(UI_PARAM__cre_channels(dialog, &item), 1);
  EXPECT_EQ(UI_PARAM__mto_channels(dialog, &item), 1);
  MT_item_s entries[1];
  EXPECT_EQ(UI_PARAM__bld_channels(dialog, entries, &item, 0), 1);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  ChannelRun run{entries[0].options, {}, entries[0].sensitive};
  const int answer = mtDialogExtended("Channel", "Channel", 1, entries, &attrs);
  if (answer == MT_ANSWER_OK) { EXPECT_EQ(UI_PARAM__mfr_channels(dialog, &item), 1); }
  return run;
}

TEST_F(ChannelItems, ChannelShowsTheCurrentNameOrTheFirst) {
  const std::string long_name(40, 'L');
  struct Case {
    std::vector<std::string> names;
    std::string current;
    std::string shown;
    bool sensitive;
  };
  const Case cases[] = {
      {{"MAIN", "SUB", "AUX"}, "SUB", "SUB", true},
      {{"MAIN", "SUB", "AUX"}, "UNKNOWN", "MAIN", true},
      {{"MAIN"}, "MAIN", "MAIN", false},
      // The current name travels through a 32-character buffer: a long name
      // matches its listed form cut to 31 characters.
      {{"MAIN", long_name}, long_name, long_name.substr(0, 31), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    oper.set_string_list(2034, c.names);
    oper.set_string(2033, c.current);
    ui.cancel();
    const ChannelRun run = run_channel(oper);
    EXPECT_EQ(last().shown("Channel")->value, c.shown);
    EXPECT_EQ(last().shown("Channel")->sensitive, c.sensitive);
    for (const std::string& choice : run.choices) EXPECT_LE(choice.size(), 31u);
    EXPECT_EQ(oper.ask_string(2033), c.current);  // cancelled: nothing written
  }
}

TEST_F(ChannelItems, ChannelWritesTheChosenNameAndNothingWithoutNames) {
  oper.set_string_list(2034, {"MAIN", "SUB"});
  oper.set_string(2033, "MAIN");
  ui.set("Channel", "SUB").ok();
  run_channel(oper);
  EXPECT_EQ(oper.ask_string(2033), "SUB");

  // No names: no option, an insensitive menu, the current name kept.
  oper.set_string_list(2034, {});
  ui.ok();
  const ChannelRun run = run_channel(oper);
  EXPECT_TRUE(run.choices.empty());
  EXPECT_FALSE(run.sensitive);
  EXPECT_EQ(oper.ask_string(2033), "SUB");

  // An object whose class has no channel names offers none either.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 2034);
  ui.ok();
  EXPECT_TRUE(run_channel(oper).choices.empty());
}

// ---- Feature Types ------------------------------------------------------------

TEST_F(ChannelItems, FeatureTypesCheckAddsATypeOnce) {
  oper.set_string_list(5226, {"HOLE"});
  ui.run("nothing to check or delete", [] {
    EXPECT_FALSE(running_handle()->widget(entry_of_kind(MT_KIND_BUTTON)).sensitive);
    EXPECT_FALSE(running_handle()->widget(entry_of_kind(MT_KIND_BUTTON) + 1).sensitive);
  });
  ui.set("kind:3", "POCKET");
  ui.run("check sensitive", [] { EXPECT_TRUE(running_handle()->widget(entry_of_kind(MT_KIND_BUTTON)).sensitive); });
  ui.press("Check");
  ui.run("added", [] {
    EXPECT_EQ(host::status_area(), "Feature type \"POCKET\" is added");
    EXPECT_EQ(running_handle()->widget(entry_of_kind(MT_KIND_STRING)).text, "");
    EXPECT_EQ(MT_ask_option_menu_options(running_handle(), entry_of_kind(MT_KIND_EDIT_LIST)),
              (std::vector<std::string>{"HOLE", "POCKET"}));
  });
  // A listed type changes nothing and shows nothing.
  ui.set("kind:3", "HOLE").press("Check");
  ui.run("unchanged", [] {
    EXPECT_EQ(host::status_area(), "Feature type \"POCKET\" is added");
    EXPECT_EQ(MT_ask_option_menu_options(running_handle(), entry_of_kind(MT_KIND_EDIT_LIST)).size(), 2u);
  });
  ui.ok();
  run_items(&oper, {{4197, "Feature Types"}});
  EXPECT_EQ(oper.ask_string_list(5226), (std::vector<std::string>{"HOLE", "POCKET"}));
  EXPECT_EQ(last().shown("Check")->pixmap, "checkgreen");
  EXPECT_EQ(last().shown("Delete")->pixmap, "delete");
}

TEST_F(ChannelItems, FeatureTypesDeleteSelectedWithTheirMessages) {
  oper.set_string_list(5226, {"HOLE", "POCKET", "SLOT", "BOSS"});
  std::vector<std::string> statuses;
  auto status = [&statuses] { statuses.push_back(host::status_area()); };
  ui.set("kind:14", "POCKET, BOSS").run("selected", status).press("Delete").run("deleted", status);
  ui.set("kind:14", "HOLE").run("selected", status).press("Delete").run("deleted", status);
  ui.ok();
  run_items(&oper, {{4197, "Feature Types"}});
  EXPECT_EQ(statuses, (std::vector<std::string>{"2 feature types are selected", "2 feature types are deleted",
                                                "1 feature type is selected", "1 feature type is deleted"}));
  EXPECT_EQ(oper.ask_string_list(5226), (std::vector<std::string>{"SLOT"}));
}

TEST_F(ChannelItems, FeatureTypesTypedTextIsNeverAFormatAndStaysBounded) {
  const std::string long_type(200, 'T');
  ui.set("kind:3", "%s%n%d").press("Check").run("added", [] {
    EXPECT_EQ(host::status_area(), "Feature type \"%s%n%d\" is added");
  });
  ui.set("kind:3", long_type).press("Check").run("long", [] { EXPECT_EQ(host::status_area().size(), 132u); });
  ui.ok();
  run_items(&oper, {{4197, "Feature Types"}});
  const std::vector<std::string> types = oper.ask_string_list(5226);
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0], "%s%n%d");
  EXPECT_EQ(types[1], long_type.substr(0, 132));
}

TEST_F(ChannelItems, FeatureTypesUnchangedListIsNotWritten) {
  oper.set_string_list(5226, {"HOLE"});
  // Something else changes the attribute while the dialog is up; an
  // unchanged list must not overwrite it.
  ui.run("changed elsewhere", [this] { oper.set_string_list(5226, {"HOLE", "EXTRA"}); });
  ui.set("kind:3", "HOLE").press("Check").ok();
  run_items(&oper, {{4197, "Feature Types"}});
  EXPECT_EQ(oper.ask_string_list(5226), (std::vector<std::string>{"HOLE", "EXTRA"}));
}

// Apply stores the list and the dialog goes on: what is added after it is
// stored with the rows already there, not in their place.
TEST_F(ChannelItems, FeatureTypesAddedAfterApplyKeepTheEarlierRows) {
  oper.set_string_list(5226, {"HOLE"});
  ui.set("kind:3", "POCKET").press("Check").apply();
  ui.run("applied", [this] {
    EXPECT_EQ(oper.ask_string_list(5226), (std::vector<std::string>{"HOLE", "POCKET"}));
    EXPECT_EQ(MT_ask_option_menu_options(running_handle(), entry_of_kind(MT_KIND_EDIT_LIST)),
              (std::vector<std::string>{"HOLE", "POCKET"}));
  });
  ui.set("kind:3", "SLOT").press("Check").ok();
  run_items(&oper, {{4197, "Feature Types"}});
  EXPECT_EQ(oper.ask_string_list(5226), (std::vector<std::string>{"HOLE", "POCKET", "SLOT"}));
}

}  // namespace channel_item_tests
