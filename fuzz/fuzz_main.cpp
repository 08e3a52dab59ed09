// The one fuzzing program of every reader of outside input: each target's
// entry point is compiled under the name camui_fuzz_<target>, and the program
// feeds its inputs to the target CAMUI_FUZZ_TARGET names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define CAMUI_FUZZ_TARGET(name) extern "C" int camui_fuzz_##name(const std::uint8_t* data, std::size_t size);
#include "fuzz_targets.inc"
#undef CAMUI_FUZZ_TARGET

namespace {

using FuzzEntry = int (*)(const std::uint8_t*, std::size_t);

struct FuzzTargetRow {
  std::string_view name;
  FuzzEntry entry;
};

constexpr FuzzTargetRow kFuzzTargetTable[] = {
#define CAMUI_FUZZ_TARGET(name) {#name, &camui_fuzz_##name},
#include "fuzz_targets.inc"
#undef CAMUI_FUZZ_TARGET
};

FuzzEntry chosen_fuzz_entry = nullptr;

void list_fuzz_targets() {
  for (const FuzzTargetRow& row : kFuzzTargetTable) {
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(row.name.size()), row.name.data());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const char* wanted = std::getenv("CAMUI_FUZZ_TARGET");
  if (wanted == nullptr || *wanted == '\0') {
    std::fprintf(stderr, "camui_fuzz: set CAMUI_FUZZ_TARGET to one of the targets:\n");
    list_fuzz_targets();
    std::exit(2);
  }
  for (const FuzzTargetRow& row : kFuzzTargetTable) {
    if (row.name == wanted) {
      chosen_fuzz_entry = row.entry;
      return 0;
    }
  }
  std::fprintf(stderr, "camui_fuzz: no fuzz target \"%s\"; the targets are:\n", wanted);
  list_fuzz_targets();
  std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return chosen_fuzz_entry(data, size);
}
