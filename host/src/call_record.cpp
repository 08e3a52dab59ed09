#include "host/call_record.hpp"

#include <utility>

#include "host/context.hpp"

namespace host {
namespace {
struct CallRecord {
  std::vector<std::string> calls;
};
CallRecord& record() { return context().slot<CallRecord>(); }
}  // namespace

void note_call(std::string text) {
  // Calls made with no host installed (library load, static set-up) are nobody's to read.
  if (has_context()) record().calls.push_back(std::move(text));
}
const std::vector<std::string>& noted_calls() { return record().calls; }
void clear_noted_calls() { record().calls.clear(); }
}  // namespace host
