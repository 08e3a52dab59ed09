// An unchanged OK in the tool dialog changes nothing: the sample's tools,
// opened and closed with OK, leave the setup as it was (its full dump) and
// ask the object model for no attribute write (the host's write log).
#include <gtest/gtest.h>

#include <string>

#include "framework/ui_param.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "setup_dump.hpp"
#include "tools/ui_cutter.hpp"

namespace cutter_unchanged_ok_test {
namespace {

class CutterUnchangedOkTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(CutterUnchangedOkTest, TheSamplesToolsWriteNothing) {
  for (ZQS::PARAM* tool : {o.mill_d12, o.drill_d6}) {
    SCOPED_TRACE(tool->name());
    const std::string before = host::testing::dump_setup(sample.setup());
    PARAM_clear_writes();
    UI_CSTD_s* head = &UI_CUTTER_create_dialog(CMEM_private_create_pool("CutterUnchangedOkTest", 1024), tool)->head;
    ui.ok();
    EXPECT_EQ(UI_CSTD_entry<51>(head)(head, "Edit Tool", "Specify tool", nullptr), MT_ANSWER_OK);
    UI_CSTD_entry<2>(head)(head);
    for (const PARAM_write_s& w : PARAM_ask_writes()) ADD_FAILURE() << "attribute " << w.index << " written";
    EXPECT_EQ(host::testing::dump_setup(sample.setup()), before);
  }
}

}  // namespace
}  // namespace cutter_unchanged_ok_test
