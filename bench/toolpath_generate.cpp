// Generating one operation's tool path through the navigator's generate
// command (the core's generation with the library's callback answering it)
// at 10^5 to 10^6 events; the cost and the heap per event should stay the
// same at every size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/om/object_model.hpp"
#include "host/ring.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_setup_generate.hpp"
#include "platform/ring.hpp"
#include "sample_setup.hpp"
#include "toolpath_bench.hpp"

namespace {

constexpr double kStepoverPercent = 0.1;
constexpr double kPocketDepth = 10.0;

class Generation {
 public:
  Generation() : host_(ui_) {
    ui_.setRecording(false);
    session_.ui_setup = &sample_->record();
    UI_ZID_art_session(&session_);
    app_ = ZQS::UI_ONT_appFactory::create(&sample_->setup());
    ont_ = app_->Ask_UI_ONT();
    sample_->record().ont = ont_;
    host::cam::generate_options().confirm_at_end = false;
    operation_ = sample_->objects().cavity_mill;
    operation_->set_real(PARAM_ATT_STEPOVER_PERCENT, kStepoverPercent);
  }
  ~Generation() {
    sample_->record().ont = nullptr;
    OM_delete_object(app_);
    UI_ZID_art_session(nullptr);
    sample_.reset();
  }
  Generation(const Generation&) = delete;
  Generation& operator=(const Generation&) = delete;

  // Sets the depth per cut so that the path holds about `events` events.
  void aim_at(long events) {
    operation_->set_real(PARAM_ATT_DEPTH_PER_CUT, kPocketDepth);
    generate();
    const double per_level = static_cast<double>(OPR_ask_tool_path(operation_)->size());
    const double levels = std::max(1.0, std::round(static_cast<double>(events) / per_level));
    operation_->set_real(PARAM_ATT_DEPTH_PER_CUT, kPocketDepth / levels);
  }
  void generate() {
    platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
    RING_append(ring.get(), RING_KIND_OBJECT, operation_);
    UI_SETUP_path_generate(ont_, ring.get());
    UNDO_ZQ_delete_all_marks();
  }
  std::size_t events() const { return OPR_ask_tool_path(operation_)->size(); }

 private:
  host::ScriptedDriver ui_;
  host::ScopedHost host_;
  std::unique_ptr<host::testing::SampleSession> sample_ = std::make_unique<host::testing::SampleSession>();
  UI_ZID_arssion_s session_{};
  ZQS::UI_ONT_app* app_ = nullptr;
  UI_ONT_s* ont_ = nullptr;
  PARAM* operation_ = nullptr;
};

void BM_GenerateToolPath(benchmark::State& state) {
  Generation generation;
  const bench_heap::PeakGrowth heap;
  generation.aim_at(state.range(0));
  // Twice before timing (the path and the one it replaces): each size is
  // timed regenerating a path of its own size, as the small sizes are over
  // their many iterations, not making its first ones (whose fresh memory
  // costs a page fault per page and would weigh on the large sizes, timed
  // for an iteration or two).
  generation.generate();
  generation.generate();
  for (auto _ : state) generation.generate();
  toolpath_bench::report_events(state, generation.events(), heap);
}
BENCHMARK(BM_GenerateToolPath)->Apply(toolpath_bench::event_sizes);

}  // namespace
