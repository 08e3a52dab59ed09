// Bytes of a saved workpiece (a removal model as an operation's IPW object
// keeps it) read back into a model: whatever the bytes, the reader makes a
// whole model or none, and a model made saves back to the very same bytes.
#include "fuzz_common.hpp"
#include "host/cam/ipw_model.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  MKTK_model_s* model = MKTK_LoadModel(data, size);
  if (!model) return 0;
  const std::vector<std::uint8_t> again = MKTK_SaveModel(model);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  double lower[3], upper[3];
  MKTK_AskBox(model, lower, upper);
  MKTK_DeleteModel(model);
  return 0;
}
