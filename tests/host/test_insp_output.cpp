// The inspection setup interface's output (the DMIS program of the given
// operations, with sensor definitions when their encoding is on), its
// refusals, and locking inspection paths through it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cam/insp_util.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host_test.hpp"
#include "sample_insp.hpp"
#include "sandbox.hpp"
#include "sample_setup.hpp"

namespace insp_output_test {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test starts from a sample session that holds an inspection setup and reaches that setup
// through an interface looked up by name. The output tests compare the written text and file mode,
// or check that a refused call leaves the disk as it was; the lock test asks the operations
// themselves. The fixture's directory carries the process id, and the destructor removes it with
// all the tests wrote.
class InspOutputTest : public host::testing::HostTest {
 protected:
  InspOutputTest() {
    dir = fs::temp_directory_path() / ("insp_output_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~InspOutputTest() override { fs::remove_all(dir); }

  // A lookup that yields some other type gives null here, so the first test asserts on it before
  // calling through the pointer.
  ZQS::JAM::InspectionSetup* iface() {
    return dynamic_cast<ZQS::JAM::InspectionSetup*>(
        ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.InspectionSetup"));
  }
  // A file that cannot be opened reads as an empty string, so a missing output shows up as a text
  // mismatch.
  static std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  host::testing::SampleSession sample;
  // Bound into sample and then used to build o, so these three members must stay declared in this
  // order.
  SETUP& setup = sample.setup();
  host::testing::InspectionObjects o = host::testing::build_inspection_setup(setup);
  fs::path dir;
};

TEST_F(InspOutputTest, WritesTheGivenOperationsInOrderWithSensorsWhenEncoding) {
  const std::vector<tag_t> tags{o.position->GetTag(), o.circle->GetTag(), o.path->GetTag(), o.table_a->GetTag()};
  const fs::path file = dir / "user.dmis";
  ASSERT_NE(iface(), nullptr);
  {
    // Pins the mask so that the mode expected below, 0666 less 022 = 0644, does not depend on the
    // shell running the tests.
    host::testing::ScopedUmask umask(022);
    iface()->Output(setup.tag(), 4, tags.data(), "DMIS", file.c_str(), INSP_UNITS_OWN);
  }
  const std::string plain = read(file);
  EXPECT_EQ(plain,
            "DMISMN/'inspection set-up',05.2\n"
            "UNITS/MM,ANGDEG\n"
            "T(POSITION_1)=TOL/POS\n"
            "OUTPUT/F(CIRCLE_1),T(POSITION_1)\n"
            "F(CIRCLE_1)=FEAT/CIRCLE,INNER,CART,10.0000,20.0000,0.0000,0.0000,0.0000,1.0000,12.0000\n"
            "MEAS/CIRCLE,F(CIRCLE_1),1\nENDMES\n"
            "ROTAB/RA(RT),ROTABS,90.0000\n"
            "ENDFIL\n");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, static_cast<fs::perms>(0644))
      << "a new file gets the normal mode, 0666 less the umask";
  // Differs from the 0644 a new file gets under mask 022, so the last check can tell writing over
  // from replacing.
  fs::permissions(file, static_cast<fs::perms>(0640));
  EXPECT_THAT(host::journal().back(), HasSubstr("CAM.InspectionSetup.Output("));

  INSP_zad_set_encode_snsdef(true);
  // The pointer is moved on by one with a count of 1, so the circle alone is output and POSITION_1
  // must be gone from the text.
  iface()->Output(setup.tag(), 1, tags.data() + 1, "DMIS", file.c_str(), INSP_UNITS_INCH);
  INSP_zad_set_encode_snsdef(false);
  const std::string encoded = read(file);
  EXPECT_THAT(encoded, HasSubstr("UNITS/INCH,ANGDEG\nS(SENSOR_1)=SNSDEF/PROBE,"));
  EXPECT_THAT(encoded, Not(HasSubstr("POSITION_1")));  // the file is written anew
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, static_cast<fs::perms>(0640))
      << "a file written over keeps its mode";
}

TEST_F(InspOutputTest, RefusalsWriteNothing) {
  const tag_t tag = o.circle->GetTag();
  const fs::path file = dir / "refused.dmis";
  const fs::path target = dir / "elsewhere.txt";
  std::ofstream(target) << "keep";
  // The link leads to an existing file, so a write that followed it would replace the "keep"
  // checked at the end.
  fs::create_symlink(target, dir / "link.dmis");
  struct Row {
    const char* what;
    tag_t setup;
    tag_t object;
    const char* format;
    fs::path path;
  };
  // Each row spoils one argument and keeps the others valid, so the refusal can be traced to that
  // argument.
  const Row rows[] = {{"other format", setup.tag(), tag, "IGES", file},
                      {"no format", setup.tag(), tag, nullptr, file},
                      {"no path", setup.tag(), tag, "DMIS", fs::path{}},
                      {"unknown setup", 999999, tag, "DMIS", file},
                      {"unknown object", setup.tag(), 999999, "DMIS", file},
                      {"a link at the path", setup.tag(), tag, "DMIS", dir / "link.dmis"},
                      {"no such directory", setup.tag(), tag, "DMIS", dir / "none" / "x.dmis"}};
  for (const Row& row : rows) {
    EXPECT_THROW(iface()->Output(row.setup, 1, &row.object, row.format, row.path.c_str(), 2), host::Error) << row.what;
    EXPECT_FALSE(fs::exists(file)) << row.what;
  }
  EXPECT_EQ(read(target), "keep");
}

TEST_F(InspOutputTest, LockingThroughTheInspectionSetupLocksPathsThatHaveOne) {
  // An empty path is enough to make the operation lockable; the circle gets none and stays
  // unlocked although it is in the same list.
  OPR_set_tool_path(o.path, std::make_unique<CAM_tool_path>());
  const std::vector<tag_t> tags{o.path->GetTag(), o.circle->GetTag()};
  iface()->Lock(setup.tag(), 2, tags.data(), true);
  EXPECT_TRUE(OPR_is_path_locked(o.path));
  EXPECT_FALSE(OPR_is_path_locked(o.circle));
  iface()->Lock(setup.tag(), 2, tags.data(), false);
  EXPECT_FALSE(OPR_is_path_locked(o.path));
}

}  // namespace insp_output_test
