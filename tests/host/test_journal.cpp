/*
 * Checks which plane creations reach the host journal: those made through the journalled interface
 * while recording is not paused, and none made through the plain one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/geom/plane.hpp"
#include "host/journal.hpp"
#include "host_test.hpp"

namespace {

class Journal : public host::testing::HostTest {};

TEST_F(Journal, JournalledCallsAreRecordedOnlyWhileRecordingRuns) {
  UI_PLANE_options_s options;
  UI_PLANE_init_options(&options);
  auto* journalled =
      dynamic_cast<ZQS::JAM::PlaneCollection*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("PlaneCollection"));
  auto* plain =
      dynamic_cast<ZQS::JAM::PlaneCollection*>(ZQS::JAM::ClassInitializer::GetUnjournalledInterface("PlaneCollection"));
  ASSERT_NE(journalled, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ZQS::JAM::ClassInitializer::GetJournalledInterface("NoSuchInterface"), nullptr);
  journalled->CreatePlane(options);
  plain->CreatePlane(options);
  JAM_pause_recording();
  // Pauses nest: after two of them a single resume leaves recording off, so the creation between
  // the two resumes goes unrecorded too.
  JAM_pause_recording();
  journalled->CreatePlane(options);
  JAM_resume_recording();
  journalled->CreatePlane(options);
  JAM_resume_recording();
  journalled->CreatePlane(options);
  // Of the five creations, just the first and the last leave an entry.
  EXPECT_EQ(host::journal(), (std::vector<std::string>{"PlaneCollection.CreatePlane(method=0)",
                                                       "PlaneCollection.CreatePlane(method=0)"}));
}

}  // namespace
