// The host's consistency checks: pools written past a block's end, the
// object world, and the CAM objects of the work part by type.
#include <gmock/gmock.h>

#include "adapters.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/part_objects.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"

namespace {

using ::testing::HasSubstr;
using host::testing::HostTest;

TEST_F(HostTest, MemoryValidationFindsABlockWrittenPastItsEnd) {
  host::PoolGuard sound("sound");
  // Two pools exist so that the message has to name the right one.
  host::PoolGuard damaged("damaged");
  CMEM_ALLOC(sound.get(), 24);
  auto* block = static_cast<unsigned char*>(CMEM_ALLOC(damaged.get(), 5));
  EXPECT_EQ(SM_validate_all(), 0);
  // The block has 5 bytes and its guard the 16 after them, offsets 5 to 20. Writing at offset 20
  // shows that the check reads the guard to its end.
  block[5 + 15] = 1;  // the last byte of the guard
  try {
    SM_validate_all();
    ADD_FAILURE() << "no error raised";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), SM_kCorruptCode);
    EXPECT_THAT(e.message(), HasSubstr("pool \"damaged\""));
  }
  // Puts the guard's own byte back, so the second validation finds nothing wrong.
  block[5 + 15] = 0xA5;
  EXPECT_EQ(SM_validate_all(), 0);
}

TEST_F(HostTest, WorldCheckPassesASoundWorldAndFailsWhenTold) {
  ZQS::PARAM op("OP", CAM_CLASS_MILL_OPER);
  EXPECT_NO_THROW(OM_check_world());
  // Arms a failure with code 99 for the next check alone; the check after it passes again.
  host::om_fail_next_world_check(99);
  try {
    OM_check_world();
    ADD_FAILURE() << "no error raised";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 99);
  }
  EXPECT_NO_THROW(OM_check_world()) << "the failure was for one check";
}

TEST_F(HostTest, WorkPartObjectsCycleByTypeAndOrphanPathsGo) {
  tag_t part = host::geom::set_work_part("/parts/p.prt");
  ZQS::PARAM group("GROUP", CAM_CLASS_NCTASK);
  // Held by pointer so that this operation can be destroyed in the middle of the test while the
  // other lives on.
  auto a = std::make_unique<ZQS::PARAM>("A", CAM_CLASS_MILL_OPER);
  ZQS::PARAM b("B", CAM_CLASS_MILL_OPER);
  tag_t pa = PATH_create_object(a->GetTag());
  tag_t pb = PATH_create_object(b.GetTag());
  // Collects a whole cycle: it starts from 0, passes each tag back to get the one after it, and
  // stops when 0 is returned.
  auto cycle = [&](tag_t in, int type) {
    std::vector<tag_t> out;
    for (tag_t t = ES_cycle_entities_by_type(in, type, 0); t; t = ES_cycle_entities_by_type(in, type, t))
      out.push_back(t);
    return out;
  };
  EXPECT_EQ(cycle(part, CAM_OBJECT_TYPE_OPERATION), (std::vector<tag_t>{a->GetTag(), b.GetTag()}));
  EXPECT_EQ(cycle(part, CAM_OBJECT_TYPE_TOOL_PATH), (std::vector<tag_t>{pa, pb}));
  EXPECT_TRUE(cycle(part + 1000, CAM_OBJECT_TYPE_OPERATION).empty()) << "not the work part";
  EXPECT_TRUE(cycle(part, ENTITY_LINE).empty());
  // The answer is the number of paths deleted. It is 0 while both operations exist, and 1 once the
  // first is gone and its path has no owner.
  EXPECT_EQ(PATH_check_and_del_orphan_path(true), 0);
  a.reset();
  EXPECT_EQ(PATH_check_and_del_orphan_path(true), 1);
  EXPECT_FALSE(PATH_object_exists(pa));
  EXPECT_TRUE(PATH_object_exists(pb));
  EXPECT_THAT(ctx().log().back(), HasSubstr("orphan tool path " + std::to_string(pa) + " deleted"));
}

}  // namespace
