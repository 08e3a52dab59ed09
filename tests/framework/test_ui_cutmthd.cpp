/*
 * Tests how a cut method is picked from a library. The machining mode of a CAM object becomes a
 * mode word, the word goes into an interpreter as a variable, and a query uses it to narrow the
 * records offered in a dialog. The picked record comes back as an optional reference, which stays
 * empty on cancel or failure. Dialog answers are scripted on ui before the call, because
 * UI_CUTMTHD_lib runs its dialog to the end before it returns.
 */
#include <gtest/gtest.h>

#include "framework/ui_cutmthd.hpp"
#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/error.hpp"
#include "host_test.hpp"

namespace {

class CutMethodTest : public host::testing::HostTest {
 protected:
  CutMethodTest() {
    // Assigned whole rather than appended to, so a record pushed by one test does not reach the
    // next.
    host::cam::cut_method_records() = {
        {{"CM_ROUGH", "Mill rough"}, "MILL"},
        {{"CM_TURN", "Turn finish"}, "LATHE"},
        {{"CM_DRILL", "Drill"}, "DRILL"},
        {{"CM_ANY", "Any method"}, "ALL"},
    };
  }
  ZQS::PARAM method{"MILL_METHOD", CAM_CLASS_NCMTHD};
};

TEST_F(CutMethodTest, MachineModeComesFromTheMethodGroupsMachiningMode) {
  struct Case {
    int machining_mode;
    const char* expected;
  };
  // Mode 5 shares LATHE with mode 2, and 0 falls back to ALL, the word that 4 has by right.
  const Case cases[] = {{1, "MILL"}, {2, "LATHE"}, {3, "DRILL"}, {4, "ALL"}, {5, "LATHE"}, {0, "ALL"}};
  for (const auto& c : cases) {
    method.machining_mode = c.machining_mode;
    EXPECT_STREQ(UI_CUTMTHD_machine_mode(&method), c.expected) << c.machining_mode;
  }
}

TEST_F(CutMethodTest, OtherObjectsAlwaysGetAll) {
  ZQS::PARAM program{"PROGRAM", CAM_CLASS_NCGRP};
  ZQS::PARAM oper{"CAVITY_MILL", CAM_CLASS_MILL_OPER};
  // A mode of 2 gives LATHE on a method, so ALL here shows that the mode counts only for objects
  // of the method class.
  program.machining_mode = 2;
  oper.machining_mode = 2;
  EXPECT_STREQ(UI_CUTMTHD_machine_mode(&program), "ALL");
  EXPECT_STREQ(UI_CUTMTHD_machine_mode(&oper), "ALL");
  EXPECT_STREQ(UI_CUTMTHD_machine_mode(nullptr), "ALL");
}

TEST_F(CutMethodTest, TurningMethodOffersLatheRecordsAndReturnsTheChosenReference) {
  method.machining_mode = 5;
  // The row is named by its full text, the reference, two spaces and the description; only the
  // reference is returned.
  ui.set("Records", "CM_TURN  Turn finish").ok();
  auto chosen = UI_CUTMTHD_lib(&method);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, "CM_TURN");
  ASSERT_EQ(ui.dialogs().size(), 1u);
  const auto& d = ui.dialogs()[0];
  EXPECT_EQ(d.cue, "Please select the record  you want to use");
  ASSERT_NE(d.shown("Records"), nullptr);
  EXPECT_EQ(CAM_ask_cut_method_interpreter()->ask_variable("machine_mode"), "LATHE");
}

TEST_F(CutMethodTest, OperationSeesEveryRecord) {
  ZQS::PARAM oper{"CAVITY_MILL", CAM_CLASS_MILL_OPER};
  ui.set("Records", "CM_DRILL  Drill").ok();
  EXPECT_EQ(UI_CUTMTHD_lib(&oper).value_or(""), "CM_DRILL");
}

TEST_F(CutMethodTest, OnlyRecordsOfTheModeAndOfAllModesAreOffered) {
  struct Case {
    int machining_mode;
    const char* first;
    const char* second;
  };
  // Answers "0" and "1" pick rows by position. In mode 1 the turning and drilling records drop
  // out, which leaves CM_ROUGH as row 0 and CM_ANY as row 1; a record wrongly let through would
  // shift CM_ANY down.
  const Case cases[] = {{1, "CM_ROUGH", "CM_ANY"}, {2, "CM_TURN", "CM_ANY"}, {3, "CM_DRILL", "CM_ANY"}};
  for (const auto& c : cases) {
    method.machining_mode = c.machining_mode;
    ui.set("Records", "0").ok();
    EXPECT_EQ(UI_CUTMTHD_lib(&method).value_or(""), c.first) << c.machining_mode;
    ui.set("Records", "1").ok();
    EXPECT_EQ(UI_CUTMTHD_lib(&method).value_or(""), c.second) << c.machining_mode;
  }
}

TEST_F(CutMethodTest, CancelOrNoChoiceReturnsNothing) {
  ui.cancel();
  EXPECT_FALSE(UI_CUTMTHD_lib(&method).has_value());
  // OK with no row selected counts as no choice and, like cancel, raises no message.
  ui.ok();
  EXPECT_FALSE(UI_CUTMTHD_lib(&method).has_value());
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(CutMethodTest, LibraryFailureIsShownAndReturnsNothing) {
  host::cam::fail_cut_method_library(LIB_kNoDatabase);
  EXPECT_FALSE(UI_CUTMTHD_lib(&method).has_value());
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Error);
  EXPECT_EQ(ui.messages()[0].title, "Error retrieving Cut Method");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"The library database cannot be opened"}));
}

TEST_F(CutMethodTest, QueryLanguageComparesFieldsAndRefusesAnythingElse) {
  LIB_interpreter_s* interpreter = CAM_ask_cut_method_interpreter();
  interpreter->set_variable("machine_mode", "ALL");
  auto same = ZQS::QRY_transFactory::transient_query("[1] == [2]");
  // The four fixture records differ in their two fields, so only this one, with X in both, can
  // match.
  host::cam::cut_method_records().push_back({{"X", "X"}, "MILL"});
  auto result = interpreter->run_query(interpreter->ask_database(), same.get());
  ASSERT_EQ(result->rows.size(), 1u);
  EXPECT_EQ(result->rows[0].front(), "X");
  EXPECT_THROW(ZQS::QRY_transFactory::transient_query("[1] = [1]"), host::Error);
  EXPECT_THROW(ZQS::QRY_transFactory::transient_query("[1] == [1] and"), host::Error);
  // A field number beyond any record is refused, however many digits it has.
  EXPECT_THROW(ZQS::QRY_transFactory::transient_query("[1000000] == [1]"), host::Error);
  // Too large for a 64-bit integer: the parser must refuse it rather than let it wrap round to a
  // small field number.
  EXPECT_THROW(ZQS::QRY_transFactory::transient_query("[666666666666666666666] == [1]"), host::Error);
}

}  // namespace
