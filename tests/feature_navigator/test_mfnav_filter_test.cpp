// The test of a machining feature against a saved filter: the type
// setting's flag, the five common attributes (operation status, overridden
// attributes, direction, geometry, number of axes) and the attribute
// criteria with their margins; the editor's order of criteria and its list
// of criterion types.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_filter.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/cam/features.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "mfnav_fixture.hpp"
#include "sample_topology.hpp"

namespace mfnav_filter_test {

using Settings = std::vector<UI_MFM_filter_setting_t>;

UI_MFM_filter_criterion_t word(const char* name, int op, const char* value) {
  UI_MFM_filter_criterion_t c;
  c.name = name;
  c.operator_index = op;
  c.string_value = value;
  return c;
}

UI_MFM_filter_criterion_t real(const char* name, int op, double value) {
  UI_MFM_filter_criterion_t c;
  c.name = name;
  c.value_kind = UI_MFM_VALUE_REAL;
  c.operator_index = op;
  c.real_value = value;
  return c;
}

UI_MFM_filter_criterion_t integer(const char* name, int op, int value) {
  UI_MFM_filter_criterion_t c;
  c.name = name;
  c.value_kind = UI_MFM_VALUE_INTEGER;
  c.operator_index = op;
  c.integer_value = value;
  return c;
}

// The five common settings, all off, then a setting for the type "POCKET" (on).
Settings common_and_pocket() {
  Settings s;
  for (const char* name : {"Operation Status", "Overridden", "Direction", "Geometry", "Number of Axes"})
    s.push_back({name, false, {}});
  s.push_back({"POCKET", true, {}});
  return s;
}

class FeatureTest : public host::testing::HostTest {
 protected:
  FeatureTest() { host::geom::set_work_part("filters.prt"); }
  ZQS::NCFEAT* make(const char* type = "POCKET") { return MFM_ask_feature(MFM_create_feature(type, "F")); }
  bool test(const ZQS::NCFEAT* f, const Settings& s) { return UI_MFM_filter_test_feature(f, 5, s); }
};

TEST_F(FeatureTest, TheTypeFlagAndTheIndexDecideBeforeAnyCriterion) {
  ZQS::NCFEAT* f = make();
  Settings s = common_and_pocket();
  EXPECT_TRUE(test(f, s));
  EXPECT_FALSE(UI_MFM_filter_test_feature(f, -1, s)) << "a negative index fails";
  EXPECT_FALSE(UI_MFM_filter_test_feature(f, 6, s)) << "an index past the settings fails";
  s[5].enabled = false;
  s[5].criteria.push_back(integer("DEPTH", UI_MFM_OPERATOR_NONE, 0));
  EXPECT_FALSE(test(f, s)) << "a type set to No is hidden whatever its criteria";
}

TEST_F(FeatureTest, WithoutOperationStatusFirstNoCommonAttributeIsTested) {
  ZQS::NCFEAT* f = make();
  Settings s = common_and_pocket();
  s[0].enabled = true;  // Operation Status on, no criteria: hides everything
  EXPECT_FALSE(UI_MFM_filter_test_common_attributes(f, s));
  s[0].name = "OPERATION STATUS";  // not exactly the name
  EXPECT_TRUE(UI_MFM_filter_test_common_attributes(f, s));
  EXPECT_TRUE(UI_MFM_filter_test_common_attributes(f, Settings{{"POCKET", true, {}}}));
  EXPECT_TRUE(UI_MFM_filter_test_common_attributes(f, Settings{}));
}

TEST_F(FeatureTest, OperationStatusMatchesAnyStatusWithAnyCriterion) {
  ZQS::NCFEAT* bare = make();
  ZQS::NCFEAT* machined = make();
  machined->AddOperation(9001);
  machined->AddOperation(9002);
  host::cam::set_machined_status(machined, 9001, MFM_MACHINED_STATUS_GENERATED);
  host::cam::set_machined_status(machined, 9002, MFM_MACHINED_STATUS_INCOMPLETE);
  struct Case {
    std::vector<UI_MFM_filter_criterion_t> criteria;
    bool bare, machined;
  } cases[] = {
      {{}, false, false},  // on without criteria: every feature hidden
      {{word("Operation Status", 0, "None")}, true, false},
      {{word("Operation Status", 1, "Generated")}, true, true},  // 1 differs from 2
      {{word("Operation Status", 0, "generated")}, false, true},  // words ignore case
      {{word("Operation Status", 0, "Not Generated")}, false, false},
      {{word("Operation Status", 0, "Not Generated"), word("Operation Status", 0, "Incomplete")}, false, true},
      {{word("Operation Status", 5, "None")}, false, true},  // any index but 0 is Not Equal To
      {{word("Operation Status", 0, "Finished")}, false, false},
  };
  for (const Case& c : cases) {
    Settings s = common_and_pocket();
    s[0].enabled = true;
    s[0].criteria = c.criteria;
    SCOPED_TRACE(c.criteria.empty() ? std::string("no criteria") : c.criteria.front().string_value);
    EXPECT_EQ(test(bare, s), c.bare);
    EXPECT_EQ(test(machined, s), c.machined);
  }
}

TEST_F(FeatureTest, OverriddenAndNumberOfAxesNeedEveryCriterion) {
  ZQS::NCFEAT* plain = make();
  ZQS::NCFEAT* edited = make();
  edited->SetOverriddenAttributes({"DEPTH"});
  edited->SetDirections({{0, 0, 1}, {1, 0, 0}});
  plain->SetDirections({});
  struct Case {
    int position;
    std::vector<UI_MFM_filter_criterion_t> criteria;
    bool plain, edited;
  } cases[] = {
      {1, {}, true, true},
      {1, {word("Overridden", 0, "Yes")}, false, true},
      {1, {word("Overridden", 0, "No")}, true, false},
      {1, {word("Overridden", 1, "Yes")}, true, false},
      {1, {word("Overridden", 0, "Yes"), word("Overridden", 0, "No")}, false, false},
      {1, {word("Overridden", 0, "Maybe")}, true, true},
      {4, {}, true, true},
      {4, {word("Number of Axes", 0, "Not Available")}, true, false},
      {4, {word("Number of Axes", 0, "2")}, false, true},
      {4, {word("Number of Axes", 1, "1")}, true, true},
      {4, {word("Number of Axes", 1, "Not Available"), word("Number of Axes", 0, "1")}, false, false},
  };
  for (const Case& c : cases) {
    Settings s = common_and_pocket();
    s[static_cast<std::size_t>(c.position)].enabled = true;
    s[static_cast<std::size_t>(c.position)].criteria = c.criteria;
    SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.criteria.size()));
    EXPECT_EQ(test(plain, s), c.plain);
    EXPECT_EQ(test(edited, s), c.edited);
  }
}

TEST_F(FeatureTest, DirectionMatchesWithinOneTenBillionth) {
  struct Case {
    std::array<double, 3> feature;
    bool kept;
  } cases[] = {{{0, 0, 1.00000000005}, true}, {{0, 0, 0.9999}, false}, {{0, 0, 1 + 2e-10}, false}};
  UI_MFM_filter_criterion_t c;
  c.name = "Direction";
  c.value_kind = UI_MFM_VALUE_DIRECTION;
  c.direction[2] = 1;
  Settings s = common_and_pocket();
  s[2].enabled = true;
  EXPECT_TRUE(test(make(), s)) << "no criteria: nothing hidden";
  s[2].criteria = {c};
  for (const Case& k : cases) {
    ZQS::NCFEAT* f = make();
    f->SetDirections({{1, 0, 0}, k.feature});
    EXPECT_EQ(test(f, s), k.kept) << k.feature[2];
  }
  ZQS::NCFEAT* none = make();
  none->SetDirections({});
  EXPECT_FALSE(test(none, s)) << "a feature without directions fails";
}

TEST_F(FeatureTest, GeometryMatchesByFeatureClassAdjacencyAndBody) {
  // A box: its bottom face touches front, back, left and right, not top.
  const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, 0}, {10, 10, 10}, "BOX");
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "BOX_BODY");
  const tag_t other_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "OTHER");
  std::vector<tag_t> topology(box.faces.begin(), box.faces.end());
  topology.insert(topology.end(), box.edges.begin(), box.edges.end());
  host::geom::set_body(body, topology);
  const tag_t bottom = box.faces[0], top = box.faces[1], front = box.faces[2];
  const std::vector<tag_t> top_edges = MODL_ask_edge_faces(box.edges[0]);
  ASSERT_FALSE(top_edges.empty());
  // An edge of the bottom face (shared with a side).
  tag_t bottom_edge = NULL_TAG;
  for (tag_t e : box.edges) {
    const std::vector<tag_t> faces = MODL_ask_edge_faces(e);
    if (std::find(faces.begin(), faces.end(), bottom) != faces.end()) bottom_edge = e;
  }
  ASSERT_NE(bottom_edge, NULL_TAG);
  host::cam::define_feature_subclass(40, NCFEAT_standardClassId);

  auto feature = [&](int class_id, std::vector<tag_t> faces, tag_t own_body, tag_t face, tag_t edge) {
    ZQS::NCFEAT* f = make();
    f->SetFeatureClassId(class_id);
    f->SetFaces(std::move(faces));
    f->SetBody(own_body);
    f->SetFeatureFace(face);
    f->SetFeatureEdge(edge);
    return f;
  };
  struct Case {
    const char* what;
    ZQS::NCFEAT* f;
    bool by_bottom, by_top, by_body;
  } cases[] = {
      {"standard on the front", feature(NCFEAT_standardClassId, {front}, body, 0, 0), true, true, true},
      {"standard only on the bottom itself", feature(NCFEAT_standardClassId, {bottom}, body, 0, 0), false, false, true},
      {"derived class on the front", feature(40, {front}, other_body, 0, 0), true, true, false},
      {"user defined on the top", feature(NCFEAT_user_definedClassId, {top}, body, 0, 0), false, false, true},
      {"manufacturing on the front", feature(NCFEAT_mfgftrClassId, {front}, NULL_TAG, 0, 0), true, true, true},
      {"manufacturing without faces", feature(NCFEAT_mfgftrClassId, {}, body, 0, 0), false, false, false},
      {"edge feature on a bottom edge", feature(NCFEAT_edgeClassId, {}, NULL_TAG, 0, bottom_edge), true, false, true},
      {"edge feature without edge", feature(NCFEAT_edgeClassId, {front}, body, 0, 0), false, false, false},
      {"face feature on the front", feature(NCFEAT_faceClassId, {}, NULL_TAG, front, 0), true, true, true},
      {"face feature on the top", feature(NCFEAT_faceClassId, {}, NULL_TAG, top, 0), false, false, true},
  };
  auto settings_for = [](tag_t picked) {
    Settings s = common_and_pocket();
    s[3].enabled = true;
    UI_MFM_filter_criterion_t c;
    c.name = "Geometry";
    c.object_tag = picked;
    s[3].criteria = {c};
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test(c.f, settings_for(bottom)), c.by_bottom);
    EXPECT_EQ(test(c.f, settings_for(top)), c.by_top);
    EXPECT_EQ(test(c.f, settings_for(body)), c.by_body);
  }
  Settings none = common_and_pocket();
  none[3].enabled = true;
  EXPECT_TRUE(test(cases[5].f, none)) << "no criteria: nothing hidden";
}

TEST_F(FeatureTest, AttributeCriteriaWithTheirMarginsAndOperators) {
  ZQS::NCFEAT* f = make();
  f->AddAttribute("DEPTH", ZQS::Cam::kAttributeReal)->SetValue(ZQS::Cam::AttributeValue::Real(10.00000000001));
  f->AddAttribute("COUNT", ZQS::Cam::kAttributeInteger)->SetValue(ZQS::Cam::AttributeValue::Integer(5));
  f->AddAttribute("THRU", ZQS::Cam::kAttributeLogical)->SetValue(ZQS::Cam::AttributeValue::Logical(true));
  f->AddAttribute("TAG", ZQS::Cam::kAttributeText)->SetValue(ZQS::Cam::AttributeValue::Text("POCKET_ROUGH"));
  UI_MFM_filter_criterion_t thru = word("THRU", UI_MFM_OPERATOR_GREATER, "");
  thru.value_kind = UI_MFM_VALUE_LOGICAL;
  thru.logical_value = true;
  UI_MFM_filter_criterion_t not_thru = thru;
  not_thru.logical_value = false;
  struct Case {
    std::vector<UI_MFM_filter_criterion_t> criteria;
    bool kept;
  } cases[] = {
      {{real("DEPTH", 0, 10)}, true},
      {{real("DEPTH", 1, 10)}, false},
      {{real("DEPTH", 1, 10 - 2e-10)}, true},
      {{real("DEPTH", 2, 10)}, false},
      {{real("DEPTH", 2, 10.0000000002)}, true},
      {{real("DEPTH", 3, 10)}, true},
      {{real("DEPTH", 4, 10)}, true},
      {{real("DEPTH", 5, 10)}, false},
      {{real("DEPTH", 9, 99)}, true},  // an unknown operator holds
      {{real("DEPTH", 1, 5), real("DEPTH", 2, 10)}, false},  // strictly between, with the margins
      {{real("DEPTH", 1, 5), real("DEPTH", 2, 11)}, true},
      {{integer("COUNT", 3, 5)}, true},
      {{integer("COUNT", 2, 5)}, false},
      {{integer("COUNT", 0, 5)}, true},
      {{integer("COUNT", 1, 4)}, true},
      {{integer("COUNT", 4, 4)}, false},
      {{integer("COUNT", 5, 5)}, false},
      {{thru}, true},  // logical: equality whatever the operator
      {{not_thru}, false},
      {{word("TAG", 0, "pocket*")}, true},  // text: the standard wildcard match
      {{word("TAG", 0, "HOLE*")}, false},
      // A criterion whose attribute cannot be read fails: no such
      // attribute, or one of another type.
      {{real("MISSING", 5, 10)}, false},
      {{integer("DEPTH", 5, 3)}, false},
      {{word("COUNT", 0, "*")}, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Settings s = common_and_pocket();
    s[5].criteria = cases[i].criteria;
    EXPECT_EQ(test(f, s), cases[i].kept) << "case " << i;
  }
}

TEST(FilterCriterionOrder, ByDisplayTextIgnoringCaseThenByTagWhenTheTextsAreEqual) {
  auto c = [](const char* text, tag_t tag) {
    UI_MFM_filter_criterion_t k;
    k.display_text = text;
    k.object_tag = tag;
    return k;
  };
  EXPECT_TRUE(UI_MFM_filter_criterion_less(c("apple", 9), c("Banana", 1)));
  EXPECT_FALSE(UI_MFM_filter_criterion_less(c("Banana", 1), c("apple", 9)));
  EXPECT_TRUE(UI_MFM_filter_criterion_less(c("face", 3), c("face", 4)));
  EXPECT_FALSE(UI_MFM_filter_criterion_less(c("face", 4), c("face", 3)));
  EXPECT_TRUE(UI_MFM_filter_criterion_less(c("face", 1), c("face", 0xFFFFFFFFu))) << "tags compare unsigned";
  // Texts differing only in case are ordered by their characters, whatever
  // the tags: an order, not an equivalence that the tags would break.
  EXPECT_TRUE(UI_MFM_filter_criterion_less(c("Face", 2), c("face", 1)));
  EXPECT_FALSE(UI_MFM_filter_criterion_less(c("face", 1), c("Face", 2)));
  EXPECT_TRUE(UI_MFM_filter_criterion_less(c("Face", 9), c("face", 1)));
  EXPECT_FALSE(UI_MFM_filter_criterion_less(c("face", 3), c("face", 3))) << "irreflexive";
}

// The order is a strict weak order over criteria whose texts differ in case
// and whose tags differ (the triple "face" 1, "Face" 2, "face" 3 broke
// transitivity of equivalence before), so sorting many of them is defined:
// every pair is checked for irreflexivity and asymmetry, every triple for
// transitivity, and a sort yields the order.
TEST(FilterCriterionOrder, IsAStrictWeakOrderSoSortingManyCriteriaIsDefined) {
  const char* const kTexts[] = {"face", "Face", "FACE", "fAce", "edge", "Edge", "face ", "faces", "", "B", "a"};
  std::vector<UI_MFM_filter_criterion_t> all;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 60; ++i) {
    seed = seed * 1103515245u + 12345u;
    UI_MFM_filter_criterion_t k;
    k.display_text = kTexts[(seed >> 8) % std::size(kTexts)];
    k.object_tag = (seed >> 20) % 5 == 0 ? 0xFFFFFFF0u + (seed & 7u) : (seed >> 16) % 7;
    all.push_back(k);
  }
  const auto less = UI_MFM_filter_criterion_less;
  const auto equivalent = [&](const auto& x, const auto& y) { return !less(x, y) && !less(y, x); };
  for (const auto& a : all) {
    EXPECT_FALSE(less(a, a)) << a.display_text;
    for (const auto& b : all) {
      if (less(a, b)) {
        EXPECT_FALSE(less(b, a)) << a.display_text << " / " << b.display_text;
      }
      for (const auto& c : all) {
        if (less(a, b) && less(b, c)) {
          EXPECT_TRUE(less(a, c));
        }
        if (equivalent(a, b) && equivalent(b, c)) {
          EXPECT_TRUE(equivalent(a, c));
        }
      }
    }
  }
  std::vector<UI_MFM_filter_criterion_t> sorted = all;
  std::sort(sorted.begin(), sorted.end(), less);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less));
  // Equivalent criteria are equal in text and tag: the order leaves no tie.
  for (std::size_t i = 1; i < sorted.size(); ++i)
    if (equivalent(sorted[i - 1], sorted[i])) {
      EXPECT_EQ(sorted[i - 1].display_text, sorted[i].display_text);
      EXPECT_EQ(sorted[i - 1].object_tag, sorted[i].object_tag);
    }
  // Ignoring case comes first: every "edge" comes before every "face".
  const auto first_face = std::find_if(sorted.begin(), sorted.end(), [](const auto& k) {
    return k.display_text == "face" || k.display_text == "Face";
  });
  EXPECT_TRUE(std::none_of(first_face, sorted.end(), [](const auto& k) {
    return k.display_text == "edge" || k.display_text == "Edge";
  }));
}

// The criteria every selected type shares, in the editor's order: a
// criterion is shared when another list has one of the same text and tag;
// one listed twice counts as often as each list has it, its copy the first
// list's (its first occurrence first); criteria without text are never
// listed; what is answered is not marked selected.
TEST(FilterCommonCriteria, SharedByTextAndTagInTheEditorsOrderFromTheFirstList) {
  auto c = [](const char* text, tag_t tag, double value = 0) {
    UI_MFM_filter_criterion_t k;
    k.display_text = text;
    k.object_tag = tag;
    k.real_value = value;
    k.selected = true;
    return k;
  };
  const std::vector<UI_MFM_filter_criterion_t> holes = {
      c("DEPTH == 2", 0, 1), c("depth == 1", 0, 2), c("DEPTH == 1", 0, 3), c("", 0, 4),
      c("FACE", 7, 5),       c("FACE", 7, 6),       c("FACE", 8, 7)};
  const std::vector<UI_MFM_filter_criterion_t> pockets = {c("FACE", 7, 10), c("DEPTH == 1", 0, 11), c("", 0, 12),
                                                          c("depth == 1", 5, 13), c("DEPTH == 2", 0, 14),
                                                          c("FACE", 8, 15), c("WIDTH < 3", 0, 16)};
  const std::vector<UI_MFM_filter_criterion_t> slots = {c("FACE", 8, 20), c("DEPTH == 2", 0, 21)};
  auto rows = [](const std::vector<UI_MFM_filter_criterion_t>& criteria) {
    std::vector<std::string> out;
    for (const auto& k : criteria) {
      out.push_back(k.display_text + "/" + std::to_string(k.object_tag) + "/" + std::to_string(int(k.real_value)));
      EXPECT_FALSE(k.selected) << k.display_text;
    }
    return out;
  };
  using ::testing::ElementsAre;
  EXPECT_THAT(rows(UI_MFM_filter_common_criteria({&holes, &pockets})),
              ElementsAre("DEPTH == 1/0/3", "DEPTH == 2/0/1", "FACE/7/5", "FACE/8/7"));
  EXPECT_THAT(rows(UI_MFM_filter_common_criteria({&pockets, &holes})),
              ElementsAre("DEPTH == 1/0/11", "DEPTH == 2/0/14", "FACE/7/10", "FACE/8/15"));
  EXPECT_THAT(rows(UI_MFM_filter_common_criteria({&holes, &pockets, &slots})),
              ElementsAre("DEPTH == 2/0/1", "FACE/8/7"));
  // One type alone: its own criteria with text, sorted (equal ones in their order).
  EXPECT_THAT(rows(UI_MFM_filter_common_criteria({&holes})),
              ElementsAre("DEPTH == 1/0/3", "depth == 1/0/2", "DEPTH == 2/0/1", "FACE/7/5", "FACE/7/6", "FACE/8/7"));
  EXPECT_TRUE(UI_MFM_filter_common_criteria({&holes, nullptr}).empty()) << "a type without settings shares nothing";
  EXPECT_TRUE(UI_MFM_filter_common_criteria({nullptr, &holes}).empty());
  EXPECT_TRUE(UI_MFM_filter_common_criteria({}).empty());
  const std::vector<UI_MFM_filter_criterion_t> none;
  EXPECT_TRUE(UI_MFM_filter_common_criteria({&holes, &none}).empty());
}

// The shared criteria follow the editor's order however the texts differ:
// only after many equal characters, only in case (within the first
// characters or after them), after a NUL (which ends the text ignoring case
// but not byte by byte), or not at all (then by tag, then in list order).
// Checked against the order itself over many such texts, one list alone
// and two lists that share some of them.
TEST(FilterCommonCriteria, FollowTheEditorsOrderForLongCaseOnlyAndNulDifferences) {
  std::mt19937 random(7);
  const std::string letters("aAbB\0", 5);
  auto text_of = [&] {
    const std::size_t length = 12 + random() % 9;  // around the first 16 characters
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
      text += i < 10 && random() % 4 != 0 ? 'a' : letters[random() % letters.size()];
    return text;
  };
  auto criterion = [](std::string text, tag_t tag, int value) {
    UI_MFM_filter_criterion_t k;
    k.display_text = std::move(text);
    k.object_tag = tag;
    k.real_value = value;
    return k;
  };
  std::vector<UI_MFM_filter_criterion_t> first;
  std::vector<UI_MFM_filter_criterion_t> second;
  for (int i = 0; i < 1500; ++i) {
    first.push_back(criterion(text_of(), tag_t(random() % 3), i));
    const UI_MFM_filter_criterion_t& k = first.back();
    if (i % 3 == 0) second.push_back(criterion(k.display_text, k.object_tag, 10000 + i));
    if (i % 5 == 0) second.push_back(criterion(text_of(), tag_t(random() % 3), 20000 + i));
    if (i % 7 == 0) first.push_back(criterion(k.display_text, k.object_tag, 30000 + i));  // listed twice
  }
  std::shuffle(second.begin(), second.end(), random);
  auto in_order = [](std::vector<UI_MFM_filter_criterion_t> list) {
    std::stable_sort(list.begin(), list.end(), UI_MFM_filter_criterion_less);
    return list;
  };
  auto values = [](const std::vector<UI_MFM_filter_criterion_t>& list) {
    std::vector<int> out;
    for (const auto& k : list) out.push_back(int(k.real_value));
    return out;
  };
  const std::vector<UI_MFM_filter_criterion_t> first_sorted = in_order(first);
  const std::vector<UI_MFM_filter_criterion_t> second_sorted = in_order(second);
  EXPECT_EQ(values(UI_MFM_filter_common_criteria({&first})), values(first_sorted));
  std::vector<UI_MFM_filter_criterion_t> shared;
  std::set_intersection(first_sorted.begin(), first_sorted.end(), second_sorted.begin(), second_sorted.end(),
                        std::back_inserter(shared), UI_MFM_filter_criterion_less);
  ASSERT_GT(shared.size(), 400u) << "the lists share a third of the first";
  EXPECT_EQ(values(UI_MFM_filter_common_criteria({&first, &second})), values(shared));
}

// Characters around the letters fold as the library folds them: those
// between the capitals and the small letters ("[", "_", "`") and bytes
// past 127 sort by their folded values, in short and long lists (a long
// list is sorted by its packed prefixes first).
TEST(FilterCommonCriteria, FoldPunctuationAndHighBytesAsTheEditorsOrder) {
  const std::string alphabet("zZ[_`a\xC4\xE4\x80\xFF", 10);
  for (const int count : {40, 900}) {
    std::mt19937 random(static_cast<std::uint32_t>(count));
    std::vector<UI_MFM_filter_criterion_t> list;
    for (int i = 0; i < count; ++i) {
      UI_MFM_filter_criterion_t k;
      for (std::size_t c = 0, length = 3 + random() % 16; c < length; ++c) k.display_text += alphabet[random() % 10];
      k.real_value = i;
      list.push_back(std::move(k));
    }
    std::vector<UI_MFM_filter_criterion_t> sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(), UI_MFM_filter_criterion_less);
    std::vector<int> expected;
    for (const auto& k : sorted) expected.push_back(int(k.real_value));
    std::vector<int> got;
    for (const auto& k : UI_MFM_filter_common_criteria({&list})) got.push_back(int(k.real_value));
    EXPECT_EQ(got, expected) << count << " criteria";
  }
}

class RingTypesTest : public mfnav_testing::MfNavTest {};

TEST_F(RingTypesTest, FiveCommonEntriesThenTypesByFirstOccurrenceWithAttributesUniqueIgnoringCase) {
  features.holes[0]->AddAttribute("Diameter", ZQS::Cam::kAttributeReal);
  features.holes[1]->AddAttribute("DIAMETER", ZQS::Cam::kAttributeInteger);
  features.holes[1]->AddAttribute("depth", ZQS::Cam::kAttributeReal);
  features.pocket->AddAttribute("Floor", ZQS::Cam::kAttributeText);
  MFM_create_feature("HOLE", "HOLE_5");
  CMEM_pool_s* pool = CMEM_private_create_pool("types", 128);
  std::vector<UI_MFM_filter_type_t*> types;
  UI_MFM_filter_build_ring_types(pool, types);
  std::vector<std::string> names;
  for (const UI_MFM_filter_type_t* t : types) names.push_back(t->name);
  ASSERT_EQ(names.size(), 7u);
  EXPECT_THAT(names, ::testing::ElementsAre("Operation Status", "Overridden", "Direction", "Geometry", "Number of Axes",
                                            "HOLE", "POCKET"));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(types[static_cast<std::size_t>(i)]->features.empty());
  EXPECT_EQ(types[5]->features.size(), 5u);
  const std::vector<std::pair<std::string, int>> hole(types[5]->attributes.begin(), types[5]->attributes.end());
  EXPECT_THAT(hole, ::testing::ElementsAre(std::pair<std::string, int>("depth", ZQS::Cam::kAttributeReal),
                                           std::pair<std::string, int>("Diameter", ZQS::Cam::kAttributeReal)));
  EXPECT_THAT(types[6]->features, ::testing::ElementsAre(features.pocket));
  EXPECT_TRUE(host::pool_owns(pool, types[6]));
  // Without a CAM session only the common entries are made.
  UI_ZID_art_session(nullptr);
  std::vector<UI_MFM_filter_type_t*> common;
  UI_MFM_filter_build_ring_types(pool, common);
  EXPECT_EQ(common.size(), 5u);
  CMEM_private_delete_pool(pool);
}

}  // namespace mfnav_filter_test
