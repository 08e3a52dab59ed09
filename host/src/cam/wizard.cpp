#include "host/cam/wizard.hpp"

#include "host/toolkit/items.hpp"

namespace ZQS {

int UI_WIZD::ask_integer(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

double UI_WIZD::ask_real(const std::string& name) const {
  auto it = reals_.find(name);
  return it == reals_.end() ? 0.0 : it->second;
}

std::string UI_WIZD::ask_text(const std::string& name, int* status) const {
  auto it = texts_.find(name);
  if (status) *status = it == texts_.end() ? 1 : 0;
  return it == texts_.end() ? std::string() : it->second;
}

int UI_WIZD::edit(PARAM*) {
  ++edits_;
  return MT_ANSWER_OK;
}

}  // namespace ZQS

