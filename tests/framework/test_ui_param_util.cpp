// Template, subtype and parent names from the CAM session's option set and
// the setup, tool descriptions, subtype tips and subitem balloon tips.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_param_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sample_templates.hpp"

namespace param_util_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs the UI_PARAM name, parent, tool description and tip functions against a CAM session set up
// on sample templates. The base fixture makes its own session the current one while a test runs,
// and the option set and template objects are reached through it; the derived fixture adds a
// sample setup with real groups and tools. Returned arrays are held by UI_PARAM_name_array or
// freed by hand with the count that was passed in. Some tests alter class ids, environment
// variables or the remembered balloon layout, which would otherwise carry over into later checks.
class ParamUtilTest : public host::testing::HostTest {
 protected:
  ParamUtilTest() {
    host::testing::use_sample_templates();
    // The session member is constructed before this body runs, so the pointer published here
    // refers to a complete object.
    ZID_arssion_set_current(&session);
  }
  // A destructor body runs before the members are destroyed, so the current session is withdrawn
  // while the object is still alive. Without this the next user of the current session would
  // follow a dangling pointer.
  ~ParamUtilTest() override { ZID_arssion_set_current(nullptr); }
  ZQS::Cam::OptionSet& options() { return *ZID_arssion_ask_option_set(&session); }
  // Two steps: the option set finds the entry for template, subtype and class, and
  // OPT_ask_template_object gives the PARAM that the parent and icon functions take.
  PARAM* template_object(const char* tmpl, const char* subtype, int class_id) {
    return OPT_ask_template_object(options().AskTemplateObject(tmpl, subtype, class_id));
  }

  ZID_arssion session;
};

// Template indexes count from 0 in the list of the first case: 2 is mill_contour, whose operation
// subtypes are CAVITY_MILL and ZLEVEL_PROFILE. An unknown index and a class without names answer
// with the same code.
TEST_F(ParamUtilTest, TemplateAndSubtypeNamesOrNoNames) {
  struct Case {
    int class_id;
    int template_index;  // -1: the template names
    int code;
    std::vector<std::string> names;
  } cases[] = {
      {CAM_CLASS_OPR, -1, 0, {"general", "hole_making", "mill_contour"}},
      {CAM_CLASS_OPR, 2, 0, {"CAVITY_MILL", "ZLEVEL_PROFILE"}},
      {CAM_CLASS_NCTASK, 0, 0, {"PROGRAM", "OPTIMIZED_PROGRAM"}},
      {CAM_CLASS_NCMTHD, 1, UI_PARAM_kNoNames, {}},  // hole_making holds no methods
      {CAM_CLASS_OPR, 7, UI_PARAM_kNoNames, {}},     // beyond the list
      {CAM_CLASS_UDE_SET, -1, UI_PARAM_kNoNames, {}},
  };
  for (const Case& c : cases) {
    UI_PARAM_name_array names;
    const int code = c.template_index < 0
                         ? UI_PARAM_get_template_names(c.class_id, names.count_out(), names.names_out())
                         : UI_PARAM_get_subtype_names(c.class_id, c.template_index, names.count_out(), names.names_out());
    EXPECT_EQ(code, c.code) << c.class_id << "/" << c.template_index;
    EXPECT_EQ(names.strings(), c.names) << c.class_id << "/" << c.template_index;
    // A case without names must leave the array pointer null, not pointing at an allocated array
    // of length zero.
    if (c.names.empty()) { EXPECT_EQ(names.get(), nullptr); }
  }
}

TEST_F(ParamUtilTest, ActiveTemplateByLeafThenFullPath) {
  const std::string full = host::testing::sample_template_dir("metric") + "/general.prt";
  // The table below relies on this path being the active set; with another one active the expected
  // indexes would mean nothing.
  ASSERT_EQ(options().AskActiveTemplateSetName(), full);
  struct Case {
    std::vector<std::string> names;
    int index;
  } cases[] = {
      {{"hole_making", "general", "mill_contour"}, 1},
      {{"hole_making", full, "mill_contour"}, 1},  // no leaf entry: the full name is found
      {{full, "general"}, 0},                      // list order: the first that matches either
      {{"General", "general.prt"}, -1},             // exact comparison
      {{}, -1},
  };
  for (const Case& c : cases) {
    std::vector<char*> names;
    // The function takes char**, hence the cast. The pointers refer to strings in the case table,
    // which outlives the call.
    for (const std::string& n : c.names) names.push_back(const_cast<char*>(n.c_str()));
    EXPECT_EQ(UI_PARAM_get_active_template_index(static_cast<int>(names.size()), names.data()), c.index)
        << ::testing::PrintToString(c.names);
  }
}

class ParamUtilSetupTest : public ParamUtilTest {
 protected:
  // Constructed after the base constructor and destroyed before the base destructor, so the
  // templates and the current session are in place for the whole life of the setup.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& objects() { return sample.objects(); }
  // The error that listing a workpiece's valid parents from the geometry
  // view's root raises; none when it raises none.
  std::optional<host::Error> valid_parents_error() {
    // The name array lives inside the try block, so it is destroyed when the call throws.
    // Returning the error as a value lets callers restore the damaged object before they assert.
    try {
      UI_PARAM_name_array names;
      UI_PARAM_get_valid_parents(CAM_ask_tree_root(2), template_object("general", "WORKPIECE", CAM_CLASS_NCGEOM),
                                 names.count_out(), names.names_out());
    } catch (const host::Error& e) {
      return e;
    }
    return std::nullopt;
  }
};

// Classes can share a view: CAM_CLASS_NCTASK and CAM_CLASS_NCOPTIM_TRAV both give the root of view
// 0, CAM_CLASS_NCGEOM and CAM_CLASS_MILL_GEOM that of view 2. Operations and cutters belong to no
// root and give null.
TEST_F(ParamUtilSetupTest, ClassRootsByView) {
  struct Case {
    int class_id;
    int view;  // -1: none
  } cases[] = {{CAM_CLASS_NCMTHD, 1}, {CAM_CLASS_NCTASK, 0}, {CAM_CLASS_NCOPTIM_TRAV, 0},
               {CAM_CLASS_NCMCT, 3},  {CAM_CLASS_NCGEOM, 2},    {CAM_CLASS_MILL_GEOM, 2}, {CAM_CLASS_OPR, -1},
               {CAM_CLASS_CUTTER, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(UI_PARAM_ask_class_root(c.class_id), c.view < 0 ? nullptr : CAM_ask_tree_root(c.view)) << c.class_id;
}

TEST_F(ParamUtilSetupTest, ValidParentsInWalkOrderAndSortedNames) {
  PARAM* workpiece = template_object("general", "WORKPIECE", CAM_CLASS_NCGEOM);
  ASSERT_NE(workpiece, nullptr);
  PARAM* root = CAM_ask_tree_root(2);
  // Independent of the walk: every group of the view that takes the object.
  std::vector<std::string> expected;
  std::vector<PARAM*> stack{root};
  std::vector<PARAM*> order;
  // A std::function, because the lambda has to call itself by name. It visits a group before its
  // members and the members in their stored order, which is the order the function under test must
  // return.
  const std::function<void(PARAM*)> walk = [&](PARAM* group) {
    // Name and pointer are added together, so the same index in both vectors means the same group.
    if (NCGRP_can_be_parent(group, workpiece)) expected.push_back(group->name()), order.push_back(group);
    for (PARAM* member : CAM_ask_members(group))
      if (NCGRP_is_group(member)) walk(member);
  };
  walk(root);
  // With fewer than two parents neither the walk order nor the sorting would be tested.
  ASSERT_GE(expected.size(), 2u) << "the sample needs nested parents for this test";

  UI_PARAM_name_array names;
  PARAM** groups = nullptr;
  ASSERT_EQ(UI_PARAM_get_valid_parents_pointer(root, workpiece, names.count_out(), names.names_out(), &groups), 0);
  EXPECT_EQ(names.strings(), expected);
  // The group array has no count of its own; it runs parallel to the names and shares their count.
  EXPECT_EQ(std::vector<PARAM*>(groups, groups + names.count()), order);
  // Frees the returned array alone. The groups it points at stay in the setup.
  SM_free(groups);
  EXPECT_EQ(expected.front(), root->name()) << "the root comes first";

  // The old entry shows that the call replaces the vector's content instead of adding to it.
  std::vector<std::string> sorted{"stale"};
  ASSERT_EQ(UI_PARAM_get_parent_names(root, workpiece, sorted), 0);
  std::vector<std::string> want = expected;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(sorted, want);
}

TEST_F(ParamUtilSetupTest, CorruptGroupRaises580039WithItsMessage) {
  PARAM* workpiece = objects().workpiece;
  PARAM* mcs = objects().mcs_mill;
  const auto& members = CAM_ask_members(mcs);
  ASSERT_FALSE(members.empty());
  // The damaged member is the last one and the message counts from 1, so its position equals the
  // member count: with three members it reads "3 of 3".
  const int position = static_cast<int>(members.size());
  PARAM* bad = members.back();
  const std::uint16_t was = bad->class_id();
  bad->set_class_id(999);
  const std::optional<host::Error> raised = valid_parents_error();
  ASSERT_TRUE(raised.has_value()) << "no error raised";
  EXPECT_EQ(raised->code(), UI_PARAM_kCorruptGroup);
  // The message names the group that holds the bad member, not the member itself.
  EXPECT_THAT(raised->message(), HasSubstr("Possible part corruption.\nGroup " + mcs->name() + " has invalid member at " +
                                           std::to_string(position) + " of " + std::to_string(position) + "\n"));
  // The sorted names convert it into the host's error, keeping its code.
  std::vector<std::string> names;
  try {
    UI_PARAM_get_parent_names(CAM_ask_tree_root(2), workpiece, names);
    // Reached when nothing was thrown; without it a missing error would pass unnoticed.
    ADD_FAILURE() << "no error raised";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), UI_PARAM_kCorruptGroup);
  }
  // Puts the class id back, so that the setup is torn down with a valid member.
  bad->set_class_id(was);
  (void)workpiece;
}

// Members of one class side by side are looked up in the class registry
// once: a member of an unknown class is still found wherever it lies.
TEST_F(ParamUtilSetupTest, CorruptMemberIsFoundAtEveryPlace) {
  PARAM* mcs = objects().mcs_mill;
  // Three neighbours of one class form the run in which a lookup could be skipped. The loop below
  // then damages its start, middle and end in turn.
  for (int k = 0; k < 3; ++k) sample.setup().create_group(CAM_CLASS_MILL_GEOM, "EXTRA_" + std::to_string(k), mcs);
  const std::vector<PARAM*> members = CAM_ask_members(mcs);
  ASSERT_GE(members.size(), 4u);
  const std::string total = std::to_string(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(i);
    PARAM* bad = members[i];
    const std::uint16_t was = bad->class_id();
    bad->set_class_id(999);
    const std::optional<host::Error> raised = valid_parents_error();
    // Restored before the assertions, because ASSERT_TRUE leaves the test at once and because the
    // next pass must find a single bad member.
    bad->set_class_id(was);
    ASSERT_TRUE(raised.has_value()) << "no error raised";
    EXPECT_EQ(raised->code(), UI_PARAM_kCorruptGroup);
    EXPECT_THAT(raised->message(),
                HasSubstr("Group " + mcs->name() + " has invalid member at " + std::to_string(i + 1) + " of " + total + "\n"));
  }
}

TEST_F(ParamUtilSetupTest, ToolDescriptions) {
  PARAM* tool = objects().mill_d12;
  const std::string description = CUTTER_ask_description(tool);
  // An empty description would make the first expectation below compare against a bare pair of
  // brackets.
  ASSERT_FALSE(description.empty());
  const std::string long_name(140, 'T');
  std::vector<std::string> texts_in = {tool->name(), objects().program->name(), long_name};
  std::vector<char*> names;
  // The pointers lead into the strings of texts_in, which must not be resized or changed from here
  // on.
  for (std::string& t : texts_in) names.push_back(t.data());
  std::vector<PARAM*> objects_in = {tool, objects().program, objects().program};
  // The description call takes the count as input and hands back the array alone, so the count is
  // written by hand to tell the holder its length.
  UI_PARAM_name_array texts;
  *texts.count_out() = 3;
  UI_PARAM_get_tool_description(3, names.data(), objects_in.data(), texts.names_out());
  EXPECT_EQ(std::string(texts[0]), tool->name() + " (" + description + ")");
  EXPECT_EQ(std::string(texts[1]), objects().program->name());
  // The 140 characters are cut to the first 132. The object paired with this name is the program,
  // so no description is added to it.
  EXPECT_EQ(std::string(texts[2]), long_name.substr(0, 132)) << "at most 132 characters";
}

TEST_F(ParamUtilTest, SubtypeTipsWithIconFallbackAndPictures) {
  const std::filesystem::path dir = host::temp_directory() / "pictures";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // lookup. It is the only picture created, which is why the other two subtypes get an empty path.
  std::ofstream(dir / "face_milling.png") << "png";
  host::ScopedEnv resources("ZQII_CAM_RESOURCE_DIR", dir.string());

  std::vector<std::string> subtypes = {"FACE_MILLING", "FLOOR_WALL", "PLANAR_PROFILE"};
  std::vector<char*> names;
  for (std::string& s : subtypes) names.push_back(s.data());
  char** icons = nullptr;
  char** tooltips = nullptr;
  UI_PARAM_subtype_tips_s tips;
  tips.texts = {"stale"};
  // The code reports that at least one subtype fell back to its default icon; the walk still goes
  // through all three.
  EXPECT_EQ(UI_PARAM_get_subtype_tips(CAM_CLASS_OPR, "general", 3, names.data(), &icons, &tooltips, &tips),
            UI_PARAM_kDefaultIcon);
  EXPECT_STREQ(icons[0], "face_milling");
  EXPECT_STREQ(icons[1], "floor_wall");
  PARAM* profile = template_object("general", "PLANAR_PROFILE", CAM_CLASS_OPR);
  EXPECT_STREQ(icons[2], UI_ZID_arssion_ask_default_icon(profile)) << "unknown bitmap: the object's default icon";
  EXPECT_STREQ(tooltips[0], "Face Milling");
  EXPECT_STREQ(tooltips[2], "PLANAR_PROFILE") << "no tooltip: the subtype name";
  EXPECT_THAT(tips.pictures, ElementsAre((dir / "face_milling.png").string(), "", ""));
  EXPECT_THAT(tips.texts, ElementsAre("Mills planar faceswith the bottom of the tool.", "", ""));
  EXPECT_THAT(tips.tooltips, ElementsAre("Face Milling", "Floor and Wall", "PLANAR_PROFILE"));
  UI_PARAM_free_names(3, icons);
  UI_PARAM_free_names(3, tooltips);

  // A subtype without template object stops the walk with 1986001.
  std::vector<std::string> missing = {"FACE_MILLING", "NO_SUCH", "FLOOR_WALL"};
  names.clear();
  for (std::string& s : missing) names.push_back(s.data());
  EXPECT_EQ(UI_PARAM_get_subtype_tips(CAM_CLASS_OPR, "general", 3, names.data(), &icons, &tooltips, &tips),
            UI_PARAM_kNoNames);
  EXPECT_STREQ(icons[0], "face_milling");
  // The entry is an empty string rather than null, so the array can be freed with the full count
  // of 3 even after an early stop.
  EXPECT_STREQ(icons[2], "") << "the walk stopped";
  // The tip vectors grow with each subtype handled, so they hold one entry here while the C arrays
  // keep three. The entries of the first call are gone.
  EXPECT_EQ(tips.tooltips.size(), 1u);
  UI_PARAM_free_names(3, icons);
  UI_PARAM_free_names(3, tooltips);
}

TEST_F(ParamUtilTest, BalloonTipOfSubitemAndItsLayout) {
  UI_PARAM_subtype_tips_s tips;
  // The three vectors have lengths 2, 3 and 4 on purpose: each is checked against its own bound,
  // so subitem 2 has a text but no picture, and subitem 9 has nothing.
  tips.pictures = {"a.png", ""};
  tips.texts = {"text a", "text b", "text c"};
  tips.tooltips = {"Tip A", "Tip B", "", "Tip D"};
  struct Case {
    std::optional<std::string> layout;
    int subitem;
    MT_balloon_tip_s want;
  } cases[] = {
      {"v", 0, {0, "a.png", "text a", "Tip A", MT_BALLOON_LAYOUT_VERTICAL}},
      {"V", 1, {1, "", "text b", "Tip B", MT_BALLOON_LAYOUT_VERTICAL}},
      {"h", 2, {2, "", "text c", "", 0}},  // beyond the pictures, within the texts
      {std::nullopt, 3, {3, "", "", "Tip D", 0}},
      {"vertical", 9, {9, "", "", "", 0}},
  };
  for (const Case& c : cases) {
    host::ScopedEnv layout("ZQII_CAM_BALLOON_TIP_LAYOUT", c.layout);
    // The layout is remembered after its first use, so each case must drop it after setting the
    // variable and before the display call.
    UI_PARAM__forget_balloon_tip_layout();
    MT_balloon_tip_s tip;
    // The subitem is the input; the call fills picture, text, title and layout from it.
    tip.subitem = c.subitem;
    UI_PARAM_display_balloon_message_for_subitem(nullptr, &tips, &tip);
    EXPECT_EQ(tip.picture, c.want.picture) << c.subitem;
    EXPECT_EQ(tip.text, c.want.text) << c.subitem;
    EXPECT_EQ(tip.title, c.want.title) << c.subitem;
    EXPECT_EQ(tip.layout, c.want.layout) << c.subitem;
  }
  // Read once: a later change of the variable is not seen.
  host::ScopedEnv v("ZQII_CAM_BALLOON_TIP_LAYOUT", std::string("v"));
  UI_PARAM__forget_balloon_tip_layout();
  MT_balloon_tip_s tip;
  tip.subitem = 0;
  UI_PARAM_display_balloon_message_for_subitem(nullptr, &tips, &tip);
  // Set after the first display call has read "v". The second call must still answer vertical,
  // which "x" would not give.
  host::ScopedEnv other("ZQII_CAM_BALLOON_TIP_LAYOUT", std::string("x"));
  MT_balloon_tip_s again;
  again.subitem = 0;
  UI_PARAM_display_balloon_message_for_subitem(nullptr, &tips, &again);
  EXPECT_EQ(again.layout, MT_BALLOON_LAYOUT_VERTICAL);
  // Drops the remembered "v", so that it does not reach tests that run later in the same process.
  UI_PARAM__forget_balloon_tip_layout();
}

}  // namespace param_util_test
