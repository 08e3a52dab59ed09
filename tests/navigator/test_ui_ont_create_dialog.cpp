// The create dialogs' shared machinery: reset and reopen of the states, the
// type list, initial locations, the handlers on a small dialog made of the
// shared items, the navigator selection coupling, browsing and template errors,
// and the subtype filters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "create_dialog_fixture.hpp"
#include "host/cam/application.hpp"
#include "host/cam/features.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_create_dialog.hpp"
#include "navigator_fixture.hpp"
#include "operation/ui_oper_creation_data.hpp"
#include "sample_templates.hpp"

namespace create_dialog_test {

using ::testing::ElementsAre;

// Follows one state through a first opening, a later opening, a release and another opening. The
// later opening splits the fields in two: the user's choices stay, while what belongs to a single
// run of the dialog is cleared.
TEST_F(CreateDialogTest, FirstOpeningResetsLaterOpeningsKeepChoices) {
  UI_ONT__open_operation_state();
  UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
  EXPECT_FALSE(UI_ONT__operation_reset_flag());
  EXPECT_TRUE(UI_ONT__group_reset_flag()) << "the group flag is the group dialogs' own";
  // Each field gets a value that an opening would not give it, so the checks below can tell a kept
  // field from a reset one.
  state->subtype_index = 2;
  state->location_index = 1;
  state->template_index = 1;
  std::strcpy(state->name, "MY_OP");
  std::strcpy(state->location_name, "PROGRAM");
  state->expanded[UI_ONT_CREATE_GROUP_NAME] = 0;
  state->positions.type_menu = 5;
  state->positions.library_group = 9;
  state->after_selection = true;
  state->subtype_names = {"A"};

  UI_ONT__open_operation_state();  // a later opening
  EXPECT_EQ(state->subtype_index, 2);
  EXPECT_EQ(state->location_index, 1);
  EXPECT_STREQ(state->name, "MY_OP");
  EXPECT_STREQ(state->location_name, "PROGRAM");
  EXPECT_EQ(state->expanded[UI_ONT_CREATE_GROUP_NAME], 0);
  // From here on the fields are mostly those an opening clears. Index -1 means no type is chosen
  // yet; reading the template list then picks the active template.
  EXPECT_EQ(state->template_index, -1) << "the type is the active template again";
  EXPECT_EQ(state->positions.type_menu, -1);
  EXPECT_EQ(state->positions.library_group, 9) << "the Library group's position is kept";
  EXPECT_FALSE(state->after_selection);
  EXPECT_TRUE(state->subtype_names.empty());
  EXPECT_TRUE(state->reopen);

  // The pointer taken at the start is still used after this call, so the state has to stay at its
  // address and be reset in place.
  UI_ONT__release_creation_states();  // the library is unloaded: afresh
  UI_ONT__open_operation_state();
  EXPECT_EQ(state->subtype_index, -1);
  EXPECT_EQ(state->location_index, -1);
  EXPECT_STREQ(state->name, "");
  EXPECT_EQ(state->expanded[UI_ONT_CREATE_GROUP_NAME], 1);

  // One call opens the states of the group dialogs together and lowers the flag they share, which
  // the operation openings above left raised.
  UI_ONT__open_group_states();
  EXPECT_FALSE(UI_ONT__group_reset_flag());
  EXPECT_EQ(UI_ONT__group_creation_state(UI_ONT_GROUP_STATE_TOOL)->class_id, CAM_CLASS_NCMCT);
  // The lookup by class must give the very same state object, not an equal copy, so the addresses
  // are compared.
  EXPECT_EQ(UI_ONT__group_creation_state_of_class(CAM_CLASS_MILL_GEOM),
            UI_ONT__group_creation_state(UI_ONT_GROUP_STATE_GEOMETRY));
}

TEST_F(CreateDialogTest, TypeListWithBrowseEntryAndActiveTemplate) {
  UI_ONT__open_operation_state();
  UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
  std::vector<std::string> types;
  ASSERT_TRUE(UI_ONT__read_template_list(state, &types));
  EXPECT_THAT(types, ElementsAre("general", "hole_making", "mill_contour", "Browse ..."));
  // The count includes the Browse entry: three templates and Browse make 4, which puts Browse at
  // index 3. The index was -1 after opening and becomes 0, the active template "general".
  EXPECT_EQ(state->template_count, 4);
  EXPECT_EQ(state->template_index, 0);
  EXPECT_STREQ(state->template_name, "general");

  host::cam::set_sme_mode(true);
  // An index that is already chosen is kept by the read, and the name is filled in from it: 2
  // gives "mill_contour".
  state->template_index = 2;
  ASSERT_TRUE(UI_ONT__read_template_list(state, &types));
  EXPECT_THAT(types, ElementsAre("general", "hole_making", "mill_contour")) << "no Browse in SME mode";
  EXPECT_STREQ(state->template_name, "mill_contour");
  // The mode is set in the host and not in the creation state, so reopening a state would not undo
  // it.
  host::cam::set_sme_mode(false);

  // The Browse entry in a template array, freed with it.
  int count = 0;
  char** names = nullptr;
  UI_PARAM_get_template_names(CAM_CLASS_OPR, &count, &names);
  // Count and array both go in by address, because the added entry raises the count from 3 to 4
  // and the array may have to move to make room.
  UI_ONT__add_browse_entry(&count, &names);
  ASSERT_EQ(count, 4);
  EXPECT_STREQ(names[3], "Browse ...");
  // The count given is that of the templates alone, 3. The flag tells that the array has the
  // Browse entry behind them.
  UI_ONT__free_template_names(names, 3, true);
}

TEST_F(CreateDialogTest, NoTemplatesGiveTemplateErrorAndNoDialog) {
  host::ScopedEnv metric("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", std::string("/nonexistent/templates"));
  // A session of its own, with the template directory pointing nowhere, so this test does not
  // depend on what the fixture's session holds. It is a local object, so the fixture's session
  // must be current again before it goes out of scope.
  ZID_arssion fresh;
  ZID_arssion_set_current(&fresh);
  UI_ONT__open_operation_state();
  std::vector<std::string> types;
  // False tells the caller to show no dialog. The user has already been told why by the message
  // checked below.
  EXPECT_FALSE(UI_ONT__read_template_list(UI_ONT__operation_creation_state(), &types));
  ASSERT_EQ(ui.transcript().messages.size(), 1u);
  EXPECT_EQ(ui.transcript().messages[0].title, "Template error");
  EXPECT_THAT(ui.transcript().messages[0].lines,
              ElementsAre("No template file exists.", "Reset configuration in Manufacturing Preferences to continue."));
  ZID_arssion_set_current(&cam_session);
}

// Checks where a new object is first placed. A selection counts when the view shown matches the
// class of the location list; otherwise the location stored from earlier is used.
TEST_F(CreateDialogTest, InitialLocationPerViewAndAfterSelectionFlag) {
  UI_ONT__open_operation_state();
  UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
  state->ont = ont;
  const std::vector<std::string> programs = {"NC_PROGRAM", "NONE", objects().program->name()};
  const std::vector<std::string> methods = {"METHOD", objects().mill_finish->name(), objects().mill_rough->name()};
  // A stored name is looked up again in the list: "NONE" gives index 1, while "GONE" is not there
  // and falls back to 0 in spite of the stored index 1. With a stored index of -1 the name is not
  // used either, so "NONE" then gives 0. The after-selection flag is set for a selected operation
  // and not for a selected group.
  struct Case {
    int view;
    PARAM* selected;
    int list_class;
    const std::vector<std::string>* names;
    int stored_index;
    const char* stored_name;
    int want_index;
    bool found;
    bool after_selection;
  } cases[] = {
      // An operation in Program Order: its program, placed after it.
      {0, objects().cavity_mill, CAM_CLASS_NCTASK, &programs, -1, "", 2, true, true},
      // A program group: its own name.
      {0, objects().program, CAM_CLASS_NCTASK, &programs, -1, "", 2, true, false},
      // Another view than the list's: the stored name, else the first entry.
      {2, objects().cavity_mill, CAM_CLASS_NCTASK, &programs, 1, "NONE", 1, false, false},
      {2, objects().cavity_mill, CAM_CLASS_NCTASK, &programs, 1, "GONE", 0, false, false},
      {2, nullptr, CAM_CLASS_NCTASK, &programs, -1, "NONE", 0, false, false},
      {1, objects().mill_rough, CAM_CLASS_NCMTHD, &methods, -1, "", 2, true, false},
  };
  for (const Case& c : cases) {
    UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(c.view));
    ont->view = c.view;
    state->selected_object = c.selected;
    state->opened_with_selection = true;
    // The cases share one state, so the flag is cleared on each pass. A true seen below was then
    // set by this call.
    state->after_selection = false;
    int index = c.stored_index;
    char name[UI_ONT_kCreateNameSize];
    std::strcpy(name, c.stored_name);
    EXPECT_EQ(UI_ONT__choose_initial_location(state, c.list_class, *c.names, &index, name), c.found) << c.view;
    EXPECT_EQ(index, c.want_index) << c.view << " " << c.stored_name;
    // The name is rewritten together with the index and the two must agree. For "GONE" the buffer
    // ends up holding "NC_PROGRAM".
    EXPECT_EQ(name, (*c.names)[static_cast<std::size_t>(c.want_index)]);
    EXPECT_EQ(state->after_selection, c.after_selection) << c.view;
  }
}

TEST_F(CreateDialogTest, HandlersWithoutSubtypesMakeOkAndApplyInsensitive) {
  UI_ONT__open_operation_state();
  UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
  std::vector<std::string> types;
  ASSERT_TRUE(UI_ONT__read_template_list(state, &types));
  // Each value starts as the opposite of what is expected, so the test fails if the step that
  // looks at the dialog never runs.
  bool ok_sensitive = true, apply_sensitive = true, registered = false;
  // Steps are queued here and played while run_dialog has the dialog open. The dialog is gone once
  // run_dialog returns, so the step copies what it sees into locals.
  ui.run("look", [&] {
    MT_dialog_s* dialog = host::find_open_dialog("Create Test");
    ok_sensitive = dialog->navigationSensitive(MT_NAV_OK);
    apply_sensitive = dialog->navigationSensitive(MT_NAV_APPLY);
    registered = app->AskCBFunction(UI_ONT_CB_SELECTION) == UI_ONT__creation_selection_cb &&
                 app->AskActiveDialogData() == dialog;
  });
  ui.cancel();
  run_dialog(state, types, {"NC_PROGRAM"});
  EXPECT_FALSE(ok_sensitive);
  EXPECT_FALSE(apply_sensitive);
  EXPECT_TRUE(registered) << "the ready handler registers the selection callback";
  // The callback and the dialog pointer must both be cleared when the dialog closes, or a later
  // selection in the navigator would reach a dialog that no longer exists.
  EXPECT_EQ(app->AskCBFunction(UI_ONT_CB_SELECTION), nullptr) << "unregistered when the dialog goes away";
  EXPECT_EQ(app->AskActiveDialogData(), nullptr);
}

TEST_F(CreateDialogTest, TypeChangeAnswersBrowseOrTypeChanged) {
  struct Case {
    bool sme;
    const char* choice;
    int answer;
  } cases[] = {{false, "Browse ...", UI_ONT_CREATE_BROWSE},
               {false, "mill_contour", UI_ONT_CREATE_TYPE_CHANGED},
               {true, "mill_contour", UI_ONT_CREATE_TYPE_CHANGED}};
  for (const Case& c : cases) {
    host::cam::set_sme_mode(c.sme);
    UI_ONT__open_operation_state();
    UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
    // Opening clears the subtype names, so they are filled in after it. With none, OK and Apply
    // would be insensitive.
    state->subtype_names = {"FACE_MILLING"};
    std::vector<std::string> types;
    ASSERT_TRUE(UI_ONT__read_template_list(state, &types));
    ui.set("Type", c.choice);
    // No cancel is queued, because choosing another type closes the dialog by itself and the
    // answer tells the caller what to do next.
    EXPECT_EQ(run_dialog(state, types, {"NC_PROGRAM"}), c.answer) << c.choice;
    // The old index is kept beside the new one, so that a cancelled browse can go back to it.
    // Browse is entry 3 and "mill_contour" entry 2 of the list.
    EXPECT_EQ(state->previous_template_index, 0);
    EXPECT_EQ(state->template_index, c.answer == UI_ONT_CREATE_BROWSE ? 3 : 2);
    EXPECT_TRUE(state->reopen);
  }
  host::cam::set_sme_mode(false);

  // With an object dialog open the user is asked first; Cancel keeps the type.
  UI_ONT__open_operation_state();
  UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
  state->subtype_names = {"FACE_MILLING"};
  std::vector<std::string> types;
  ASSERT_TRUE(UI_ONT__read_template_list(state, &types));
  // Answering the warning with Cancel leaves the dialog open, so a second cancel is queued to
  // close it. In the OK run below the type change closes it.
  ui.set("Type", "mill_contour").answer("Cancel").cancel();
  run_dialog(state, types, {"NC_PROGRAM"}, false);
  ASSERT_FALSE(ui.transcript().messages.empty());
  EXPECT_EQ(ui.transcript().messages.back().title, "Warning");
  EXPECT_THAT(ui.transcript().messages.back().lines,
              ElementsAre("The current edit dialog will be\ndismissed without saving the changes.",
                          "Do you want to continue ?"));
  EXPECT_EQ(state->template_index, 0);
  ui.set("Type", "mill_contour").answer("OK");
  EXPECT_EQ(run_dialog(state, types, {"NC_PROGRAM"}, false), UI_ONT_CREATE_TYPE_CHANGED);
  EXPECT_EQ(state->template_index, 2);
}

// The location list has two entries, "NC_PROGRAM" at 0 and the sample program at 1. Selecting an
// operation moves the location to its program, and selecting a tool leaves it there with a message
// in the status area.
TEST_F(CreateDialogTest, SelectionMovesLocationOrSaysInvalidParent) {
  UI_ONT__open_operation_state();
  UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
  state->subtype_names = {"FACE_MILLING"};
  state->opened_with_selection = true;
  std::vector<std::string> types;
  ASSERT_TRUE(UI_ONT__read_template_list(state, &types));
  const std::string program = objects().program->name();
  int location_after_operation = -1;
  bool after_flag = false;
  // Starts with a text the status area would not hold, so the empty string expected later must
  // really have been read from it.
  std::string status_after_operation = "unset";
  ui.run("select an operation", [&] { select_in_view(0, {objects().cavity_mill}); });
  // Looks between the two selections, because the tool selected next writes its message into the
  // same status area.
  ui.run("look", [&] {
    location_after_operation = state->location_index;
    after_flag = state->after_selection;
    status_after_operation = host::status_area();
  });
  ui.run("select a tool", [&] { select_in_view(3, {objects().mill_d12}); });
  ui.cancel();
  run_dialog(state, types, {"NC_PROGRAM", program});
  EXPECT_EQ(location_after_operation, 1);
  EXPECT_TRUE(after_flag) << "a new operation goes after the selected one";
  EXPECT_EQ(status_after_operation, "");
  // Still the location from the operation: a refused parent changes neither the index nor the
  // name.
  EXPECT_EQ(state->location_index, 1);
  EXPECT_STREQ(state->location_name, program.c_str());
  EXPECT_EQ(host::status_area(), "Invalid parent for current subtype selected. Parent not changed.")
      << "a tool is no parent this dialog's menus serve here";
}

TEST_F(CreateDialogTest, BrowseCancelledReturnsToPreviousType) {
  UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
  state->previous_template_index = 1;
  // Index 3 is the Browse entry, which is not a template. The state must not be left on it when no
  // file is chosen, so the index goes back to 1.
  state->template_index = 3;
  ui.cancel();  // the file box
  UI_ONT__browse_template_part(state);
  EXPECT_EQ(state->template_index, 1);
}

TEST_F(CreateDialogTest, TemplateErrorCodesAndTheirDialogs) {
  // The codes fall into three groups: handled with a message and a return to the first template,
  // handled silently, and not handled, which is left to the caller.
  struct Case {
    int code;
    bool handled;
    const char* title;  // null: no message
    const char* text;
  } cases[] = {
      {1020005, true, "Template Load Error", "The required template part files could not\nbe loaded from the CAM environment."},
      {1020006, true, "Template Load Error", "The required template part files could not\nbe loaded from the CAM environment."},
      {1981002, true, "Template Error",
       "Template part and work part have the same\nname but are different parts.\n\nTemplate reset to default template part."},
      {1981006, true, "Template Error",
       "Template part and work part have the same\nname but are different parts.\n\nTemplate reset to default template part."},
      {1981017, true, "Template Error",
       "Template part and component part have the same\nname but are different parts.\n\nTemplate reset to default template part."},
      {1986008, true, nullptr, nullptr},
      {640005, false, nullptr, nullptr},
      {1990001, false, nullptr, nullptr},
  };
  UI_ONT_creation_state_s* state = UI_ONT__operation_creation_state();
  for (const Case& c : cases) {
    state->template_index = 2;
    // Messages pile up in the transcript over the cases, so each case counts from here: one more
    // when a title is expected, none otherwise.
    const std::size_t before = ui.transcript().messages.size();
    int answer = 0;
    EXPECT_EQ(UI_ONT__handle_template_error(c.code, state, &answer), c.handled) << c.code;
    // Has to stop the test on a mismatch, since the checks below read the last message and would
    // otherwise see one from an earlier case.
    ASSERT_EQ(ui.transcript().messages.size(), before + (c.title ? 1 : 0)) << c.code;
    if (!c.title) continue;
    EXPECT_EQ(ui.transcript().messages.back().title, c.title);
    EXPECT_THAT(ui.transcript().messages.back().lines, ElementsAre(c.text));
    EXPECT_EQ(state->template_index, 0) << c.code;
  }
  // A template that cannot be read: the next template, and the dialog again.
  for (int from : {0, 2}) {
    state->template_index = from;
    state->reopen = false;
    UI_ONT__template_error("The required template part files could not\nbe loaded from the CAM environment.", state);
    // The state must leave the template that failed. From 2 it goes to the first, 0; from 0 that
    // would be the same template again, so it takes 1.
    EXPECT_EQ(state->template_index, from == 0 ? 1 : 0);
    EXPECT_TRUE(state->reopen);
    // This title has a small "e", while the one from the error codes above is "Template Error".
    // The comparison is exact, so the two must not be merged.
    EXPECT_EQ(ui.transcript().messages.back().title, "Template error");
  }
}

// Three conditions decide the list. Without the process variable the feature subtypes are left out
// whatever else is set. With it they are offered, and the preference together with a selected
// feature narrows them to the matching one: a closed pocket leaves POCKET_GEOMETRY and drops
// MANUAL_HOLE and SLOT_GEOMETRY.
TEST_F(CreateDialogTest, FeatureGeometrySubtypeFilters) {
  UI_ONT__open_group_states();
  UI_ONT_creation_state_s* state = UI_ONT__group_creation_state(UI_ONT_GROUP_STATE_GEOMETRY);
  state->template_index = 0;
  std::strcpy(state->template_name, "general");
  const unsigned pocket = MFM_create_feature("CLOSED_POCKET", "P1");
  struct Case {
    bool process;
    bool preference;
    bool selected;
    std::vector<std::string> want;
  } cases[] = {
      {false, false, false, {"MCS", "WORKPIECE", "FBM_GEOM"}},
      {false, true, true, {"MCS", "WORKPIECE", "FBM_GEOM"}},
      {true, false, true, {"MCS", "WORKPIECE", "FBM_GEOM", "POCKET_GEOMETRY", "MANUAL_HOLE", "SLOT_GEOMETRY"}},
      {true, true, true, {"MCS", "WORKPIECE", "FBM_GEOM", "POCKET_GEOMETRY"}},
      {true, true, false, {"MCS", "WORKPIECE", "FBM_GEOM", "POCKET_GEOMETRY", "MANUAL_HOLE", "SLOT_GEOMETRY"}},
  };
  for (const Case& c : cases) {
    // Lasts for one pass of the loop. An empty value stands for a variable that is not set, which
    // is different from one set to some text.
    host::ScopedEnv process("ZQII_CAM_CREATE_FEATURE_PROCESS",
                            c.process ? std::optional<std::string>("1") : std::nullopt);
    CP_set_cre_fea_grp_in_manu_fea_mang(c.preference ? 1 : 0);
    // An empty list is passed on purpose, to clear the selection left by the case before.
    MFM_select_features(c.selected ? std::vector<unsigned>{pocket} : std::vector<unsigned>{});
    EXPECT_EQ(UI_ONT__group_subtype_names(state), c.want) << c.process << c.preference << c.selected;
  }
}

TEST_F(CreateDialogTest, GroupListLimitAndTruncationMessage) {
  EXPECT_EQ(UI_ONT__limit_group_list(100000), 100000) << "no limit below the int limit";
  // Checked before the second call, so the message found afterwards must come from the list that
  // was cut.
  EXPECT_TRUE(host::status_area().empty());
  // INT_MAX itself is already too many and is cut to INT_MAX - 1, so one more entry can still be
  // counted in an int. The argument is wider than int, so larger counts can be passed in without
  // overflowing first.
  EXPECT_EQ(UI_ONT__limit_group_list(static_cast<long long>(INT_MAX)), INT_MAX - 1);
  EXPECT_EQ(host::status_area(), "Number of group list entries truncated to 255 entries per menu.");
}

TEST_F(CreateDialogTest, CreationDataCallbackCopiesTheUserExitReport) {
  UI_SETUP_creation_data_s record;
  // The values are given in member order, and the two numbers differ so that swapped fields would
  // be noticed: 1 is the answer and 7 the status.
  const OPR_creation_call_data_s report{1, 7};
  UI_OPER_creation_data_cb(0, &report, &record);
  EXPECT_EQ(record.user_exit_answer, 1);
  EXPECT_EQ(record.user_exit_status, 7);
  // Without a report the record must keep its earlier values rather than be cleared.
  UI_OPER_creation_data_cb(0, nullptr, &record);  // ignored
  EXPECT_EQ(record.user_exit_answer, 1);
}

}  // namespace create_dialog_test
