// The Tool Class Query item (4130) in a parameter dialog: the class chosen in
// the class selection and stored as its class text, the query written in the
// Query Builder and kept as a query object, and what Cancel, another class
// and an emptied query do to them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/cam/library_db.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_class_query.hpp"

namespace class_query_test {

using param_item_test::run_items;
using ZQS::PARAM;

// Holds the class as text with its ancestors first, joined by semicolons; the class selection
// shows the same path with slashes, so "TOOL;MILL" appears there as "TOOL/MILL".
constexpr int kClassText = 5209;
// Holds a sub-object, which query() reads back as a ZQS::QRY.
constexpr int kQuery = 5600;

// Each test queues the user's actions on ui first and then calls run(), which plays them through a
// dialog holding item 4130. An expect() names the dialog that the following actions belong to, so
// the queue must follow the real order in which dialogs open and close.
class ClassQueryTest : public host::testing::HostTest {
 protected:
  ClassQueryTest() {
    ZID_arssion_set_current(&session);
    // The second field names the parent class: END_MILL lies under MILL, which lies under TOOL,
    // and this gives the path TOOL/MILL/END_MILL used below.
    host::cam::set_tool_database_classes({{"TOOL", "", "", {"LIBRF", "Dia"}, {"LIBRF", "Dia"}},
                                          {"MILL", "TOOL", "", {"Flutes"}, {"Flutes"}},
                                          {"END_MILL", "MILL", "", {}, {}},
                                          {"DRILL", "TOOL", "", {}, {}}});
  }
  // The current session points at a member of this fixture, so it is cleared here, before that
  // member is destroyed.
  ~ClassQueryTest() override { ZID_arssion_set_current(nullptr); }

  int run() { return run_items(&op, {{4130, "Tool Class Query"}}); }
  std::shared_ptr<ZQS::QRY> query() const {
    // Gives null both when nothing is stored and when the stored sub-object is of another type.
    return std::dynamic_pointer_cast<ZQS::QRY>(op.ask_subobject(kQuery));
  }
  void give_query(const std::string& text, const std::string& sort) {
    op.set_subobject(kQuery, std::make_shared<ZQS::QRY>(text, sort));
  }
  // Lists dialogs in the order shown; the item dialog appears again each time a dialog opened from
  // it closes.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& d : ui.dialogs()) out.push_back(d.title);
    return out;
  }

  ZID_arssion session;
  PARAM op{"OP1", CAM_CLASS_PMOP_CV};
};

TEST_F(ClassQueryTest, TheItemShowsItsLabelAndTwoButtons) {
  ui.cancel();
  run();
  const auto& entries = ui.dialogs().back().at_show;
  // Stops the test before entries[1] is read from a list that is too short.
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0].kind, MT_KIND_LABEL);
  EXPECT_EQ(entries[0].label, "Tool Query");
  EXPECT_EQ(entries[1].kind, MT_KIND_BUTTON_BOX);
  EXPECT_EQ(entries[1].choices, (std::vector<std::string>{"Class", "Query"}));
}

TEST_F(ClassQueryTest, ClassStoresTheClassWithItsAncestors) {
  ui.press("Class").expect("Class Selection").set("Class", "TOOL/MILL/END_MILL").ok();
  // The item dialog is cancelled and the class is stored all the same: OK in the class selection
  // writes it at once.
  ui.expect("Items").cancel();
  run();
  EXPECT_EQ(op.ask_string(kClassText), "TOOL;MILL;END_MILL");
  char text[UI_PARAM_kClassTextSize] = {};
  EXPECT_TRUE(UI_PARAM_is_class_specified(&op, text));
  EXPECT_STREQ(text, "TOOL;MILL;END_MILL");
}

TEST_F(ClassQueryTest, QueryWithoutAClassOpensTheClassSelectionFirst) {
  // Cancelling the class selection leaves the Query Builder closed.
  ui.press("Query").expect("Class Selection").cancel();
  ui.expect("Items").cancel();
  run();
  // The second "Items" is the item dialog shown again; no "Query from Method" stands between, so
  // the builder never opened.
  EXPECT_EQ(titles(), (std::vector<std::string>{"Items", "Class Selection", "Items"}));
  EXPECT_EQ(op.ask_string(kClassText), "");
  EXPECT_EQ(query(), nullptr);

  // With a class chosen the Query Builder follows and its query is stored.
  ui.press("Query").expect("Class Selection").set("Class", "TOOL/DRILL").ok();
  ui.expect("Query from Method").set("Query", "[Dia] < 6").ok();
  ui.expect("Items").cancel();
  run();
  EXPECT_EQ(op.ask_string(kClassText), "TOOL;DRILL");
  ASSERT_NE(query(), nullptr);
  EXPECT_EQ(query()->ask_text(), "[Dia] < 6");
  EXPECT_EQ(query()->ask_sort_sequence(), "");
}

TEST_F(ClassQueryTest, AnotherClassRemovesTheQueryTheSameClassKeepsIt) {
  struct Case {
    const char* chosen;
    bool keeps;
  };
  // Both rounds start from TOOL;MILL with a query. Choosing TOOL/MILL again gives the same class
  // text and the query stays; TOOL/DRILL gives another and the query goes.
  for (const Case& c : {Case{"TOOL/MILL", true}, Case{"TOOL/DRILL", false}}) {
    SCOPED_TRACE(c.chosen);
    op.set_string(kClassText, "TOOL;MILL");
    give_query("[Flutes] == 4", "Dia/a,");
    ui.press("Class").expect("Class Selection").ok();  // the stored class is shown first
    ui.expect("Items").cancel();
    run();
    // Dialog 0 is the item dialog, so index 1 is the class selection opened from it.
    EXPECT_EQ(ui.dialogs()[1].shown("Class")->value, "TOOL/MILL");
    EXPECT_NE(query(), nullptr);
    ui.press("Class").expect("Class Selection").set("Class", c.chosen).ok();
    ui.expect("Items").cancel();
    run();
    EXPECT_EQ(query() != nullptr, c.keeps);
  }
}

TEST_F(ClassQueryTest, TheQueryBuilderEditsTheStoredQuery) {
  op.set_string(kClassText, "TOOL;MILL");
  give_query("[Flutes] == 4", "Dia/a,");
  // Keeping this pointer holds the old object alive, so it can be compared and read after another
  // object has taken its place in the attribute.
  const std::shared_ptr<ZQS::QRY> before = query();
  // Cancel changes nothing.
  ui.press("Query").expect("Query from Method").set("Query", "[Dia] > 1").cancel();
  ui.expect("Items").cancel();
  run();
  // Compares the objects, not their texts: Cancel must not even store an equal copy.
  EXPECT_EQ(query(), before);
  EXPECT_EQ(query()->ask_text(), "[Flutes] == 4");
  EXPECT_EQ(ui.dialogs()[1].shown("Query")->value, "[Flutes] == 4");

  // A new text and sort sequence on OK.
  ui.press("Query").expect("Query from Method").set("Query", "[Dia] > 1");
  // The sort dialog opens on top of the builder, which shows again afterwards and needs an OK of
  // its own before anything is stored.
  ui.press("Sort Order").expect("Sort Order").set("@1", "Flutes").ok();
  ui.expect("Query from Method").ok();
  ui.expect("Items").cancel();
  run();
  ASSERT_NE(query(), nullptr);
  EXPECT_EQ(query()->ask_text(), "[Dia] > 1");
  EXPECT_EQ(query()->ask_sort_sequence(), "Flutes/a,");  // the direction stays as "Dia/a," had it
  EXPECT_EQ(query()->resets(), 1);
  EXPECT_EQ(before->ask_text(), "[Flutes] == 4");  // the old object was not written

  // An emptied query removes the query object.
  ui.press("Query").expect("Query from Method").set("Query", "").ok();
  ui.expect("Items").cancel();
  run();
  EXPECT_EQ(query(), nullptr);
  EXPECT_EQ(op.ask_string(kClassText), "TOOL;MILL");
}

TEST_F(ClassQueryTest, AQueryObjectWithoutTextTakesTheNewText) {
  op.set_string(kClassText, "TOOL;MILL");
  give_query("", "Dia/a,");
  ui.press("Query").expect("Query from Method").set("Query", "[Dia] > 2").ok();
  ui.expect("Items").cancel();
  run();
  ASSERT_NE(query(), nullptr);
  EXPECT_EQ(query()->ask_text(), "[Dia] > 2");
  // The sort sequence was not touched in the dialog, so it carries over from the object given
  // above.
  EXPECT_EQ(query()->ask_sort_sequence(), "Dia/a,");
}

TEST_F(ClassQueryTest, AClassTextBeyond143CharactersIsRefused) {
  // With "TOOL;" in front, the 140 characters become 145, two more than the 143 allowed.
  const std::string long_name(140, 'X');
  host::cam::set_tool_database_classes({{"TOOL", "", "", {}, {}}, {long_name, "TOOL", "", {}, {}}});
  op.set_string(kClassText, "TOOL");
  give_query("[Dia] > 2", "");
  char text[UI_PARAM_kClassTextSize] = {};
  ui.expect("Class Selection").set("Class", "TOOL/" + long_name).ok();
  // Called directly, so no item dialog is expected. The answer is true even though the class is
  // refused; the refusal shows in the unchanged text, the kept query and the message.
  EXPECT_TRUE(UI_PARAM_class_dialog(&op, text));
  EXPECT_STREQ(text, "TOOL");
  EXPECT_EQ(op.ask_string(kClassText), "TOOL");
  EXPECT_NE(query(), nullptr);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Tool Class Query");
}

TEST_F(ClassQueryTest, AClassTheLibraryDoesNotHoldOpensNoQueryBuilder) {
  // LATHE is not among the classes set up by the fixture, so the call ends with a message before
  // any dialog opens.
  char text[UI_PARAM_kClassTextSize] = "TOOL;LATHE";
  UI_PARAM_query_dialog(&op, text);
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"The tool library has no class \"TOOL;LATHE\"."}));
  EXPECT_EQ(query(), nullptr);
}

}  // namespace class_query_test
