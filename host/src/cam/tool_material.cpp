/*
 * Finds the library record whose first field equals a material reference and gives back the tag of
 * a PARAM made for it. That PARAM is kept under the reference in the host context's state, so a
 * second retrieval gives the same tag.
 */
#include "host/cam/tool_material.hpp"

#include <map>
#include <memory>

#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace {

constexpr const char* kAllRecords = "[1] == [1]";

struct ToolMaterialState {
  ZQS::CAMMAT_cutter_lib library;
  std::map<std::string, std::unique_ptr<ZQS::PARAM>> materials;  // by library reference
};
ToolMaterialState& tool_material_state() { return host::context().slot<ToolMaterialState>(); }

}  // namespace

namespace ZQS {

Tag CAMMAT_cutter_lib::retrieve(LIB_interpreter_s* interpreter, const std::string& reference) {
  // Counted before the checks, so a call without an interpreter or reference counts too.
  ++retrievals_;
  if (!interpreter || reference.empty()) return 0;
  LIB_database_s* database = interpreter->ask_database();
  LIB_query_ptr query = QRY_transFactory::transient_query(kAllRecords);
  std::unique_ptr<LIB_result_s> result = interpreter->run_query(database, query.get());
  for (const auto& row : result->rows) {
    if (row.empty() || row.front() != reference) continue;
    auto& material = tool_material_state().materials[reference];
    // A record with no second field passes the reference itself to the PARAM.
    if (!material) material = std::make_unique<PARAM>(row.size() > 1 ? row[1] : reference, CAM_CLASS_TOOL_MATERIAL);
    return material->GetTag();
  }
  return 0;
}

CAMMAT_cutter_lib* CAMMAT_cutter_libFactory::no_retrieve() { return &tool_material_state().library; }

}  // namespace ZQS
