/*
 * Registers the milling operation builder with the object model and the journal, makes such
 * builders, and lets a journal set a builder's reference tool by tag. The registration runs while
 * statics are initialized, and the factory call at the end relies on it for its class id.
 */
#include "host/cam/mill_operation_builder.hpp"

#include <memory>
#include <string>

#include "host/cam/collections.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"

namespace {

using MillBuilder = ZQS::CamBuilder::MillOperationBuilder;

const bool kMillOperationBuilderRegistered = [] {
  OM_register_host_class(CAM_CLASS_MILL_OPERATION_BUILDER, "ZQS::CamBuilder::MillOperationBuilder",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<MillBuilder>,
                         ZQS::OM::size_of_class<MillBuilder>);
  host::register_builtin_journal_interface("CAM.MillOperationBuilder",
                                           [] { return std::make_unique<ZQS::JAM::MillOperationBuilder>(); });
  return true;
}();

[[noreturn]] void refuse(const std::string& text) { ERROR_raise(CAM_kCreateError, __FILE__, __LINE__, text); }

}  // namespace

void ZQS::JAM::MillOperationBuilder::SetReferenceTool(tag_t builder, tag_t tool) {
  auto* made = dynamic_cast<MillBuilder*>(OM_ask_object_of_tag(builder));
  if (!made) refuse("the tag " + std::to_string(builder) + " names no milling operation builder");
  // A tool of 0 skips this check and is stored as it is, so 0 clears the reference.
  if (tool && !CUTTER_is_tool(dynamic_cast<PARAM*>(OM_ask_object_of_tag(tool))))
    refuse("the tag " + std::to_string(tool) + " names no tool");
  made->reference_tool = tool;
  // Recorded only after the checks and the assignment, so a refused call leaves no journal line.
  Record("CAM.MillOperationBuilder.SetReferenceTool(" + std::to_string(builder) + ", " + std::to_string(tool) + ")");
}

ZQS::CamBuilder::MillOperationBuilder* CAM_create_mill_operation_builder() {
  return static_cast<MillBuilder*>(
      ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_MILL_OPERATION_BUILDER, ZQS::OM::kObjectMemory));
}
