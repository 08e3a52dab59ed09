// The least tool-path visualisation object: made in a pool, given objects,
// run through its dialog (Replay draws the paths), destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "toolpath/ui_verify.hpp"

namespace verify_test {
namespace {

class VerifyTest : public host::testing::HostTest {
 protected:
  ~VerifyTest() override { CMEM_private_delete_pool(pool); }
  std::vector<std::string> labels_shown() {
    std::vector<std::string> out;
    for (const auto& entry : ui.dialogs().back().at_show)
      if (entry.kind == MT_KIND_LABEL) out.push_back(entry.label);
    return out;
  }
  bool replayed(const PARAM* operation) { return host::geom::is_tool_path_shown(operation->GetTag()); }

  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  CMEM_pool_s* pool = CMEM_private_create_pool("verify test", 1024);
};

TEST_F(VerifyTest, ObjectSetOrListedReplayedOnRequest) {
  EXPECT_EQ(UI_VERIFY_create(nullptr), nullptr);
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->descriptor[0].class_number, UI_VERIFY_kClassNumber);

  // One object set: shown, and nothing replayed until asked.
  UI_VERIFY_set_object(v, o.cavity_mill);
  ui.ok();
  EXPECT_EQ(UI_VERIFY_run(v), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().back().title, "Tool Path Visualization");
  EXPECT_EQ(labels_shown(), std::vector<std::string>{"CAVITY_MILL"});
  EXPECT_FALSE(replayed(o.cavity_mill));

  // A list started by the first add replaces the single object.
  UI_VERIFY_add_object(v, o.floor_finish);
  UI_VERIFY_add_object(v, o.cavity_mill);
  ui.press("Replay").cancel();
  EXPECT_EQ(UI_VERIFY_run(v), MT_ANSWER_CANCEL);
  EXPECT_EQ(labels_shown(), (std::vector<std::string>{"FLOOR_FINISH", "CAVITY_MILL"}));
  EXPECT_TRUE(replayed(o.cavity_mill));
  EXPECT_TRUE(replayed(o.floor_finish));
  EXPECT_EQ(ui.dialogs().size(), 3u) << "shown again after each Replay";
  UI_VERIFY_destroy(v);  // its memory goes back to the pool (the leak check counts it)
}

TEST_F(VerifyTest, NoObjectWhenThePoolHasNoMemory) {
  host::pool_fail_next_allocation();
  EXPECT_EQ(UI_VERIFY_create(pool), nullptr);
  EXPECT_EQ(host::pool_live_allocations(pool), 0u);
  EXPECT_NE(UI_VERIFY_create(pool), nullptr) << "the next one is made";
}

}  // namespace
}  // namespace verify_test
