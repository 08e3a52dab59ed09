// The help context stack: the help key opens the page of the context on top.
#pragma once

#include <string>
#include <vector>

void HELP_push_context(const char* context);
void HELP_pop_context();

namespace host {

// The context on top of the stack, empty when none is pushed.
std::string help_current_context();
const std::vector<std::string>& help_stack();

}  // namespace host
