// The builder behind the dialogs of milling operations that other libraries
// build on the builder framework, as far as the interface library changes
// it: its reference tool. "CAM.MillOperationBuilder" is looked up by name
// (ZQS::JAM::ClassInitializer, host/journal.hpp); a call through the
// journalled lookup writes one journal line.
#pragma once

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"
#include "host/journal.hpp"

constexpr int CAM_CLASS_MILL_OPERATION_BUILDER = 127;

namespace ZQS::CamBuilder {

class MillOperationBuilder : public CamBuilder {
 public:
  // The reference tool the builder will give its operation (0 none).
  tag_t reference_tool = 0;
};

}  // namespace ZQS::CamBuilder

namespace ZQS::JAM {

class MillOperationBuilder : public Interface {
 public:
  // 6: the builder's reference tool (tag 0: none). A tag that names no such
  // builder, or a tool tag that names no tool, raises host::Error and
  // changes nothing.
  virtual void SetReferenceTool(tag_t builder, tag_t tool);
};

}  // namespace ZQS::JAM

// A new builder (delete it with OM_delete_object).
ZQS::CamBuilder::MillOperationBuilder* CAM_create_mill_operation_builder();
