// Cycles of the postprocessor: the definition file read into typed
// parameters (unknown type letters skipped), a malformed file refused with
// a message that leaves the cycles as they were, definitions made by name,
// entities holding and giving up a definition, and the recorded updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/cycles.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host_test.hpp"

namespace {

// Cases load definition text and then ask the session's postprocessor which names, labels and
// parameters it offers. The loader answers with an empty string on success and with one message
// otherwise, which is compared word for word. This sample is shared: DRILL has seven parameter
// types that are read plus one that is skipped, and TAP shows that a cycle may have no parameters.
// An entity can then take over a definition built from the loaded cycles, and the update calls are
// checked through a list the host records. Loading has to come before a definition is asked for by
// name.
constexpr const char* kTwoCycles = R"(# two cycles
cycle DRILL Standard Drill
  param d Dwell status = 1.5
  param i Steps = 3
  param b Rapid = 1
  param o Spindle = CLW | CCLW
  param s Comment = deep hole
  param x Unknown = 7
  param p Start
  param v Axis
end
cycle TAP Tapping
end
)";

class Cycles : public host::testing::HostTest {
 protected:
  // The names are asked for anew on each call, so the result shows the cycles as the latest load
  // left them.
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    ZAD_POST__ask_cycle_names(ZAD_POST_ask_session_post(), &out);
    return out;
  }
};

TEST_F(Cycles, DefinitionFileGivesNamesLabelsAndTypedParameters) {
  ASSERT_EQ(host::cam::load_cycle_definitions(kTwoCycles), "");
  const ZQS::ZAD_POST* post = ZAD_POST_ask_session_post();
  EXPECT_EQ(names(), (std::vector<std::string>{"DRILL", "TAP"}));
  EXPECT_EQ(ZAD_POST__ask_cycle_data(post, "DRILL"), "Standard Drill");
  EXPECT_EQ(ZAD_POST__ask_cycle_data(post, "TAP"), "Tapping");
  // A name that is not loaded gives an empty label, which tells it apart from a loaded cycle
  // without a label of its own.
  EXPECT_EQ(ZAD_POST__ask_cycle_data(post, "BORE"), "");

  auto drill = ZQS::PATH_udcFactory::cycle_from_def_file(nullptr, post, "DRILL");
  ASSERT_TRUE(drill);
  EXPECT_EQ(drill->name(), "DRILL");
  // The 'x' parameter gets no entry.
  ASSERT_EQ(drill->param_count(), 7);
  std::string letters;
  // Joining the type letters checks order and content at once: x stood between s and p in the
  // text, and the two are now neighbours.
  for (int k = 0; k < drill->param_count(); ++k) letters += drill->param(k)->type;
  EXPECT_EQ(letters, "dibospv");
  // The word "status" after the label makes Dwell optional, yet its status starts switched off.
  // Steps has no such word and is not optional.
  EXPECT_TRUE(drill->param(0)->optional);
  EXPECT_FALSE(drill->param(0)->status);
  EXPECT_FALSE(drill->param(1)->optional);
  EXPECT_DOUBLE_EQ(drill->param(0)->real_value, 1.5);
  EXPECT_EQ(drill->param(1)->int_value, 3);
  EXPECT_EQ(drill->param(2)->int_value, 1);
  EXPECT_EQ(drill->param(3)->options, (std::vector<std::string>{"CLW", "CCLW"}));
  // The start value of an option parameter is the first of its options, here CLW out of "CLW |
  // CCLW".
  EXPECT_EQ(drill->param(3)->text, "CLW");
  EXPECT_EQ(drill->param(4)->text, "deep hole");
  EXPECT_EQ(drill->param(5)->label, "Start");
  EXPECT_EQ(ZQS::PATH_udcFactory::cycle_from_def_file(nullptr, post, "BORE"), nullptr);

  // Each definition is a copy of the file's: editing one leaves the next as read.
  drill->set_int(1, 9);
  EXPECT_EQ(ZQS::PATH_udcFactory::cycle_from_def_file(nullptr, post, "DRILL")->param(1)->int_value, 3);
}

TEST_F(Cycles, MalformedFileIsRefusedAndChangesNothing) {
  ASSERT_EQ(host::cam::load_cycle_definitions(kTwoCycles), "");
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"param d Depth\n", "Cycle definitions, line 1: a parameter outside a cycle."},
      {"cycle A\nparam i Steps = 2.5\nend\n", "Cycle definitions, line 2: \"2.5\" is not a whole number."},
      {"cycle A\nparam d Depth = deep\nend\n", "Cycle definitions, line 2: \"deep\" is not a number."},
      {"cycle A\nparam o Mode\nend\n", "Cycle definitions, line 2: an option parameter needs its options."},
      {"cycle A\nparam o Mode = X||Y\nend\n", "Cycle definitions, line 2: an option parameter has an empty option."},
      {"cycle A\nparam d Depth maybe\nend\n", "Cycle definitions, line 2: \"maybe\" is neither \"status\" nor \"=\"."},
      {"cycle A\nparam dd Depth\nend\n", "Cycle definitions, line 2: a parameter needs a one-letter type."},
      {"cycle A\nparam p Start = 1\nend\n",
       "Cycle definitions, line 2: a point or vector parameter takes no start value."},
      {"cycle A\ncycle B\nend\n", "Cycle definitions, line 2: a cycle starts before the previous one ends."},
      {"cycle A\nend\ncycle A\nend\n", "Cycle definitions, line 3: cycle \"A\" is defined twice."},
      {"cycle A\n", "Cycle definitions, line 2: cycle \"A\" has no \"end\"."},
      {"end\n", "Cycle definitions, line 1: \"end\" without a cycle."},
      {"cycle\n", "Cycle definitions, line 1: a cycle needs a name."},
      {"drill A\n", "Cycle definitions, line 1: unknown statement \"drill\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(host::cam::load_cycle_definitions(c.text), c.message);
    EXPECT_EQ(names(), (std::vector<std::string>{"DRILL", "TAP"}));
  }
  EXPECT_EQ(host::cam::load_cycle_definition_file("/nonexistent/cycles.def"),
            "Cycle definitions: cannot read \"/nonexistent/cycles.def\".");
  EXPECT_EQ(names().size(), 2u);
  // A valid file replaces the cycles.
  EXPECT_EQ(host::cam::load_cycle_definitions("cycle BORE\nend\n"), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"BORE"}));
  // The statement gave no label, so the cycle's name serves as its label.
  EXPECT_EQ(ZAD_POST__ask_cycle_data(ZAD_POST_ask_session_post(), "BORE"), "BORE");
}

TEST_F(Cycles, EntityHoldsOneDefinitionAndIsFoundByTag) {
  ASSERT_EQ(host::cam::load_cycle_definitions(kTwoCycles), "");
  ZQS::PATH_ud_entity* entity = ZQS::PATH_ud_entityFactory::object(0, 1, false);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(PATH_ud_entity_ask(entity->GetTag()), entity);
  EXPECT_EQ(PATH_ud_entity_ask(0), nullptr);
  EXPECT_EQ(entity->definition(), nullptr);
  entity->set_definition(ZQS::PATH_udcFactory::cycle_from_def_file(entity, ZAD_POST_ask_session_post(), "DRILL"));
  ASSERT_NE(entity->definition(), nullptr);
  // Detaching passes the definition to the caller, who can still read it while the entity holds
  // none. The entity itself stays counted.
  auto old = entity->detach_definition();
  ASSERT_TRUE(old);
  EXPECT_EQ(old->name(), "DRILL");
  EXPECT_EQ(entity->definition(), nullptr);
  EXPECT_EQ(host::cam::cycle_entity_count(), 1);
}

TEST_F(Cycles, UpdatesAreRecordedInOrder) {
  ZQS::PARAM oper{"DRILLING", CAM_CLASS_HMOP};
  PARAM_udc_update_param_from_vx(&oper);
  PARAM_udc_update_vx(&oper);
  using U = host::cam::udc_update_s;
  EXPECT_EQ(host::cam::udc_updates(),
            (std::vector<U>{{U::FromVx, oper.GetTag()}, {U::ToVx, oper.GetTag()}}));
}

}  // namespace
