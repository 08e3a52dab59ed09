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
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"
#include "host/journal.hpp"
#include "host/uifw.hpp"

inline constexpr int CAM_kCreateError = 1990001;
inline constexpr int CAM_kNameExists = 1990045;
inline constexpr int CAM_kPartGeometry = 1990053;
inline constexpr int INSP_kNoFeature = 3980013;
inline constexpr int INSP_kNoSimulationMachine = 3980080;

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

// The inspection collection's own operations. The builder-creating ones
// answer 0 and the new builder's tag, or an error code (builder tag 0):
// INSP_kNoFeature when the tag names no inspection feature,
// INSP_kNoSimulationMachine when the setup has no machine for simulation
// with its part loaded. An unknown setup raises host::Error.
class InspectionOperationCollection : public OperationCollectionBase {
 public:
  InspectionOperationCollection() : OperationCollectionBase("CAM.InspectionOperationCollection") {}
  // 23: a builder of measurement paths over features, starting from `feature`.
  virtual int CreatePathsBuilder(tag_t setup, tag_t feature, tag_t* builder);
  // 26: adds the feature of that name to the measurement path (recorded in
  // the undo log). An object that is no measurement path, or an empty or
  // unknown feature name, raises host::Error and changes nothing.
  virtual void AddFeatureToPath(tag_t setup, tag_t path, const char* feature);
  // 27: a builder of collision avoidance between paths (`unused` is 0).
  virtual int CreateCollisionAvoidanceBuilder(tag_t setup, tag_t unused, tag_t* builder);
};

// "CAM.InspectionCreatePathsBuilder" 15: the features the builder makes
// paths over, replacing those it had. A tag that names no such builder
// raises host::Error.
class InspectionCreatePathsBuilder : public Interface {
 public:
  virtual void SetFeatures(tag_t builder, int count, const char* const* names);
};

// "CAM.InspectionCollisionAvoidanceBuilder" 37: the operations whose
// moves are checked, replacing those it had.
class InspectionCollisionAvoidanceBuilder : public Interface {
 public:
  virtual void SetOperations(tag_t builder, int count, const char* const* names);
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

namespace ZQS::CamBuilder {

constexpr int CAM_CLASS_INSP_PATHS_BUILDER = 125;
constexpr int CAM_CLASS_INSP_AVOIDANCE_BUILDER = 126;

// The builders behind the multi-feature path and collision-avoidance
// dialogs: what the interface library gave them, applied on the dialog's OK.
//
// The paths builder makes one measurement path per feature it was given (the
// feature it was made for when it was given none), as a new path is made:
// of the inspection template "INSP_PATH" with the core's default name, in
// the program group "INSPECTION_PATHS", the feature's method group and the
// current probe, the feature its one feature. Each creation is recorded in
// the undo log. A name that names no feature of the setup raises
// host::Error (CAM_kCreateError) before anything is made.
//
// The collision-avoidance builder checks the moves of the measurement paths
// and CMM commands it was given: each is marked checked
// (InspOperation::IsCollisionChecked, recorded in the undo log). A name that
// names no path or CMM command of the setup raises host::Error
// (CAM_kCreateError) and marks nothing.
class InspectionCreatePathsBuilder : public CamBuilder, public UIFW::IBuilderCommit {
 public:
  tag_t setup = 0;
  tag_t feature = 0;
  std::vector<std::string> features;
  int Commit() override;
};
class InspectionCollisionAvoidanceBuilder : public CamBuilder, public UIFW::IBuilderCommit {
 public:
  tag_t setup = 0;
  std::vector<std::string> operations;
  int Commit() override;
};

}  // namespace ZQS::CamBuilder

namespace host::cam {
// Host side: the site's user library of the new-operation user exit ("" for
// none, the default).
void set_new_operation_user_library(const std::string& library);
}  // namespace host::cam
