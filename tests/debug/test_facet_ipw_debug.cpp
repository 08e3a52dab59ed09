/*
 * Drives the debug dialogs of the facet model, the analytic processor and the IPW model with
 * scripted input and checks what they show, store and call. A test queues its dialogs, entries and
 * button presses on `ui` first, because a dialog runs to its end inside the one call that opens
 * it. Afterwards it reads the dialog records, the recorded model calls, the status area and the
 * listing. The settings live in debug records and a debugger object that outlast a call, so a
 * later dialog in the same test starts from what an earlier one left there. Opening a dialog also
 * registers its function in that record or debugger.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "debug/processor_debug.hpp"
#include "host/cam/camfacets.hpp"
#include "host/cam/gbuff.hpp"
#include "host/cam/ipw_sim_model.hpp"
#include "host/cam/processor_debug.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"

namespace {

class FacetDebugTest : public host::testing::HostTest {
 protected:
  ZQS::CAMFACETS model;
  // A call is recorded as one text with its filters and switches in it, so comparing the text
  // checks the arguments together.
  const std::vector<std::string>& calls() { return host::cam::camfacets_calls(); }
  std::string last_call() { return calls().empty() ? "" : calls().back(); }
};

TEST_F(FacetDebugTest, WithoutAModelTheModelButtonsAreGreyAndAnalyticsOpensWithNull) {
  // The facet dialog is expected twice because it closes for the nested dialog and is shown anew
  // afterwards. That makes dialogs()[0] its first showing and dialogs()[1] the analytic one.
  ui.expect("  CAMFACETS Debugging").press("Debug Analytics");
  ui.expect("AnalyticProc Debug").ok();
  ui.expect("  CAMFACETS Debugging").ok();
  EXPECT_EQ(UI_CAMFACETS_debug(nullptr), MT_ANSWER_OK);
  const host::DialogRecord& d = ui.dialogs()[0];
  ASSERT_EQ(d.at_show.size(), 39u);
  // The numbers are positions in the dialog's list of items. An item added or moved in the dialog
  // shifts them here and in the other tests that use at_show or at_close.
  for (int i : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 30, 36}) EXPECT_FALSE(d.at_show[i].sensitive) << i;
  for (int i : {20, 21, 25}) EXPECT_TRUE(d.at_show[i].sensitive) << i;
  EXPECT_EQ(d.at_show[17].value, "-1");
  EXPECT_EQ(d.at_show[23].choices.size(), 9u);
  EXPECT_EQ(d.at_show[22].choices.back(), "Vertical Only");
  EXPECT_EQ(d.at_show[24].choices.back(), "Non-analytic Edges");
  CAMFACETS__debug_disp_s* info = CAMFACETS__create_debug_info();
  EXPECT_EQ(info->dialog, &UI_CAMFACETS_debug);
  EXPECT_EQ(ZQS::Cam::AnalyticProcDebug::GetDebugger()->camfacets, nullptr);
  EXPECT_FALSE(ui.dialogs()[1].at_show[8].sensitive);
  EXPECT_TRUE(calls().empty());
}

TEST_F(FacetDebugTest, FiltersAreReadPerButtonAndTheWarningIgnoresFaceDisplayType) {
  // "Planes" narrows the face display but does not spare the user the question about the entire
  // model. Once "Exterior Only" and index 2 are set, Display Offset goes ahead without asking,
  // hence the single message below.
  ui.expect("  CAMFACETS Debugging").set("Create Perm Named Items", "on").set("Face Display Type", "Planes");
  ui.press("Display Facets");
  ui.answer("Cancel");  // declined: nothing drawn
  ui.set("Display Type", "Exterior Only").set("Index # of camfacets", "2").press("Display Offset");
  ui.press("Display Normals");
  ui.cancel();
  EXPECT_EQ(UI_CAMFACETS_debug(&model), MT_ANSWER_CANCEL);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Permanent Geometry");
  EXPECT_EQ(ui.messages()[0].lines[0], "Creation of permanent geometry on the entire model is expensive. Continue?");
  // Three drawing buttons are pressed but two calls recorded: the declined one never reached the
  // model.
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0], "display_facets index=2 mode=1 values=3,7 cut_area=0 face=0 type=1 face_type=3 permanent=1 "
                        "switches=0000");
  // The script does not touch the toggle between the two buttons, yet the first call has
  // permanent=1 and this one permanent=0: which filters count is settled button by button. Type,
  // face type and index apply to both.
  EXPECT_EQ(calls()[1], "display_facets index=2 mode=3 values=3,7 cut_area=0 face=0 type=1 face_type=3 permanent=0 "
                        "switches=0000");
  EXPECT_EQ(host::status_area(), "Displaying Offset Facets");
  // The filters the buttons read stay in the record, Cancel or not.
  EXPECT_EQ(CAMFACETS__create_debug_info()->display_type, 1);
}

TEST_F(FacetDebugTest, ResetFiltersShowsAtOnce) {
  // The filters are moved off their starting values first, as a reset of untouched ones would
  // prove nothing.
  ui.expect("  CAMFACETS Debugging").set("Index # of camfacets", "4").set("Use cut area only", "on");
  ui.set("Single face tag only", "12").set("Create Perm Named Items", "on").set("Edge Display Type", "Analytic Edges");
  ui.press("Display Offset Edge Guards").press("Reset Filters").ok();
  UI_CAMFACETS_debug(&model);
  const host::DialogRecord& d = ui.dialogs()[0];
  // Read from at_close of the same dialog: the reset has to show in the fields while the dialog is
  // still open, not just when it is next opened.
  EXPECT_EQ(d.at_close[17].value, "-1");
  EXPECT_EQ(d.at_close[18].value, "off");
  EXPECT_EQ(d.at_close[19].value, "0");
  EXPECT_EQ(d.at_close[24].value, "All");
  EXPECT_EQ(d.at_close[27].value, "off");
  EXPECT_EQ(calls()[0], "display_offset_edges index=4 value=2 permanent=1 switches=0000");
  const CAMFACETS__debug_disp_s* info = CAMFACETS__create_debug_info();
  // The index is left out of this sum because its reset value is -1 and not 0.
  EXPECT_EQ(info->use_cut_area_only + info->single_face_tag + info->edge_display_type + info->permanent, 0);
}

TEST_F(FacetDebugTest, SwitchesAreSetOnlyAroundTheirDrawingAndFailuresAreReported) {
  ui.expect("  CAMFACETS Debugging").set("Create Perm Named Items", "on").press("Display Semi Exterior Edges");
  ui.press("Display Offset Vertex Guards").press("Display Scope Box");
  // Runs between two presses while the dialog is open. Called before the dialog, it would make the
  // first three drawings come back empty too.
  ui.run("check", [] { host::cam::set_facet_drawings_find_nothing(true); });
  ui.press("Display Facets");
  ui.answer("OK");
  // The status area holds the latest text, and the next button writes its own, so this one has to
  // be read before that press.
  ui.run("check", [] { EXPECT_EQ(host::status_area(), "No valid geometry was displayed"); });
  ui.press("Display SN Offset Edges").ok();
  UI_CAMFACETS_debug(&model);
  // The digits are the switches as they stood during the call. The second digit is up for the semi
  // exterior edges and down again for the vertex guards, so a switch set for one drawing does not
  // leak into the next.
  EXPECT_EQ(calls()[0], "display_debug_info switches=0101");
  EXPECT_EQ(calls()[1], "display_offset_verts index=-1 value=5 switches=0001");
  EXPECT_EQ(calls()[2], "display_scope switches=0000");
  EXPECT_EQ(host::status_area(), "No valid edges were displayed");
  const CAMFACETS__debug_disp_s* info = CAMFACETS__create_debug_info();
  // Checked after drawings that found nothing, so the switches have to be cleared on that path as
  // well.
  EXPECT_EQ(info->exterior_edges + info->semi_exterior_edges + info->exterior_vertices + info->permanent, 0);
  const std::vector<std::string>& log = host::status_area_log();
  // Searched in the log because later buttons have replaced the text in the status area. The model
  // of this test was given no scope, so its whole box is drawn instead.
  EXPECT_NE(std::find(log.begin(), log.end(), "No scope, entire geometry box displayed"), log.end());
}

TEST_F(FacetDebugTest, ValidationChecksEachBodyOnceAndNeedsExplicitParameters) {
  const tag_t b1 = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "B1");
  const tag_t b2 = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "B2");
  // The repeated b1 tells two things apart: the facet query runs once for each different body,
  // while the validation is still handed the list of three.
  model.setInputBodies({b1, b1, b2});
  host::cam::set_body_facets(b1, true);
  host::cam::set_body_facets(b2, false);
  ui.expect("  CAMFACETS Debugging").press("Validate Facet Model");
  // The first press stops at b2, which has no facets yet. Giving it facets here, with the dialog
  // still open, lets the same button succeed the second time.
  ui.run("check", [b2] {
    EXPECT_EQ(host::status_area(), "Must build model with parameters first");
    host::cam::set_body_facets(b2, true);
  });
  ui.set("Create Perm Named Items", "on").press("Validate Facet Model").ok();
  UI_CAMFACETS_debug(&model);
  // Two queries from the press that stopped, then two more and the validation from the second
  // press: the answers of the first round are not reused.
  const std::vector<std::string> expected = {"has_facet " + std::to_string(b1), "has_facet " + std::to_string(b2),
                                             "has_facet " + std::to_string(b1), "has_facet " + std::to_string(b2),
                                             "validate_facets bodies=3 switches=0001"};
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(CAMFACETS__create_debug_info()->permanent, 0);
}

TEST_F(FacetDebugTest, StatisticsWithAndWithoutCollection) {
  // The order is lowest x, highest x, lowest y, highest y, as the scope line of the listing shows:
  // x from 10 to 90, y from 5 to 75.
  const double scope[4] = {10, 90, 5, 75};
  model.setScope(scope);
  ui.expect("  CAMFACETS Debugging").press("Print Summary To List Win").ok();
  UI_CAMFACETS_debug(&model);
  // These lines do not depend on collected statistics. The offset box is the geometry box widened
  // by 5 at both ends of x and y but only at the top of z, so z runs from 0 to 35.
  const std::vector<std::string> tail = {
      "camfacets X spacing = 1.250000",
      "camfacets Y spacing = 1.250000",
      "geometry box x=(0.000000, 100.000000) y=(0.000000, 80.000000) z=(0.000000, 30.000000)",
      "offset   box x=(-5.000000, 105.000000) y=(-5.000000, 85.000000) z=(0.000000, 35.000000)",
      "scope    box x=(10.000000, 90.000000) y=(5.000000, 75.000000)",
      LISTWIN_kSeparator,
      LISTWIN_kSeparator};
  std::vector<std::string> expected = {"--CAMFACETS STATISTICS --", LISTWIN_kSeparator,
                                       "Turn on Monitor Facet Statistics to collect stats!"};
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(host::listing_lines(), expected);

  // The listing grows from dialog to dialog, so without this the second comparison would find the
  // first listing in front.
  host::clear_listing();
  // The values mostly differ from one another, so that a count printed on the wrong line shows up.
  // The two 99s stand in fields that the listing does not print. The total of 300 edges and points
  // is derived: three for each of the 100 triangles.
  CAMFACETS__stat_parms_s stats{2, 4096, 100, 60, 150, 12, 1, 99, 8, 99, 6, 4, 3, 2};
  host::cam::set_facet_statistics(&stats);
  model.setOffsetArea(true);
  // Takes the scope away again, so the second listing has no scope line.
  model.setScope(nullptr);
  const tag_t face = host::geom::create_entity(ENTITY_SOLID, SOLID_FACE, "F1");
  // The listing reads the record (a typed tag counts once the dialog stored it).
  CAMFACETS__create_debug_info()->single_face_tag = static_cast<int>(face);
  ui.expect("  CAMFACETS Debugging").press("Print Summary To List Win").ok();
  UI_CAMFACETS_debug(&model);
  // The host's rule for the fx tag is 50000 plus the face tag, and the node id is its remainder by
  // 1000. A face tag of 7 would give 50007 and 7.
  const unsigned kernel = 50000u + face;
  const std::vector<std::string> full = {
      "--CAMFACETS STATISTICS --",
      LISTWIN_kSeparator,
      " Number of Facet Models Created:               2",
      " Space required for perm facet models:      4096 bytes",
      " CAMFACETS - offset objects Memory Stats",
      " Space required for offset objects:         4096 bytes",
      " --       4608 bytes with overhead,      5120 Max bytes used",
      " --       8192 bytes from OS,           16384 Max bytes from OS",
      " --  #Allocs 12, #Frees 3",
      " Total triangles generated:                  100",
      " Total points generated:                      60",
      " Total edges generated:                      150",
      "",
      "- The following counts are per triangle -",
      "  So there is a total of 300 edges & points",
      " Total abnormal offset triangles:              1",
      " Total face boundary triangle edges:          12",
      " Total exterior triangle edges:                8",
      " Total semi-exterior triangle edges:           4",
      " Total exterior triangle points:               6",
      " Total steep triangles:                        3",
      " Total steep exterior edges:                   2",
      "",
      "camfacets X spacing = 1.250000",
      "camfacets Y spacing = 1.250000",
      "geometry box x=(0.000000, 100.000000) y=(0.000000, 80.000000) z=(0.000000, 30.000000)",
      "offset   box x=(-5.000000, 105.000000) y=(-5.000000, 85.000000) z=(0.000000, 35.000000)",
      "",
      "Selected face tag = " + std::to_string(face) + ", fx tag = " + std::to_string(kernel) +
          ", fx node id = " + std::to_string(kernel % 1000),
      LISTWIN_kSeparator,
      LISTWIN_kSeparator};
  EXPECT_EQ(host::listing_lines(), full);
}

TEST_F(FacetDebugTest, SelectFaceStoresTheFaceTag) {
  const tag_t face = host::geom::create_entity(ENTITY_SOLID, SOLID_FACE, "F7");
  ui.expect("  CAMFACETS Debugging").press("Select Face");
  ui.pick("F7");
  ui.expect("  CAMFACETS Debugging").ok();
  UI_CAMFACETS_debug(&model);
  // The dialog closes for the pick and is shown anew, so the tag has to be in the field at the
  // second showing, and in the record for the drawings.
  EXPECT_EQ(ui.dialogs()[1].at_show[19].value, std::to_string(face));
  EXPECT_EQ(CAMFACETS__create_debug_info()->single_face_tag, static_cast<int>(face));
}

// ---- the analytic processor's dialog ----------------------------------------------------

class AnalyticDebugTest : public host::testing::HostTest {};

TEST_F(AnalyticDebugTest, SensitivityFollowsTheDebuggersBufferAndModel) {
  ZQS::CAMFACETS model;
  auto buffer = host::cam::make_sample_gbuff();
  // Opened with a model and no buffer, the dialog greys items 42, 43 and 18 and leaves 8
  // sensitive. Opened from the G-buffer dialog below, it does exactly the reverse.
  ui.expect("AnalyticProc Debug").ok();
  EXPECT_EQ(ZQS::CamUI::AnalyticProcDebug::DebugDialog(nullptr, &model), MT_ANSWER_OK);
  const host::DialogRecord& from_facets = ui.dialogs()[0];
  ASSERT_EQ(from_facets.at_show.size(), 46u);
  for (int i : {42, 43, 18}) EXPECT_FALSE(from_facets.at_show[i].sensitive) << i;
  EXPECT_TRUE(from_facets.at_show[8].sensitive);
  ZQS::Cam::AnalyticProcDebug* debugger = ZQS::Cam::AnalyticProcDebug::GetDebugger();
  EXPECT_EQ(debugger->camfacets, &model);
  // From the G-buffer dialog: no model, the debugger's model cleared.
  ui.expect("  GBUFF Debugging").press("Debug Analytics");
  // A display button also ends a showing, so the analytic dialog is expected once more before
  // Cancel leads back to the G-buffer dialog.
  ui.expect("AnalyticProc Debug").press("Display Trace/Cell");
  ui.expect("AnalyticProc Debug").cancel();
  ui.expect("  GBUFF Debugging").ok();
  UI_GBUFF_debug(buffer->get());
  // Index 0 is the dialog opened directly and index 1 the G-buffer dialog, which makes this the
  // first analytic showing with a buffer.
  const host::DialogRecord& from_gbuff = ui.dialogs()[2];
  for (int i : {42, 43, 18}) EXPECT_TRUE(from_gbuff.at_show[i].sensitive) << i;
  EXPECT_FALSE(from_gbuff.at_show[8].sensitive);
  // The debugger is one shared object that still held the model of the first call, so the pointer
  // must be cleared, not merely left unset.
  EXPECT_EQ(debugger->camfacets, nullptr);
  EXPECT_EQ(debugger->gbuff, buffer->get());
  EXPECT_EQ(host::cam::analytic_displays(), (std::vector<std::string>{"traces"}));
  EXPECT_EQ(debugger->dialog, &ZQS::CamUI::AnalyticProcDebug::DebugDialog);
}

TEST_F(AnalyticDebugTest, ActiveFaceIsPickedOrTypedAndWrittenBackFirst) {
  ZQS::CAMFACETS model;
  const tag_t face = host::geom::create_entity(ENTITY_SOLID, SOLID_FACE, "F2");
  // Picking a face closes the dialog and shows it again with the tag filled in, so the Cancel
  // belongs to the second showing.
  ui.expect("AnalyticProc Debug").press("Select Active Face");
  ui.pick("F2");
  ui.expect("AnalyticProc Debug").cancel();
  EXPECT_EQ(ZQS::CamUI::AnalyticProcDebug::DebugDialog(nullptr, &model), MT_ANSWER_CANCEL);
  ZQS::Cam::AnalyticProcDebug* debugger = ZQS::Cam::AnalyticProcDebug::GetDebugger();
  EXPECT_EQ(debugger->values_a[6], static_cast<int>(face));  // Cancel writes the copy back
  EXPECT_EQ(ui.dialogs()[1].at_show[6].value, std::to_string(face));
  // The typed 77 is in the dialog's fields when the button is pressed. That "entity 77" is drawn,
  // and not the face picked before, shows that the fields are written back ahead of the drawing.
  ui.expect("AnalyticProc Debug").set("Active Face Tag", "77").press("Display Active Face");
  ui.expect("AnalyticProc Debug").set("Level (0 == All)", "5").ok();
  // No dialog function is named here: the stop goes through the one that the earlier call
  // registered in the debugger.
  EXPECT_EQ(host::cam::debugger_stop(host::cam::DebuggerKind::Analytic), MT_ANSWER_OK);
  EXPECT_EQ(host::cam::analytic_displays(), (std::vector<std::string>{"entity 77"}));
  EXPECT_EQ(debugger->values_a[21], 5);
  EXPECT_EQ(debugger->values_a[26], 0);
  EXPECT_EQ(debugger->own_member, 0);
}

TEST_F(AnalyticDebugTest, NoDebuggerAnswersBackAndRegistersLater) {
  host::cam::set_debugger_available(host::cam::DebuggerKind::Analytic, false);
  // No dialog is queued for this call, as it has to return before showing one. Registration is
  // therefore missed here and made good by the next call that finds a debugger.
  EXPECT_EQ(ZQS::CamUI::AnalyticProcDebug::DebugDialog(nullptr, nullptr), MT_ANSWER_BACK);
  host::cam::set_debugger_available(host::cam::DebuggerKind::Analytic, true);
  ui.expect("AnalyticProc Debug").ok();
  ZQS::CamUI::AnalyticProcDebug::DebugDialog(nullptr, nullptr);
  EXPECT_EQ(ZQS::Cam::AnalyticProcDebug::GetDebugger()->dialog, &ZQS::CamUI::AnalyticProcDebug::DebugDialog);
}

// ---- the IPW model's dialog ------------------------------------------------------------------

class IpwDebugTest : public host::testing::HostTest {};

TEST_F(IpwDebugTest, WithoutAModelOnlyTheOptionsAreSensitive) {
  ui.expect("IPW MODEL Debugging").ok();
  EXPECT_EQ(UI_IPW_MODEL_debug(nullptr, nullptr), MT_ANSWER_OK);
  const host::DialogRecord& d = ui.dialogs()[0];
  ASSERT_EQ(d.at_show.size(), 19u);
  for (int i : {1, 15, 16, 18}) EXPECT_FALSE(d.at_show[i].sensitive) << i;
  for (int i : {0, 4, 14, 17}) EXPECT_TRUE(d.at_show[i].sensitive) << i;
  EXPECT_EQ(d.at_show[0].choices, (std::vector<std::string>{"Off", "2D", "3D"}));
  EXPECT_EQ(IPW_MODEL__create_debug_opts()->dialog, &UI_IPW_MODEL_debug);
  EXPECT_EQ(IPW_MODEL__create_debug_opts()->create_perm, 0);
}

TEST_F(IpwDebugTest, Create3DRestoresTheModelsBodyOnEveryPath) {
  host::cam::SampleIpwModel sample(true, true);
  IPW_MODEL_s* model = sample.get();
  // Read before the dialog opens, since making a grid body works through this same field of the
  // model for a while.
  const unsigned own = model->facet_body;
  ui.expect("IPW MODEL Debugging").press("Create 3D IPW");
  ui.set("Create Perm", "on").press("Create 3D IPW").cancel();
  UI_IPW_MODEL_debug(model, nullptr);
  EXPECT_EQ(model->facet_body, own);
  EXPECT_EQ(model->facet_body_loaded, 1);
  const std::vector<tag_t> bodies = host::geom::entities_of_type(ENTITY_SOLID, SOLID_BODY);
  // The body of the first press is gone again, while the one made with Create Perm stays beside
  // the model's own.
  ASSERT_EQ(bodies.size(), 2u);  // the model's own and the kept one
  const auto& c = host::cam::ipw_model_calls();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0], "IPW_MODEL_create_grid_facets option=0");
  // A search that may start only at position 0 is a test for the beginning of the text, so what
  // follows the name is left open.
  EXPECT_EQ(c[2].rfind("IPW_MODEL_unload_facet_model", 0), 0u);
  EXPECT_TRUE(host::geom::is_object_shown(bodies[1]));
  // A raise between: the model's body comes back all the same.
  host::cam::ipw_model_raise_next(4242);
  ui.expect("IPW MODEL Debugging").press("Create 3D IPW");
  // The error passes through the dialog to the caller, so the script needs no closing button. The
  // two checks below hold only if the model is restored while the exception is on its way out.
  EXPECT_THROW(UI_IPW_MODEL_debug(model, nullptr), host::Error);
  EXPECT_EQ(model->facet_body, own);
  EXPECT_EQ(model->facet_body_loaded, 1);
}

TEST_F(IpwDebugTest, SimulationDisplayDropsTheToleratedCodes) {
  host::cam::SampleIpwModel sample(true, false);
  // 3299999 is still dropped and 3300000, tried after the loop, is not, which fixes the upper
  // limit between them. The user's abort is dropped although it is named apart from these numbers.
  for (int code : {3295000, 3299999, UI_kUserAbort}) {
    host::cam::ipw_model_raise_next(code);
    ui.expect("IPW MODEL Debugging").press("Display Sim Model").ok();
    EXPECT_EQ(UI_IPW_MODEL_debug(sample.get(), nullptr), MT_ANSWER_OK) << code;
  }
  host::cam::ipw_model_raise_next(3300000);
  ui.expect("IPW MODEL Debugging").press("Display Sim Model");
  // Written out instead of using EXPECT_THROW because the code has to be compared too: a different
  // error of the same type must not pass.
  try {
    UI_IPW_MODEL_debug(sample.get(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), 3300000);
  }
  // No error is armed this time, so the display goes through. User Abort does not end the dialog
  // either, since the script can still set an option and press OK after it.
  ui.expect("IPW MODEL Debugging").press("Display Sim Model").press("Print Summary To List Win");
  ui.press("User Abort").set("Refresh Before Display", "on").ok();
  UI_IPW_MODEL_debug(sample.get(), nullptr);
  // The last recorded call is the display, although two more buttons followed: the summary and the
  // abort add no entry to this record.
  EXPECT_EQ(host::cam::ipw_model_calls().back(), "IPW_MODEL_display_simulation motions=120 shown");
  EXPECT_EQ(host::listing_lines(), (std::vector<std::string>{"IPW MODEL - Needs to write dump", LISTWIN_kSeparator}));
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), 1);
}

}  // namespace
