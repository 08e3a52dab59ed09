#include <set>

#include "host/cam/multiple_parts.hpp"
#include "host/cam/pmi.hpp"
#include "host/context.hpp"

namespace {
struct PartsState {
  int status = 0;
  std::set<std::uint32_t> pmi;
};
PartsState& parts_state() { return host::context().slot<PartsState>(); }
}  // namespace

int MultiplePartsUtils::GetStatus() { return parts_state().status; }
void MultiplePartsUtils::SetStatus(int status) { parts_state().status = status; }

bool PMI_is_pmi(std::uint32_t tag) { return tag && parts_state().pmi.count(tag) != 0; }

namespace host::cam {
std::uint32_t create_pmi(const std::string& name) {
  (void)name;
  const std::uint32_t tag = host::new_tag();
  parts_state().pmi.insert(tag);
  return tag;
}
}  // namespace host::cam
