// The End Operation dialog through the scripted driver: its entries and
// their sensitivity, generate (refused, failed, done), redisplay, list (the
// listing file gone on every way out), accept with its outcomes (an empty
// ring, a refused overwrite keeping the dialog open), Back, the confirmed
// Cancel and its clean-up, error 950005 ending as Cancel, and OK updating
// the instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/suboperations.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "operation/ui_end_operation.hpp"

namespace end_operation_test {

using ZQS::PARAM;

constexpr int kBack = 1, kCancel = 2, kOk = 3;
constexpr int kGenerate = 3, kRedisplay = 5, kList = 6, kEditDisplay = 7;

struct Record : OPER_s {
  int answer = 0;
  int AskUpdateInstances() const override { return answer; }
};

class EndOperationTest : public host::testing::HostTest {
 protected:
  EndOperationTest() {
    edblkp().object = op.GetTag();
    host::cam::set_subop_session(SUBOP_TYPE_SEQUENTIAL_MILL, &current);
  }
  ~EndOperationTest() override { RING_delete(ring); }

  // Suboperations that break no rule of the check: engage, path, retract.
  void add_valid_sequence() {
    for (int kind : {SUBOP_KIND_ENGAGE, SUBOP_KIND_CONTINUOUS, SUBOP_KIND_RETRACT}) {
      SUBOP_record_s s;
      s.kind = kind;
      records.push_back(s);
    }
  }
  int run(int mode = 7) {
    for (SUBOP_record_s& s : records) RING_append(ring, RING_KIND_SUBOP, &s);
    return camui_end_operation(&record, ring, mode);
  }
  void edited_path() {
    OPR_path_s& path = OPR_edit_path_state(&op);
    path.has_path = true;
    path.edited = true;
  }
  static bool sensitive(int entry) {
    host::DialogSession* d = host::find_open_dialog("End Operation");
    return d && d->widget(entry).sensitive;
  }
  std::vector<std::string> op_calls() const {
    std::vector<std::string> out;
    for (const auto& c : host::cam::operation_calls())
      if (c.tag == op.GetTag()) out.push_back(c.what + " " + std::to_string(c.code));
    return out;
  }
  static bool called(const std::string& what) {
    const auto& calls = host::cam::subop_calls();
    return std::find(calls.begin(), calls.end(), what) != calls.end();
  }
  static int count_calls(const std::string& prefix) {
    const auto& calls = host::cam::subop_calls();
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  std::vector<host::MessageRecord> messages_titled(const std::string& title) const {
    std::vector<host::MessageRecord> out;
    for (const auto& m : ui.messages())
      if (m.title == title) out.push_back(m);
    return out;
  }
  bool all_accepted() const {
    return !records.empty() &&
           std::all_of(records.begin(), records.end(), [](const SUBOP_record_s& s) { return s.accepted; });
  }

  PARAM op{"SEQ_MILL", CAM_CLASS_MILL_OPER};
  SUBOP_record_s current;
  std::vector<SUBOP_record_s> records;
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  Record record;
};

TEST_F(EndOperationTest, TheDialogShowsItsEntriesAndBackLeavesWithoutCleaningUp) {
  add_valid_sequence();
  current.loop_path = true;
  ui.run("look", [] { EXPECT_EQ(SUBOPGetSubopIO()->in_end_dialog, 1); }).back();
  EXPECT_EQ(run(), kBack);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "End Operation");
  EXPECT_EQ(d.cue, " ");
  EXPECT_EQ(d.help_context, "UI_CAM_END_OPER");
  ASSERT_NE(d.shown("Generate Tool Path"), nullptr);
  EXPECT_TRUE(d.shown("Generate Tool Path")->sensitive);
  EXPECT_FALSE(d.shown("Redisplay Tool Path")->sensitive);
  EXPECT_FALSE(d.shown("List Tool Path")->sensitive);
  EXPECT_TRUE(d.shown("Edit Display Options")->sensitive);
  EXPECT_TRUE(ui.messages().empty()) << "a valid sequence reports nothing";
  EXPECT_EQ(SUBOPGetSubopIO()->in_end_dialog, 0);
  EXPECT_TRUE(host::help_stack().empty());
  EXPECT_EQ(count_calls("delete loop path"), 0) << "Back does not clean up";
  EXPECT_FALSE(all_accepted());
}

// The check of Sequential Mill runs before the dialog shows.
TEST_F(EndOperationTest, TheSequentialMillCheckReportsBeforeTheDialog) {
  SUBOP_record_s path_first;
  path_first.kind = SUBOP_KIND_CONTINUOUS;
  records.push_back(path_first);
  ui.back();
  EXPECT_EQ(run(), kBack);
  const auto reports = messages_titled("Sequential Mill Operation");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].lines,
            (std::vector<std::string>{"The first suboperation must be engage\nmotion or point-to-point motion"}));
}

// An empty ring accepts with outcome 2: the path-accept call with 2, the
// path-accepted and end-of-operation words 1.
TEST_F(EndOperationTest, AnEmptyRingAcceptsWithOutcomeTwo) {
  ui.ok();
  EXPECT_EQ(run(), kOk);
  EXPECT_EQ(op_calls(), (std::vector<std::string>{"accept 2"}));
  EXPECT_TRUE(called("accept SEQ_MILL"));
  EXPECT_EQ(globat().accepted_after_generation, 1);
  EXPECT_EQ(globat().end_of_operation, 1);
}

// Without generation a non-empty ring is accepted with outcome 1: the path
// must be regenerated, and the path-accepted word is 0.
TEST_F(EndOperationTest, AcceptingWithoutGenerationMarksThePathForRegeneration) {
  add_valid_sequence();
  globat().accepted_after_generation = 1;
  ui.ok();
  EXPECT_EQ(run(), kOk);
  EXPECT_EQ(op_calls(), (std::vector<std::string>{"path status 2"}));
  EXPECT_TRUE(all_accepted());
  EXPECT_EQ(globat().accepted_after_generation, 0);
  EXPECT_EQ(globat().end_of_operation, 1);
}

// Generate asks first: a refusal generates nothing; once confirmed the
// suboperations are generated with the stop word cleared (and restored), the
// path written, and the buttons switch. OK then asks again, runs the legacy
// end routine and accepts with outcome 2.
TEST_F(EndOperationTest, GenerateThenAcceptWritesAndAcceptsThePath) {
  add_valid_sequence();
  edited_path();
  SUBOPGetSubopIO()->stop_each = 1;
  acom().menu_state = 4;
  ui.press("Generate Tool Path").answer("Cancel");
  ui.run("refused", [] {
    EXPECT_EQ(count_calls("generate all"), 0);
    EXPECT_TRUE(sensitive(kGenerate));
    EXPECT_FALSE(sensitive(kRedisplay));
  });
  ui.press("Generate Tool Path").answer("Overwrite Path");
  ui.run("generated", [this] {
    EXPECT_TRUE(called("generate all, stop word 0"));
    EXPECT_EQ(SUBOPGetSubopIO()->stop_each, 1) << "the record is restored";
    EXPECT_FALSE(sensitive(kGenerate));
    EXPECT_TRUE(sensitive(kRedisplay));
    EXPECT_TRUE(sensitive(kList));
    EXPECT_EQ(op_calls(), (std::vector<std::string>{"prepare path 0", "end generation 0"}));
    EXPECT_TRUE(OPR_ask_release_attribute(&op));
    EXPECT_TRUE(called("write path SEQ_MILL"));
  });
  ui.ok().answer("Overwrite Path");
  EXPECT_EQ(run(5), kOk);
  EXPECT_TRUE(called("um0053 2 4 5 1"));
  EXPECT_TRUE(all_accepted());
  EXPECT_EQ(op_calls().back(), "accept 2");
  EXPECT_EQ(globat().accepted_after_generation, 1);
}

// The overwrite refused in the accept step: nothing is accepted and the
// dialog stays open (it does not end as OK).
TEST_F(EndOperationTest, ARefusedOverwriteOnAcceptKeepsTheDialogOpenWithNothingAccepted) {
  add_valid_sequence();
  edited_path();
  record.answer = 1;
  ui.press("Generate Tool Path").answer("Overwrite Path");
  ui.ok().answer("Cancel");
  ui.run("still open", [] { EXPECT_NE(host::find_open_dialog("End Operation"), nullptr); });
  ui.back();
  EXPECT_EQ(run(), kBack);
  EXPECT_FALSE(all_accepted());
  EXPECT_EQ(count_calls("accept"), 0);
  EXPECT_EQ(count_calls("um0053"), 0);
  EXPECT_EQ(globat().end_of_operation, 0);
  const auto calls = op_calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "accept 2"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "regenerate instances 0"), 0) << "no instance regenerated";
}

// A failed generation reports it; the buttons keep their states.
TEST_F(EndOperationTest, AFailedGenerationIsReportedAndChangesNoButton) {
  add_valid_sequence();
  host::cam::fail_subop_generation(17);
  ui.press("Generate Tool Path");
  ui.run("after", [] {
    EXPECT_TRUE(sensitive(kGenerate));
    EXPECT_FALSE(sensitive(kRedisplay));
    EXPECT_FALSE(sensitive(kList));
  });
  ui.back();
  EXPECT_EQ(run(), kBack);
  const auto errors = messages_titled("Sequential Mill");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].lines, (std::vector<std::string>{"A problem occurred during tool path generation."}));
  EXPECT_FALSE(OPR_ask_release_attribute(&op));
  EXPECT_FALSE(called("write path SEQ_MILL"));
}

// Legacy code 220 with everything generated writes the path at once (no
// release attribute); OK then regenerates the instances when the caller's
// record asks for it.
TEST_F(EndOperationTest, AlreadyGeneratedPathsAreWrittenAtStartAndOkRegeneratesInstances) {
  add_valid_sequence();
  for (auto& s : records) s.generated = true;
  globap().operation_type = 220;
  record.answer = 1;
  ui.run("look", [] {
    EXPECT_FALSE(sensitive(kGenerate));
    EXPECT_TRUE(sensitive(kRedisplay));
  });
  ui.press("Redisplay Tool Path").ok();
  EXPECT_EQ(run(), kOk);
  EXPECT_EQ(op_calls(), (std::vector<std::string>{"prepare path 0", "end generation 0", "redisplay 0", "accept 2",
                                                  "regenerate instances 0"}));
  EXPECT_FALSE(OPR_ask_release_attribute(&op));
  EXPECT_TRUE(called("um0053 2 0 7 1")) << "code 220 asks no overwrite on accept but ends the session";
}

// Without generation, OK marks every instance for update when the
// operation has more than one and the record asks; a record answering 0
// updates nothing.
TEST_F(EndOperationTest, OkMarksTheInstancesForUpdateOnlyWhenAsked) {
  PARAM other{"SEQ_MILL_2", CAM_CLASS_MILL_OPER};
  OPR_link_instances({&op, &other});
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    host::cam::clear_operation_calls();
    record.answer = answer;
    ui.ok();
    EXPECT_EQ(run(), kOk);
    const auto calls = op_calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update all instances 2"), answer);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "regenerate instances 0"), 0);
  }
}

// Code 461 generates in the accept step, asked once, and ends the session.
TEST_F(EndOperationTest, Code461GeneratesOnAccept) {
  add_valid_sequence();
  globap().operation_type = 461;
  edited_path();
  ui.ok().answer("Overwrite Path");  // the generation's question, and no other
  EXPECT_EQ(run(), kOk);
  EXPECT_TRUE(called("generate all, stop word 0"));
  EXPECT_TRUE(called("um0053 2 0 7 1"));
  EXPECT_TRUE(all_accepted());
  EXPECT_EQ(op_calls().back(), "accept 2");
}

// Cancel asks for confirmation: "&No" keeps the dialog, "&Yes" ends it with
// the clean-up done once (in-end-dialog word cleared, the closing loop's path
// deleted). Drive Curve Lathe has its own question and generation.
TEST_F(EndOperationTest, CancelIsConfirmedAndCleansUpOnce) {
  struct Case {
    int type;
    const char* question;
  };
  const Case cases[] = {
      {SUBOP_TYPE_SEQUENTIAL_MILL, "Do you really want to terminate Sequential Mill?"},
      {SUBOP_TYPE_DRIVE_CURVE_LATHE, "Do you really want to terminate Drive Curve Lathe?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    host::cam::set_subop_session(c.type, &current);
    current.loop_path = true;
    const int deleted = count_calls("delete loop path");
    ui.cancel().answer("&No");
    ui.run("kept", [] { EXPECT_EQ(SUBOPGetSubopIO()->in_end_dialog, 1); });
    ui.cancel().answer("&Yes");
    EXPECT_EQ(run(), kCancel);
    const auto asked = messages_titled("End Operation");
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.back().lines, (std::vector<std::string>{c.question}));
    EXPECT_EQ(asked.back().buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_EQ(count_calls("delete loop path") - deleted, 1);
    EXPECT_EQ(SUBOPGetSubopIO()->in_end_dialog, 0);
  }
  host::cam::set_subop_session(SUBOP_TYPE_DRIVE_CURVE_LATHE, &current);
  add_valid_sequence();
  ui.press("Generate Tool Path").back();
  EXPECT_EQ(run(), kBack);
  EXPECT_TRUE(called("generate all lathe"));
}

// List writes the path to the temporary file, lists it and removes it; a
// listing that fails removes it too, and the error goes on to the caller
// with the dialog's state put back. Error 950005 ends the dialog as Cancel.
TEST_F(EndOperationTest, ListingRemovesItsFileOnEveryWayOut) {
  add_valid_sequence();
  for (auto& s : records) s.generated = true;
  globap().operation_type = 220;
  CAM_set_listing_texts("HEADER", "TRAILER");
  const std::string file = CAM_ask_tmp_out_file();
  ui.press("List Tool Path").back();
  EXPECT_EQ(run(), kBack);
  const auto& lines = host::listing_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "HEADER"), lines.end());
  EXPECT_FALSE(std::filesystem::exists(file));

  host::cam::fail_output_listing(host::kFileError);
  ui.press("List Tool Path");
  try {
    camui_end_operation(&record, ring, 0);
    ADD_FAILURE() << "the listing error was swallowed";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), host::kFileError);
  }
  EXPECT_FALSE(std::filesystem::exists(file)) << "the listing file is left behind";
  EXPECT_TRUE(host::help_stack().empty());
  EXPECT_EQ(SUBOPGetSubopIO()->in_end_dialog, 0);

  current.loop_path = true;
  host::cam::fail_output_listing(UI_END_OPER_kEndsAsCancel);
  ui.press("List Tool Path");
  EXPECT_EQ(camui_end_operation(&record, ring, 0), kCancel);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(count_calls("delete loop path"), 1);
  ASSERT_FALSE(messages_titled("End Operation").empty());
  EXPECT_FALSE(all_accepted());
}

// One dialog at a time: a second call while one is up is refused and
// leaves the running one as it is.
TEST_F(EndOperationTest, ASecondDialogWhileOneIsUpIsRefused) {
  int inner = 0;
  ui.run("again", [this, &inner] { inner = camui_end_operation(&record, ring, 0); });
  ui.run("first still up", [] { EXPECT_EQ(SUBOPGetSubopIO()->in_end_dialog, 1); });
  ui.back();
  EXPECT_EQ(run(), kBack);
  EXPECT_EQ(inner, kCancel);
  const auto refused = messages_titled("End Operation");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].lines, (std::vector<std::string>{"The End Operation dialog is already up."}));
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

// Edit Display Options returns to the caller's loop, which shows the dialog again.
TEST_F(EndOperationTest, EditDisplayOptionsShowsTheDialogAgain) {
  ui.press("Edit Display Options").cancel().back();
  EXPECT_EQ(run(), kBack);
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[1].title, "Display Options");
  EXPECT_EQ(ui.dialogs().back().title, "End Operation");
  EXPECT_TRUE(host::help_stack().empty());
  static_cast<void>(kEditDisplay);
}

}  // namespace end_operation_test
