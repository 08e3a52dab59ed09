// Export of the selected machining features as XML: the golden document for
// one feature with a parameter and a group, the units word, the placement,
// the parameter kinds, the file box, and a write that keeps an existing
// file whole when it fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/features.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/parts.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/units.hpp"
#include "mfnav_fixture.hpp"
#include "sandbox.hpp"

namespace mfnav_export_test {

using ::testing::HasSubstr;
using ZQS::NCFEAT;

// Exports the selected machining features as XML into a sandbox directory and compares the text,
// either whole or by fragments. The writer takes its features from the current selection, so each
// export test calls MFM_select_features() before written() or the app's export command. The
// command also needs the file box answer queued on ui beforehand. Files are read back in binary
// mode so that line ends stay as written, and a file that cannot be opened reads as empty text.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ExportTest : public mfnav_testing::MfNavTest {
 protected:
  // Creation returns a tag, which is looked up and cast so that the tests can set directions,
  // origins and attributes on the object itself.
  NCFEAT* feature(const std::string& type, const std::string& name) {
    return dynamic_cast<NCFEAT*>(OM_ask_object_of_tag(MFM_create_feature(type, name)));
  }
  // Each call writes to the same path and replaces the former document, so a test can export twice
  // and compare both in full.
  std::string written(bool english = false) {
    ZQS::CamUI::MfNav_write_feature_export(out.string(), english);
    return file_text(out);
  }

  // Fixes the user name, because it ends up in the author attribute of the root element and the
  // documents are compared literally.
  host::ScopedEnv user{"USER", std::string("alice")};
  host::testing::Sandbox box;
  // Must stay declared after box: members are initialized in that order and this one asks box for
  // its root.
  std::filesystem::path out = box.root() / "features.xml";
};

// The declaration has a line of its own. The rest of the document follows on a single line.
constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST_F(ExportTest, OneFeatureWithARealParameterAndAGroupGivesTheGoldenDocument) {
  NCFEAT* slot = feature("SLOT", "SLOT_1");
  // The first direction is the z axis and the second the x axis. Together they give the identity
  // rotation seen in the expected Transform.
  slot->SetDirections({{0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}});
  slot->SetOrigins({{10.0, 20.5, -3.0}});
  slot->AddAttribute("Width", ZQS::Cam::kAttributeReal)->SetValue(ZQS::Cam::AttributeValue::Real(0.25));
  PARAM* group = sample.setup().create_group(CAM_CLASS_FBM_GEOM, "SLOT_GROUP", sample.objects().workpiece);
  host::cam::FeatureGeometryFacts facts;
  facts.features = {slot->GetTag()};
  // Ties the group to the slot. The exporter turns this link into the "Geometric Group" parameter,
  // which is not an attribute of the feature.
  host::cam::set_feature_geometry_facts(group->GetTag(), facts);
  MFM_select_features({slot->GetTag()});

  // The sixteen numbers are three rows of the rotation, each closed by 0, then the origin closed
  // by 1. Real values keep the space that follows every number, hence "0.25 ". The instance points
  // to its EnumFeature through "#id2".
  EXPECT_EQ(written(),
            std::string(kHead) +
                "<KOVXML author=\"alice\"><Unit id=\"id1\" name=\"Metric\"/>"
                "<GDEInstance name=\"SLOT_1\" unitRef=\"id1\" instanceType=\"SLOT\" instancedRef=\"#id2\">"
                "<Transform type=\"general\">1 0 0 0 0 1 0 0 0 0 1 0 10 20.5 -3 1 </Transform></GDEInstance>"
                "<EnumFeature id=\"id2\"><Type value=\"SLOT\"/>"
                "<Parameter title=\"Width\" type=\"real\" value=\"0.25 \"/>"
                "<Parameter title=\"Geometric Group\" type=\"string\" value=\"SLOT_GROUP\"/>"
                "</EnumFeature></KOVXML>\n");
}

TEST_F(ExportTest, NoFeaturesGiveTheRootAndUnitOnlyInEitherUnits) {
  // An empty selection is no error: the root and the unit are still written.
  MFM_select_features({});
  EXPECT_EQ(written(false), std::string(kHead) + "<KOVXML author=\"alice\"><Unit id=\"id1\" name=\"Metric\"/></KOVXML>\n");
  EXPECT_EQ(written(true), std::string(kHead) + "<KOVXML author=\"alice\"><Unit id=\"id1\" name=\"English\"/></KOVXML>\n");
}

TEST_F(ExportTest, ParametersByKindAndNoTransformWithoutDirections) {
  NCFEAT* hole = feature("HOLE", "HOLE_X");
  using ZQS::Cam::AttributeValue;
  hole->AddAttribute("Count", ZQS::Cam::kAttributeInteger)->SetValue(AttributeValue::Integer(5));
  ZQS::Cam::IAttribute* depth = hole->AddAttribute("Depth", ZQS::Cam::kAttributeReal);
  depth->SetValue(AttributeValue::Real(2.0));
  // Value and override are both set, and 0.25 is exported instead of 2.0.
  depth->SetOverride(AttributeValue::Real(0.25));  // the override wins
  // Has just a default, which is exported when there is neither value nor override. The text also
  // holds the characters that must be escaped inside an XML attribute.
  hole->AddAttribute("Note", ZQS::Cam::kAttributeText)->SetDefault(AttributeValue::Text("a<b & \"c\""));
  hole->AddAttribute("Through", ZQS::Cam::kAttributeLogical)->SetValue(AttributeValue::Logical(true));
  hole->AddAttribute("Blind", ZQS::Cam::kAttributeLogical)->SetValue(AttributeValue::Logical(false));
  // A vector without a value gives a parameter with its title alone, without type or value.
  hole->AddAttribute("Axis", ZQS::Cam::kAttributeVector);
  MFM_select_features({hole->GetTag()});

  const std::string text = written();
  // This hole never got directions, so the instance element closes itself.
  EXPECT_THAT(text, HasSubstr("instancedRef=\"#id2\"/><EnumFeature")) << "no Transform without directions";
  EXPECT_THAT(text, HasSubstr("<Type value=\"HOLE\"/>"
                              "<Parameter title=\"Count\" type=\"int\" value=\"5 \"/>"
                              "<Parameter title=\"Depth\" type=\"real\" value=\"0.25 \"/>"
                              "<Parameter title=\"Note\" type=\"string\" value=\"a&lt;b &amp; &quot;c&quot;\"/>"
                              "<Parameter title=\"Through\" type=\"boolean\" value=\"true\"/>"
                              "<Parameter title=\"Blind\" type=\"boolean\" value=\"false\"/>"
                              "<Parameter title=\"Axis\"/></EnumFeature>"));
}

TEST_F(ExportTest, TheFileBoxOffersThePartNameAndWritesWhereTheUserAsked) {
  Start();
  MFM_select_features({});
  std::string expected_default = PART_ask_filename_of_tag(CONTEXT_ask_user_root_part());
  CFI_remove_extension(&expected_default, 2);
  // A long name in a directory of its own: written in full where asked.
  const std::filesystem::path deep = box.root() / std::string(120, 'd') / (std::string(150, 'n') + ".xml");
  std::filesystem::create_directories(deep.parent_path());
  ui.file(deep.string());
  app->OnExportFeatures();
  ASSERT_EQ(ui.transcript().file_boxes.size(), 1u);
  const auto& asked = ui.transcript().file_boxes[0];
  EXPECT_EQ(asked.title, "Export Machining Feature");
  EXPECT_EQ(asked.label, "Enter name of export file");
  EXPECT_EQ(asked.mode, BUI_FILEBOX_FEATURE_EXPORT);
  EXPECT_EQ(asked.initial, expected_default);
  EXPECT_THAT(file_text(deep), HasSubstr("<Unit id=\"id1\" name=\"Metric\"/>"));
  // One entry in the directory means that the export itself is there and nothing else was left
  // beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(deep.parent_path()), {}), 1) << "no temporary left";

  ui.cancel();
  app->OnExportFeatures();
  // The box was shown a second time, and cancelling it ends the command without a message.
  EXPECT_EQ(ui.transcript().file_boxes.size(), 2u);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ExportTest, AFileThatCannotBeReplacedIsSaidAndAnExistingOneStaysWhole) {
  Start();
  MFM_select_features({});
  // A directory at the name: refused, nothing written.
  const std::filesystem::path taken = box.root() / "taken.xml";
  // A directory cannot be replaced by the export file, which makes the write fail without touching
  // any permissions.
  std::filesystem::create_directory(taken);
  ui.file(taken.string());
  app->OnExportFeatures();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Export Machining Feature");
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  // A link at the name: refused, the file it points to untouched.
  const std::filesystem::path target = box.root() / "target.xml";
  std::ofstream(target) << "keep";
  const std::filesystem::path link = box.root() / "link.xml";
  std::filesystem::create_symlink(target, link);
  ui.file(link.string());
  app->OnExportFeatures();
  EXPECT_EQ(ui.messages().size(), 2u);
  // Reading the target shows that the export did not write through the link.
  EXPECT_EQ(file_text(target), "keep");
}

// Numbers of every shape in the placement and a real parameter: written as
// printf's "%.10g " writes them, digit for digit.
TEST_F(ExportTest, PlacementAndRealNumbersAreWrittenAsPrintfWritesThem) {
  const double kTiny = std::numeric_limits<double>::denorm_min();
  // Includes a direction that is not of unit length and one along x, so the matrix is not just
  // built from neat z axes.
  const std::vector<std::array<double, 3>> directions = {
      {0.0, 0.0, 1.0}, {1.0, 2.0, 3.0}, {-1e-9, 0.7071067811865476, 0.7071067811865476}, {1.0, 0.0, 0.0}};
  const std::vector<std::array<double, 3>> origins = {
      {1.0 / 3.0, -2.0 / 3.0, 1e21}, {-0.0, 1e-300, kTiny}, {123456789012.0, 9999999999.5, -1.5e-5},
      {std::numeric_limits<double>::max(), 0.1, 1e10}};
  // Runs in step with directions and origins: entry i of each belongs to the same pocket.
  const double reals[] = {0.1, -1e-300, 6.02214076e23, -0.0};
  for (std::size_t i = 0; i < directions.size(); ++i) {
    SCOPED_TRACE(i);
    NCFEAT* pocket = feature("POCKET", "P" + std::to_string(i));
    pocket->SetDirections({directions[i]});
    pocket->SetOrigins({origins[i]});
    pocket->AddAttribute("R", ZQS::Cam::kAttributeReal)->SetValue(ZQS::Cam::AttributeValue::Real(reals[i]));
    MFM_select_features({pocket->GetTag()});

    double m[9];
    // With one direction given, the other two axes have to be derived. The expected text uses the
    // same function, so the test checks how the numbers are written and ordered.
    MTX3_init_z(directions[i].data(), m);
    std::string placement;
    // The matrix is read with a stride of three, m[0], m[3], m[6] and so on, each triple followed
    // by 0. The origin and a final 1 close the list.
    for (const double value : {m[0], m[3], m[6], 0.0, m[1], m[4], m[7], 0.0, m[2], m[5], m[8], 0.0, origins[i][0],
                               origins[i][1], origins[i][2], 1.0}) {
      char number[64];
      std::snprintf(number, sizeof number, "%.10g ", value);
      placement += number;
    }
    char real[64];
    std::snprintf(real, sizeof real, "%.10g ", reals[i]);
    const std::string text = written();
    EXPECT_THAT(text, HasSubstr("<Transform type=\"general\">" + placement + "</Transform>"));
    EXPECT_THAT(text, HasSubstr("<Parameter title=\"R\" type=\"real\" value=\"" + std::string(real) + "\"/>"));
  }
}

TEST(ExportRemoveExtension, ModeTwoRemovesTheLastExtensionOfTheFileNameOnly) {
  struct Case {
    const char* name;
    const char* left;
  };
  // Just the last extension goes, so "plate.v2.prt" keeps ".v2". A dot in a directory name does
  // not count, and neither does one that starts the file name.
  const Case cases[] = {{"/parts/plate.prt", "/parts/plate"},
                        {"/parts/plate.v2.prt", "/parts/plate.v2"},
                        {"/parts.d/plate", "/parts.d/plate"},
                        {".hidden", ".hidden"},
                        {"plate", "plate"}};
  for (const Case& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(CFI_remove_extension(&name, 2), 0);
    EXPECT_EQ(name, c.left) << c.name;
  }
  std::string name = "plate.prt";
  // Another mode is refused with an error code, and the name stays as it was.
  EXPECT_EQ(CFI_remove_extension(&name, 1), CFI_ERROR_BAD_MODE);
  EXPECT_EQ(name, "plate.prt");
}

}  // namespace mfnav_export_test
