// The object information the core writes to the listing window: the
// object's own values in the text of their type, and nothing for null.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/cam/information.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"

namespace object_information_test {

using ::testing::ElementsAre;

class ObjectInformationTest : public host::testing::HostTest {};

TEST_F(ObjectInformationTest, OwnValuesAreListedInTheTextOfTheirTypeAndAnObjectOutsideASetupHasNoGroups) {
  PARAM object("LOOSE", CAM_CLASS_NCGRP);
  // The ids are set in the order 17, 6117, 6118, 6103, 6105, 6106, yet the listing below runs
  // upwards: feed_cut for 17 comes first, from_point for 6103 next, use_tool_holder for 6118 last.
  object.set_subobject(17, std::make_shared<ZQS::CPARAM_feed_value>(250.0, 1));
  object.set_string(6117, "rough & ready");
  object.set_logical(6118, true);
  object.set_point(6103, {1.0, -2.5, 0.0});
  object.set_real_list(6105, {1.0, 2.5});
  // An empty list still counts among the six parameters and gets a line, with nothing after the
  // equals sign.
  object.set_int_list(6106, {});
  host::clear_listing();
  PARAM_list_information(&object);
  // ElementsAre matches the whole listing, so an added line about groups would fail here too.
  EXPECT_THAT(host::listing_lines(),
              ElementsAre(LISTWIN_kSeparator, "Name = LOOSE", "Class = ZQS::NCGRP",
                          "Tag = " + std::to_string(object.GetTag()), "Parameters = 6", "  feed_cut = 250.000000",
                          "  from_point = 1.000000, -2.500000, 0.000000", "  cut_levels = 1.000000, 2.500000",
                          "  level_types = ", "  remark = rough & ready", "  use_tool_holder = Yes"));
  // Cleared again, so that an empty listing shows null wrote nothing, not even the separator.
  host::clear_listing();
  PARAM_list_information(nullptr);
  EXPECT_TRUE(host::listing_lines().empty());
}

}  // namespace object_information_test
