// The CAM session's option set: template parts read from the template
// directory of the work part's units, their template and subtype names, the
// template objects with their titled attributes, the active template part,
// and the loading of a template part with its answer codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_templates.hpp"

namespace templates_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives each test a session of its own, made current for the test's lifetime. The session is built
// before a test body names the sample templates, so the tests rely on the template directory being
// read after the session is constructed, not during it.
class OptionSetTest : public host::testing::HostTest {
 protected:
  OptionSetTest() { ZID_arssion_set_current(&session); }
  // A destructor's body runs before the members are destroyed, so the session stops being the
  // current one while it still exists and no pointer to a dead session is left behind.
  ~OptionSetTest() override { ZID_arssion_set_current(nullptr); }
  // Dereferences the answer unchecked; a null session would answer nullptr, but the address of a
  // member is never null.
  ZQS::Cam::OptionSet& options() { return *ZID_arssion_ask_option_set(&session); }

  ZID_arssion session;
};

std::string attribute(unsigned int tag, const std::string& title) {
  const int count = ES_find_attribute_count(tag, ES_ATTRIBUTE_STRING);
  for (int i = 0; i < count; ++i) {
    std::string t, v;
    ES_read_attribute_title(tag, ES_ATTRIBUTE_STRING, i, &t);
    ES_read_attribute_value(tag, ES_ATTRIBUTE_STRING, i, &v);
    if (t == title) return v;
  }
  return "<none>";
}

TEST_F(OptionSetTest, TheSampleSetGivesTemplatesSubtypesAndObjectsPerClass) {
  host::testing::use_sample_templates();
  EXPECT_THAT(options().AskTemplatePartNames(), ElementsAre("general", "hole_making", "mill_contour"));
  EXPECT_EQ(options().AskActiveTemplateSetName(), host::testing::sample_template_dir("metric") + "/general.prt");
  // Every part is offered to a class that has templates; a part without
  // objects of the class has no subtypes.
  EXPECT_THAT(options().AskTemplateNames(CAM_CLASS_OPR), ElementsAre("general", "hole_making", "mill_contour"));
  // The number is the position of the part in the list of template names above: 0 is "general", 1
  // "hole_making" and 2 "mill_contour". With three names, 3 is the first position past the end and
  // must give an empty list, not an error.
  EXPECT_THAT(options().AskSubtypeNames(CAM_CLASS_OPR, 0), ElementsAre("FACE_MILLING", "FLOOR_WALL", "PLANAR_PROFILE"));
  EXPECT_THAT(options().AskSubtypeNames(CAM_CLASS_OPR, 2), ElementsAre("CAVITY_MILL", "ZLEVEL_PROFILE"));
  EXPECT_THAT(options().AskSubtypeNames(CAM_CLASS_OPR, 3), IsEmpty()) << "beyond the list";
  EXPECT_THAT(options().AskSubtypeNames(CAM_CLASS_NCMCT, 0), ElementsAre("MILL", "DRILLING_TOOL", "CARRIER", "POCKET"))
      << "the machine-tool class takes every object of the machine tool view";
  EXPECT_THAT(options().AskSubtypeNames(CAM_CLASS_NCMCT, 1), IsEmpty());
  EXPECT_THAT(options().AskSubtypeNames(CAM_CLASS_NCTASK, 0), ElementsAre("PROGRAM", "OPTIMIZED_PROGRAM"));
  EXPECT_THAT(options().AskSubtypeNames(CAM_CLASS_NCGEOM, 1), ElementsAre("PART_HOLES"));

  // Template objects are found by template name, subtype and class, and answered as a tag. Tag 0
  // means not found, so it is ruled out before the tag is turned into an object.
  const unsigned int face = options().AskTemplateObject("general", "FACE_MILLING", CAM_CLASS_OPR);
  ASSERT_NE(face, 0u);
  // Turns the tag into the object itself. The object was asked for with the general operation
  // class, yet reports its own, more specific class.
  PARAM* object = OPT_ask_template_object(face);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(PARAM_ask_class_id(object), CAM_CLASS_PMOP_FC);
  EXPECT_EQ(CAM_ask_setup_of_object(object), nullptr) << "template objects belong to no setup";
  EXPECT_EQ(attribute(face, "CAM_ICON"), "face_milling");
  EXPECT_EQ(attribute(face, "CAM_TOOLTIP"), "Face Milling");
  EXPECT_EQ(attribute(face, "CAM_PICTURE"), "face_milling.png");
  EXPECT_EQ(attribute(face, "CAM_TEXT"), "Mills planar faces");
  EXPECT_EQ(attribute(face, "CAM_TEXT2"), "with the bottom of the tool.");
  EXPECT_EQ(attribute(options().AskTemplateObject("mill_contour", "ZLEVEL_PROFILE", CAM_CLASS_OPR), "CAM_ICON"),
            "<none>");
  const unsigned int mill = options().AskTemplateObject("general", "MILL", CAM_CLASS_NCMCT);
  EXPECT_EQ(CUTTER_ask_description(OPT_ask_template_object(mill)), "Milling Tool-5 Parameters");
  // Wrong class, template or subtype: no object.
  EXPECT_EQ(options().AskTemplateObject("general", "FACE_MILLING", CAM_CLASS_NCGEOM), 0u);
  EXPECT_EQ(options().AskTemplateObject("mill_contour", "FACE_MILLING", CAM_CLASS_OPR), 0u);
  EXPECT_EQ(options().AskTemplateObject("general", nullptr, CAM_CLASS_OPR), 0u);
  // Tag 0 maps to a null object, so the result of a failed lookup can be passed straight on.
  EXPECT_EQ(OPT_ask_template_object(0), nullptr);

  // The valid name comes first and the unknown one second, so the last check shows that a refused
  // name leaves the earlier choice active.
  EXPECT_TRUE(options().SetActiveTemplatePart("mill_contour"));
  EXPECT_FALSE(options().SetActiveTemplatePart("no_such_part"));
  EXPECT_EQ(options().AskActiveTemplateSetName(), host::testing::sample_template_dir("metric") + "/mill_contour.prt");
}

TEST_F(OptionSetTest, TheDirectoryFollowsTheWorkPartUnits) {
  host::testing::use_sample_templates();
  // The units are set before this test first asks for the option set. The inch directory also has
  // a part called "general", but with one operation subtype where the metric one has three, so the
  // checks tell which directory was read.
  host::set_part_units(PART_UNITS_INCH);
  EXPECT_THAT(options().AskTemplatePartNames(), ElementsAre("general"));
  EXPECT_EQ(options().AskTemplateDirectory(), host::testing::sample_template_dir("english"));
  EXPECT_THAT(options().AskSubtypeNames(CAM_CLASS_OPR, 0), ElementsAre("FACE_MILLING"));
}

TEST_F(OptionSetTest, WithoutAReadableDirectoryThereAreNoTemplates) {
  // Two ways to have no templates: an empty setting and a path that does not exist. Both must give
  // an option set that exists but is empty, with an empty active name.
  for (const char* value : {"", "/no/such/template/directory"}) {
    host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", value);
    // A new session for each value, so nothing read under the previous value can affect the
    // answer. It is asked directly and never made the current one.
    ZID_arssion other;
    ZQS::Cam::OptionSet* set = ZID_arssion_ask_option_set(&other);
    ASSERT_NE(set, nullptr);
    EXPECT_THAT(set->AskTemplateNames(CAM_CLASS_OPR), IsEmpty()) << value;
    EXPECT_EQ(set->AskActiveTemplateSetName(), "") << value;
  }
  EXPECT_EQ(ZID_arssion_ask_option_set(nullptr), nullptr);
}

// Adds a scratch directory, apart from the sample template directories, in which tests write the
// parts they load. The base constructor has run by then, so the session is already current.
class TemplateLoadTest : public OptionSetTest {
 protected:
  TemplateLoadTest() {
    host::testing::use_sample_templates();
    dir = host::temp_directory() / "browse";
    std::filesystem::create_directories(dir);
  }
  // Writes the text as a whole part file, replacing any earlier one of that name. The stream is a
  // temporary, destroyed at the end of the statement, so the file is flushed and closed before a
  // following load reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".prt")) << text; }

  std::filesystem::path dir;
};

TEST_F(TemplateLoadTest, LoadingAnswersItsCodeAndAFailureChangesNothing) {
  const std::string ok = "CAM template part\nunits = metric\n[PMOP_CV MY_CAVITY]\nCAM_ICON = cavity_mill\n";
  write("mine", ok);
  // Shares its file name with the sample set's "general" but lies in another directory, which
  // leads to the same-name answer below.
  write("general", ok);
  write("plain", "# a part without manufacturing environment\nsome geometry\n");
  write("inch", "CAM template part\nunits = inch\n[PMOP_CV X]\n");
  write("block", ok);
  // The work part's path lies in another directory than the "block" part written above, so the
  // refusal expected below rests on the name alone and not on the full path.
  host::geom::set_work_part((dir / "other" / "block.prt").string());
  struct Row {
    const char* file;
    int code;
    const char* message;  // part of the failure message ("" for a loaded part)
  };
  // The rows run in order against one option set: the second "mine" answers "reloaded" only
  // because the first has loaded it. "../mine" is refused as a name, with a different code from
  // the one for an absent file.
  const Row rows[] = {
      {"mine", OPT_TEMPLATE_LOADED, ""},
      {"mine", OPT_TEMPLATE_RELOADED, ""},
      {"general", OPT_TEMPLATE_SAME_NAME_LOADED, ""},
      {"plain", OPT_TEMPLATE_NO_CAM_ENVIRONMENT, "has no manufacturing environment"},
      {"inch", OPT_TEMPLATE_UNITS_MISMATCH, "are not the work part's"},
      {"block", OPT_TEMPLATE_SAME_NAME_AS_WORK_PART, "has the name of the work part"},
      {"absent", OPT_TEMPLATE_NOT_READABLE, "does not exist or cannot be read"},
      {"../mine", OPT_TEMPLATE_BAD_NAME, "is not the name of a template part"},
      {"", OPT_TEMPLATE_BAD_NAME, "is not the name of a template part"},
  };
  for (const Row& row : rows) {
    // Taken anew for each row, since the successful rows may lengthen the list; a failure is
    // compared with the state just before it.
    const auto before = options().AskTemplatePartNames();
    const int code = options().LoadTemplatePart(dir.c_str(), row.file);
    EXPECT_EQ(code, row.code) << row.file;
    // An empty message marks a row that loads, so the failure checks are skipped for it. That
    // includes the same-name row: its part is added all the same.
    if (*row.message) {
      EXPECT_THAT(ERROR_ask_fail_message(code), HasSubstr(row.message)) << row.file;
      EXPECT_EQ(options().AskTemplatePartNames(), before) << row.file << " changed the option set";
    }
  }
  // Parts from elsewhere are listed by their full path, the active one is unchanged.
  const std::string mine = (dir / "mine.prt").string();
  // "mine" was loaded twice but is listed once, so a reload replaces its entry instead of adding
  // another.
  EXPECT_THAT(options().AskTemplatePartNames(),
              ElementsAre("general", "hole_making", "mill_contour", mine, (dir / "general.prt").string()));
  EXPECT_EQ(options().AskTemplatePartLoaded(dir.c_str(), "mine"), OPT_TEMPLATE_IS_LOADED);
  // The failed load left no trace, so "plain" counts as not loaded.
  EXPECT_EQ(options().AskTemplatePartLoaded(dir.c_str(), "plain"), 0);
  // A part from outside the template directory is addressed by its full path, the same string
  // under which it is listed.
  EXPECT_NE(options().AskTemplateObject(mine.c_str(), "MY_CAVITY", CAM_CLASS_OPR), 0u);
  EXPECT_THAT(options().AskActiveTemplateSetName(), HasSubstr("/metric/general.prt"));
}

TEST_F(TemplateLoadTest, AMalformedDescriptionIsReportedWithFileLineAndWhatIsWrong) {
  struct Row {
    const char* text;
    const char* message;
  };
  const Row rows[] = {
      {"CAM template part\n[PMOP_CV X]\n", ":2: the units must be given before the first object"},
      {"CAM template part\nunits = metric\n[NO_CLASS X]\n", ":3: \"NO_CLASS\" is not a class of template objects"},
      {"CAM template part\nunits = metric\n[PMOP_CV]\n", ":3: an object header is \"[CLASS SUBTYPE]\""},
      {"CAM template part\nunits = metric\n[PMOP_CV X\n", ":3: an object header must end with ']'"},
      {"CAM template part\nunits = metric\n\n[PMOP_CV X]\nCAM_ICNO = x\n", ":5: \"CAM_ICNO\" is not a key"},
      {"CAM template part\nunits = metric\n[PMOP_CV X]\nfeature_type = HOLE\n", ":4: \"feature_type\" belongs to"},
      {"CAM template part\nunits = metric\n[FBM_GEOM X]\ngeneric = maybe\n", ":4: \"maybe\" is neither yes nor no"},
      {"CAM template part\nunits = metric\n[PMOP_CV X]\n[PMOP_CV X]\n", ":4: the subtype \"X\" of PMOP_CV is given twice"},
      {"CAM template part\nunits = furlongs\n", ":2: the units are \"metric\" or \"inch\""},
      {"CAM template part\nunits = metric\nunits = inch\n", ":3: the units are given twice"},
      {"CAM template part\nunits = metric\nCAM_ICON = x\n", ":3: \"CAM_ICON\" stands before the first object"},
      {"CAM template part\nunits = metric\n[PMOP_CV X]\njust words\n", ":4: expected \"key = value\""},
      {"CAM template part\n# no units at all\n", "the units are not given"},
  };
  const auto before = options().AskTemplatePartNames();
  for (const Row& row : rows) {
    // The same file is rewritten for each row, so every load reads a fresh text under an unchanged
    // path.
    write("broken", row.text);
    EXPECT_EQ(options().LoadTemplatePart(dir.c_str(), "broken"), OPT_TEMPLATE_MALFORMED) << row.text;
    const std::string message = ERROR_ask_fail_message(OPT_TEMPLATE_MALFORMED);
    EXPECT_THAT(message, HasSubstr((dir / "broken.prt").string())) << row.text;
    EXPECT_THAT(message, HasSubstr(row.message)) << row.text;
    EXPECT_THAT(ctx().log().back(), HasSubstr(row.message)) << "the host's log has it too";
  }
  // Compared once after the loop: none of the malformed texts may have left an entry behind.
  EXPECT_EQ(options().AskTemplatePartNames(), before);
}

TEST_F(TemplateLoadTest, ObjectFactsComeFromTheDescription) {
  // One object for each kind of fact. The keys after a header belong to that object until the next
  // header, and an object may have no keys at all, as the last one shows.
  write("facts",
        "CAM template part\nunits = metric\n"
        "[CUTTER DRILL]\ntool_type = 2\ntool_subtype = 12\n"
        "[OLDOPR POINT_TO_POINT]\nsubtype = 461\n"
        "[PMOP_PM PROFILE]\nprofile = drive_point\n"
        "[WEDM_EXT TRIM]\nwire_cut_type = 1\nwire_backburn = yes\nwire_cutoff = no\n"
        "[MILL_MTHD MILL_ROUGH]\n");
  ASSERT_EQ(options().LoadTemplatePart(dir.c_str(), "facts"), OPT_TEMPLATE_LOADED);
  const std::string part = (dir / "facts.prt").string();
  // Chains the two lookups, so an unknown subtype gives tag 0 and then a null object. The class
  // asked for may be broader than the one in the header: PROFILE is written as PMOP_PM and found
  // through CAM_CLASS_PMOP.
  const auto object = [&](const char* subtype, int class_id) {
    return OPT_ask_template_object(options().AskTemplateObject(part.c_str(), subtype, class_id));
  };
  const PARAM* drill = object("DRILL", CAM_CLASS_CUTTER);
  ASSERT_NE(drill, nullptr);
  EXPECT_EQ(CUTTER_ask_type(drill), 2);
  EXPECT_EQ(CUTTER_ask_subtype(drill), 12);
  EXPECT_EQ(OPR_ask_subtype(object("POINT_TO_POINT", CAM_CLASS_OLDOPR)), 461);
  const PARAM* profile = object("PROFILE", CAM_CLASS_PMOP);
  // One profile value answers yes to exactly one of the three questions.
  EXPECT_TRUE(PMOP_is_profile_drive_point(profile));
  EXPECT_FALSE(PMOP_is_2d_single_profile(profile));
  EXPECT_FALSE(PMOP_is_3d_curve_profile(profile));
  const PARAM* trim = object("TRIM", CAM_CLASS_WEOP);
  EXPECT_EQ(WEOP__ask_cut_type(trim), 1);
  EXPECT_TRUE(WEOP__ask_backburn_flag(trim));
  EXPECT_FALSE(WEOP__ask_cutoff_flag(trim));
  EXPECT_NE(object("MILL_ROUGH", CAM_CLASS_NCMTHD), nullptr) << "a method class of its own";
  // The profile and wire questions hold for their classes only.
  PARAM* plain = PARAM_create(CAM_CLASS_MILL_OPER);
  plain->profile_kind = PARAM_PROFILE_3D_CURVE;
  plain->wire_cut_type = 2;
  WEOP__set_cutoff_flag(plain, 1);
  EXPECT_FALSE(PMOP_is_3d_curve_profile(plain));
  EXPECT_EQ(WEOP__ask_cut_type(plain), -1);
  EXPECT_FALSE(WEOP__ask_cutoff_flag(plain));
  // This object was created by the test and belongs to no option set, so the test deletes it.
  OM_delete_object(plain);

  for (const char* text : {"tool_type = two", "tool_subtype = 3x", "profile = round", "wire_cutoff = maybe"}) {
    write("bad_fact", std::string("CAM template part\nunits = metric\n[CUTTER X]\n") + text + "\n");
    EXPECT_EQ(options().LoadTemplatePart(dir.c_str(), "bad_fact"), OPT_TEMPLATE_MALFORMED) << text;
    EXPECT_THAT(ERROR_ask_fail_message(OPT_TEMPLATE_MALFORMED), HasSubstr(":4: ")) << text;
  }
}

TEST_F(TemplateLoadTest, AnOptionSetOfItsOwnTakesPartsByDirectoryAndName) {
  write("mine", "CAM template part\nunits = metric\n[PMOP_CV MY_CAVITY]\n");
  write("plain", "some geometry\n");
  write("broken", "CAM template part\nunits = metric\n[NO_CLASS X]\n");
  std::string part_path;
  EXPECT_EQ(OPT_merge_filespec(dir.c_str(), "mine", &part_path), 0);
  EXPECT_EQ(part_path, (dir / "mine.prt").string());
  // A directory that already ends in a slash gets no second one.
  EXPECT_EQ(OPT_merge_filespec("/a/", "b", &part_path), 0);
  EXPECT_EQ(part_path, "/a/b.prt");
  EXPECT_EQ(OPT_merge_filespec("/a", "", &part_path), OPT_TEMPLATE_BAD_NAME);
  // A refused name leaves the output as it was, so the path from the previous call is still there.
  EXPECT_EQ(part_path, "/a/b.prt");

  // What one load should report: the returned code, whether the file was taken as a part, and the
  // template status of that part.
  struct Load {
    const char* name;
    int answer;
    bool part;
    int status;
  };
  // A file without a manufacturing environment is still a part: the call answers 0 and the reason
  // appears only in the status. A malformed or unreadable file fails the call itself, with no part
  // and status 0.
  const Load loads[] = {{"mine", 0, true, OPT_TEMPLATE_LOADED},
                        {"plain", 0, true, OPT_TEMPLATE_NO_CAM_ENVIRONMENT},
                        {"broken", OPT_TEMPLATE_MALFORMED, false, 0},
                        {"absent", OPT_TEMPLATE_NOT_READABLE, false, 0}};
  for (const Load& l : loads) {
    ASSERT_EQ(OPT_merge_filespec(dir.c_str(), l.name, &part_path), 0);
    // Starts as the opposite of the expected value, and the status at -1, so an output the call
    // never writes fails the checks below, even when the load fails.
    bool part = !l.part;
    int status = -1;
    EXPECT_EQ(OPT_load_template_part(part_path.c_str(), &part, &status), l.answer) << l.name;
    EXPECT_EQ(part, l.part) << l.name;
    EXPECT_EQ(status, l.status) << l.name;
  }

  // A set created by name starts empty and belongs to the caller, who must release it with
  // OPT_free.
  ZQS::Cam::OptionSet* set = OPT_create("no_opt_name");
  EXPECT_EQ(set->AskName(), "no_opt_name");
  EXPECT_TRUE(set->AskTemplateParts().empty());
  EXPECT_EQ(OPT_add_template_part(set, dir.c_str(), "mine"), OPT_TEMPLATE_LOADED);
  // Here the missing environment is the returned code itself, and the part is not added, which is
  // why one part is expected below.
  EXPECT_EQ(OPT_add_template_part(set, dir.c_str(), "plain"), OPT_TEMPLATE_NO_CAM_ENVIRONMENT);
  EXPECT_EQ(OPT_add_template_part(nullptr, dir.c_str(), "mine"), OPT_TEMPLATE_BAD_NAME);
  const auto parts = set->AskTemplateParts();
  // Stops the test on a wrong size, since the lines below index the first element.
  ASSERT_EQ(parts.size(), 1u);
  // The entry keeps both forms: the bare name as it was passed in, and the full path of the file.
  EXPECT_EQ(parts[0].name, "mine");
  EXPECT_EQ(parts[0].template_name, (dir / "mine.prt").string());
  EXPECT_EQ(parts[0].units, OPT_UNITS_METRIC);
  EXPECT_THAT(options().AskTemplatePartNames(), ElementsAre("general", "hole_making", "mill_contour"))
      << "the session's set is another";
  OPT_free(set);
}

}  // namespace templates_test
