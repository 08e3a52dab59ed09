// Customised item lists: the stored records (id and label, 136 bytes each)
// that a customised object hands to its dialog, through the item-list
// checks and the dialog's run loop, over the sample's CAVITY_MILL and its
// wire-EDM operation; the user presses OK.
#include "fuzz_common.hpp"
#include "sample_setup.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// More records than any dialog shows; the rest of an input is not read.
constexpr std::size_t kMostRecords = 24;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t count = std::min(size / sizeof(CAM_item_id_s), kMostRecords);
  std::vector<CAM_item_id_s> items(count);
  if (count > 0) std::memcpy(items.data(), data, count * sizeof(CAM_item_id_s));
  camui::fuzz::Session session("ok\n");
  host::testing::SampleSession sample;
  camui::fuzz::run_param_dialog(sample.objects().cavity_mill, items.data(), static_cast<int>(count));
  // The same records over the sample wire-EDM operation (its items by id).
  camui::fuzz::Session wedm_session("ok\n");
  host::testing::SampleSession wedm_sample;
  ZQS::PARAM* wedm = host::testing::add_sample_wire_edm(wedm_sample.setup(), wedm_sample.objects()).wedm_trim;
  camui::fuzz::run_param_dialog(wedm, items.data(), static_cast<int>(count));
  return 0;
}
