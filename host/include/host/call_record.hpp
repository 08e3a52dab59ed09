// A record of host calls in the order they were made, for a test to read
// back where the order itself is the behaviour: the navigator framework's
// views, filters, commands and observed classes and objects, the selection
// service's client registrations and the main menubar's sensitivities and
// toggle changes note
// themselves here. One record per host context.
#pragma once

#include <string>
#include <vector>

namespace host {
void note_call(std::string text);
const std::vector<std::string>& noted_calls();
void clear_noted_calls();
}  // namespace host
