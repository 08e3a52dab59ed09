// Embedded event items: the parameters of the events of an event set shown
// in a parameter dialog, written back into the events on OK; a picked point
// written at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/events.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_embedded_events.hpp"
#include "platform/vector.hpp"
#include "sample_setup.hpp"

namespace embedded_events_tests {

using param_item_test::inputs;
using param_item_test::run_items;
using ZQS::PARAM;
using ZQS::PATH_ude;
using ZQS::PATH_ude_param_s;
using Labels = std::vector<std::string>;

using host::testing::ude_param;

class EmbeddedEvents : public host::testing::HostTest {
 protected:
  // A set of events on the object's start-of-path attribute (121).
  ZQS::UDE_set& give_set() {
    const ZQS::Tag tag = UDE_set_create({});
    object.set_tag(121, tag);
    return *UDE_set_ask(tag);
  }
  std::shared_ptr<PATH_ude> add(ZQS::UDE_set& set, const char* name, std::vector<PATH_ude_param_s> params) {
    auto ude = std::make_shared<PATH_ude>(name, std::move(params));
    set.add_ude(ude);
    return ude;
  }
  Labels shown_labels() const {
    Labels out;
    for (const auto& e : inputs(ui.dialogs().back().at_show)) out.push_back(e.label);
    return out;
  }
  std::vector<int> shown_kinds() const {
    std::vector<int> out;
    for (const auto& e : inputs(ui.dialogs().back().at_show)) out.push_back(e.kind);
    return out;
  }
  PARAM object{"OBJECT", CAM_CLASS_NCGRP};
};

TEST_F(EmbeddedEvents, NoSetOrNoMatchingEventGivesALoneSeparator) {
  struct Case {
    bool with_set;
    const char* label;
  };
  for (const Case& c : {Case{false, ""}, Case{true, "Unknown Event"}}) {
    SCOPED_TRACE(c.label);
    if (c.with_set) add(give_set(), "Coolant", {ude_param("Mode", 's')});
    ui.ok();
    run_items(&object, {{4118, c.label}});
    EXPECT_EQ(shown_kinds(), std::vector<int>{MT_KIND_SEPARATOR});
  }
}

TEST_F(EmbeddedEvents, EmptyLabelShowsEveryEventEachAfterASeparator) {
  ZQS::UDE_set& set = give_set();
  add(set, "Coolant On", {ude_param("Mode", 's')});
  set.add_event("Tool_Change_Marker");  // no parameters: not shown
  add(set, "Stop", {ude_param("Optional Stop", 'b')});
  add(set, "Dwell", {ude_param("Seconds", 'd')});
  ui.ok();
  run_items(&object, {{4118, ""}});
  const std::vector<int> kinds = shown_kinds();
  const Labels labels = shown_labels();
  ASSERT_EQ(kinds.size(), labels.size());
  // Collect the group headings (centred labels) and count the separators.
  int separators = 0;
  for (int kind : kinds) separators += kind == MT_KIND_SEPARATOR;
  EXPECT_EQ(separators, 2) << "none before the first group";
  EXPECT_NE(kinds.front(), MT_KIND_SEPARATOR);
  Labels headings;
  for (std::size_t k = 0; k < kinds.size(); ++k)
    if (kinds[k] == MT_KIND_LABEL) headings.push_back(labels[k]);
  EXPECT_EQ(headings, (Labels{"Coolant On", "Stop", "Dwell"}));
}

TEST_F(EmbeddedEvents, OptionalParametersHaveStatusTogglesAndGreyedValues) {
  ZQS::UDE_set& set = give_set();
  PATH_ude_param_s depth = ude_param("Depth", 'd');
  depth.optional = true;
  depth.status = false;
  depth.real_value = 2.5;
  PATH_ude_param_s count = ude_param("Count", 'i');
  count.optional = true;
  count.status = true;
  count.int_value = 3;
  auto ude = add(set, "Cycle", {depth, count});
  ui.ok();
  run_items(&object, {{4118, "Cycle"}});
  const host::DialogRecord& shown = ui.dialogs().back();
  const host::EntrySnapshot* depth_status = shown.shown("Depth Status");
  ASSERT_NE(depth_status, nullptr);
  EXPECT_EQ(depth_status->value, "off");
  const auto entries = inputs(shown.at_show);
  // The value entries follow their toggles, labelled " ".
  int checked = 0;
  for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
    if (entries[k].label == "Depth Status") {
      EXPECT_EQ(entries[k + 1].label, " ");
      EXPECT_FALSE(entries[k + 1].sensitive);
      ++checked;
    }
    if (entries[k].label == "Count Status") {
      EXPECT_EQ(entries[k + 1].label, " ");
      EXPECT_TRUE(entries[k + 1].sensitive);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 2);
  EXPECT_DOUBLE_EQ(ude->param(0)->real_value, 2.5);
  EXPECT_FALSE(ude->param(0)->status);
  EXPECT_TRUE(ude->param(1)->status);

  // Switching a status toggle greys or frees its value at once; OK writes the status.
  ui.set("Count Status", "off").set("Depth Status", "on").ok();
  run_items(&object, {{4118, "Cycle"}});
  const auto closed = ui.dialogs().back().at_close;
  for (std::size_t k = 0; k + 1 < closed.size(); ++k) {
    if (closed[k].label == "Count Status") { EXPECT_FALSE(closed[k + 1].sensitive); }
    if (closed[k].label == "Depth Status") { EXPECT_TRUE(closed[k + 1].sensitive); }
  }
  EXPECT_TRUE(ude->param(0)->status);
  EXPECT_FALSE(ude->param(1)->status);
}

// A rebuild that changes the item's size moves the page shown first when
// the page comes after the item.
TEST_F(EmbeddedEvents, ActivePageAfterTheItemShiftsWithItsSize) {
  ZQS::UDE_set& set = give_set();
  add(set, "Dwell", {ude_param("Seconds", 'd')});
  CMEM_pool_s* pool = CMEM_private_create_pool("embedded events", 1024);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = &object;
  struct Done {
    UI_PARAM_s* dialog;
    ~Done() { UI_CSTD_entry<2>(&dialog->head)(&dialog->head); }
  } done{dialog};
  CAM_item_id_s id{};
  UI_CSTD_set_item_id(&id, 4118, "");
  UI_CSTD_custom_item_s item{&id, -1, -1, nullptr, 0, 0};
  item.data = UI_PARAM__cre_embedded_ude(&dialog->head, &item, 121);
  MT_item_s entries[16];
  // Built at index 2: separator, label and field.
  ASSERT_EQ(UI_PARAM__bld_embedded_ude(&dialog->head, entries, &item, 2), 5);
  add(set, "Stop", {ude_param("Optional", 'b'), ude_param("Reason", 's')});
  dialog->head.active_page = 7;
  // Rebuilt with a second event: separator, label and two entries more.
  ASSERT_EQ(UI_PARAM__bld_embedded_ude(&dialog->head, entries, &item, 2), 9);
  EXPECT_EQ(dialog->head.active_page, 11);
  // A page before the item stays where it is.
  dialog->head.active_page = 1;
  set.remove_event(1);
  ASSERT_EQ(UI_PARAM__bld_embedded_ude(&dialog->head, entries, &item, 2), 5);
  EXPECT_EQ(dialog->head.active_page, 1);
}

TEST_F(EmbeddedEvents, ValuesAreWrittenOnOkAndAnUnmatchedOptionKept) {
  ZQS::UDE_set& set = give_set();
  PATH_ude_param_s mode = ude_param("Mode", 'o');
  mode.options = {"Flood", "Mist"};
  mode.text = "Through";  // none of the options
  PATH_ude_param_s level = ude_param("Level", 'o');
  level.options = {"Low", "High"};
  level.text = "High";
  PATH_ude_param_s note = ude_param("Note", 's');
  note.text = std::string(200, 'n');  // beyond a text's buffer
  auto ude = add(set, "Coolant", {mode, level, note, ude_param("Unknown", 'x')});
  ui.set("Level", "Low").set("Note", "keep dry").ok();
  run_items(&object, {{4118, "Coolant"}});
  const host::EntrySnapshot* shown_mode = ui.dialogs().back().shown("Mode");
  ASSERT_NE(shown_mode, nullptr);
  EXPECT_EQ(shown_mode->value, "Flood") << "the first option is shown";
  EXPECT_EQ(ude->param(0)->text, "Through") << "and the event's own text kept";
  EXPECT_EQ(ude->param(1)->text, "Low");
  EXPECT_EQ(ude->param(2)->text, "keep dry");
  EXPECT_EQ(ui.dialogs().back().shown("Unknown"), nullptr) << "an unknown type gets no entry";

  // Unchanged, a long text stays whole (its field shows it cut to its
  // buffer, and a field left alone writes nothing); an option chosen away
  // from an unmatched text is written.
  ude->set_text(2, std::string(200, 'n'));
  ui.set("Mode", "Mist").ok();
  run_items(&object, {{4118, "Coolant"}});
  EXPECT_EQ(ui.dialogs().back().shown("Note")->value, std::string(132, 'n'));
  EXPECT_EQ(ude->param(0)->text, "Mist");
  EXPECT_EQ(ude->param(2)->text, std::string(200, 'n'));
}

TEST_F(EmbeddedEvents, TwoItemsOnOneEventTheLaterWins) {
  ZQS::UDE_set& set = give_set();
  auto ude = add(set, "Dwell", {ude_param("Seconds", 'd')});
  ui.set("@1", "4").set("@4", "9").ok();
  run_items(&object, {{4118, "Dwell"}, {4118, "Dwell"}});
  EXPECT_DOUBLE_EQ(ude->param(0)->real_value, 9.0);
}

TEST_F(EmbeddedEvents, EndOfPathItemUsesItsOwnAttribute) {
  const ZQS::Tag tag = UDE_set_create({});
  object.set_tag(122, tag);
  auto ude = add(*UDE_set_ask(tag), "Stop", {ude_param("Optional", 'b')});
  ui.set("Optional", "on").ok();
  run_items(&object, {{4118, "Stop"}, {4119, "Stop"}});
  EXPECT_EQ(ude->param(0)->int_value, 1);
  // The start-of-path item found no set: its lone separator comes first.
  EXPECT_EQ(shown_kinds().front(), MT_KIND_SEPARATOR);
}

TEST_F(EmbeddedEvents, PickedPointReachesTheEventAtOnce) {
  ZQS::UDE_set& set = give_set();
  auto ude = add(set, "Goto", {ude_param("Position", 'p')});
  // Cancelled after the pick: only the pick itself can have written it.
  ui.press("Select").point(1, 2, 3).cancel();
  run_items(&object, {{4118, "Goto"}});
  EXPECT_NE(ude->param(0)->object, 0u);

  // A cancelled pick changes nothing.
  const ZQS::Tag before = ude->param(0)->object;
  ui.press("Select").cancel().cancel();
  run_items(&object, {{4118, "Goto"}});
  EXPECT_EQ(ude->param(0)->object, before);
}

// Display of a vector row shows the direction from its origin, and nothing
// while the row holds no direction.
TEST_F(EmbeddedEvents, DisplayOfAVectorShowsItsDirection) {
  ZQS::UDE_set& set = give_set();
  auto ude = add(set, "Axis", {ude_param("Direction", 'v')});
  const auto vectors = [] {
    std::vector<host::geom::DisplayRecord> out;
    for (const auto& r : host::geom::display_log())
      if (r.kind == host::geom::DisplayRecord::Kind::Vector) out.push_back(r);
    return out;
  };
  host::geom::clear_display_log();
  ui.press("Display").cancel();
  run_items(&object, {{4118, "Axis"}});
  EXPECT_TRUE(vectors().empty());

  ude->set_object(0, host::geom::create_direction({1, 2, 3}, {0, 0, 1}));
  ui.press("Display").cancel();
  run_items(&object, {{4118, "Axis"}});
  const auto shown = vectors();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_DOUBLE_EQ(platform::distance2(shown[0].point, {1, 2, 3}), 0.0);
  EXPECT_DOUBLE_EQ(platform::distance2(shown[0].vector, {0, 0, 1}), 0.0);
}

}  // namespace embedded_events_tests
