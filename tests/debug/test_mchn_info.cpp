// Listing of a machining segment's data.
#include <gmock/gmock.h>

#include "debug/mchn_info.hpp"
#include "golden.hpp"
#include "host/cam/machining_segment.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "platform/ring.hpp"

namespace {

using ::testing::ElementsAre;
using host::testing::HostTest;

class SegmentListingTest : public HostTest {
 protected:
  platform::RingPtr ring{RING_create_private(__FILE__, __LINE__)};
  RING_node_s* node = RING_append(ring.get(), 0, nullptr);
  MCHN_segment_t segment;
  MCHN_custom_data_t custom;

  void attach() { APP_DATA__set_app_data(&node->app_list, APP_DATA_KEY_MACHINING_SEGMENT, &segment); }
};

TEST_F(SegmentListingTest, ListingsAsTheGoldenFilesShow) {
  struct Case {
    const char* golden;
    MCHN_segment_t segment;
    bool with_custom;
  } cases[] = {
      // Without custom data: the four lines and the separator.
      {"segment_plain.txt", {312, 4, 2, 1, nullptr}, false},
      // Custom data with both flags off: the values still follow each "No".
      {"segment_custom_flags_off.txt", {312, 1, 6, 2, nullptr}, true},
      // Codes outside the tables: trace type 7 and the others "Unknown".
      {"segment_unknown_codes.txt", {0, 5, 7, 3, nullptr}, false},
  };
  custom.intol = 0.03;
  custom.outtol = 0.02;
  custom.side_stock = 1.5;
  custom.cut_feed = {80.0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    host::clear_listing();
    segment = c.segment;
    segment.custom = c.with_custom ? &custom : nullptr;
    attach();
    MCHN_info_segment(nullptr, node);
    debug_test::expect_golden(c.golden, host::listing_lines());
  }
}

TEST_F(SegmentListingTest, CustomFlagsOnSayYes) {
  custom.custom_side_stock = 1;
  custom.custom_cut_feed = 2;
  segment.custom = &custom;
  attach();
  MCHN_info_segment(ring.get(), node);
  const auto& lines = host::listing_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Custom Side Stock = Yes"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Custom Cut Feedrate = Yes"), lines.end());
}

TEST_F(SegmentListingTest, WithoutSegmentDataSaysSo) {
  // Data under another key is not the segment's.
  int other = 5;
  APP_DATA__set_app_data(&node->app_list, APP_DATA_KEY_BOUNDARY, &other);
  MCHN_info_segment(ring.get(), node);
  EXPECT_THAT(host::listing_lines(), ElementsAre("    No MCHN_segment_t application data", LISTWIN_kSeparator));
  host::clear_listing();
  MCHN_info_segment(ring.get(), nullptr);
  EXPECT_TRUE(host::listing_lines().empty());
}

}  // namespace
