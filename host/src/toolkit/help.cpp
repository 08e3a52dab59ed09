/*
 * Keeps the help contexts as a stack in the context's state, where the last one pushed is current.
 * A null context is pushed as an empty string, so its pop still pairs up.
 */
#include "host/toolkit/help.hpp"

#include "../context_state.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

void HELP_push_context(const char* context) {
  host::context().state().help_stack.emplace_back(context ? context : "");
}

void HELP_pop_context() {
  auto& stack = host::context().state().help_stack;
  // Popping an empty vector is undefined, hence the early return.
  if (stack.empty()) {
    ERROR_note(__FILE__, __LINE__, "HELP_pop_context: the help context stack is empty");
    return;
  }
  stack.pop_back();
}

namespace host {

std::string help_current_context() {
  const auto& stack = context().state().help_stack;
  return stack.empty() ? std::string() : stack.back();
}

const std::vector<std::string>& help_stack() { return context().state().help_stack; }

}  // namespace host
