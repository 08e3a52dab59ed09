/*
 * Forwards moves within a setup and the creation of operations and groups to interfaces of the
 * core. Every function goes through one template that finds the interface and checks its type,
 * then calls a method on it or hands it out. Nothing is kept between calls, so the lookup is
 * repeated each time. Arguments and results pass through unchanged, and errors raised by the core
 * reach the caller because nothing here catches them.
 */
#include "operation/ui_oper_setup_journal.hpp"

#include <string>

#include "host/cam/collections.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"

namespace {

// The journalled interface of that name; an internal error when the core
// does not offer it.
template <class Interface>
Interface& journalled(const char* name) {
  // The cast gives null both for an unknown name and for an interface of another type, so one test
  // covers the two. The dereference below relies on `ERROR_internal` not returning.
  auto* found = dynamic_cast<Interface*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
  if (!found) ERROR_internal(__FILE__, __LINE__, std::string("the interface \"") + name + "\" is not offered");
  return *found;
}

// Both paste functions share this call and differ only in the interface name.
int journalled_move(const char* interface, tag_t setup, int view, int count, const tag_t* tags, tag_t reference,
                    int placement) {
  return journalled<ZQS::JAM::SetupOperations>(interface).Move(setup, view, count, tags, reference, placement);
}

}  // namespace

int UI_SETUP_journal_zid_artup_paste(tag_t setup, int view, int count, const tag_t* tags, tag_t reference,
                                     int placement) {
  return journalled_move("CAM.CAMSetup", setup, view, count, tags, reference, placement);
}

int UI_SETUP_journal_inspection_setup_paste(tag_t setup, int view, int count, const tag_t* tags, tag_t reference,
                                            int placement) {
  return journalled_move("CAM.InspectionSetup", setup, view, count, tags, reference, placement);
}

void UI_ONT__create_operation(tag_t setup, tag_t program, tag_t method, tag_t tool, tag_t geometry,
                              const char* template_name, const char* subtype_name, bool name_is_default,
                              const char* name, tag_t* new_tag) {
  journalled<ZQS::JAM::OperationCollectionBase>("CAM.OperationCollection")
      .CreateOperation(setup, program, method, tool, geometry, template_name, subtype_name, name_is_default, name,
                       new_tag);
}

void UI_ONT__create_feature_geometry_group(tag_t setup, tag_t parent, int count, const tag_t* features,
                                           const char* template_name, const char* subtype_name,
                                           bool name_is_default, const char* name, tag_t* new_tag) {
  journalled<ZQS::JAM::GroupCollectionBase>("CAM.NCGroupCollection")
      .CreateFeatureGeometryGroup(setup, parent, count, features, template_name, subtype_name, name_is_default,
                                  name, new_tag);
}

ZQS::JAM::GroupCollectionBase& UI_ONT__group_collection(const char* name) {
  return journalled<ZQS::JAM::GroupCollectionBase>(name);
}
