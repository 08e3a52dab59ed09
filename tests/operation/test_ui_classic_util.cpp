/*
 * Runs the classic prompt helpers against a scripted user. A test first queues the user's steps on
 * `ui`, then calls the helper, which works through those steps before it returns, and last checks
 * the answer code, the output arguments and the recorded dialogs. The steps must therefore be
 * queued before the call, in the order the prompts appear. Records of dialogs, file boxes and
 * messages add up within a test, so an index counts from the test's first call. Files on disk are
 * made in the fixture's sandbox, so that existing, missing and uncreatable names can all be tried.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/legacy/text.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host_test.hpp"
#include "operation/ui_classic_util.hpp"
#include "platform/counted_text.hpp"
#include "sandbox.hpp"

namespace classic_util_test {
namespace {

using platform::counted;

class ClassicUtilTest : public host::testing::HostTest {
 protected:
  // The stream is a temporary, closed at the end of its statement, so the text is on disk before
  // the path reaches the code under test. A file already there is overwritten.
  std::string make_file(const std::string& name, const std::string& text) {
    std::string path = box.path(name);
    std::ofstream(path) << text;
    return path;
  }
  // A file that cannot be opened reads as an empty string, so a match with non-empty text also
  // shows that the file still exists.
  static std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string text_of(const C_MSG_PTR& t) {
    std::string out;
    platform::read_counted(&t, out);
    return out;
  }
  host::testing::Sandbox box;
};

TEST_F(ClassicUtilTest, UnitsScaleAnswersByMeaning) {
  struct Case {
    const char* step;
    int expected;
  };
  const Case cases[] = {{"press \"Auto Scale\"", 0}, {"press \"No   Scale\"", 1}, {"ok", 0},
                        {"cancel", CUI_ANSWER_CANCEL}, {"back", CUI_ANSWER_BACK}};
  for (const Case& c : cases) {
    ui.script(c.step);
    EXPECT_EQ(cui_units_scale(), c.expected) << c.step;
  }
  // Record 0 belongs to the first case, the one answered with Auto Scale.
  const auto& d = ui.dialogs()[0];
  EXPECT_EQ(d.title, "Library Retrieval Options");
  EXPECT_EQ(d.cue, "Library entry unit conflict with part units");
  EXPECT_EQ(d.kinds(), (std::vector<int>{MT_KIND_BUTTON, MT_KIND_BUTTON}));
}

// A choice that makes the entries listed with its value sensitive.
struct SensitivityDialog {
  int choice = 0;
  double a = 0.0, b = 0.0;
  const int indexes[2] = {1, 2};
  const int values[2] = {1, 2};
  // Pairs the two arrays by position: value 1 goes with item 1 (A), value 2 with item 2 (B), and
  // choice 0 with neither. The record points into this object, so a copied SensitivityDialog would
  // still refer to the arrays of the original.
  CUI_toggle_sensitivity_s record{2, indexes, values};

  int run() {
    static const char* const kChoices[] = {"Zero", "One", "Two"};
    MT_item_s items[3];
    MT_initialize_item(&items[0], MT_KIND_OPTION_MENU, "Choice");
    items[0].options.assign(kChoices, kChoices + 3);
    items[0].int_value = &choice;
    // The callback gets the record by address, so the record has to live as long as the dialog is
    // up; as a member it outlasts run().
    MT_add_callback(&items[0], MT_REASON_VALUE_CHANGED, CUI_toggle_sensitivity_cb, &record);
    MT_initialize_item(&items[1], MT_KIND_REAL, "A");
    items[1].real_value = &a;
    MT_initialize_item(&items[2], MT_KIND_REAL, "B");
    items[2].real_value = &b;
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    return mtDialogExtended("cue", "Sensitivity", 3, items, &attrs);
  }
};

TEST_F(ClassicUtilTest, ToggleSensitivityFollowsTheNewValue) {
  SensitivityDialog d;
  // The order matters: A can be typed into only after One is chosen, and B only after Two. Moving
  // on to Two greys A but does not discard its 1.5.
  ui.set("Choice", "One").set("A", "1.5").set("Choice", "Two").set("B", "2.5").ok();
  EXPECT_EQ(d.run(), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(d.a, 1.5);
  // Positions follow the items array: 0 is the choice, 1 is A, 2 is B.
  const auto& closed = ui.dialogs()[0].at_close;
  EXPECT_FALSE(closed[1].sensitive) << "A belongs to One";
  EXPECT_TRUE(closed[2].sensitive);
  // B is insensitive under One: typing into it is refused.
  ui.set("Choice", "One").set("B", "3");
  EXPECT_THROW(d.run(), host::UsageError);
}

TEST_F(ClassicUtilTest, SplitFileSpecChecksThenSplits) {
  const std::string part = make_file("bracket.prt", "x");
  struct Case {
    std::string path_name;
    int type;
    int status;
    std::string directory;
    std::string name;
  };
  const std::vector<Case> cases = {
      {part, 2, 0, box.root().string(), "bracket"},           // the type's extension is dropped
      {part, 0, 0, box.root().string(), "bracket.prt"},       // no type keeps it
      {box.path("missing.prt"), 2, FM_MISSING, "", ""},      // the file must exist
      {box.path("nodir/bracket.prt"), 2, FM_MISSING, "", ""},  // and its directory
      {"", 2, FM_EMPTY, "", ""},
      {box.path("x\tname"), 2, FM_BAD_CHARACTER, "", ""},
      {part, 12345, FM_BAD_TYPE, "", ""},
  };
  for (const Case& c : cases) {
    FSPEC path_name{}, directory{}, name{};
    FSPEC_set(&path_name, c.path_name);
    // The status starts at 99 so that a call which never sets it cannot pass for a success.
    int type = c.type, status = 99;
    // The result is the length of the name part: 7 for "bracket" with type 2, 11 for "bracket.prt"
    // with type 0, and 0 on failure.
    const int length = CUI_split_file_spec(&path_name, &directory, &name, &type, &status);
    EXPECT_EQ(status, c.status) << c.path_name;
    if (c.status != 0) {
      EXPECT_EQ(length, 0) << c.path_name;
      continue;
    }
    EXPECT_EQ(length, static_cast<int>(c.name.size()));
    EXPECT_STREQ(name.text, c.name.c_str());
    EXPECT_STREQ(directory.text, c.directory.c_str());
  }
  FSPEC directory{}, name{};
  int type = 2, status = 0;
  // A null path name gives status -1, whereas the empty name in the table gives FM_EMPTY.
  EXPECT_EQ(CUI_split_file_spec(nullptr, &directory, &name, &type, &status), 0);
  EXPECT_EQ(status, -1);
}

TEST_F(ClassicUtilTest, ExtverifyModeFiveAppendAndUseOtherName) {
  const std::string existing = make_file("shape.igs", "kept");
  const std::string fresh = box.path("fresh.igs");
  const C_MSG_PTR cue = counted("Specify the output file");
  const int mode = 105, kind = 2126;
  // Use Other Name returns to the box; Append To It accepts the existing file.
  ui.file(existing).entry("1").file(existing).entry("3");
  C_MSG_PTR path_name = counted("start.igs");
  int answer = 0;
  // The path name goes both ways: it comes in as "start.igs" and is replaced once a name is
  // accepted.
  cui_extverify_read(&cue, &mode, &kind, &path_name, &answer);
  // The answer tells how the name was accepted: 7 for Append To It, 6 for Replace It, 3 for a name
  // taken without the menu; 2 means the user left.
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(text_of(path_name), existing);
  ASSERT_EQ(ui.transcript().file_boxes.size(), 2u);
  const auto& first = ui.transcript().file_boxes[0];
  EXPECT_EQ(first.title, "Geometry Interface");
  EXPECT_EQ(first.label, "Specify the output file");
  EXPECT_EQ(first.mode, BUI_FILEBOX_GEOMETRY_IN);
  const auto& menu = ui.dialogs()[0];
  EXPECT_EQ(menu.title, "File Exists");
  // Append To It is merely reported back through the answer; the helper itself writes nothing to
  // the file.
  EXPECT_EQ(contents(existing), "kept");

  // A name that does not exist yet is taken as it is (answer 3).
  ui.file(fresh);
  cui_extverify_read(&cue, &mode, &kind, &path_name, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(text_of(path_name), fresh);
  EXPECT_EQ(ui.transcript().file_boxes.back().mode, BUI_FILEBOX_GEOMETRY_IN);
}

TEST_F(ClassicUtilTest, ExtverifyModeFourOffersTwoChoicesAndCancelLeavesTheName) {
  const std::string existing = make_file("shape.igs", "kept");
  const int mode = 4, kind = 0;
  C_MSG_PTR path_name = counted("before.igs");
  int answer = 0;
  // Back in the menu shows the box again; Cancel in the menu leaves with 2.
  ui.file(existing).back().file(existing).cancel();
  // The cue may be null, as it is here.
  cui_extverify_read(nullptr, &mode, &kind, &path_name, &answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(text_of(path_name), "before.igs");
  EXPECT_EQ(ui.transcript().file_boxes[0].mode, BUI_FILEBOX_GEOMETRY_OUT);
  // Looks for the choice anywhere inside a label, so a label may hold more text than the choice
  // itself.
  auto offers = [](const host::DialogRecord& menu, const std::string& choice) {
    for (const auto& e : menu.at_show)
      if (e.label.find(choice) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(offers(ui.dialogs()[0], "Replace It"));
  EXPECT_FALSE(offers(ui.dialogs()[0], "Append To It")) << "mode 4 offers two choices";
  // Replace It accepts with 6.
  ui.file(existing).entry("2");
  cui_extverify_read(nullptr, &mode, &kind, &path_name, &answer);
  EXPECT_EQ(answer, 6);
  EXPECT_EQ(text_of(path_name), existing);
  // The box itself left: answer 2, nothing copied.
  path_name = counted("before.igs");
  ui.cancel();
  cui_extverify_read(nullptr, &mode, &kind, &path_name, &answer);
  EXPECT_EQ(answer, 2);
  // The name was set back to "before.igs" because the Replace It call had left the existing path
  // in it; without that, this check would prove nothing.
  EXPECT_EQ(text_of(path_name), "before.igs");
}

TEST_F(ClassicUtilTest, ExtverifyModeTwoReportsAMissingFileAndKeepsAnExistingOne) {
  const std::string existing = make_file("in.igs", "geometry");
  const int mode = 2, kind = 2126;
  C_MSG_PTR path_name{};
  int answer = 0;
  // The missing file brings up an error and then the box again, which is why a second file is
  // queued.
  ui.file(box.path("missing.igs")).file(existing);
  cui_extverify_read(nullptr, &mode, &kind, &path_name, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(text_of(path_name), existing);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Error");
  EXPECT_EQ(ui.messages()[0].lines.back(), "Error Code -1");
  EXPECT_EQ(contents(existing), "geometry") << "checking a file to read never empties it";
}

TEST_F(ClassicUtilTest, ExtverifyModeThreeChecksWritingWithoutLosingAnything) {
  const std::string existing = make_file("out.igs", "earlier");
  const std::string fresh = box.path("new.igs");
  const int mode = 3, kind = 0;
  C_MSG_PTR path_name{};
  int answer = 0;
  // The folder "nodir" does not exist, so no file can be created there; the box returns and takes
  // the second name.
  ui.file(box.path("nodir/out.igs")).file(existing);
  cui_extverify_read(nullptr, &mode, &kind, &path_name, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(ui.messages().size(), 1u) << "a file that cannot be made is an error";
  // The write check has to open an existing file without truncating it, or "earlier" would be
  // lost.
  EXPECT_EQ(contents(existing), "earlier");
  ui.file(fresh);
  // Unlike the name under "nodir", this one lies in a folder that exists, so the trial creation
  // succeeds and the name is accepted.
  cui_extverify_read(nullptr, &mode, &kind, &path_name, &answer);
  EXPECT_EQ(answer, 3);
  EXPECT_FALSE(std::filesystem::exists(fresh)) << "the file made for the check is gone";
}

}  // namespace
}  // namespace classic_util_test
