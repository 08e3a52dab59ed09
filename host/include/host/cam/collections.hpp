// The CAM core's collections, through which new operations and groups are
// made from template objects of the current CAM session's option set
// (host/cam/templates.hpp), and the core's default names of new objects.
//
// "CAM.OperationCollection" (and "CAM.InspectionOperationCollection", the
// same in the inspection application) makes operations; "CAM.NCGroupCollection"
// (and "CAM.InspectionGroupCollection") makes programs, methods, tools
// (machine-tool objects: tools, heads, turrets, pockets) and geometry groups.
// Each is looked up by name (ZQS::JAM::ClassInitializer, host/journal.hpp); a
// call through the journalled lookup writes one journal line after it
// succeeded.
//
// A new object takes the template object's class, description and feature
// facts, and goes last among its parent's members (an operation last among
// the members of each of its four parents). It is recorded in the undo log,
// so that undoing to a mark set before takes it back. A new operation then
// runs the new-operation user exit (OPR_run_wjnopr, host/cam/operation.hpp)
// with the site's user library, which reports through the callback list
// "operation_creation_data".
//
// Refusals raise host::Error and make nothing: CAM_kCreateError for an
// unknown setup, parent or template object, a parent that cannot take the
// object, a name that is not valid (CAM_name_validate, letter or digit first);
// CAM_kNameExists when an object of the setup has the name (letter case
// ignored); CAM_kPartGeometry when the template needs part geometry and no
// work part is loaded. The last two also note their failure message
// (ERROR_ask_fail_message, host/error.hpp).
#pragma once

#include <string>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"
#include "host/journal.hpp"

inline constexpr int CAM_kCreateError = 1990001;
inline constexpr int CAM_kNameExists = 1990045;
inline constexpr int CAM_kPartGeometry = 1990053;

// The core's next default name of a new object of the class and subtype,
// into `name` (room for CAM_kDefaultNameSize characters): the subtype name
// when no object of the current setup has it (letter case ignored), else the
// first of subtype_1, subtype_2, ... that none has, shortened to the core's
// name length. Answers 0; CAM_kCreateError, with `name` empty, for a null or
// empty subtype or a null buffer (nothing written then).
inline constexpr int CAM_kDefaultNameSize = 133;
int CAM_ask_default_name(int class_id, const char* subtype_name, char* name);

namespace ZQS::JAM {

class OperationCollectionBase : public Interface {
 public:
  // 2: makes an operation of the template object (template, subtype) under
  // its four parents; `new_tag` receives its tag. With `name_is_default`
  // the core names it with its next default name (CAM_ask_default_name) as
  // it is made; else it takes `name`.
  virtual void CreateOperation(tag_t setup, tag_t program, tag_t method, tag_t tool, tag_t geometry,
                               const char* template_name, const char* subtype_name, bool name_is_default,
                               const char* name, tag_t* new_tag);

 protected:
  explicit OperationCollectionBase(const char* name) : name_(name) {}

 private:
  const char* name_;
};

class OperationCollection : public OperationCollectionBase {
 public:
  OperationCollection() : OperationCollectionBase("CAM.OperationCollection") {}
};

class InspectionOperationCollection : public OperationCollectionBase {
 public:
  InspectionOperationCollection() : OperationCollectionBase("CAM.InspectionOperationCollection") {}
};

// Groups, each made of the template object of its class under `parent`
// (arguments as CreateOperation). Operation numbers: 2 program, 3 method,
// 4 tool, 5 feature geometry from features, 6 geometry.
class GroupCollectionBase : public Interface {
 public:
  virtual void CreateProgram(tag_t setup, tag_t parent, const char* template_name, const char* subtype_name,
                             bool name_is_default, const char* name, tag_t* new_tag);
  virtual void CreateMethod(tag_t setup, tag_t parent, const char* template_name, const char* subtype_name,
                            bool name_is_default, const char* name, tag_t* new_tag);
  virtual void CreateTool(tag_t setup, tag_t parent, const char* template_name, const char* subtype_name,
                          bool name_is_default, const char* name, tag_t* new_tag);
  // A feature-geometry group (of a FBM_GEOM template object) made from the
  // machining features (host/cam/features.hpp): it keeps them as its
  // features. A tag that names no feature is refused (CAM_kCreateError).
  virtual void CreateFeatureGeometryGroup(tag_t setup, tag_t parent, int count, const tag_t* features,
                                          const char* template_name, const char* subtype_name,
                                          bool name_is_default, const char* name, tag_t* new_tag);
  virtual void CreateGeometry(tag_t setup, tag_t parent, const char* template_name, const char* subtype_name,
                              bool name_is_default, const char* name, tag_t* new_tag);

 protected:
  explicit GroupCollectionBase(const char* name) : name_(name) {}

 private:
  void Create(const char* method, int class_id, tag_t setup, tag_t parent, const char* template_name,
              const char* subtype_name, bool name_is_default, const char* name, tag_t* new_tag,
              const std::vector<tag_t>* features);
  const char* name_;
};

class NCGroupCollection : public GroupCollectionBase {
 public:
  NCGroupCollection() : GroupCollectionBase("CAM.NCGroupCollection") {}
};

class InspectionGroupCollection : public GroupCollectionBase {
 public:
  InspectionGroupCollection() : GroupCollectionBase("CAM.InspectionGroupCollection") {}
};

}  // namespace ZQS::JAM

namespace host::cam {
// Host side: the site's user library of the new-operation user exit ("" for
// none, the default).
void set_new_operation_user_library(const std::string& library);
}  // namespace host::cam
