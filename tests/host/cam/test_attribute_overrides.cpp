// The features library's attribute overrides through "CAM.CAMAttribute",
// the transform setters the details panel re-frames with, and the small
// helpers it reads text with.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/cam/features.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/geom/xform.hpp"
#include "host/journal.hpp"
#include "host/strings.hpp"
#include "host_test.hpp"

namespace {

using ZQS::Cam::AttributeValue;

class AttributeOverrides : public host::testing::HostTest {};

// Follows one attribute through the journalled calls: a good write, a write of the wrong type, a
// refused removal, a real removal, and an undo across all of them.
TEST_F(AttributeOverrides, SetsAndRemovesCheckedByTypeUndoneAndRefusedWhenTold) {
  ZQS::NCFEAT* feature = MFM_ask_feature(MFM_create_feature("HOLE", "H"));
  auto* depth = dynamic_cast<ZQS::Cam::AttributeOverride*>(feature->AddAttribute("DEPTH", ZQS::Cam::kAttributeReal));
  ASSERT_NE(depth, nullptr) << "a feature's attributes are attribute-override objects";
  EXPECT_NE(depth->GetTag(), 0u);
  auto* journal = dynamic_cast<ZQS::CAM::CAMAttribute*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMAttribute"));
  ASSERT_NE(journal, nullptr);
  // Set after the attribute was added, so the undo takes back the overrides but not the attribute,
  // and depth can still be read afterwards.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "edit");
  journal->SetRealOverride(depth, 4.5);
  ASSERT_NE(depth->GetOverride(), nullptr);
  EXPECT_TRUE(depth->GetOverride()->SameAs(AttributeValue::Real(4.5)));
  // The journal line names the object by its tag. It is read straight after the call because
  // back() gives the latest entry.
  EXPECT_EQ(host::journal().back(), "CAM.CAMAttribute.SetRealOverride(" + std::to_string(depth->GetTag()) + ", 4.5)");
  try {
    // The attribute is real, so an integer must be rejected by throwing. The failure line after
    // the call is reached only if nothing was thrown.
    journal->SetIntegerOverride(depth, 3);
    ADD_FAILURE() << "an integer on a real attribute";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), MFM_kBadAttributeValue);
  }
  EXPECT_TRUE(depth->GetOverride()->SameAs(AttributeValue::Real(4.5))) << "nothing changed";
  // The code given here is the one the refused write must throw, unchanged. Passing 0 further down
  // lifts the refusal again.
  host::cam::refuse_attribute_writes(depth, 580014);
  try {
    journal->RemoveOverride(depth);
    ADD_FAILURE() << "refused";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 580014);
  }
  host::cam::refuse_attribute_writes(depth, 0);
  journal->RemoveOverride(depth);
  EXPECT_EQ(depth->GetOverride(), nullptr);
  // Gives the undo a set, a removal and another set to unwind. The result must be no override, as
  // at the mark, not the 4.5 set in between.
  journal->SetRealOverride(depth, 6.0);
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  EXPECT_EQ(depth->GetOverride(), nullptr) << "as before the mark";
  // Equality includes the type, so real 1.0 and integer 1 differ. Two unset values of the same
  // type are equal.
  EXPECT_FALSE(AttributeValue::Real(1.0).SameAs(AttributeValue::Integer(1)));
  EXPECT_TRUE(AttributeValue::Unset(1).SameAs(AttributeValue::Unset(1)));
}

// Lookup must match the whole name, exactly and by length. The names A0 to A69 test this well,
// since A1 is a prefix of A10 to A19.
TEST_F(AttributeOverrides, AFeatureFindsEachOfManyAttributesByItsExactName) {
  ZQS::NCFEAT* feature = MFM_ask_feature(MFM_create_feature("HOLE", "H"));
  EXPECT_EQ(feature->FindAttribute("DEPTH"), nullptr) << "no attributes yet";
  // Enough names that the index grows more than once, some of them
  // prefixes of others.
  constexpr int kCount = 70;
  for (int i = 0; i < kCount; ++i) feature->AddAttribute("A" + std::to_string(i), ZQS::Cam::kAttributeReal);
  ASSERT_EQ(feature->GetAttributeCount(), kCount);
  for (int i = 0; i < kCount; ++i) {
    const std::string name = "A" + std::to_string(i);
    EXPECT_EQ(feature->FindAttribute(name), feature->GetAttribute(i)) << name;
  }
  // Each of these is a near miss: A70 is one past the last name, A07 has the number of A7 but
  // other characters, a1 differs in case, and "A1 " has a trailing blank.
  for (const char* absent : {"", "A", "a1", "A70", "A07", "A1 ", "B1"}) EXPECT_EQ(feature->FindAttribute(absent), nullptr) << absent;
  // A name taken out of a longer text, not terminated where it ends.
  const std::string text = "A12A3";
  // The view covers just "A12" while the text goes on with "A3", so the lookup must respect the
  // view's length and not read up to a terminator.
  EXPECT_EQ(feature->FindAttribute(std::string_view(text).substr(0, 3)), feature->GetAttribute(12));
  EXPECT_EQ(feature->FindAttribute(std::string_view(text).substr(3)), feature->GetAttribute(3));
  // A name added again is the same attribute with the new type, in its place.
  ZQS::Cam::IAttribute* again = feature->AddAttribute("A7", ZQS::Cam::kAttributeText);
  EXPECT_EQ(again, feature->GetAttribute(7));
  EXPECT_EQ(again->GetType(), ZQS::Cam::kAttributeText);
  EXPECT_EQ(feature->GetAttributeCount(), kCount);
  EXPECT_EQ(feature->FindAttribute("A7"), again);
  // Another feature's attributes are its own.
  ZQS::NCFEAT* other = MFM_ask_feature(MFM_create_feature("HOLE", "H2"));
  // The same name with another type on a second feature must create a separate attribute and leave
  // the first feature's A7 alone.
  other->AddAttribute("A7", ZQS::Cam::kAttributeInteger);
  EXPECT_NE(other->FindAttribute("A7"), feature->FindAttribute("A7"));
  EXPECT_EQ(other->FindAttribute("A8"), nullptr);
}

TEST_F(AttributeOverrides, EachSourceIsSetAndTakenAwayOnItsOwnAndAResetTakesThemAll) {
  using ZQS::Cam::IAttribute;
  using Getter = const AttributeValue* (IAttribute::*)() const;
  using Setter = void (IAttribute::*)(std::optional<AttributeValue>);
  // Pairs each source's getter with its setter as member pointers, so the same checks run on
  // override, value and default. A new source needs just one more row in the table.
  struct Source {
    const char* name;
    Getter get;
    Setter set;
  };
  const Source sources[] = {{"override", &IAttribute::GetOverride, &IAttribute::SetOverride},
                            {"value", &IAttribute::GetValue, &IAttribute::SetValue},
                            {"default", &IAttribute::GetDefault, &IAttribute::SetDefault}};
  for (const Source& source : sources) {
    IAttribute attribute("NOTE", ZQS::Cam::kAttributeText);
    (attribute.*source.set)(AttributeValue::Text("a text longer than a short string's own room"));
    for (const Source& other : sources) {
      if (&other == &source) continue;
      EXPECT_EQ((attribute.*other.get)(), nullptr) << source.name << " set, " << other.name << " not";
    }
    ASSERT_NE((attribute.*source.get)(), nullptr) << source.name;
    EXPECT_TRUE((attribute.*source.get)()->SameAs(AttributeValue::Text("a text longer than a short string's own room")));
    // A copy holds the source of its own.
    IAttribute copy = attribute;
    (attribute.*source.set)(AttributeValue::Unset(ZQS::Cam::kAttributeText));
    // Two states must stay apart: a null pointer means the source is absent, while an unset value
    // is a source that is present but has its set flag false.
    ASSERT_NE((attribute.*source.get)(), nullptr) << "an unset value is a source that is there";
    EXPECT_FALSE((attribute.*source.get)()->set);
    (attribute.*source.set)(std::nullopt);
    EXPECT_EQ((attribute.*source.get)(), nullptr) << source.name << " taken away";
    // The copy was made before the original was changed and cleared, so finding the full text here
    // shows that the two do not share their value.
    ASSERT_NE((copy.*source.get)(), nullptr) << source.name;
    EXPECT_TRUE((copy.*source.get)()->SameAs(AttributeValue::Text("a text longer than a short string's own room")));
    // Switched off first so that the check after Reset can see it come back on. Reset also has to
    // replace the name and the type.
    copy.SetAdmitted(false);
    copy.Reset("DEPTH", ZQS::Cam::kAttributeReal);
    EXPECT_EQ(copy.GetName(), "DEPTH");
    EXPECT_EQ(copy.GetType(), ZQS::Cam::kAttributeReal);
    EXPECT_TRUE(copy.IsAdmitted());
    for (const Source& any : sources) EXPECT_EQ((copy.*any.get)(), nullptr) << "reset: no " << any.name;
  }
}

TEST_F(AttributeOverrides, TransformsTakeNewDirectionsAndPointsAndUndoPutsThemBack) {
  const double origin[3] = {1, 2, 3}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  tag_t xform = NULL_TAG;
  ASSERT_EQ(XFORM_create_doubles(NULL_TAG, origin, x, y, 1.0, &xform), 0);
  tag_t csys = NULL_TAG;
  ASSERT_EQ(CSYSTEM_xform_create(xform, 2, &csys), 0);
  // The question accepts either object: a coordinate system leads to its transform, and a
  // transform answers with itself.
  EXPECT_EQ(CSYSTEM_ask_xform(csys), xform);
  EXPECT_EQ(CSYSTEM_ask_xform(xform), xform);
  EXPECT_EQ(CSYSTEM_xform_create(csys, 2, nullptr), 1) << "a coordinate system is no transform";
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "frame");
  // The new axes are the old ones turned a quarter about Z: the cross product of (0, 1, 0) and
  // (-1, 0, 0) is (0, 0, 1), so Z is expected to stay at 1.
  const double nx[3] = {0, 1, 0}, ny[3] = {-1, 0, 0}, p[3] = {5, 0, 0}, zero[3] = {0, 0, 0};
  EXPECT_EQ(XFORM_set_xy_directions(xform, nx, ny), 0);
  EXPECT_EQ(XFORM_set_point(xform, p), 0);
  // A null direction is refused with 1, where success is 0.
  EXPECT_EQ(XFORM_set_xy_directions(xform, zero, ny), 1) << "a null direction";
  double z[3], at[3];
  XFORM_ask_z_direction(xform, z);
  XFORM_ask_point(xform, at);
  EXPECT_DOUBLE_EQ(z[2], 1.0);
  EXPECT_DOUBLE_EQ(at[0], 5.0);
  UNDO_ZQ_undo_to_mark(mark, nullptr);
  XFORM_ask_point(xform, at);
  // The array z is reused here for the X direction, so z[0] being 1 means that X is back at (1, 0,
  // 0).
  XFORM_ask_x_direction(xform, z);
  EXPECT_DOUBLE_EQ(at[0], 1.0);
  EXPECT_DOUBLE_EQ(z[0], 1.0);
  double perpendicular[3];
  const double d[3] = {0, 0, 2};
  EXPECT_EQ(VEC3_ask_perpendicular(d, perpendicular), 0);
  // A zero dot product is all that is asked. The input has length 2, and neither the length nor
  // the choice of the perpendicular is pinned down.
  EXPECT_DOUBLE_EQ(perpendicular[0] * d[0] + perpendicular[1] * d[1] + perpendicular[2] * d[2], 0.0);
  EXPECT_EQ(VEC3_ask_perpendicular(zero, perpendicular), 1);
}

// Signs, blanks, letters, an empty string and a null pointer all count as not digits, while a
// leading zero is accepted.
TEST(AllDigits, OnlyDecimalDigits) {
  struct Case {
    const char* text;
    bool digits;
  };
  for (const Case c : {Case{"0123", true}, Case{"", false}, Case{"-1", false}, Case{"+1", false}, Case{" 1", false},
                       Case{"1a", false}, Case{nullptr, false}})
    EXPECT_EQ(STR_is_all_digits(c.text), c.digits) << (c.text ? c.text : "null");
}

}  // namespace
