/*
 * Tests four separate parts of the host: the export data with its builder, the decoders that turn
 * error codes into text, the abort lock level, and the root and mounted geometry of a kinematic
 * model. The builder starts with the data's values and hands its own back when the edit command
 * ends with OK. Decoders hold ranges of codes that may not overlap, and a code without a text
 * falls back to "Error" and its number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/vm_export.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host_test.hpp"

namespace {

using ZQS::Cam::VmExportData;
using ZQS::Cam::VmExportDataFactory;
using ZQS::CamBuilder::VmExportBuilder;
using ZQS::CamBuilder::VmExportBuilderFactory;

class VmExportHost : public host::testing::HostTest {
 protected:
  SETUP setup;
};

TEST_F(VmExportHost, DataAndBuilderRefuseUnusableValuesAndCommitOnOk) {
  EXPECT_EQ(VmExportDataFactory::Create(nullptr), nullptr);
  EXPECT_EQ(VmExportBuilderFactory::Create(nullptr), nullptr);
  VmExportData* data = VmExportDataFactory::Create(&setup);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetSetup(), &setup);
  ASSERT_TRUE(data->SetOutputDirectory("/out"));
  ASSERT_TRUE(data->SetFileName("first.xml"));

  VmExportBuilder* builder = VmExportBuilderFactory::Create(data);
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->GetData(), data);
  EXPECT_EQ(builder->GetOutputDirectory(), "/out");
  EXPECT_EQ(builder->GetFileName(), "first.xml");
  // A name with a separator of either kind is refused, and so are "." and ".." themselves;
  // "..hidden" passes, so two leading dots alone do not refuse a name. The accepted "second.xml"
  // stands last because the builder must still hold it at the commit below.
  const struct {
    const char* name;
    bool accepted;
  } names[] = {{"", false},       {".", false},         {"..", false},         {"a/b.xml", false},
               {"a\\b.xml", false}, {"../up.xml", false}, {"..hidden", true}, {"second.xml", true}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(builder->SetFileName(n.name), n.accepted);
    EXPECT_EQ(data->SetFileName(n.name), n.accepted);
  }
  EXPECT_FALSE(builder->SetOutputDirectory(""));
  EXPECT_TRUE(builder->SetOutputDirectory("/elsewhere"));
  // The loop left "second.xml" in the data too; with another name here, finding "second.xml" after
  // OK proves that the builder's value was committed.
  ASSERT_TRUE(data->SetFileName("first.xml"));

  // Cancel commits nothing; OK gives the builder's values to the data.
  ui.builder(false).builder(true);
  EXPECT_EQ(UIFW_edit_command("ZQS::CamUI::VmExport", builder), UIFW_ANSWER_CANCEL);
  EXPECT_EQ(data->GetOutputDirectory(), "/out");
  EXPECT_EQ(UIFW_edit_command("ZQS::CamUI::VmExport", builder), UIFW_ANSWER_OK);
  EXPECT_EQ(data->GetOutputDirectory(), "/elsewhere");
  EXPECT_EQ(data->GetFileName(), "second.xml");
  // The builder refers to the data, so it goes first, while the data still exists.
  OM_delete_object(builder);
  OM_delete_object(data);
}

const char* test_decoder(int code) {
  struct Entry {
    int code;
    const char* text;
  };
  static const Entry table[] = {{7770001, "First text"}, {7770003, "Third text"}};
  // The 2 is the number of entries in the table and must follow it when entries are added.
  return ERROR_decode_in_table(code, table, 2);
}

TEST_F(VmExportHost, DecodersGiveTheTextsOfTheirRangeOnly) {
  EXPECT_EQ(ERROR_decode(7770001), "Error 7770001");
  ASSERT_EQ(ERROR_register_decoder_fn(7770000, 10, test_decoder), 0);
  // The range registered above covers 7770000 to 7770009. A start of 7770009 shares its last code,
  // and 7769990 with 11 codes ends on 7770000, its first. The last row would run past INT_MAX.
  const struct {
    int first;
    int count;
    ERROR_decoder_fn_t fn;
  } refused[] = {{7770009, 5, test_decoder},  // overlaps the end
                 {7769990, 11, test_decoder}, // overlaps the start
                 {7780000, 0, test_decoder},  {7780000, 5, nullptr}, {INT_MAX - 2, 5, test_decoder}};
  for (const auto& r : refused) EXPECT_EQ(ERROR_register_decoder_fn(r.first, r.count, r.fn), ERROR_kDecoderRefused);
  EXPECT_EQ(ERROR_decode(7770001), "First text");
  EXPECT_EQ(ERROR_decode(7770003), "Third text");
  EXPECT_EQ(ERROR_decode(7770002), "Error 7770002");  // in the range, no text
  EXPECT_EQ(ERROR_decode(7770010), "Error 7770010");  // just past it
  host::set_translation("First text", "Erster Text");
  EXPECT_EQ(ERROR_decode(7770001), "Erster Text");
  // A text set for a single code wins over the decoder's "Third text".
  ERROR_set_code_text(7770003, "The host's own text");
  EXPECT_EQ(ERROR_decode(7770003), "The host's own text");
  ERROR_unregister_decoder_fn(7770000);
  EXPECT_EQ(ERROR_decode(7770001), "Error 7770001");
  EXPECT_EQ(ERROR_register_decoder_fn(7770009, 5, test_decoder), 0) << "free again after it was withdrawn";
  ERROR_unregister_decoder_fn(7770009);
}

TEST_F(VmExportHost, AbortLockLevelStartsAtOneAndRefusesNegativeLevels) {
  EXPECT_EQ(ABORT_ask_lock_level(), ABORT_kDefaultLockLevel);
  ABORT_set_lock_level(0);
  EXPECT_EQ(ABORT_ask_lock_level(), 0);
  // The level is 0 at this point, so reading 0 afterwards shows that a refused level leaves the
  // old one and does not bring back the default.
  ABORT_set_lock_level(-1);
  EXPECT_EQ(ABORT_ask_lock_level(), 0);
  EXPECT_NE(ctx().log().back().find("abort lock level -1 ignored"), std::string::npos);
}

TEST_F(VmExportHost, MachineRootIsTheFirstComponentWithoutParent) {
  auto& machine = setup.create_kinematics();
  EXPECT_EQ(machine.root(), nullptr);
  auto* base = machine.add_component("BASE");
  machine.add_component("SPINDLE", base);
  // A second component without a parent must not displace the first as root.
  machine.add_component("SECOND_ROOT");
  EXPECT_EQ(machine.root(), base);
  using Mounted = ZQS::Cam::KinematicModel::Mounted;
  EXPECT_TRUE(machine.mounted_geometry(Mounted::Blank).empty());
  machine.set_mounted_geometry(Mounted::Fixture, {5, 6});
  EXPECT_EQ(machine.mounted_geometry(Mounted::Fixture), (std::vector<tag_t>{5, 6}));
  EXPECT_TRUE(machine.mounted_geometry(Mounted::Part).empty());
}

}  // namespace
