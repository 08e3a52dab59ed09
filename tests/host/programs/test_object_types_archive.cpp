// A program linked as the host's programs are, from the static archive of
// the host's objects (which pulls in only what the program calls): the CAM
// objects it makes are typed as the part's entities, as in a program that
// loads the host's shared library.
#include <gtest/gtest.h>

#include "host/cam/events.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace {

TEST(ObjectTypesInAnArchiveProgram, CamObjectsAreTypedAsThePartsEntities) {
  host::ScriptedDriver driver;
  host::ScopedHost scoped(driver);
  ZQS::PARAM group("PROGRAM", CAM_CLASS_NCTASK, nullptr);
  group.entity_subtype = 7;
  const tag_t events = UDE_set_create({"Stop"}, 2);
  const struct {
    const char* what;
    tag_t tag;
    int answer, type, subtype;
  } rows[] = {
      {"program group", group.GetTag(), 0, ENTITY_CAM_OBJECT, 7},
      {"event set, its kind the subtype", events, 0, ENTITY_CAM_OBJECT, 2},
      {"no tag", NULL_TAG, 1, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    int type = -1, subtype = -1;
    EXPECT_EQ(RM_ask_entity_type_and_subtype(row.tag, &type, &subtype), row.answer);
    EXPECT_EQ(type, row.type);
    EXPECT_EQ(subtype, row.subtype);
  }
  UDE_set_delete(events);
}

}  // namespace
