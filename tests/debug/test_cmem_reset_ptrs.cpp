// The consistency checks: gating by checking level, traces under
// "cam_group", the database counts and orphan paths, and checks that go on
// after an error.
#include <gmock/gmock.h>

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "debug/cmem_reset_ptrs.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/part_objects.hpp"
#include "host/cam/statics_checks.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "platform/guards.hpp"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using host::testing::HostTest;

// Compared as a whole vector with what the host recorded, so order and repeats count as well as
// names: a check that runs twice or out of turn fails the tests, and a new one has to be entered
// here at its place in the run.
const std::vector<std::string> kAllStaticsChecks = {
    "CMEM_check_statics", "OPR_check_statics",   "RING_check_statics", "PTP_check_statics",  "WE_check_static_pointers",
    "BND_check_statics",  "SUBOP_check_statics", "MF_check_statics",   "CLSF_check_statics", "MCE_check_statics"};

// Trace lines split into their source position prefix and their text: the
// source file is named "cmem_reset_ptrs" as it stands, never by the path the
// program was built from.
const std::regex kPrefix(R"(^cmem_reset_ptrs\((\d+)\): (.*)$)");

class CmemTest : public HostTest {
 protected:
  // The database check leaves orphan paths alone when there is no work part, so without this name
  // the tests that expect a deletion would fail.
  CmemTest() { host::geom::set_work_part("/parts/checked.prt"); }

  // Owns the operations. Destroying an element takes the operation out of the part, which is how
  // the tests turn a path into an orphan.
  std::vector<std::unique_ptr<ZQS::PARAM>> operations;
  std::vector<std::string> stdout_lines;

  std::uint32_t add_operation(const std::string& name) {
    operations.push_back(std::make_unique<ZQS::PARAM>(name, CAM_CLASS_MILL_OPER));
    return operations.back()->GetTag();
  }

  // Runs `fn` and keeps what it wrote on standard output, line by line.
  template <class Fn>
  void capture(Fn fn) {
    ::testing::internal::CaptureStdout();
    // `fn` has to return normally: the capture is closed by the line after it, and googletest
    // allows one capture of standard output at a time.
    fn();
    std::string out = ::testing::internal::GetCapturedStdout();
    stdout_lines.clear();
    std::size_t start = 0;
    // Cuts at each newline and keeps empty lines, so "a\n\nb\n" gives "a", "" and "b". Text after
    // the last newline is not kept.
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
      stdout_lines.push_back(out.substr(start, end - start));
  }

  // The texts of the trace lines (prefix checked and removed).
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& line : stdout_lines) {
      std::smatch m;
      EXPECT_TRUE(std::regex_match(line, m, kPrefix)) << line;
      // A match has three parts (whole line, line number, text), a failed one has none. A line
      // with a wrong prefix is thus reported above and kept whole, so that the comparison that
      // follows still shows it.
      out.push_back(m.size() > 2 ? m[2].str() : line);
    }
    return out;
  }
  // Taken before an action as a mark: the entries from that index on are the ones the action
  // wrote.
  std::size_t log_size() { return ctx().log().size(); }
};

// The level is left as the fixture gives it while cam_group is on, so the silence comes from the
// level and not from the trace flag. The surviving orphan shows that the database check did no
// work either.
TEST_F(CmemTest, LevelZeroRunsNothing) {
  ctx().setDebugFlag("cam_group", true);
  tag_t orphan = PATH_create_object(4711);
  std::size_t log = log_size();
  capture([] {
    CMEM_validate_all("caller", 1, "f.cpp");
    CMEM_check_database("caller");
    CMEM_check_static_ptrs();
  });
  EXPECT_THAT(stdout_lines, IsEmpty());
  EXPECT_EQ(log_size(), log);
  EXPECT_THAT(host::cam::statics_checks_run(), IsEmpty());
  EXPECT_TRUE(PATH_object_exists(orphan));
}

TEST_F(CmemTest, CamGroupOffRunsSilentlyAndStillDeletesOrphans) {
  ctx().setCheckingLevel(1);
  tag_t orphan = PATH_create_object(4711);
  PATH_create_object(4712);  // two paths, no operation: the counts would warn
  std::size_t log = log_size();
  capture([] { CMEM_validate_all("caller", 1, "f.cpp"); });
  EXPECT_THAT(stdout_lines, IsEmpty());
  EXPECT_EQ(log_size(), log);
  EXPECT_FALSE(PATH_object_exists(orphan));
  EXPECT_EQ(host::cam::statics_checks_run(), kAllStaticsChecks);
}

TEST_F(CmemTest, ValidateAllTracesEachStepOnStdoutAndTheSystemLog) {
  ctx().setCheckingLevel(1);
  ctx().setDebugFlag("cam_group", true);
  std::size_t log = log_size();
  capture([] { CMEM_validate_all("OPR_generate", 812, "opr_gen.cpp"); });
  // The texts are compared whole and in order: the 812 and the file name given above come back as
  // "(opr_gen.cpp:812) ", closing blank included.
  EXPECT_THAT(texts(), ElementsAre(std::string(46, '-'),
                                   "-> CMEM_validate_all called from OPR_generate (opr_gen.cpp:812) ",
                                   " -> SM_validate_all...", " -> OM_check_world...",
                                   " -> CMEM_check_database from OPR_generate ...", " -> CMEM_check_static_ptrs..."));
  // The same lines, prefix included, in the system log.
  std::vector<std::string> logged(ctx().log().begin() + static_cast<long>(log), ctx().log().end());
  EXPECT_EQ(logged, stdout_lines);
}

TEST_F(CmemTest, DatabaseWarnsWhenThereAreMorePathsThanOperations) {
  ctx().setCheckingLevel(1);
  ctx().setDebugFlag("cam_group", true);
  // The warning needs strictly more paths than operations: 3 paths against 2 operations give four
  // lines, while 3 against 3 and 2 against 3 give none, not even the caller's name.
  struct Case {
    int operations, paths;
    std::vector<std::string> lines;
  } cases[] = {
      {2, 3,
       {"ROUGH_CHECK", "WARNING: found 3 path in part", "WARNING: found 2 operation(s) in part",
        "       More path than operations"}},
      {3, 3, {}},
      {3, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.operations) + " operations, " + std::to_string(c.paths) + " paths");
    std::vector<std::uint32_t> ops;
    for (int i = 0; i < c.operations; ++i) ops.push_back(add_operation("OP_" + std::to_string(operations.size())));
    std::vector<tag_t> paths;
    // Deals the paths out in turn, so three paths over two operations get the owners 0, 1, 0. Each
    // path has a living operation, and the warning comes from the counts alone.
    for (int i = 0; i < c.paths; ++i)
      paths.push_back(PATH_create_object(ops[static_cast<std::size_t>(i) % ops.size()]));
    capture([] { CMEM_check_database("ROUGH_CHECK"); });
    EXPECT_EQ(texts(), c.lines);
    for (tag_t p : paths) EXPECT_TRUE(PATH_object_exists(p)) << "a path with its operation stays";
    // The next case starts from an empty part: its paths become orphans and
    // go; a caller without a name is traced as "?".
    operations.clear();
    // With no operation left, the two or three paths outnumber zero, so the warning appears and
    // its first line is the caller's name.
    capture([] { CMEM_check_database(nullptr); });
    EXPECT_EQ(texts().at(0), "?");
    for (tag_t p : paths) EXPECT_FALSE(PATH_object_exists(p));
  }
}

// Deletion goes by the owner of a path, not by the counts: with two paths and two operations left
// there is nothing to warn about, and the path of GONE is removed all the same.
TEST_F(CmemTest, OrphanPathsGoWhateverTheCounts) {
  ctx().setCheckingLevel(1);
  add_operation("A");
  std::uint32_t b = add_operation("B");
  std::uint32_t gone = add_operation("GONE");
  tag_t kept = PATH_create_object(b);
  tag_t orphan = PATH_create_object(gone);
  operations.pop_back();  // GONE is deleted: two operations, two paths
  CMEM_check_database("caller");
  EXPECT_TRUE(PATH_object_exists(kept));
  EXPECT_FALSE(PATH_object_exists(orphan));
}

TEST_F(CmemTest, DatabaseNeedsAWorkPart) {
  ctx().setCheckingLevel(1);
  // Undoes the work part set by the fixture. The same orphan is deleted in the tests above, where
  // a part is set.
  host::geom::set_work_part("");
  tag_t orphan = PATH_create_object(4711);
  CMEM_check_database("caller");
  EXPECT_TRUE(PATH_object_exists(orphan));
}

TEST_F(CmemTest, DamagedMemoryTracesSmCorruptedAndTheLaterChecksRun) {
  ctx().setCheckingLevel(1);
  ctx().setDebugFlag("cam_group", true);
  platform::PoolGuard pool("damaged");
  auto* block = static_cast<unsigned char*>(CMEM_ALLOC(pool.get(), 8));
  block[8] = 0;  // one byte past the end of the block
  std::size_t log = log_size();
  capture([] { CMEM_validate_all("caller", 3, "f.cpp"); });
  std::vector<std::string> t = texts();
  EXPECT_THAT(t, Contains("ERROR: ----------------------------------------"));
  EXPECT_THAT(t, Contains("ERROR code " + std::to_string(SM_kCorruptCode) + ":  SM is corrupted."));
  // The memory check and the object world check form one sequence, which the error breaks off. The
  // database and static pointer checks lie outside it and still run.
  EXPECT_THAT(t, Not(Contains(" -> OM_check_world...")));
  EXPECT_THAT(t, Contains(" -> CMEM_check_database from caller ..."));
  EXPECT_EQ(host::cam::statics_checks_run(), kAllStaticsChecks);
  std::vector<std::string> logged(ctx().log().begin() + static_cast<long>(log), ctx().log().end());
  EXPECT_THAT(logged, Contains(HasSubstr("error " + std::to_string(SM_kCorruptCode) + ": pool \"damaged\"")));
  block[8] = 0xA5;  // mended, so that later checks of this context pass
}

TEST_F(CmemTest, BrokenObjectWorldTracesItsCodeAndTheLaterChecksRun) {
  ctx().setCheckingLevel(1);
  ctx().setDebugFlag("cam_group", true);
  tag_t orphan = PATH_create_object(4711);
  // The code 4242 is arbitrary; finding it in the trace shows that the code of the error is passed
  // on and not replaced by a fixed one.
  host::om_fail_next_world_check(4242);
  capture([] { CMEM_validate_all("caller", 3, "f.cpp"); });
  std::vector<std::string> t = texts();
  EXPECT_THAT(t, Contains("ERROR code 4242:  OM world check failed."));
  EXPECT_THAT(t, Not(Contains(HasSubstr("SM is corrupted"))));
  EXPECT_FALSE(PATH_object_exists(orphan)) << "the database check ran";
  EXPECT_EQ(host::cam::statics_checks_run(), kAllStaticsChecks);
}

TEST_F(CmemTest, StaticPointerChecksAllRunWhenOneThrows) {
  ctx().setCheckingLevel(1);
  // RING stands third and MF eighth in the list, so other checks follow both failures and the full
  // list proves that neither exception ended the run.
  host::cam::set_statics_check("RING_check_statics", []() -> int { throw std::runtime_error("dangling ring"); });
  host::cam::set_statics_check("MF_check_statics", []() -> int { throw host::Error(777, "stale MF list"); });
  std::size_t log = log_size();
  CMEM_check_static_ptrs();
  EXPECT_EQ(host::cam::statics_checks_run(), kAllStaticsChecks);
  // cam_group is not switched on here, so no trace lines mix with the errors and the match below
  // can demand exactly two entries, RING before MF.
  std::vector<std::string> logged(ctx().log().begin() + static_cast<long>(log), ctx().log().end());
  // The standard exception becomes the host's severe error; the host's keeps its code.
  EXPECT_THAT(logged, ElementsAre(HasSubstr("error " + std::to_string(host::kSevereErrorCode) + ": dangling ring"),
                                  HasSubstr("error 777: stale MF list")));
  EXPECT_THAT(logged[0], HasSubstr("cmem_reset_ptrs:")) << "located where it was caught";
  EXPECT_THAT(logged[0], Not(HasSubstr(".cpp"))) << "by the checks' own name, not the path they were built from";
}

}  // namespace
