// The turn holder items of turning and grooving tools: style menus by insert
// shape and the style and hand mappings, the hand remap when the style
// changes, dimension defaults, the holder pictures, Use Turn Holder's
// sensitivities, picks that end the event loop, and the orient angle of a
// mirrored tool.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_holder_angle.hpp"

namespace cutter_turn_holder_test {
namespace {

using ZQS::PARAM;

// Angle attributes hold radians while the dialog's fields show degrees, so values go in multiplied
// by this factor and come out divided by it.
constexpr double kDegree = 0.01745329251994328;
// Style numbers count letters from A as 0, so H is 7 and P is 15; the user-defined style, 22,
// follows V at 21. A style number is not its position in a menu, because the menus skip letters.
constexpr int kA = 0, kD = 3, kH = 7, kO = 14, kP = 15, kUser = 22;

// Each test builds tools, gives each one a dialog, queues the user's steps on ui and then calls
// run(). The fixture keeps all tools and dialogs until the test ends, so one test can work through
// a whole table of them.
class TurnHolderTest : public host::testing::HostTest {
 protected:
  // The body of a destructor runs before the members are destroyed, so each dialog gets its entry
  // 2 call while the tool it was created with still exists.
  ~TurnHolderTest() override {
    for (UI_CSTD_s* head : heads_) UI_CSTD_entry<2>(head)(head);
  }
  // Makes a tool holding only the attributes given here: insert shape in 1110, style in 1071 and
  // the use of a holder in 1070. Everything else stays unset, which the tests of defaults rely on.
  // The unique_ptr keeps the returned address valid when tools_ grows.
  PARAM* tool(int type, int shape = 2, int style = kA, bool used = true) {
    tools_.push_back(std::make_unique<PARAM>("TURN", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)));
    PARAM* t = tools_.back().get();
    t->tool_type = type;
    t->set_int(1110, shape);
    t->set_int(1071, style);
    t->set_logical(1070, used);
    return t;
  }
  // Creates the dialog on a pool of its own and remembers the head for the destructor; callers
  // must not release it themselves.
  UI_CSTD_s* dialog(PARAM* t) {
    heads_.push_back(&UI_CUTTER_create_dialog(CMEM_private_create_pool("TurnHolderTest", 1024), t)->head);
    return heads_.back();
  }
  // Shows the dialog with the given items, in that order, and returns its answer. The steps must
  // be queued on ui beforehand. The items carry the neutral text "list label", so finding an entry
  // as "Style" or "Hand" shows that the dialog's code supplies the real labels.
  int run(UI_CSTD_s* head, const std::vector<int>& ids) {
    list_.assign(ids.size(), CAM_item_id_s{});
    for (std::size_t k = 0; k < ids.size(); ++k) UI_CSTD_set_item_id(&list_[k], ids[k], "list label");
    return UI_CSTD_entry<50>(head)(head, list_.data(), static_cast<int>(list_.size()), nullptr, "Tool",
                                   "Specify tool values", nullptr);
  }
  // The most recent showing. One run can leave several records, since certain picks end a showing
  // and start another, so this is the final state and not necessarily the first one of the run.
  const host::DialogRecord& last() { return ui.dialogs().back(); }

  std::vector<std::unique_ptr<PARAM>> tools_;
  std::vector<UI_CSTD_s*> heads_;
  std::vector<CAM_item_id_s> list_;
};

// Expands a string of letters to the expected menu: "AB" gives A-Style, B-Style and then User
// Defined, which closes the menu of each shape.
std::vector<std::string> styles(const char* letters) {
  std::vector<std::string> out;
  for (const char* l = letters; *l; ++l) out.push_back(std::string(1, *l) + "-Style");
  out.emplace_back("User Defined");
  return out;
}

// ---- styles ----------------------------------------------------------------------------------------

TEST_F(TurnHolderTest, EachInsertShapeHasItsStyleMenu) {
  struct Case {
    int shape;
    const char* letters;
  };
  // The menus differ in small ways: shape 8 has no A, shape 12 has no B and stops at K, and H
  // appears for shape 15 alone. A letter's position therefore has to be worked out per shape.
  const Case cases[] = {
      {0, "ABCDEFGIJKRST"},  {1, "ABCDEFGIJKRST"},    {3, "ABCDEFGIJKRST"},  {9, "ABCDEFGIJKRST"},
      {11, "ABCDEFGIJKRST"}, {17, "ABCDEFGIJKRST"},   {2, "ABCDEFGIJKLMNRST"}, {4, "ABCDEFGIJKPQRST"},
      {8, "BCDEFGIJKRST"},   {12, "ACDEFGIJK"},       {13, "BCDEFGIJKNRST"}, {14, "ABCDEFGIJKNRSTU"},
      {15, "ABCDEFGHIJKRSTUV"}, {16, "ABCDEFGIJKLRST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    // User Defined is in each menu, so the stored style never needs a fallback here and the menu
    // can be checked without a warning getting in the way.
    PARAM* t = tool(CUTTER_TYPE_TURN, c.shape, kUser, false);
    UI_CSTD_s* head = dialog(t);
    ui.ok();
    ASSERT_EQ(run(head, {8100}), MT_ANSWER_OK);
    EXPECT_EQ(last().shown("Style")->choices, styles(c.letters));
    EXPECT_EQ(last().shown("Style")->value, "User Defined");
  }
  // Grooving tools use styles 23 to 26 at menu positions 0 to 3. The insert shape plays no part in
  // this table, so 0 is passed for it.
  PARAM* groove = tool(CUTTER_TYPE_GROOVE);
  UI_CSTD_s* head = dialog(groove);
  int menu = -1, style = -1;
  // A stored style outside 23 to 26, such as 7 or -4, lands on position 0.
  for (const auto& [stored, index] : {std::pair{23, 0}, {24, 1}, {25, 2}, {26, 3}, {7, 0}, {-4, 0}}) {
    UI_CUTTER_style_to_menu(head, 0, stored, &menu);
    EXPECT_EQ(menu, index) << stored;
  }
  // The way back is bounded too: positions 4 and -1 lie outside the four entries and give the
  // first style, 23.
  for (const auto& [index, stored] : {std::pair{0, 23}, {1, 24}, {2, 25}, {3, 26}, {4, 23}, {-1, 23}}) {
    UI_CUTTER_menu_to_style(head, 0, index, &style);
    EXPECT_EQ(style, stored) << index;
  }
  // The grooving tool uses its holder, yet its fallbacks from 7 and -4 raise no warning, unlike
  // those of a turning tool.
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(TurnHolderTest, StyleAndMenuMapBothWaysWithTheirFallbacks) {
  PARAM* t = tool(CUTTER_TYPE_TURN, 4, kP, true);
  UI_CSTD_s* head = dialog(t);
  int menu = -1, style = -1;
  // Shape 4 offers A to G, I, J, K and then P: seven letters and three more put P at position 10,
  // although its style number is 15.
  UI_CUTTER_style_to_menu(head, 4, kP, &menu);
  EXPECT_EQ(menu, 10) << "P-Style on a shape 4 insert";
  UI_CUTTER_menu_to_style(head, 4, 10, &style);
  EXPECT_EQ(style, kP);
  // Shape 4 has fifteen letters at positions 0 to 14, so position 15 is User Defined and must give
  // 22, not the number 15.
  UI_CUTTER_menu_to_style(head, 4, 15, &style);
  EXPECT_EQ(style, kUser);
  // For a position beyond the menu the result is the style of its first entry, not simply 0: the
  // menus of shapes 8 and 13 start at B, which is style 1.
  for (const auto& [shape, first] : {std::pair{8, 1}, {13, 1}, {0, kA}}) {
    UI_CUTTER_menu_to_style(head, shape, 99, &style);
    EXPECT_EQ(style, first) << "shape " << shape << ": the menu's first";
  }
  UI_CUTTER_style_s current;
  EXPECT_EQ(UI_CUTTER_ask_current_style(head, &current), 1) << "from the tool";
  EXPECT_EQ(current.style, kP);
  EXPECT_EQ(current.menu, 10);
  EXPECT_EQ(UI_CUTTER_ask_current_style(nullptr, &current), -1);

  // Style P shown at position 10; an unchanged OK keeps 15; picking it stores 15.
  ui.ok();
  ASSERT_EQ(run(head, {8100}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("Style")->value, "P-Style");
  // The tool is put back to A first; otherwise the P left from before would satisfy the check
  // without the pick having stored anything.
  t->set_int(1071, kA);
  ui.set("Style", "P-Style").ok();
  ASSERT_EQ(run(head, {8100}), MT_ANSWER_OK);
  EXPECT_EQ(t->ask_int(1071), kP);
}

// H is not offered for shape 0: the menu's first style, with the warning
// only while the holder is used.
TEST_F(TurnHolderTest, AStyleTheShapeLacksFallsBackWithAWarningOnlyWhileTheHolderIsUsed) {
  for (bool used : {true, false}) {
    SCOPED_TRACE(used);
    PARAM* t = tool(CUTTER_TYPE_TURN, 0, kH, used);
    UI_CSTD_s* head = dialog(t);
    // Counted after the dialog is created, so the checks below see only the messages of the
    // mapping and of the run.
    const std::size_t before = ui.messages().size();
    int menu = -1;
    UI_CUTTER_style_to_menu(head, 0, kH, &menu);
    EXPECT_EQ(menu, 0);
    ASSERT_EQ(ui.messages().size(), before + (used ? 1 : 0));
    if (used) {
      EXPECT_EQ(ui.messages().back().title, "Warning");
      EXPECT_EQ(ui.messages().back().lines,
                std::vector<std::string>{"Holder style had to be modified to match new insert type."});
    }
    ui.ok();
    ASSERT_EQ(run(head, {8096, 8100}), MT_ANSWER_OK);
    EXPECT_EQ(last().shown("Style")->value, "A-Style");
    // The run maps the stored H again and so warns a second time while the holder is used. Without
    // a holder the count does not move at all.
    EXPECT_EQ(ui.messages().size(), before + (used ? 2 : 0));
  }
}

// ---- hands --------------------------------------------------------------------------------------------

TEST_F(TurnHolderTest, HandClassesMenusAndMappings) {
  // The class of hands decides the menu: 0 offers all three, 1 left and right, 2 neutral only, and
  // 3 is the grooving tool's left and right.
  struct Case {
    int type, shape, style, hand_class;
    std::vector<std::string> menu;
  };
  const std::vector<std::string> two = {"Left", "Right"}, neutral = {"Neutral"}, three = {"Left", "Neutral", "Right"};
  // The class depends on shape as well as style: D allows left and right on shape 2 but only
  // neutral on shape 12. Style 40, which is no known style, gets the full menu.
  const Case cases[] = {
      {CUTTER_TYPE_TURN, 2, kA, 1, two},     {CUTTER_TYPE_TURN, 2, kD, 1, two},
      {CUTTER_TYPE_TURN, 12, kD, 2, neutral}, {CUTTER_TYPE_TURN, 2, kH, 2, neutral},
      {CUTTER_TYPE_TURN, 4, kP, 2, neutral}, {CUTTER_TYPE_TURN, 2, 12, 2, neutral},
      {CUTTER_TYPE_TURN, 2, kO, 0, three},   {CUTTER_TYPE_TURN, 2, kUser, 0, three},
      {CUTTER_TYPE_TURN, 2, 40, 0, three},   {CUTTER_TYPE_GROOVE, 0, 25, 3, two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.shape) + "/" + std::to_string(c.style));
    PARAM* t = tool(c.type, c.shape, c.style);
    // Stored hands are 0 for left, 1 for neutral and 2 for right, whichever menu is shown.
    t->set_int(1072, 2);
    UI_CSTD_s* head = dialog(t);
    int klass = -1;
    UI_CUTTER_ask_hand_class(head, c.style, &klass);
    EXPECT_EQ(klass, c.hand_class);
    int menu = -1, hand = -1;
    // Goes from hand to menu position and back. Right sits at position 1 of a two-entry menu and
    // at 2 of the full one, so the round trip proves that both directions use the same class.
    UI_CUTTER_hand_to_menu(head, 2, &menu);
    UI_CUTTER_menu_to_hand(head, menu, &hand);
    EXPECT_EQ(hand, c.hand_class == 2 ? 1 : 2) << "right survives where the menu offers it";
    ui.ok();
    ASSERT_EQ(run(head, {8099}), MT_ANSWER_OK);
    EXPECT_EQ(last().shown("Hand")->choices, c.menu);
  }
}

TEST_F(TurnHolderTest, EveryHandRemapTransition) {
  // The from and to fields are hand classes, menu is the position selected before the change,
  // stored is the tool's hand, and result is the position to select afterwards.
  struct Case {
    int from, to, menu, stored, result;
  };
  // Positions cannot be carried over as they are: Right is 1 in the two-entry menu and 2 in the
  // full one, so 1 to 0 at position 1 gives 2. Coming from class 2, position 0 says only Neutral,
  // so the stored hand is consulted: 2 becomes position 1 in class 1, and an unknown 9 falls back
  // to 0.
  const Case cases[] = {
      {1, 2, 1, 2, 0}, {1, 2, 0, 0, 0},                                     // to neutral only
      {1, 0, 0, 0, 0}, {1, 0, 1, 2, 2}, {1, 3, 1, 2, 2}, {1, 3, 0, 0, 0},   // left stays, right is 2
      {2, 1, 0, 2, 1}, {2, 1, 0, 0, 0}, {2, 1, 0, 1, 0},                    // the stored hand decides
      {2, 0, 0, 0, 0}, {2, 0, 0, 1, 1}, {2, 0, 0, 2, 2}, {2, 3, 0, 2, 2}, {2, 0, 0, 9, 0},
      {0, 1, 2, 2, 1}, {0, 1, 1, 1, 0}, {0, 1, 0, 0, 0}, {3, 1, 2, 2, 1},   // right (2) is 1
      {0, 2, 2, 2, 0}, {3, 2, 1, 2, 0},                                     // to neutral only
      {1, 1, 1, 2, 1}, {0, 0, 2, 2, 2}, {0, 3, 2, 2, 2}, {3, 0, 1, 1, 1},   // nothing to move
  };
  for (const Case& c : cases)
    EXPECT_EQ(UI_CUTTER_remap_hand(c.from, c.to, c.menu, c.stored), c.result)
        << c.from << " to " << c.to << ", menu " << c.menu << ", hand " << c.stored;
}

// From A (left and right) to H (neutral only): the hand menu comes back
// with Neutral alone, selected; the style pick ended the event loop.
TEST_F(TurnHolderTest, StyleAToHLeavesOnlyNeutralSelected) {
  PARAM* t = tool(CUTTER_TYPE_TURN, 15, kA);  // shape 15 offers H
  t->set_int(1072, 2);
  UI_CSTD_s* head = dialog(t);
  ui.set("Style", "H-Style").ok();
  // One run gives two showings: the style pick ends the first, the dialog is shown again with the
  // new hand menu, and the queued OK answers that second one.
  ASSERT_EQ(run(head, {8100, 8099}), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 2u) << "the pick ended the first showing";
  EXPECT_EQ(ui.dialogs()[0].shown("Hand")->value, "Right");
  EXPECT_EQ(last().shown("Hand")->choices, std::vector<std::string>{"Neutral"});
  EXPECT_EQ(last().shown("Hand")->value, "Neutral");
  EXPECT_EQ(t->ask_int(1071), kH);
  // The tool held 2, right, before the pick. Neutral as the only choice is also stored, not just
  // displayed.
  EXPECT_EQ(t->ask_int(1072), 1);

  // Back to A: neutral had the stored hand... now neutral; class 2 to 1 gives Left.
  ui.set("Style", "A-Style").ok();
  // The remap sees class 2 to 1 with a stored hand of 1. Neutral has no place in the two-entry
  // menu, so position 0 is selected.
  ASSERT_EQ(run(head, {8100, 8099}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("Hand")->value, "Left");
  // A hand pick ends the loop too and is stored.
  ui.set("Hand", "Right").ok();
  // Showings of earlier runs stay in the record, so the two of this run are counted from here.
  const std::size_t before = ui.dialogs().size();
  ASSERT_EQ(run(head, {8100, 8099}), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().size(), before + 2);
  EXPECT_EQ(t->ask_int(1072), 2);
}

// ---- dimensions, pictures, shank type ------------------------------------------------------------------

TEST_F(TurnHolderTest, DimensionsNeverSetShowTheirDefaults) {
  struct Case {
    int type;
    int size_attribute;  // -1: none set
    double size;
    int shank;
    double length, width, shank_width, shank_line, extension;
  };
  const Case cases[] = {
      {CUTTER_TYPE_TURN, 1114, 12.7, 0, 127, 40.64, 33.02, 45.72, 22.86},
      {CUTTER_TYPE_TURN, -1, 0, 0, 10, 3.2, 2.6, 3.6, 1.8},
      {CUTTER_TYPE_TURN, 1114, 10, 1, 100, 16, 26, 36, 18},
      {CUTTER_TYPE_GROOVE, 1102, 5, 1, 50, 8, 13, 18, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.size));
    PARAM* t = tool(c.type);
    // Turning tools take the size from 1114 and grooving tools from 1102; a row with -1 leaves
    // both unset.
    if (c.size_attribute > 0) t->set_real(c.size_attribute, c.size);
    t->set_int(1073, c.shank);
    UI_CSTD_s* head = dialog(t);
    // Building the tool also writes attributes, so the record is emptied here and holds only what
    // the run stores.
    PARAM_clear_writes();
    ui.ok();
    ASSERT_EQ(run(head, {8101, 8102, 8103, 8104, 8105}), MT_ANSWER_OK);
    const host::DialogRecord& d = last();
    EXPECT_NEAR(std::stod(d.shown("(L) Length")->value), c.length, 1e-9);
    EXPECT_NEAR(std::stod(d.shown("(W) Width")->value), c.width, 1e-9);
    EXPECT_NEAR(std::stod(d.shown("(SW) Shank Width")->value), c.shank_width, 1e-9);
    EXPECT_NEAR(std::stod(d.shown("(SL) Shank Line")->value), c.shank_line, 1e-9);
    EXPECT_NEAR(std::stod(d.shown("(IE) Insert Extension")->value), c.extension, 1e-9);
    EXPECT_TRUE(PARAM_ask_writes().empty()) << "an untouched default is not stored";
  }
  // A value the tool holds is shown as it is; a typed one is stored.
  PARAM* t = tool(CUTTER_TYPE_TURN);
  // A stored zero counts as a value: the field must show 0 and not the default of 10 that an unset
  // length would get.
  t->set_real(1075, 0.0);
  UI_CSTD_s* head = dialog(t);
  ui.set("(W) Width", "20").ok();
  ASSERT_EQ(run(head, {8101, 8102}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("(L) Length")->value, "0");
  EXPECT_DOUBLE_EQ(t->ask_length(1076), 20.0);
  EXPECT_DOUBLE_EQ(t->ask_length(1075), 0.0) << "untouched";
  // A tiny negative number is returned as it is instead of being replaced by a default, so
  // rounding noise around zero does not count as unset.
  EXPECT_DOUBLE_EQ(UI_CUTTER_ask_holder_default(head, 2.0, -0.00001), -0.00001) << "within the tolerance";
}

TEST_F(TurnHolderTest, HolderPictures) {
  struct Case {
    int type, shape, style, shank;
    const char* name;
  };
  // The name is put together from tool type, style letter and shank, with 0 as sqr and 1 as rnd.
  // Style 22 borrows the V picture, for threading tools under the turn_std name. Styles outside
  // the range and shapes 6, 10 and 11 give the "cannot hold" picture, even though shape 11 has a
  // style menu.
  const Case cases[] = {
      {CUTTER_TYPE_GROOVE, 0, 25, 1, "turn_groove_holder_90_rnd"},
      {CUTTER_TYPE_GROOVE, 0, 24, 0, "turn_groove_holder_0_sqr"},
      {CUTTER_TYPE_THREAD, 0, 0, 0, "turn_thread_holder_a_sqr"},
      {CUTTER_TYPE_THREAD, 0, 2, 1, "turn_thread_holder_c_rnd"},
      {CUTTER_TYPE_THREAD, 0, 5, 0, "turn_thread_holder_f_sqr"},
      {CUTTER_TYPE_THREAD, 0, 6, 0, "turn_thread_holder_g_sqr"},
      {CUTTER_TYPE_THREAD, 0, 21, 0, "turn_thread_holder_v_sqr"},
      {CUTTER_TYPE_THREAD, 0, 22, 1, "turn_std_holder_v_rnd"},
      {CUTTER_TYPE_THREAD, 0, 1, 0, "turn_holder_cannot_hold_insert"},
      {CUTTER_TYPE_TURN, 2, 0, 0, "turn_std_holder_a_sqr"},
      {CUTTER_TYPE_TURN, 2, 20, 1, "turn_std_holder_u_rnd"},
      {CUTTER_TYPE_TURN, 2, 21, 0, "turn_std_holder_v_sqr"},
      {CUTTER_TYPE_TURN, 2, 22, 0, "turn_std_holder_v_sqr"},
      {CUTTER_TYPE_TURN, 2, 23, 0, "turn_holder_cannot_hold_insert"},
      {CUTTER_TYPE_TURN, 2, -1, 0, "turn_holder_cannot_hold_insert"},
      {CUTTER_TYPE_TURN, 6, 0, 0, "turn_holder_cannot_hold_insert"},
      {CUTTER_TYPE_TURN, 10, 0, 0, "turn_holder_cannot_hold_insert"},
      {CUTTER_TYPE_TURN, 11, 0, 0, "turn_holder_cannot_hold_insert"},
  };
  for (const Case& c : cases) {
    PARAM* t = tool(c.type, c.shape, c.style);
    t->set_int(1073, c.shank);
    EXPECT_EQ(UI_CUTTER_ask_holder_bitmap(t), c.name);
  }
  // In the dialog: a new shank type ends the showing and the picture follows.
  PARAM* t = tool(CUTTER_TYPE_GROOVE, 0, 25);
  UI_CSTD_s* head = dialog(t);
  ui.set("Shank Type", "Round Shank").ok();
  ASSERT_EQ(run(head, {8097, 8098}), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[0].at_show[0].pixmap, "turn_groove_holder_90_sqr");
  EXPECT_EQ(last().at_show[0].pixmap, "turn_groove_holder_90_rnd");
  EXPECT_EQ(last().shown("Shank Type")->choice_bitmaps,
            (std::vector<std::string>{"turn_holder_square", "turn_holder_round"}));
  EXPECT_EQ(t->ask_int(1073), 1);
}

// ---- Use Turn Holder -----------------------------------------------------------------------------------

TEST_F(TurnHolderTest, UseTurnHolderSwitchesTheHolderItemsAndDerivesTheHolderAngle) {
  // The holder starts unused, so its items are insensitive at first. The angles 80 and 15 set
  // below add up to the 95 degrees expected of the holder angle.
  PARAM* t = tool(CUTTER_TYPE_TURN, 2, kA, false);
  t->set_real(1113, 80 * kDegree);
  t->set_real(1025, 15 * kDegree);
  t->set_int(1045, 1);
  UI_CSTD_s* head = dialog(t);
  const std::vector<const char*> following = {"Shank Type", "Hand", "Style", "(L) Length", "(IE) Insert Extension"};
  ui.set("Use Turn Holder", "on").ok();
  ASSERT_EQ(run(head, {8096, 8097, 8098, 8099, 8100, 8101, 8105, 8057, 8095}), MT_ANSWER_OK);
  const host::DialogRecord& d = last();
  // Both states are read from the same record: the toggle changes the items while the dialog stays
  // up, without a second showing.
  for (const char* label : following) {
    EXPECT_FALSE(d.shown(label)->sensitive) << label;
    EXPECT_TRUE(d.closed(label)->sensitive) << label;
  }
  EXPECT_FALSE(d.at_show[1].sensitive) << "the picture";
  EXPECT_TRUE(d.shown("(HA) Holder Angle")->sensitive) << "the angles stay";
  EXPECT_NEAR(std::stod(d.closed("(HA) Holder Angle")->value), 95, 1e-9);
  EXPECT_TRUE(t->ask_logical(1070));

  bool used = false;
  // The return value names the source: 1 for the tool's attribute, 0 for the toggle's data and -1
  // for a null head.
  EXPECT_EQ(UI_CUTTER_is_turn_holder_used(head, &used), 1) << "the run is over: the tool's attribute";
  EXPECT_TRUE(used);
  // With the toggle in the dialog its data answers, not the attribute.
  CAM_item_id_s toggle{};
  UI_CSTD_set_item_id(&toggle, 8096, "Use Turn Holder");
  // Puts the toggle into the dialog's items without showing it. Its data is then set to 0 while
  // the tool still holds true, so the answer reveals which of the two was read.
  ASSERT_EQ(UI_CSTD_entry<87>(head)(head, &toggle, 1), 1);
  ASSERT_NE(head->items[0].data, nullptr);
  *static_cast<int*>(head->items[0].data) = 0;
  EXPECT_EQ(UI_CUTTER_is_turn_holder_used(head, &used), 0) << "the toggle's data";
  EXPECT_FALSE(used);
  // Besides returning -1, a null head sets the output to true; it was false just before.
  EXPECT_EQ(UI_CUTTER_is_turn_holder_used(nullptr, &used), -1);
  EXPECT_TRUE(used);
  double radians = 0;
  EXPECT_EQ(UI_CUTTER_ask_holder_angle(head, nullptr, &radians), 1) << "no toolkit dialog: the tool";
  EXPECT_NEAR(radians, 95 * kDegree, 1e-12);
}

// The orient angle of a mirrored turning tool of subtype 1 carries the nose
// angle; an unchanged OK stores nothing.
TEST_F(TurnHolderTest, TheOrientAngleOfAMirroredToolCarriesTheNoseAngle) {
  PARAM* t = tool(CUTTER_TYPE_TURN, 2, kA, false);
  t->tool_subtype = 1;
  t->set_real(1113, 80 * kDegree);
  t->set_real(1025, 10 * kDegree);
  CUTTER_set_workspace_state(t, CUTTER_WORKSPACE_MATCH, true);
  // Only the second axis is negated, which makes the matrix a reflection and not a rotation.
  const double mirror[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
  CUTTER_set_tool_workspace(t, mirror);
  UI_CSTD_s* head = dialog(t);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(run(head, {8057}), MT_ANSWER_OK);
  EXPECT_NEAR(std::stod(last().shown("(OA) Orient Angle")->value), 270, 1e-9) << "-(10 + 80)";
  EXPECT_TRUE(PARAM_ask_writes().empty());
  // Showing and storing use the same formula, so it undoes itself: 260 typed gives -(260 + 80) =
  // -340, stored as 20, and reopening gives -(20 + 80) = -100, shown as 260.
  ui.set("(OA) Orient Angle", "260").ok();
  ASSERT_EQ(run(head, {8057}), MT_ANSWER_OK);
  EXPECT_NEAR(t->ask_real(1025) / kDegree, 20, 1e-9) << "-(260 + 80) in one turn";
  ui.ok();
  ASSERT_EQ(run(head, {8057}), MT_ANSWER_OK);
  EXPECT_NEAR(std::stod(last().shown("(OA) Orient Angle")->value), 260, 1e-9);
}

TEST_F(TurnHolderTest, AnUnchangedOkOfEveryHolderItemWritesNothing) {
  PARAM* t = tool(CUTTER_TYPE_TURN, 2, kH);
  // The menu can show only Neutral here, whose hand is 1. Writing that back on an untouched OK
  // would silently replace the stored 0.
  t->set_int(1072, 0);  // a neutral-only style holding a left hand
  // The angle is converted to degrees for the field and back again; the rounding of that trip must
  // not pass for an edit.
  t->set_real(1025, 33 * kDegree);
  t->set_real(1074, 48 * kDegree);
  UI_CSTD_s* head = dialog(t);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(run(head, {8096, 8097, 8098, 8099, 8100, 8101, 8102, 8103, 8104, 8105, 8057, 8095}),
            MT_ANSWER_OK);
  // Each write is reported by its attribute number, so a failure tells directly which item stored
  // something it should have left alone.
  for (const PARAM_write_s& w : PARAM_ask_writes()) ADD_FAILURE() << "attribute " << w.index << " written";
}

}  // namespace
}  // namespace cutter_turn_holder_test
