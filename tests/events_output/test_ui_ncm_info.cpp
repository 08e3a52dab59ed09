// The Non-cutting Moves Information listing: golden listings of the two
// sample trees, and what the listing does with incomplete or inconsistent data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events_output/ui_ncm_edit.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "sample_noncutting_moves.hpp"
#include "sample_setup.hpp"
#include "text_files.hpp"

namespace ui_ncm_info_test {
namespace {

// Runs the Non-cutting Moves listing on sample operations and checks the text it leaves in the
// listing device. Tests prepare a master through the host helpers, call `listed`, and then compare
// the lines as a whole, look for single lines with `lists`, or take one titled block with
// `section`. Notes about inconsistent data go to the context's log, not to the listing, so a test
// that expects them records the log size before the call and reads the new entries with
// `log_since`. The session is a fixture member, so changes to its objects stay within one test.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

class NcmInfo : public host::testing::HostTest {
 protected:
  // Clearing first keeps the lines of an earlier call in the same test out of the result. The
  // operation passed is cavity_mill even when the master belongs to floor_finish or drilling, so
  // differences between listings come from the master.
  std::vector<std::string> listed(HAND_s* master) {
    host::clear_listing();
    ui_ncm_list_information(session.objects().cavity_mill, master);
    return host::listing_lines();
  }
  // Compares whole lines, leading blanks included; part of a line does not match.
  bool lists(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The lines after the first line `title`, up to the next empty line.
  std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& title) {
    // A missing title and a title directly followed by an empty line both give an empty result.
    // Callers that index the result or take its front therefore rely on the block being present.
    auto at = std::find(lines.begin(), lines.end(), title);
    std::vector<std::string> out;
    if (at == lines.end()) return out;
    for (++at; at != lines.end() && !at->empty(); ++at) out.push_back(*at);
    return out;
  }
  // `from` must not exceed the present log size. The entries are copied, so the result stays valid
  // when the log grows.
  std::vector<std::string> log_since(std::size_t from) {
    return {ctx().log().begin() + static_cast<long>(from), ctx().log().end()};
  }

  // Being a member, the session is set up after the HostTest base and torn down before it.
  host::testing::SampleSession session;
};

TEST_F(NcmInfo, BothSampleTreesListAsTheirGoldenListings) {
  struct Case {
    const char* golden;
    HAND_s* master;
  };
  // Both masters are prepared while this array is initialised, so floor_finish already has its
  // linked moves when the first listing runs.
  const Case cases[] = {
      {"ncm_info_owning.txt", OPR_ask_ncm_master(session.objects().cavity_mill)},
      {"ncm_info_linked.txt", host::testing::give_linked_noncutting_moves(session.objects().floor_finish)},
  };
  for (const Case& c : cases) {
    // The device and flush counters are compared by difference because they are not reset here.
    // The display log is emptied instead, since its count of 7 is compared outright in each round.
    const int opened = host::listing_device_opened();
    const int flushes = host::geom::graphics_flushes();
    host::geom::clear_display_log();
    const std::vector<std::string> lines = listed(c.master);
    const std::string golden =
        host::testing::read_text_file(std::string(EVENTS_OUTPUT_TEST_DATA_DIR) + "/" + c.golden);
    // A golden file that gives no text ends the whole test here, so the remaining case is not run.
    ASSERT_FALSE(golden.empty()) << "no golden listing " << c.golden;
    EXPECT_EQ(joined(lines), golden) << "listing differs from " << c.golden;
    EXPECT_EQ(host::listing_device_opened(), opened + 1);
    EXPECT_FALSE(host::listing_device_open()) << "closed at the end";
    EXPECT_EQ(host::geom::graphics_flushes(), flushes + 1) << "the display brought up to date once";
    // The four pieces of clearance geometry drawn: a marker, a plane, three
    // circles of the sphere, a circle and the axis of the cylinder.
    EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Temporary), 7);
  }
}

TEST_F(NcmInfo, TransferSequencesFollowTheFromAndGohomePoints) {
  HAND_s* master = OPR_ask_ncm_master(session.objects().cavity_mill);
  const std::string initial = "Initial Transfer Data:(No Traverse moves unless FROM active)";
  const std::string final_title =
      "Final Transfer Data:(End Traverse move will be ignored unless GOHOME to specified location)";
  // From and Gohome specified and active: Initial has its end traverse, Final too.
  std::vector<std::string> lines = listed(master);
  EXPECT_EQ(section(lines, initial),
            (std::vector<std::string>{"  The Transfer sequence contains", "    0 Departure move",
                                      "    0 Intermediate Traverse move", "    1 End Traverse move",
                                      "    1 Approach move"}));
  EXPECT_EQ(section(lines, final_title),
            (std::vector<std::string>{"  The Transfer sequence contains", "    1 Departure move",
                                      "    0 Intermediate Traverse move", "    1 End Traverse move",
                                      "    0 Approach move"}));
  // An intermediate traverse in the Initial transfer counts only while From is active.
  NCM_move_data_s traverse;
  traverse.kind = NCM_MOVE_MANUAL;
  host::ncm::add_traverse(NCM_ask_trnsfr(master, NCM_TRNSFR_INITIAL), traverse);
  lines = listed(master);
  // Index 0 is the heading line of the block, so 2 is the Intermediate Traverse count and, further
  // down, 3 the End Traverse count.
  EXPECT_EQ(section(lines, initial)[2], "    1 Intermediate Traverse move");
  // The added traverse is not removed, yet with From inactive both Initial traverse counts go from
  // 1 to 0 while the approach move stays. Gohome is changed through its kind, not its active flag,
  // and that is enough to drop the Final end traverse.
  master->master_data.from->point.active = 0;
  master->master_data.gohome->point.kind = NCM_POINT_NO_PARAM;
  lines = listed(master);
  EXPECT_EQ(section(lines, initial),
            (std::vector<std::string>{"  The Transfer sequence contains", "    0 Departure move",
                                      "    0 Intermediate Traverse move", "    0 End Traverse move",
                                      "    1 Approach move"}));
  EXPECT_EQ(section(lines, final_title)[3], "    0 End Traverse move");
}

TEST_F(NcmInfo, ClearanceListsAreListedByWhatTheyHold) {
  PARAM* operation = session.objects().drilling;
  HAND_s* master = host::ncm::create_master(operation);
  // No clearance list: no clearance lines at all.
  std::vector<std::string> lines = listed(master);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Clearance Geometry") != std::string::npos; }),
            0);
  // An empty list: its count, no hint at the graphics window.
  host::ncm::create_clearance_list(master);
  lines = listed(master);
  EXPECT_TRUE(lists(lines, "There are 0 Clearance Geometry."));
  EXPECT_FALSE(lists(lines, "See Graphic window for display."));
  // An item of an unknown kind and one without data: an internal-error note
  // each, and the listing goes on with the next item.
  CLGEOM_data_s odd;
  odd.kind = 99;
  host::ncm::add_clearance(master, &odd);
  host::ncm::add_clearance(master, nullptr);
  CLGEOM_data_s sphere;
  sphere.kind = ZQS::Cam::CLRGEOM_KIND_SPHERE;
  sphere.radius = 2.5;
  // The valid sphere comes last on purpose: its radius line can appear only if the listing got
  // past the two bad items. The count of 3 printed below includes those bad items.
  host::ncm::add_clearance(master, &sphere);
  const std::size_t log = ctx().log().size();
  lines = listed(master);
  EXPECT_TRUE(lists(lines, "There are 3 Clearance Geometry."));
  EXPECT_TRUE(lists(lines, "See Graphic window for display."));
  EXPECT_TRUE(lists(lines, "  Radius = 2.500000"));
  const std::vector<std::string> notes = log_since(log);
  ASSERT_EQ(notes.size(), 2u);
  for (const std::string& note : notes) {
    // The source name and the message are looked for separately, so the text between them is left
    // unchecked and may change.
    EXPECT_NE(note.find("ui_ncm_edit_info.cpp:"), std::string::npos) << note;
    EXPECT_NE(note.find(": Invalid Clearance Geometry Type"), std::string::npos) << note;
  }
}

TEST_F(NcmInfo, LinksAreListedAndAnUnknownStatusGoesOnAfterANote) {
  HAND_s* master = OPR_ask_ncm_master(session.objects().cavity_mill);
  // The statuses 260 and 300 both list as "Linked to Another Instance", but only the engage entry
  // leaves a note; the transfer entry with 300 adds none, which is why one note is expected below.
  host::ncm::link(NCM_ask_engret(master, NCM_ENGAGE_LOCAL), NCM_ask_engret(master, NCM_ENGAGE_DEFAULT), 260);
  host::ncm::link(NCM_ask_trnsfr(master, NCM_TRNSFR_LOCAL), NCM_ask_trnsfr(master, NCM_TRNSFR_FINAL),
                  HAND_STATUS_FINAL);
  host::ncm::link(NCM_ask_trnsfr(master, NCM_TRNSFR_REPOSITION), NCM_ask_trnsfr(master, NCM_TRNSFR_FINAL), 300);
  host::ncm::link(master->master_data.from, master->master_data.gohome, HAND_STATUS_USE_FROM);
  const std::size_t log = ctx().log().size();
  const std::vector<std::string> lines = listed(master);
  EXPECT_EQ(section(lines, "Local Engage Data:"), std::vector<std::string>{"  Linked to Another Instance"});
  EXPECT_EQ(section(lines, "Local Retract Data:").front(), "  Move is Manually specified") << "the next entry follows";
  EXPECT_EQ(section(lines, "Local Transfer Data:"), std::vector<std::string>{"  Linked to Final"});
  EXPECT_EQ(section(lines, "Reposition Transfer Data:"), std::vector<std::string>{"  Linked to Another Instance"});
  EXPECT_EQ(section(lines, "FROM Point Data:"), std::vector<std::string>{"  Linked to GOHOME Point"});
  const std::vector<std::string> notes = log_since(log);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes.front().find(": Invalid Engage/Retract status"), std::string::npos);
}

TEST_F(NcmInfo, LinesAreTranslatedAsWordsAndBoundedAt255Characters) {
  HAND_s* master = OPR_ask_ncm_master(session.objects().cavity_mill);
  // A translation that asks for a conversion the caller does not give, and a very long one.
  host::set_translation("  Radius = %f", "  Rayon = %f %s %n");
  // This text is put into the Collision line. Its prefix "  Collision: " has 13 characters, so the
  // full line would be 413 long; cut to 255 it keeps 242 of the x characters.
  host::set_translation("Truncate move when gouge", std::string(400, 'x'));
  host::set_translation("  Collision Flag is %s", "  Collision: %s");
  const std::vector<std::string> lines = listed(master);
  // The %f takes the radius, the %s without an argument becomes nothing, which leaves two blanks
  // in a row, and %n stays as plain text.
  EXPECT_TRUE(lists(lines, "  Rayon = 80.000000  %n"));
  // Of several equally long lines max_element returns the first, so the prefix check below applies
  // to the first line that reaches the limit.
  const auto longest = std::max_element(lines.begin(), lines.end(),
                                        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  EXPECT_EQ(longest->size(), 255u);
  EXPECT_EQ(longest->rfind("  Collision: xxx", 0), 0u);
}

TEST_F(NcmInfo, NoMasterListsOnlyTheTitle) {
  // The title is still followed by its empty line, and a null master is not an error for the
  // caller.
  EXPECT_EQ(listed(nullptr), (std::vector<std::string>{"Non-cutting Moves Information:", ""}));
}

}  // namespace
}  // namespace ui_ncm_info_test
