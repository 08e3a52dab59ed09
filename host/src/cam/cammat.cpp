/*
 * Looks up a material in the library database by its reference and turns it into a part material
 * object. It also keeps one CAMMAT_part_lib for each part that asked for it, held in the host
 * context.
 */
#include "host/cam/cammat.hpp"

#include <map>
#include <memory>
#include <string>

#include "host/cam/feeds.hpp"
#include "host/cam/library.hpp"
#include "host/context.hpp"

namespace {

// A condition true for any record: the query fetches them all, and retrieve compares the
// references itself.
constexpr const char* kAllRecords = "[1] == [1]";
constexpr std::size_t kNameText = 1;  // a record's texts: reference, material name, description

struct CammatState {
  std::map<tag_t, std::unique_ptr<ZQS::CAMMAT_part_lib>> libraries;  // by part
};
CammatState& cammat_state() { return host::context().slot<CammatState>(); }

}  // namespace

namespace ZQS {

PARAM* CAMMAT_part_lib::retrieve(LIB_interpreter_s* context, const char* libref, const char* name, int) {
  if (!context || !libref || !*libref) return nullptr;
  LIB_database_s* database = context->ask_database();
  LIB_query_ptr query = QRY_transFactory::transient_query(kAllRecords);
  std::unique_ptr<LIB_result_s> result = context->run_query(database, query.get());
  for (const auto& row : result->rows) {
    if (row.empty() || row.front() != libref || row.size() <= kNameText) continue;
    // A name given by the caller wins over the record's own, though a row too short to hold a name
    // has already been passed over.
    const std::string material = name && *name ? std::string(name) : row[kNameText];
    return host::cam::part_material_object(material);
  }
  return nullptr;
}

CAMMAT_part_lib* CAMMAT_part_libFactory::no_retrieve(tag_t part) {
  if (part == NULL_TAG) return nullptr;
  // The map entry is made empty on first use and filled below. The map keeps ownership, so later
  // calls for the part return the same pointer.
  auto& library = cammat_state().libraries[part];
  if (!library) library = std::make_unique<CAMMAT_part_lib>(part);
  return library.get();
}

}  // namespace ZQS

tag_t CONTEXT_ask_work_part() { return PART_ask_work_part(); }
