// Form Tool Edges (8085) and Step Parameters (8052) in the tool dialog,
// through the scripted driver: the list, its Add/Edit/Remove buttons and
// sub-dialog, and the arrays written to the tool. The twins share one table
// of what differs between them.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_form_edges.hpp"

namespace form_edges_test {

using ZQS::PARAM;

constexpr double kDegree = 0.01745329251994328;

struct TwinCase {
  int id;
  const char* name;  // the item's label in the list
  int type;
  int subtype;
  int capacity;
  int count_attribute;
  std::vector<int> columns;  // array attributes in field order
  int angle_column;          // the column shown in degrees
  const char* title;         // of the sub-dialog
  std::vector<const char*> fields;
  int select_after_remove_offset;  // 0: the removed row's index, -1: the one before
};

const TwinCase kTwins[] = {
    {8085, "Form Tool Edges", CUTTER_TYPE_FORM, 0, 30, 1174, {1170, 1171, 1172}, 1, "Nose Definition",
     {"(NR) Nose Radius", "(NA) Nose Angle", "(EL) Edge Length"}, 0},
    {8052, "Step Parameters", CUTTER_TYPE_DRILL, 12, 20, 1190, {1191, 1192, 1193, 1194}, 2, "Step Parameters",
     {"(SD) Diameter", "(SL) Length", "(SA) Angle", "(SR) Corner Radius"}, -1},
};

class FormEdgesTest : public host::testing::HostTest {
 protected:
  ~FormEdgesTest() override {
    if (dialog_) UI_CSTD_entry<2>(dialog_)(dialog_);
  }

  // The tool of the twin, holding `rows` rows: row r has value 10 r + c + 1
  // in column c (the angle column in radians of that many degrees).
  PARAM& tool_with(const TwinCase& twin, int rows) {
    tool_.tool_type = twin.type;
    tool_.tool_subtype = twin.subtype;
    for (std::size_t c = 0; c < twin.columns.size(); ++c) {
      std::vector<double> values(static_cast<std::size_t>(twin.capacity), 0.0);
      for (int r = 0; r < rows; ++r) {
        const double value = 10.0 * r + static_cast<double>(c) + 1.0;
        values[static_cast<std::size_t>(r)] = static_cast<int>(c) == twin.angle_column ? value * kDegree : value;
      }
      tool_.set_real_list(twin.columns[c], values);
    }
    tool_.set_int(twin.count_attribute, rows);
    return tool_;
  }

  int run(const TwinCase& twin) {
    if (!dialog_) dialog_ = &UI_CUTTER_create_dialog(CMEM_private_create_pool("FormEdgesTest", 1024), &tool_)->head;
    first_dialog_ = ui.dialogs().size();
    CAM_item_id_s item;
    UI_CSTD_set_item_id(&item, twin.id, twin.name);
    return UI_CSTD_entry<50>(dialog_)(dialog_, &item, 1, nullptr, "Tool", "Specify tool", nullptr);
  }

  // The list and the button box as the n-th show of the tool dialog had them.
  const host::EntrySnapshot& list_at(int show) const { return entry_at(show, MT_KIND_LIST); }
  const host::EntrySnapshot& buttons_at(int show) const { return entry_at(show, MT_KIND_BUTTON_BOX); }
  const host::EntrySnapshot& entry_at(int show, int kind) const {
    int seen = 0;
    for (std::size_t k = first_dialog_; k < ui.dialogs().size(); ++k) {
      const host::DialogRecord& d = ui.dialogs()[k];
      if (d.title != "Tool" || seen++ != show) continue;
      for (const host::EntrySnapshot& e : d.at_show)
        if (e.kind == kind) return e;
    }
    throw std::runtime_error("no such entry");
  }

  std::vector<double> column(const TwinCase& twin, int c) const { return tool_.ask_real_list(twin.columns[c]); }

  PARAM tool_{"T1", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  UI_CSTD_s* dialog_ = nullptr;
  std::size_t first_dialog_ = 0;  // the first dialog of the last run in the transcript
};

// Row texts of the twins: "1/1.00/2.00/3.00" and "1 | 1.00 | 2.00 | 3.00 | 4.00 ".
std::string row_text(const TwinCase& twin, const std::vector<double>& values, int number) {
  const bool edges = twin.id == 8085;
  std::string text = std::to_string(number);
  for (double v : values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    text += (edges ? "/" : " | ") + std::string(buffer);
  }
  return edges ? text : text + " ";
}
// The text of stored row r (as tool_with makes it) shown as row `number`
// (0: its own number).
std::string stored_row(const TwinCase& twin, int r, int number = 0) {
  std::vector<double> values;
  for (std::size_t c = 0; c < twin.columns.size(); ++c) values.push_back(10.0 * r + static_cast<double>(c) + 1.0);
  return row_text(twin, values, number ? number : r + 1);
}

TEST_F(FormEdgesTest, AddOnAnEmptyListWritesOneRowAtFullCapacityAngleInRadians) {
  for (const TwinCase& twin : kTwins) {
    SCOPED_TRACE(twin.name);
    tool_with(twin, 0);
    ui.press("Add").expect(twin.title);
    std::vector<double> typed;
    for (std::size_t c = 0; c < twin.fields.size(); ++c) {
      typed.push_back(static_cast<int>(c) == twin.angle_column ? 45.0 : 2.5 + static_cast<double>(c));
      ui.set(twin.fields[c], typed.back());
    }
    ui.ok().cancel();
    EXPECT_EQ(run(twin), MT_ANSWER_CANCEL);

    // Before: an empty list with only Add to press.
    EXPECT_TRUE(list_at(0).choices.empty());
    EXPECT_EQ(buttons_at(0).insensitive_choices, (std::vector<int>{1, 2}));
    // After: row 1, selected, shown in degrees.
    EXPECT_EQ(list_at(1).choices, (std::vector<std::string>{row_text(twin, typed, 1)}));
    EXPECT_EQ(list_at(1).value, row_text(twin, typed, 1));
    EXPECT_TRUE(buttons_at(1).insensitive_choices.empty());

    EXPECT_EQ(tool_.ask_int(twin.count_attribute), 1);
    for (std::size_t c = 0; c < twin.columns.size(); ++c) {
      const std::vector<double> values = column(twin, static_cast<int>(c));
      ASSERT_EQ(values.size(), static_cast<std::size_t>(twin.capacity));
      const double expected = static_cast<int>(c) == twin.angle_column ? 45.0 * kDegree : typed[c];
      EXPECT_NEAR(values[0], expected, 1e-12);
    }
    UI_CSTD_entry<2>(dialog_)(dialog_);
    dialog_ = nullptr;
  }
}

TEST_F(FormEdgesTest, AddWithTheSecondOfThreeSelectedInsertsAfterItAndEditReplaces) {
  for (const TwinCase& twin : kTwins) {
    SCOPED_TRACE(twin.name);
    tool_with(twin, 3);
    // Insert after row 2.
    ui.set("kind:13#1", "1").press("Add").expect(twin.title);
    for (const char* field : twin.fields) ui.set(field, 7.0);
    ui.ok();
    // Edit the new row 3: its fields come filled with its values.
    ui.press("Edit").expect(twin.title);
    ui.set(twin.fields[0], 8.0).ok().cancel();
    EXPECT_EQ(run(twin), MT_ANSWER_CANCEL);

    const std::vector<double> sevens(twin.columns.size(), 7.0);
    std::vector<double> edited = sevens;
    edited[0] = 8.0;
    EXPECT_EQ(list_at(1).choices, (std::vector<std::string>{stored_row(twin, 0), stored_row(twin, 1),
                                                             row_text(twin, sevens, 3), stored_row(twin, 2, 4)}));
    EXPECT_EQ(list_at(1).value, row_text(twin, sevens, 3));
    EXPECT_EQ(list_at(2).choices[2], row_text(twin, edited, 3));
    EXPECT_EQ(list_at(2).value, row_text(twin, edited, 3));

    EXPECT_EQ(tool_.ask_int(twin.count_attribute), 4);
    EXPECT_DOUBLE_EQ(column(twin, 0)[2], 8.0);
    EXPECT_NEAR(column(twin, twin.angle_column)[2], 7.0 * kDegree, 1e-12);
    EXPECT_DOUBLE_EQ(column(twin, 0)[3], 21.0);
    UI_CSTD_entry<2>(dialog_)(dialog_);
    dialog_ = nullptr;
  }
}

TEST_F(FormEdgesTest, RemoveMovesRowsUpClearsTheLastAndSelectsByTwin) {
  struct Case {
    int rows;
    int removed;
  };
  const Case kCases[] = {{3, 1}, {2, 0}, {3, 2}};
  for (const TwinCase& twin : kTwins) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(twin.name) + " removing " + std::to_string(c.removed) + " of " +
                   std::to_string(c.rows));
      tool_with(twin, c.rows);
      ui.set("kind:13#1", std::to_string(c.removed)).press("Remove").cancel();
      EXPECT_EQ(run(twin), MT_ANSWER_CANCEL);

      const int left = c.rows - 1;
      std::vector<std::string> expected;
      for (int r = 0, number = 1; r < c.rows; ++r) {
        if (r == c.removed) continue;
        expected.push_back(stored_row(twin, r, number++));
      }
      EXPECT_EQ(list_at(1).choices, expected);
      // The twin's row to select; out of range (-1 or past the end) is the last row.
      int select = c.removed + twin.select_after_remove_offset;
      if (select < 0 || select >= left) select = left - 1;
      EXPECT_EQ(list_at(1).value, expected[static_cast<std::size_t>(select)]);

      EXPECT_EQ(tool_.ask_int(twin.count_attribute), left);
      const std::vector<double> first = column(twin, 0);
      ASSERT_EQ(first.size(), static_cast<std::size_t>(twin.capacity));
      EXPECT_EQ(first[static_cast<std::size_t>(left)], 0.0);  // the vacated row is cleared
      UI_CSTD_entry<2>(dialog_)(dialog_);
      dialog_ = nullptr;
    }
  }
}

TEST_F(FormEdgesTest, StoredCountsOutsideTheCapacityAreBoundedAndAFullListRefusesAdd) {
  struct Case {
    int stored;
    int shown;
  };
  for (const TwinCase& twin : kTwins) {
    const Case kCases[] = {{twin.capacity + 5, twin.capacity}, {-3, 0}, {twin.capacity, twin.capacity}};
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(twin.name) + " stored " + std::to_string(c.stored));
      tool_with(twin, twin.capacity);
      tool_.set_int(twin.count_attribute, c.stored);
      ui.cancel();
      EXPECT_EQ(run(twin), MT_ANSWER_CANCEL);
      EXPECT_EQ(list_at(0).choices.size(), static_cast<std::size_t>(c.shown));
      // Add is greyed once the arrays are full; Edit and Remove need a row.
      std::vector<int> insensitive;
      if (c.shown == twin.capacity) insensitive = {0};
      if (c.shown == 0) insensitive = {1, 2};
      EXPECT_EQ(buttons_at(0).insensitive_choices, insensitive);
      if (c.shown > 0) { EXPECT_EQ(list_at(0).choices.back(), stored_row(twin, c.shown - 1)); }
      UI_CSTD_entry<2>(dialog_)(dialog_);
      dialog_ = nullptr;
    }
  }
}

// A full list refuses Add in the item itself, not only by greying the
// button: an Add that reaches it anyway (the button made sensitive again, as
// a stale toolkit state would) opens no row dialog and keeps every row.
TEST_F(FormEdgesTest, AddAtTheCapacityIsRefusedByTheItemNotOnlyGreyed) {
  for (const TwinCase& twin : kTwins) {
    SCOPED_TRACE(twin.name);
    tool_with(twin, twin.capacity);
    std::vector<std::vector<double>> before;
    for (std::size_t c = 0; c < twin.columns.size(); ++c) before.push_back(column(twin, static_cast<int>(c)));
    ui.run("Add made sensitive again", [] {
        host::DialogSession* shown = host::find_open_dialog("Tool");
        ASSERT_NE(shown, nullptr);
        int index = 0, button = 0;
        ASSERT_TRUE(shown->findBoxButton("Add", &index, &button));
        shown->setOptionSensitivity(index, button, true);
      })
        .press("Add")
        .cancel();
    EXPECT_EQ(run(twin), MT_ANSWER_CANCEL);
    for (const host::DialogRecord& d : ui.dialogs()) EXPECT_NE(d.title, twin.title);
    EXPECT_EQ(tool_.ask_int(twin.count_attribute), twin.capacity);
    // Rows as they were (angles back through degrees, so to rounding).
    for (std::size_t c = 0; c < twin.columns.size(); ++c) {
      const std::vector<double> now = column(twin, static_cast<int>(c));
      ASSERT_EQ(now.size(), before[c].size());
      for (std::size_t r = 0; r < now.size(); ++r) EXPECT_NEAR(now[r], before[c][r], 1e-12) << c << "/" << r;
    }
    EXPECT_EQ(list_at(1).choices.size(), static_cast<std::size_t>(twin.capacity));
    UI_CSTD_entry<2>(dialog_)(dialog_);
    dialog_ = nullptr;
  }
}

TEST_F(FormEdgesTest, InitialEdgeIsShownInDegreesAndStoredInRadiansWithTheRows) {
  const TwinCase& edges = kTwins[0];
  tool_with(edges, 1);
  tool_.set_real(1029, 30.0 * kDegree);
  tool_.set_length(1114, 12.0);
  // A press stores the dialog's values before the button acts.
  ui.set("(A) Angle", 45.0).set("(EL) Edge Length", 15.0).press("Add").expect(edges.title).cancel().cancel();
  EXPECT_EQ(run(edges), MT_ANSWER_CANCEL);

  const host::DialogRecord* first = nullptr;
  for (const host::DialogRecord& d : ui.dialogs())
    if (d.title == "Tool" && !first) first = &d;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->shown("(A) Angle")->value, "30");
  EXPECT_EQ(first->shown("(EL) Edge Length")->value, "12");
  EXPECT_NEAR(tool_.ask_real(1029), 45.0 * kDegree, 1e-12);
  EXPECT_DOUBLE_EQ(tool_.ask_length(1114), 15.0);
  EXPECT_EQ(tool_.ask_int(edges.count_attribute), 1);  // the cancelled Add added nothing
}

}  // namespace form_edges_test
