// Dialog items that work with the graphics window and the dialog's own
// controls: a selection item's pick callback, button boxes pressed by their
// buttons' labels, the OK button as item 101, a dialog kept at its size, the
// snapped cursor position, and erasing one marker of the temporary display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"

namespace {

using host::testing::DialogBuilder;
using host::testing::HostTest;

// Plays a user's steps against real dialogs and checks what the callbacks saw. A test queues steps
// on ui, then show() runs them in order while the dialog is up, so the steps must be queued first.
// Callbacks record into locals of the test, which are compared after show() returns. A step the
// dialog can't take throws out of show(); that step is used up, so a cancel queued afterwards
// closes the next show. Two tests work without a dialog, on cursor snapping and on the temporary
// display.
struct Picks {
  std::vector<std::vector<double>> cursors;
  // A plain static function, since it is passed by pointer; the Picks object travels as client
  // data. The three coordinates are copied out, so nothing depends on the cursor array after the
  // call.
  static void record(MT_dialog_s*, void* client, const double cursor[3]) {
    static_cast<Picks*>(client)->cursors.push_back({cursor[0], cursor[1], cursor[2]});
  }
};

class DialogPicks : public HostTest {};

TEST_F(DialogPicks, APickWhileTheDialogWaitsReachesTheSelectionsCallback) {
  Picks picks;
  DialogBuilder d;
  d.add(MT_KIND_TOGGLE, "Other");
  const int selection = d.add(MT_KIND_SELECTION);
  SEL_set_defaults(&d[selection], &Picks::record, &picks);
  EXPECT_EQ(d[selection].type, MT_KIND_SELECTION);
  // Both picks are made while the dialog waits, and each reaches the callback before OK ends the
  // dialog.
  ui.point(1, 2, 3).point(-4, 0.5, 0).ok();
  EXPECT_EQ(d.show("Picking"), MT_ANSWER_OK);
  EXPECT_EQ(picks.cursors, (std::vector<std::vector<double>>{{1, 2, 3}, {-4, 0.5, 0}}));

  // A dialog without a selection, or with an insensitive one, takes no pick.
  for (bool with_selection : {false, true}) {
    DialogBuilder other;
    other.add(MT_KIND_TOGGLE, "Only");
    if (with_selection) {
      const int s = other.add(MT_KIND_SELECTION);
      SEL_set_defaults(&other[s], &Picks::record, &picks);
      // The callback is attached as before, so insensitivity alone is what makes the pick fail.
      // The recorded cursors must stay at the two from the first dialog.
      other[s].sensitive = false;
    }
    ui.point(0, 0, 0);
    EXPECT_THROW(other.show("No Picks"), host::UsageError);
    ui.cancel();
    other.show("No Picks");
  }
  EXPECT_EQ(picks.cursors.size(), 2u);
}

TEST_F(DialogPicks, AButtonBoxTellsWhichButtonWasPressed) {
  std::vector<int> pressed;
  DialogBuilder d;
  const int box = d.add(MT_KIND_BUTTON_BOX);
  d[box].options = {"Select All", "Deselect All"};
  d[box].columns = 2;
  d.on(box, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    // For a button box int_value is the zero-based place of the button among the options, so
    // "Deselect All" gives 1.
    pressed.push_back(call->int_value);
    return 1;
  });
  // Labels match without regard to case: "deselect all" finds "Deselect All".
  ui.press("deselect all").press("Select All").cancel();
  EXPECT_EQ(d.show("Buttons"), MT_ANSWER_CANCEL);
  EXPECT_EQ(pressed, (std::vector<int>{1, 0}));
  // A box has no value of its own to show, so its recorded state lists the button labels in order,
  // each in angle brackets.
  EXPECT_EQ(ui.dialogs().back().at_show.at(static_cast<std::size_t>(box)).value, "<Select All> <Deselect All>");
  ui.press("Invert");
  EXPECT_THROW(d.show("Buttons"), host::UsageError);
  ui.cancel();
  d.show("Buttons");
}

TEST_F(DialogPicks, ASecondBoxWithTheSameButtonIsPressedByOccurrence) {
  std::vector<int> pressed;
  DialogBuilder d;
  for (int k = 0; k < 2; ++k) {
    const int box = d.add(MT_KIND_BUTTON_BOX);
    d[box].options = {"Edit", "Display"};
    d.on(box, MT_REASON_ACTIVATED, [&pressed, box](DLG_cb_data_s*, MT_call_data_s* call) {
      // Packs item and button into one number. The boxes are items 0 and 1, so "Display#2" gives 1
      // * 10 + 1 = 11, plain "Display" gives 1 and "edit#2" gives 10.
      pressed.push_back(box * 10 + call->int_value);
      return 1;
    });
  }
  ui.press("Display#2").press("Display").press("edit#2").cancel();
  EXPECT_EQ(d.show("Two Boxes"), MT_ANSWER_CANCEL);
  EXPECT_EQ(pressed, (std::vector<int>{11, 1, 10}));
  ui.press("Display#3");
  EXPECT_THROW(d.show("Two Boxes"), host::UsageError);
  ui.cancel();
  d.show("Two Boxes");
}

TEST_F(DialogPicks, TwoButtonsOfOneLabelAreTakenInTurnByTheirOccurrence) {
  std::vector<std::string> pressed;
  DialogBuilder d;
  for (const char* name : {"geometry", "references"}) {
    const int box = d.add(MT_KIND_BUTTON_BOX);
    d[box].options = {"Edit", "Display"};
    // The name is captured by value because the callback runs in show(), after the loop variable
    // is gone.
    d.on(box, MT_REASON_ACTIVATED, [&pressed, name](DLG_cb_data_s*, MT_call_data_s* call) {
      pressed.push_back(std::string(name) + " " + std::to_string(call->int_value));
      return 1;
    });
  }
  // Occurrences are counted from the top at each press, not onward from the last one, so
  // "Display#1" returns to the geometry box after the references box was pressed.
  ui.press("Display").press("display#2").press("Display#1").cancel();
  d.show("Two Rows");
  EXPECT_EQ(pressed, (std::vector<std::string>{"geometry 1", "references 1", "geometry 1"}));
  ui.press("Display#3");
  EXPECT_THROW(d.show("Two Rows"), host::UsageError);
  ui.cancel();
  d.show("Two Rows");
}

TEST_F(DialogPicks, ALabelOfAnEntryAndOfABoxButtonPressesTheOneHigherInTheDialog) {
  std::vector<std::string> pressed;
  DialogBuilder d;
  const int box = d.add(MT_KIND_BUTTON_BOX);
  d[box].options = {"Select"};
  d.on(box, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    pressed.push_back("box");
    return 1;
  });
  const int push = d.add(MT_KIND_BUTTON, "Select");
  d.on(push, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    pressed.push_back("button");
    return 1;
  });
  const int other = d.add(MT_KIND_BUTTON, "Info");
  d.on(other, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    pressed.push_back("info button");
    return 1;
  });
  // Here the button stands above the box, the reverse of the "Select" pair. Together the pairs
  // show that position decides, not the kind of entry.
  const int late = d.add(MT_KIND_BUTTON_BOX);
  d[late].options = {"Info"};
  d.on(late, MT_REASON_ACTIVATED, [&](DLG_cb_data_s*, MT_call_data_s*) {
    pressed.push_back("info box");
    return 1;
  });
  // The lower of the two is pressed by its index.
  ui.press("Select").press("@" + std::to_string(push)).press("Info").cancel();
  d.show("Same Labels");
  EXPECT_EQ(pressed, (std::vector<std::string>{"box", "button", "info button"}));
}

TEST_F(DialogPicks, ItemOneHundredOneIsTheOkButtonAndAFixedDialogRefusesResizing) {
  DialogBuilder d;
  const int toggle = d.add(MT_KIND_TOGGLE, "Lock");
  std::vector<bool> resizable;
  d.on(toggle, MT_REASON_VALUE_CHANGED, [&](DLG_cb_data_s* cb, MT_call_data_s* call) {
    // The toggle drives both states: on gives int_value 1, which makes the OK button insensitive
    // and fixes the size; off gives 0 and undoes both. The callback has run before the next step
    // is tried.
    mtChangeItemSensitivity(cb->dialog, MT_ITEM_OK_BUTTON, call->int_value == 0);
    mtChangeDialogResizePolicy(cb->dialog, call->int_value == 0);
    resizable.push_back(cb->dialog->resizable());
    return 1;
  });
  ui.set("Lock", "on").ok();
  EXPECT_THROW(d.show("Fixed"), host::UsageError);  // OK is insensitive
  ui.set("Lock", "on").resize("500");
  EXPECT_THROW(d.show("Fixed"), host::UsageError);  // kept at its size
  // Switching the lock off again must restore both resizing and OK, or one of the last two steps
  // would throw.
  ui.set("Lock", "on").set("Lock", "off").resize("500").ok();
  EXPECT_EQ(d.show("Fixed"), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().back().width_at_close, 500);
  // One entry for each toggle change over the three shows: on, on, then on and off.
  EXPECT_EQ(resizable, (std::vector<bool>{false, false, false, true}));
}

TEST_F(DialogPicks, CursorPositionsSnapToNearbyPointsOfThePart) {
  host::geom::View view;
  view.scale = 100;  // snap distance 1
  host::geom::set_active_view(view);
  host::geom::create_point({10, 10, 0});
  host::geom::create_point({10.6, 10, 0});
  const struct {
    double cursor[3];
    double expected[3];
  } cases[] = {
      {{10.2, 10.1, 0}, {10, 10, 0}},     // the nearer point
      {{10.5, 10, 0}, {10.6, 10, 0}},
      {{12, 10, 0}, {12, 10, 0}},         // out of reach: as given
  };
  for (const auto& c : cases) {
    double at[3] = {};
    UIPOS_in_current_view_with_snap(c.cursor, at);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(at[i], c.expected[i]) << c.cursor[0] << " axis " << i;
  }
}

TEST_F(DialogPicks, ErasingAMarkerTakesOnlyMarkersOfThatKindAtThatPoint) {
  const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0};
  // Points are packed as x, y, z triples, so two markers take six numbers.
  const double both[6] = {0, 0, 0, 5, 0, 0};
  DSS_TEMP_display_markers(4, 2, both);
  DSS_TEMP_display_markers(2, 1, a);
  DSS_TEMP_display_line({}, a, b);
  // Style 4 has one marker at this point, so the first call erases it and the second finds none.
  // The style 2 marker and the line starting at the same point must survive.
  EXPECT_EQ(DSS_TEMP_erase_markers_at(4, a), 1);
  EXPECT_EQ(DSS_TEMP_erase_markers_at(4, a), 0);
  std::vector<std::pair<int, std::size_t>> left;  // kind (markers: style), points
  for (const auto& t : host::geom::temp_displays())
    left.emplace_back(t.kind == host::geom::TempDisplay::Kind::Markers ? t.style : -1, t.points.size());
  EXPECT_EQ(left, (std::vector<std::pair<int, std::size_t>>{{4, 1}, {2, 1}, {-1, 2}}));
  // This takes the last point of the style 4 display, and the emptied display goes with it: three
  // displays become two.
  EXPECT_EQ(DSS_TEMP_erase_markers_at(4, b), 1);
  EXPECT_EQ(host::geom::temp_displays().size(), 2u);
}

// A scale bound to a real moves between its limits, which may change while
// the dialog is up; moving it is its own reason.
TEST_F(DialogPicks, ARealScaleMovesBetweenLimitsThatMayChange) {
  double value = 0.5;
  std::vector<double> moved;
  DialogBuilder d;
  const int scale = d.add(MT_KIND_SCALE, "Tighter");
  d[scale].real_value = &value;
  d[scale].lower = 0.25;
  d[scale].upper = 1.0;
  d.on(scale, MT_REASON_SCALE_MOVED, [&moved](DLG_cb_data_s*, MT_call_data_s* call) {
    moved.push_back(call->real_value);
    return 1;
  });
  const int widen = d.add(MT_KIND_BUTTON, "Widen");
  d.on(widen, MT_REASON_ACTIVATED, [](DLG_cb_data_s* cb, MT_call_data_s*) {
    // Item 0 is the scale. The new upper limit applies at once, so the queued move to 3, past the
    // old limit of 1.0, is accepted.
    MT_set_scale_limits(cb->dialog, 0, 0.25, 4.0);
    return 1;
  });
  ui.set("Tighter", "0.75").press("Widen").set("Tighter", "3").ok();
  EXPECT_EQ(d.show("Scale"), MT_ANSWER_OK);
  EXPECT_EQ(moved, (std::vector<double>{0.75, 3.0}));
  EXPECT_DOUBLE_EQ(value, 3.0);
  EXPECT_EQ(ui.dialogs().back().at_close.at(0).value, "3");

  // 5 lies above both upper limits used here, 1.0 and 4.0. The refused move and the cancel leave
  // the bound value at 3.
  ui.set("Tighter", "5");
  EXPECT_THROW(d.show("Scale"), host::UsageError) << "past the upper limit";
  ui.cancel();
  d.show("Scale");
  EXPECT_DOUBLE_EQ(value, 3.0);

  d.on(widen, MT_REASON_ACTIVATED, [](DLG_cb_data_s* cb, MT_call_data_s*) {
    // Item 1 is the "Widen" button itself. The error raised inside the callback comes out of
    // show().
    MT_set_scale_limits(cb->dialog, 1, 0.0, 1.0);  // not a scale
    return 1;
  });
  ui.press("Widen");
  EXPECT_THROW(d.show("Scale"), host::Error);
  ui.cancel();
  d.show("Scale");
}

}  // namespace
