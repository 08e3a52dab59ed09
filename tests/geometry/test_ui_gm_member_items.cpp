// The corner and allowance items of the boundary-list dialog through the
// scripted toolkit: record and dialog forms, the checks and their lines,
// the two sides, the end labels, the fine-finish entry modes, the diameter
// suggestion and the member resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/param.hpp"
#include "host/env.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/script.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_dialogs.hpp"
#include "sample_setup.hpp"

namespace gm_member_item_tests {

using host::testing::item_ids;

// The entry of a dialog that offers these choices; null when none does.
const host::EntrySnapshot* with_choices(const host::DialogRecord& dialog, const std::vector<std::string>& choices) {
  // The choices must agree in text, number and order. The result points into the dialog record and
  // is valid only as long as that record is.
  for (const host::EntrySnapshot& e : dialog.at_show)
    if (e.choices == choices) return &e;
  return nullptr;
}

// ---- record and dialog forms ------------------------------------------------------------------------

TEST(GmCornerForms, RecordToDialogAndBackWithUnchangedFieldsKept) {
  struct Case {
    int record_type, form_type;
    int record_control, form_control;
  };
  // Record to dialog.
  const Case to_dialog[] = {{0, 0, 9, 0}, {1, 0, 8, 1}, {2, 0, 7, 2}, {3, 1, 6, 3}, {4, 2, 10, 4}, {7, 0, 0, 5},
                            {5, 0, 11, 5}};
  // Several record values share one form value: types 0, 1, 2, 5 and 7 all show as 0, and controls
  // 0 and 11 both show as 5. The form alone therefore cannot tell which value was stored.
  for (const Case& c : to_dialog) {
    // The trace packs both fields into one number; 306 means record type 3 with control 6.
    SCOPED_TRACE(c.record_type * 100 + c.record_control);
    GM_APP_main_corner_data_s record{};
    record.type = c.record_type;
    record.control_type = c.record_control;
    // The record holds radians and the form degrees, so 0.5 shows as about 28.65.
    record.angle = 0.5;
    record.at_next_segment = 1;
    record.feed_unit = 7;
    UI_GM_corner_form_s form{};
    UI_GM_corner_to_dialog(&record, &form);
    EXPECT_EQ(form.type, c.form_type);
    EXPECT_EQ(form.control_type, c.form_control);
    EXPECT_DOUBLE_EQ(form.angle, 0.5 * 180.0 / 3.14159265358979323846);
    EXPECT_EQ(form.reference, 1);
    EXPECT_EQ(form.feed_unit, 0) << "a unit outside 1 and 2 shows none";
    // An unchanged form gives the record back as it was, also values the form cannot show.
    GM_APP_main_corner_data_s back = record;
    // The conversion has to compare the form with what the record would show and write only the
    // differences. Type 7 shows as 0 and must stay 7, where a plain conversion would store 1;
    // control 0 must likewise not become 11.
    UI_GM_corner_from_dialog(&form, &back);
    EXPECT_EQ(back.type, record.type);
    EXPECT_EQ(back.control_type, record.control_type);
    EXPECT_DOUBLE_EQ(back.angle, record.angle);
    EXPECT_EQ(back.feed_unit, record.feed_unit);
  }
  // Dialog to record, each choice changed from what the record shows.
  const Case from_dialog[] = {{3, 1, 9, 0}, {4, 2, 8, 1}, {1, 0, 7, 2}, {1, 0, 6, 3}, {1, 0, 10, 4}, {1, 0, 11, 5}};
  // When a form value really differs, one fixed record value is written: types 0, 1 and 2 give 1,
  // 3 and 4, and control 5 gives 11. The starting record is chosen so that each value tested
  // counts as a change; otherwise nothing would be written.
  for (const Case& c : from_dialog) {
    SCOPED_TRACE(c.form_type * 100 + c.form_control);
    GM_APP_main_corner_data_s record{};
    record.type = c.form_type == 0 ? 3 : 0;             // shown as 1: a form of 0 is a change
    record.control_type = c.form_control == 5 ? 9 : 0;  // shown as 0 or 5: the form's value is a change
    UI_GM_corner_form_s form{};
    form.type = c.form_type;
    form.control_type = c.form_control;
    UI_GM_corner_from_dialog(&form, &record);
    EXPECT_EQ(record.type, c.record_type);
    EXPECT_EQ(record.control_type, c.record_control);
  }
}

TEST(GmCornerForms, FineFinishCornersBothWays) {
  struct Case {
    int record, form;
  };
  // Records 0 and 1 both show as form type 0. The cleanup mode is the inverse of the automatic
  // flag: automatic 1 shows as mode 0.
  for (const Case& c : {Case{5, 3}, Case{6, 1}, Case{7, 2}, Case{1, 0}, Case{0, 0}}) {
    GM_APP_fine_finish_corner_data_s record{};
    record.type = c.record;
    record.automatic = 1;
    UI_GM_ff_corner_form_s form{};
    UI_GM_ff_corner_to_dialog(&record, &form);
    EXPECT_EQ(form.type, c.form) << c.record;
    EXPECT_EQ(form.cleanup_mode, 0) << "automatic";
  }
  for (const Case& c : {Case{6, 1}, Case{7, 2}, Case{5, 3}, Case{1, 0}}) {
    GM_APP_fine_finish_corner_data_s record{};
    // Form type 0 is tried against a record of 5, which shows as 3, and the others against 0, so
    // each counts as a change. Form type 0 is then stored as 1.
    record.type = c.form == 0 ? 5 : 0;
    UI_GM_ff_corner_form_s form{};
    form.type = c.form;
    form.cleanup_mode = 1;
    UI_GM_ff_corner_from_dialog(&form, &record);
    EXPECT_EQ(record.type, c.record) << c.form;
    EXPECT_EQ(record.automatic, 0) << "manual";
  }
}

// ---- the member dialog ------------------------------------------------------------------------------------

class GmMemberItems : public host::testing::HostTest {
 protected:
  // The members below are initialised in their order of declaration, so the list and the context
  // exist when this body adds the face boundary. The machine and corner records have no
  // initialisers and are filled here before a dialog reads them.
  GmMemberItems() : part(host::testing::make_sample_part()) {
    GM_add_face_bnd_to_list(list, nullptr, part.pad, 1, 0, 0, 1, nullptr, nullptr);  // the outline alone
    GM_APP_init_machine_data(&machine, nullptr, true);
    GM_APP_init_prev_machine_corner_data(&corner);
  }
  // The context goes first, while the pool that holds the list it worked on still exists.
  ~GmMemberItems() override {
    UI_GM_delete(context_pool, gm);
    CMEM_private_delete_pool(pool);
  }
  BND_boundary_s* outline() { return GM_ask_item_boundary(list->first); }
  // The index starts at 0. Past the end the walk stops at null, so a caller must know that the
  // outline has enough members.
  RING_node_s* member(int k) {
    RING_node_s* m = outline()->members->first;
    while (k-- > 0 && m) m = m->next;
    return m;
  }
  // The edit run with Current Geometry and the kinds given, the member run with the member kinds.
  int edit(std::initializer_list<int> kinds, std::initializer_list<int> member_kinds, ZQS::PARAM* owner = nullptr,
           UI_GM_turning_mode_t* turning = nullptr) {
    // The dialog receives bare pointers to these arrays. Keeping them in the fixture lets them
    // outlive the call, and each run replaces the previous pair.
    items = item_ids(kinds);
    members = item_ids(member_kinds);
    // The call runs the dialog to its end, so the script steps for both dialogs must be queued
    // before it.
    return UI_GM_edit_dialog_w_ui_gm(gm, items.data(), static_cast<int>(items.size()), members.data(),
                                     static_cast<int>(members.size()), nullptr, UI_GM_FILTER_FACE, list, 5, &machine,
                                     &corner, turning, owner, "Boundaries");
  }
  // This gathers lines from the start of the test, across dialog runs. A test that loops over
  // cases must instead look at the messages after an index noted beforehand.
  std::vector<std::string> invalid_lines() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages())
      if (m.title == "Invalid Parameters") out.insert(out.end(), m.lines.begin(), m.lines.end());
    return out;
  }
  // Members drawn in the system colour are counted from the start of the test, so the callers
  // compare the number before and after a run.
  int members_reached() const {
    int n = 0;
    for (const auto& shown : host::cam::members_shown()) n += shown.colour == BND_ask_system_color() ? 1 : 0;
    return n;
  }

  host::testing::SamplePart part;
  // This pool has to be declared before the list that is created from it, and the context pool
  // before the context.
  CMEM_pool_s* pool = CMEM_private_create_pool("gm member items", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  CMEM_pool_s* context_pool = CMEM_private_create_pool("context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  GM_APP_machine_data_s machine;
  GM_APP_prev_machine_corner_data_s corner;
  std::vector<CAM_item_id_s> items, members;
};

TEST_F(GmMemberItems, CornerChecksRefuseWithTheirLineAndKeepTheMember) {
  struct Case {
    const char* what;
    const char* control_type;
    double value;
    bool custom_angle;
    double angle;
    const char* line;  // empty: the step goes on
  };
  // A radius of -0.0000001 lies within the length tolerance and passes, while -1 is refused. The
  // angle limits are exclusive: 0 and 180 fail, 90 passes.
  const Case cases[] = {
      {"radius -1", "Round Edge", -1.0, false, 0.0, "Main Corner 1 Radius must not be negative."},
      {"radius within the length tolerance below 0", "Round Edge", -0.0000001, false, 0.0, ""},
      {"distance -1", "Break Edge (Part)", -1.0, false, 0.0, "Main Corner 1 Distance must not be negative."},
      {"angle 0", "Break Edge", 1.0, true, 0.0, "Main Corner 1 Angle must be greater than 0 and less than 180 degrees."},
      {"angle 180", "Break Edge", 1.0, true, 180.0,
       "Main Corner 1 Angle must be greater than 0 and less than 180 degrees."},
      {"angle 90", "Break Edge", 1.0, true, 90.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t messages_before = ui.messages().size();
    const int reached = members_reached();
    // Edit opens the member dialog, and the numbered selectors pick the nth item of a kind in it:
    // kind:2#1 is the corner value, kind:2#2 the angle.
    ui.press("Edit").set("Control", "on").set("kind:8#1", c.control_type).set("kind:2#1", c.value);
    if (c.custom_angle) ui.set("Custom Angle", "on").set("kind:2#2", c.angle);
    // Next triggers the check. Cancel then leaves the member dialog whether or not the step
    // succeeded, and OK ends the boundary dialog, so one script fits both outcomes.
    ui.press("Next").cancel().ok();
    EXPECT_EQ(edit({1, 16}, {33, 34}), UI_GM_ANSWER_OK);
    // An empty line in the table means that no message is expected at all, not a message with
    // empty text.
    const std::vector<std::string> expected = *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{};
    std::vector<std::string> lines;
    for (std::size_t k = messages_before; k < ui.messages().size(); ++k)
      if (ui.messages()[k].title == "Invalid Parameters")
        lines.insert(lines.end(), ui.messages()[k].lines.begin(), ui.messages()[k].lines.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(members_reached() - reached, *c.line ? 0 : 1) << "a refusal keeps the member";
  }
}

TEST_F(GmMemberItems, AnIgnoredMemberSkipsTheCornerChecks) {
  // The first member's end corner: a negative radius, as stored.
  GM_APP_main_corner_data_s negative{};
  negative.control_on = 1;
  negative.control_type = 7;  // Round Edge
  negative.value = -1.0;
  // The record is stored on the member itself and stands for its end corner, which is why the
  // message names corner 2.
  GM_APP_set_stock_corner_data_to_item(outline()->members, member(0), &negative);
  for (int ignored : {0, 1}) {
    SCOPED_TRACE(ignored);
    // The dialog gets the address of this record, so the setting takes effect in the run below.
    // With 0 the stored radius is refused and the member stays; with 1 there is no message and the
    // step succeeds.
    machine.ignore_member_per_oper = ignored;
    const std::size_t messages_before = ui.messages().size();
    const int reached = members_reached();
    ui.press("Edit").press("Next").cancel().ok();
    EXPECT_EQ(edit({1, 16}, {32, 33, 34}), UI_GM_ANSWER_OK);
    EXPECT_EQ(ui.messages().size() - messages_before, ignored ? 0u : 1u);
    if (!ignored) { EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Main Corner 2 Radius must not be negative."}); }
    EXPECT_EQ(members_reached() - reached, ignored);
  }
}

TEST_F(GmMemberItems, AnUnchangedMemberRunWritesNothingAndCancelKeepsTheMemberUnwritten) {
  // Next, Previous and OK each leave a member, and each could write it. None may create a record
  // while no field has changed, or merely looking through the members would give them custom data.
  ui.press("Edit").press("Next").press("Previous").ok().ok();
  EXPECT_EQ(edit({1, 16}, {20, 33, 34, 36}), UI_GM_ANSWER_OK);
  for (RING_node_s* m = outline()->members->first; m; m = m->next) EXPECT_FALSE(GM_APP_has_any_item_data(m));

  ui.press("Edit").set("Stock", "on").set("kind:2#1", 0.25).cancel().ok();
  EXPECT_EQ(edit({1, 16}, {20, 33, 34}), UI_GM_ANSWER_OK);
  EXPECT_FALSE(GM_APP_has_any_item_data(member(0))) << "Cancel leaves the member as it was";
}

TEST_F(GmMemberItems, TheValueFieldIsRelabelledAndTheAngleOffersItselfForBreakEdges) {
  std::string label_round, label_break;
  // Both flags start opposite to the expected result, so a step that never ran cannot pass.
  bool angle_round = true, angle_break = false;
  // The returned step runs while the member dialog is open, which is then the topmost one. It
  // writes through pointers, so the variables must outlive the dialog run.
  auto look = [](std::string* label, bool* angle) {
    return [label, angle] {
      MT_dialog_s* dialog = host::open_dialogs().back();
      const int value = host::resolve_selector(*dialog, "kind:2#1");
      *label = dialog->widget(value).label;
      *angle = dialog->widget(host::resolve_selector(*dialog, "Custom Angle")).sensitive;
    };
  };
  ui.press("Edit").set("Control", "on").set("kind:8#1", "Round Edge").run("round", look(&label_round, &angle_round));
  ui.set("kind:8#1", "Break Edge (Part)").run("break", look(&label_break, &angle_break)).cancel().ok();
  edit({1, 16}, {33, 34});
  EXPECT_EQ(label_round, "Radius");
  EXPECT_EQ(label_break, "Distance");
  EXPECT_FALSE(angle_round);
  EXPECT_TRUE(angle_break);
  // The boundary dialog is recorded at index 0 and the member dialog it opened at index 1.
  const auto& member_dialog = ui.dialogs()[1];
  ASSERT_NE(member_dialog.shown("Corner 1"), nullptr);
  ASSERT_NE(member_dialog.shown("Corner 2"), nullptr);
  EXPECT_EQ(member_dialog.shown("Type"), nullptr) << "the stock side has no corner type";
  EXPECT_NE(with_choices(member_dialog, {"None", "MMPM", "MMPR"}), nullptr);
}

TEST_F(GmMemberItems, InchPartsShowInchFeedUnits) {
  // The units must be set before the dialog is built, as the choices are compared in the form they
  // had when it was shown.
  host::set_part_units(PART_UNITS_INCH);
  ui.press("Edit").cancel().ok();
  edit({1, 16}, {34});
  EXPECT_NE(with_choices(ui.dialogs()[1], {"None", "IPM", "IPR"}), nullptr);
  EXPECT_EQ(with_choices(ui.dialogs()[1], {"None", "MMPM", "MMPR"}), nullptr);
}

TEST_F(GmMemberItems, EachSideWritesItsOwnCornerRecordsOnly) {
  struct Case {
    const char* what;
    std::initializer_list<int> kinds;
    const char* control_type;  // Corner 2's control-type menu
    bool stock_written, offset_written;
  };
  // The control-type menu of corner 2 is the fourth of its kind on the stock side and the sixth on
  // the offset side, while its value field is the fourth in both. Adding an item ahead of them
  // shifts these numbers.
  const Case cases[] = {{"stock side", {33, 34}, "kind:8#4", true, false},
                        {"offset side", {52, 53}, "kind:8#6", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (RING_node_s* m = outline()->members->first; m; m = m->next) {
      // Both records are deleted on each member, so what the stock case wrote cannot satisfy or
      // spoil the offset case.
      GM_APP_delete_stock_corner_data_on_item(m);
      GM_APP_delete_offset_corner_data_on_item(m);
    }
    ui.press("Edit").set("Control#2", "on").set(c.control_type, "Round Edge").set("kind:2#4", 2.0).ok().ok();
    EXPECT_EQ(edit({1, 16}, c.kinds), UI_GM_ANSWER_OK);
    // One record serves both reads. In the stock case the second read finds nothing and must leave
    // the record alone, or the 7 and 2.0 checked afterwards would be lost.
    GM_APP_main_corner_data_s read{};
    EXPECT_EQ(GM_APP_ask_stock_corner_data_on_item(member(0), &read), c.stock_written);
    EXPECT_EQ(GM_APP_ask_offset_corner_data_on_item(member(0), &read), c.offset_written);
    EXPECT_EQ(read.control_type, 7) << "Round Edge";
    EXPECT_EQ(read.value, 2.0);
  }
  // The offset side: its corner type offered (insensitive without the turning offset item), no feed fields.
  const auto& offset_dialog = ui.dialogs()[ui.dialogs().size() - 2];
  const auto* type = offset_dialog.shown("Type");
  ASSERT_NE(type, nullptr);
  EXPECT_FALSE(type->sensitive);
  EXPECT_FALSE(offset_dialog.shown("Feed Rate")->visible);
}

TEST_F(GmMemberItems, OnePairOfEndLabelsFollowsTheCurrentMember) {
  std::vector<std::string> first_texts, second_texts;
  // The step collects the texts on display at that moment. Exactly "1" and "2" after moving on
  // shows that the previous pair was erased; otherwise four texts would appear.
  auto texts = [](std::vector<std::string>* out) {
    return [out] {
      for (const auto& t : host::geom::temp_displays())
        if (t.kind == host::geom::TempDisplay::Kind::Text) out->push_back(t.text);
    };
  };
  ui.press("Edit").run("first member", texts(&first_texts)).press("Next").run("second", texts(&second_texts));
  ui.cancel().ok();
  edit({1, 16}, {33, 34});
  EXPECT_EQ(first_texts, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(second_texts, (std::vector<std::string>{"1", "2"})) << "the old pair went";
  EXPECT_NE(UI_GM_end_labels_label(), 0);
}

// ---- allowances --------------------------------------------------------------------------------------------

TEST_F(GmMemberItems, AFineFinishStockEnteredNominalThenShownAsDiameterIsStoredNominal) {
  std::string shown_after_switch;
  // The value is typed as nominal before the menu changes to Diameter, so the switch has to
  // convert the field: 0.5 becomes 1.0.
  ui.press("Edit").set("Stock value", "on").set("kind:2#1", 0.5).set("kind:8#1", "Diameter");
  ui.run("switched", [&] {
    MT_dialog_s* dialog = host::open_dialogs().back();
    shown_after_switch = std::to_string(mtAskItemReal(dialog, host::resolve_selector(*dialog, "kind:2#1")));
  });
  ui.ok().ok();
  EXPECT_EQ(edit({1, 16}, {36}), UI_GM_ANSWER_OK);
  EXPECT_EQ(shown_after_switch, "1.000000");
  GM_APP_ffnsh_ofs_s stored{};
  ASSERT_TRUE(GM_APP_ask_fine_finish_stock_data_on_item(member(0), &stored));
  // The nominal 0.5 is stored together with a flag for the display form. Storing the shown 1.0
  // would double the stock on each reopening.
  EXPECT_EQ(stored.value, 0.5);
  EXPECT_EQ(stored.diameter, 1);
  EXPECT_EQ(stored.on, 1);

  ui.press("Edit").cancel().ok();
  edit({1, 16}, {36});
  const auto& reopened = ui.dialogs()[ui.dialogs().size() - 2];
  const host::EntrySnapshot* mode = with_choices(reopened, {"Nominal", "Diameter"});
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->value, "Diameter");
  // The value field is the entry right after the mode menu and shows twice the stored 0.5 again.
  EXPECT_EQ(reopened.at_show.at(static_cast<std::size_t>(mode->index + 1)).value, "1");
}

TEST_F(GmMemberItems, NegativeStockIsKeptAndNegativeFineFinishStockRefused) {
  // Ordinary stock may be negative, so Next stores -1.0 on the first member and moves to the
  // second.
  ui.press("Edit").set("Stock", "on").set("kind:2#1", -1.0).press("Next");
  // With both kinds in the dialog the fine-finish value is the second real field. Its -1.0 is
  // refused on the second member, and Cancel drops it.
  ui.set("Stock value", "on").set("kind:2#2", -1.0).press("Next").cancel().ok();
  EXPECT_EQ(edit({1, 16}, {20, 36}), UI_GM_ANSWER_OK);
  double stock = 0.0;
  EXPECT_TRUE(GM_APP_ask_stock_on_item(outline()->members, member(0), &stock));
  EXPECT_EQ(stock, -1.0);
  EXPECT_EQ(invalid_lines(), (std::vector<std::string>{"Fine Finish Stock must not be negative."}));
}

TEST_F(GmMemberItems, AMemberWithinTenDegreesOfTheSpindleAxisSuggestsADiameter) {
  ZQS::PARAM turning{"TURN", 0};
  struct Case {
    double degrees;
    bool suggests;
  };
  // The direction of the line along the axis does not matter: 170.5 degrees is 9.5 from the
  // opposite direction and suggests a diameter, as 9.9 does, while 10.1 is just outside the limit.
  for (const Case& c : {Case{0.0, true}, Case{9.9, true}, Case{10.1, false}, Case{45.0, false}, Case{170.5, true}}) {
    SCOPED_TRACE(c.degrees);
    const double r = c.degrees * 3.14159265358979323846 / 180.0;
    // The line lies in the XY plane and is turned from the X axis by the case's angle, so that
    // axis serves as the spindle axis.
    const tag_t line = host::geom::create_line({0, 0, 0}, {10 * std::cos(r), 10 * std::sin(r), 0});
    BND_boundary_s* b = BND_create(BND_plane_s{});
    BND_add_chain_item(b, line, line);
    RING_header_s* own = GM_create_list(pool, GM_LIST_PART);
    gm->current = GM_add_bnd_to_list(own, nullptr, b);
    gm->current_member = b->members->first;
    gm->owner = &turning;
    EXPECT_EQ(UI_GM_member_suggests_diameter(gm), c.suggests);
    // Even a member along the axis gives no suggestion without an owner, so the owner has to be
    // set before the angle matters.
    gm->owner = nullptr;
    EXPECT_FALSE(UI_GM_member_suggests_diameter(gm)) << "no parameter object";
  }
  // The context outlives this test body and must not keep pointing at the boundary of the last
  // case.
  gm->current = nullptr;
  gm->current_member = nullptr;
}

TEST_F(GmMemberItems, WithTheVariableSetSwitchingStockOnForAMemberAlongTheAxisChoosesDiameter) {
  ZQS::PARAM turning{"TURN", 0};
  struct Case {
    bool variable;
    const char* mode;
  };
  for (const Case& c : {Case{true, "Diameter"}, Case{false, "Nominal"}}) {
    SCOPED_TRACE(c.variable);
    // The variable is set to "no" and still switches the suggestion on: its presence counts, not
    // its value.
    host::ScopedEnv env("ZQII_TURN_INITIALLY_SUGGEST_DIAMETER_VALUE_FOR_CUSTOM_BOUNDARY_MEMBER_STOCK",
                        c.variable ? std::optional<std::string>("no") : std::nullopt);
    std::string mode;
    // The menu is read right after the stock is switched on, since Cancel then discards the change
    // and nothing stored could show it.
    ui.press("Edit").set("Stock value", "on").run("switched on", [&] {
      MT_dialog_s* dialog = host::open_dialogs().back();
      const int menu = host::resolve_selector(*dialog, "kind:8#1");
      mode = dialog->entry(menu).options.at(static_cast<std::size_t>(mtAskItemInt(dialog, menu)));
    });
    ui.cancel().ok();
    UI_GM_turning_mode_t stock_side{1, 0};
    edit({1, 16}, {36}, &turning, &stock_side);
    EXPECT_EQ(mode, c.mode);
  }
}

TEST_F(GmMemberItems, TheBoundaryAndMemberIgnoreFineFinishOffsetShareOneByte) {
  CAM_item_id_s ids[2]{};
  UI_CSTD_custom_item_s custom[2]{};
  ids[0].id = UI_GM_BOUNDARY_IGNORE_FINE_FINISH;
  ids[1].id = UI_GM_MEMBER_IGNORE_FINE_FINISH;
  for (int k = 0; k < 2; ++k) {
    // Each custom item points to its id in the neighbouring array, and the context points to the
    // custom items, so both arrays must stay in place until they are detached below.
    custom[k].id = &ids[k];
    custom[k].data = UI_GM__cre_custom_ignore_finefinish_offset(&gm->base, &custom[k]);
  }
  gm->base.items = custom;
  gm->base.item_count = 2;
  unsigned char flag = 0;
  ASSERT_TRUE(UI_GM_read_ignore_ff_item(nullptr, gm, UI_GM_MEMBER_IGNORE_FINE_FINISH, &flag));
  EXPECT_EQ(flag, 0);
  *static_cast<int*>(custom[0].data) = 1;  // the boundary item's toggle switched on
  // The first call moves the boundary toggle into the shared working byte, and the second moves
  // that byte into the member item. In the opposite order the member item would still show 0.
  UI_GM__mfr_custom_ignore_finefinish_offset(&gm->base, &custom[0]);
  UI_GM__mto_custom_ignore_finefinish_offset(&gm->base, &custom[1]);
  EXPECT_EQ(gm->working_data->ignore_fine_finish_offset, 1);
  ASSERT_TRUE(UI_GM_read_ignore_ff_item(nullptr, gm, UI_GM_MEMBER_IGNORE_FINE_FINISH, &flag));
  EXPECT_EQ(flag, 1) << "the member item shows what the boundary item stored";
  // The items are local arrays, so the context has to let go of them before the fixture deletes
  // it.
  gm->base.items = nullptr;
  gm->base.item_count = 0;
}

TEST_F(GmMemberItems, ResettingMemberOffsetsAndStocks) {
  GM_APP_main_corner_data_s kept{};
  kept.type = 1;
  struct Case {
    const char* what;
    const char* type;
    const char* corner_type;
    const char* answer;
    int method;      // every member's offset method after; 0: no record written
    int corner;      // every member's corner type after
  };
  // Tolerance stores method 3 and the chosen corner type 4. General stores method 1 and leaves the
  // corner type at the 1 set before. Answering No writes no offset record, so method 0 here means
  // that the read must fail.
  const Case cases[] = {
      {"Tolerance, Keep Tangent Point", "Tolerance", "Keep Tangent Point", "Yes", 3, 4},
      {"General leaves the corners", "General", "General", "Yes", 1, 1},
      {"No changes nothing", "Legacy", "General", "No", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from members without an offset record and with a known corner type, so a
    // change made by the case before cannot be mistaken for its own.
    for (RING_node_s* m = outline()->members->first; m; m = m->next) {
      GM_APP_delete_offset_data_on_item(m);
      GM_APP_set_offset_corner_data_to_item(outline()->members, m, &kept);
    }
    ui.set("Type", c.type);
    // The corner type is chosen for Tolerance alone; the other rows name one just to fill the
    // table.
    if (std::string(c.type) == "Tolerance") ui.set("kind:8#1", c.corner_type);
    // Apply asks for confirmation, so the answer has to be queued before the final OK.
    ui.press("Apply").answer(c.answer).ok();
    EXPECT_EQ(edit({1, 39}, {}), UI_GM_ANSWER_OK);
    for (RING_node_s* m = outline()->members->first; m; m = m->next) {
      GM_APP_ofs_s record{};
      EXPECT_EQ(GM_APP_ask_offset_data_on_item(m, &record), c.method != 0);
      if (c.method) { EXPECT_EQ(record.method, c.method); }
      GM_APP_main_corner_data_s read{};
      ASSERT_TRUE(GM_APP_ask_offset_corner_data_on_item(m, &read));
      EXPECT_EQ(read.type, c.corner);
    }
  }
  // The last message comes from the last case, hence the type Legacy in its text although that
  // reset was declined.
  const auto& box = ui.messages().back();
  EXPECT_EQ(box.title, "Custom Boundary Data");
  EXPECT_EQ(box.lines, (std::vector<std::string>{"Resets all member offset to:", " ", "Type:  Legacy", " ", " ",
                                                 "Do you want to continue?"}));

  ui.set("Method", "Legacy").press("Apply").answer("Yes").ok();
  EXPECT_EQ(edit({1, 40}, {}), UI_GM_ANSWER_OK);
  GM_APP_ofs_s stock{};
  // The reset must reach beyond the first member, so the fourth one is read. Legacy is stored as
  // method 2.
  ASSERT_TRUE(GM_APP_ask_stock_data_on_item(member(3), &stock));
  EXPECT_EQ(stock.method, 2);
}

}  // namespace gm_member_item_tests
