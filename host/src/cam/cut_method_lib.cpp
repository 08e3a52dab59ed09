/*
 * Finds cut methods in a library and keeps one object per name, so repeated requests get the same
 * pointer. The query in retrieve matches all records, and the wanted reference is picked out of
 * the result rows. Libraries and objects are owned by maps in the context's slot.
 */
#include "host/cam/cut_method_lib.hpp"

#include <map>
#include <memory>
#include <string>

#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace {

constexpr const char* kAllRecords = "[1] == [1]";
constexpr std::size_t kNameText = 1;  // a record's texts: reference, name, ...

struct CutMethodState {
  // The maps hold pointers, so an object handed out stays at its address while further entries are
  // added.
  std::map<tag_t, std::unique_ptr<ZQS::CUTMTHD_lib>> libraries;  // by part
  std::map<std::string, std::unique_ptr<ZQS::PARAM>> objects;    // by name
  bool fail = false;
};
CutMethodState& cut_method_lib_state() { return host::context().slot<CutMethodState>(); }

}  // namespace

namespace ZQS {

PARAM* CUTMTHD_lib::retrieve(LIB_interpreter_s* context, const char* libref, const char* name, int) {
  if (!context || !libref || !*libref || cut_method_lib_state().fail) return nullptr;
  LIB_database_s* database = context->ask_database();
  LIB_query_ptr query = QRY_transFactory::transient_query(kAllRecords);
  std::unique_ptr<LIB_result_s> result = context->run_query(database, query.get());
  for (const auto& row : result->rows) {
    if (row.empty() || row.front() != libref) continue;
    const std::string own = row.size() > kNameText ? row[kNameText] : row.front();
    // A name from the caller wins over the record's own, and a record without a name text goes by
    // its reference. An object already held under the chosen name is returned as it is.
    const std::string object_name = name && *name ? std::string(name) : own;
    auto& object = cut_method_lib_state().objects[object_name];
    if (!object) object = std::make_unique<PARAM>(object_name, CAM_CLASS_CUT_METHOD);
    return object.get();
  }
  return nullptr;
}

CUTMTHD_lib* CUTMTHD_libFactory::no_retrieve(tag_t part) {
  if (part == NULL_TAG) return nullptr;
  auto& library = cut_method_lib_state().libraries[part];
  if (!library) library = std::make_unique<CUTMTHD_lib>(part);
  return library.get();
}

}  // namespace ZQS

namespace host::cam {

void fail_cut_method_retrieve(bool fail) { cut_method_lib_state().fail = fail; }

ZQS::PARAM* find_cut_method_object(const std::string& name) {
  auto it = cut_method_lib_state().objects.find(name);
  return it == cut_method_lib_state().objects.end() ? nullptr : it->second.get();
}

}  // namespace host::cam
