#include "host/cam/operation.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "host/context.hpp"
#include "host/strings.hpp"

namespace {

struct OperationState {
  std::set<std::uint32_t> unavailable;
  std::set<std::pair<std::uint32_t, int>> ending_errors;
  std::map<int, std::string> code_texts;
  int unlink_preference = 0;
};

OperationState& state() { return host::context().slot<OperationState>(); }

std::uint32_t tag_of(const PARAM* object) { return object ? object->GetTag() : 0; }

}  // namespace

bool OPR_is_operation(const PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_OPR); }

bool OPR_ask_unavailable(const PARAM* operation) {
  return operation && state().unavailable.contains(tag_of(operation));
}

void OPR_set_unavailable(PARAM* operation, bool unavailable) {
  if (!operation) return;
  if (unavailable)
    state().unavailable.insert(tag_of(operation));
  else
    state().unavailable.erase(tag_of(operation));
}

int CP_ask_if_unlink_instance() { return state().unlink_preference; }
void CP_set_if_unlink_instance(int on) { state().unlink_preference = on; }

bool UDOP_ask_error_ends_dialog(const PARAM* operation, int code) {
  return state().ending_errors.contains({tag_of(operation), code});
}

void UDOP_set_error_ends_dialog(PARAM* operation, int code) { state().ending_errors.insert({tag_of(operation), code}); }

std::string ERROR_decode(int code) {
  auto it = state().code_texts.find(code);
  if (it != state().code_texts.end()) return host::translate(it->second);
  return host::translate("Error") + " " + std::to_string(code);
}

void ERROR_set_code_text(int code, std::string text) { state().code_texts[code] = std::move(text); }
