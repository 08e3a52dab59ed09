// The tool dialog's small, holder and profile items over stored tool values
// and typed texts from the input: stored strings of any length, segment
// counts, thickness codes, styles, hands, shank types, insert shapes and
// segment values go through load and an unchanged OK (which must write
// nothing), then typed texts and a typed segment through Add and OK (what
// is stored stays within the items' bounds).
#include "fuzz_common.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/pool.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_text_items.hpp"
#include "tools/ui_cutter_udt.hpp"

namespace {

using ZQS::PARAM;

// Reads the input front to back; past its end every value is 0.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int integer() {
    std::int32_t v = 0;
    take(&v, sizeof v);
    return v;
  }
  double real() {
    double v = 0;
    take(&v, sizeof v);
    return std::isfinite(v) ? v : 0.0;
  }
  // The next line of the rest (at most `limit` bytes).
  std::string line(std::size_t limit) {
    std::string out;
    while (at_ < size_ && data_[at_] != '\n' && out.size() < limit) out.push_back(static_cast<char>(data_[at_++]));
    if (at_ < size_) ++at_;
    return out;
  }

 private:
  void take(void* out, std::size_t n) {
    const std::size_t k = std::min(n, size_ - at_);
    if (k > 0) std::memcpy(out, data_ + at_, k);
    at_ += k;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

class ToolDialog {
 public:
  explicit ToolDialog(PARAM* tool)
      : head_(&UI_CUTTER_create_dialog(CMEM_private_create_pool("fuzz tool dialog", 1024), tool)->head) {}
  ~ToolDialog() { UI_CSTD_entry<2>(head_)(head_); }
  ToolDialog(const ToolDialog&) = delete;
  ToolDialog& operator=(const ToolDialog&) = delete;
  int run(const std::vector<int>& ids) {
    std::vector<CAM_item_id_s> list(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) UI_CSTD_set_item_id(&list[k], ids[k], "item");
    return UI_CSTD_entry<50>(head_)(head_, list.data(), static_cast<int>(list.size()), nullptr, "Tool", "Specify",
                                    nullptr);
  }

 private:
  UI_CSTD_s* head_;
};

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  camui::fuzz::Session session;
  auto tool = [](int type) {
    auto t = std::make_unique<PARAM>("FUZZ", static_cast<std::uint16_t>(CAM_CLASS_CUTTER));
    t->tool_type = type;
    return t;
  };

  // Stored values of a turning tool.
  auto turning = tool(CUTTER_TYPE_TURN);
  turning->set_int(1110, in.integer());
  turning->set_int(1071, in.integer());
  turning->set_int(1072, in.integer());
  turning->set_int(1073, in.integer());
  turning->set_int(1115, in.integer());
  turning->set_int(1051, in.integer());
  turning->set_logical(1070, (in.integer() & 1) != 0);
  // Stored profile of a user-defined mill: a count and up to 64 values per list.
  auto mill = tool(CUTTER_TYPE_USER_MILL);
  const int stored_count = in.integer();
  mill->set_int(6000, stored_count);
  const int listed = std::clamp(in.integer(), 0, 64);
  for (int attribute = 6001; attribute <= 6004; ++attribute) {
    std::vector<double> values(static_cast<std::size_t>(listed));
    for (double& v : values) v = in.real();
    mill->set_real_list(attribute, values);
  }
  double typed[4];
  for (double& v : typed) v = std::clamp(in.real(), -1e6, 1e6);
  const std::string stored_catalog = in.line(4096);
  mill->set_string(1043, stored_catalog);
  mill->set_string(1064, in.line(4096));
  const std::string typed_catalog = in.line(4096);
  const std::string typed_description = in.line(4096);

  {
    ToolDialog dialog(turning.get());
    PARAM_clear_writes();
    session.ui.ok();
    dialog.run({8070, 8094, 8096, 8097, 8098, 8099, 8100, 8101, 8102, 8057, 8095});
    require(PARAM_ask_writes().empty());
  }
  {
    ToolDialog dialog(mill.get());
    PARAM_clear_writes();
    session.ui.ok();
    dialog.run({8034, 8110, 8116});
    for (const PARAM_write_s& w : PARAM_ask_writes()) require(w.index == 1001);  // the length from the shape

    session.ui.set("Catalog Number", typed_catalog)
        .set("Description", typed_description)
        .set("(LL) Line Length", typed[0])
        .set("(LA) Line/Arc Start Angle", typed[1])
        .set("(AR) Arc Radius", typed[2])
        .set("(AS) Arc Sweep", typed[3])
        .press("Add")
        .ok();
    dialog.run({8034, 8110, 8116});
  }
  // A typed text is kept up to the buffer; typed as the field showed the
  // stored one (up to the buffer and to an ending character), the stored
  // one stays; an empty text leaves none.
  const std::string catalog = typed_catalog.substr(0, UI_CUTTER_kStringSize - 1);
  std::string shown = std::string(stored_catalog.c_str()).substr(0, UI_CUTTER_kStringSize - 1);
  if (catalog.find('\0') == std::string::npos)
    require(mill->ask_string(1043) == (catalog == shown ? stored_catalog : catalog));
  const int count = mill->ask_int(6000);
  require(count == stored_count || (count >= 0 && count <= UI_CUTTER_kMaxSegments));
  return 0;
}
