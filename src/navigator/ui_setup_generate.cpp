// The generate commands: foreground generation as one undo step, background
// generation through the concurrent process manager (polled by the
// library's listener, which refreshes each operation's row once its process
// ended), and stopping it.
#include "navigator/ui_setup_generate.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/application.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/event_loop.hpp"
#include "navigator/ui_inspont_commands.hpp"
#include "navigator/ui_inspont_session.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_parallel_generate.hpp"
#include "navigator/ui_setup_edit_guards.hpp"
#include "platform/guards.hpp"

namespace {

constexpr const char* kPoolName = "generate tool paths";
constexpr const char* kMarkName = "Generate Tool Paths";
// Marks are named without regard to letter case.
constexpr const char* kMarkNameToUndo = "generate tool paths";
constexpr int kVisibleMark = 0;  // visibility as the "Session" interface numbers it

ZQS::JAM::SetupOperations& generate_setup_interface(const char* name) {
  auto* found = dynamic_cast<ZQS::JAM::SetupOperations*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
  if (!found) ERROR_internal(__FILE__, __LINE__, std::string("the interface \"") + name + "\" is not offered");
  return *found;
}

// The callback of the list, with the generate command's keep flag.
void generate_list_cb(int reason, const void* call_data, void* client_data) {
  UI_SETUP_generate_cb(reason, static_cast<UI_SETUP_generate_record_s*>(const_cast<void*>(call_data)),
                       static_cast<bool*>(client_data));
}

// The registration lasts for one generation, however it ends.
class GenerateRegistration {
 public:
  explicit GenerateRegistration(bool* keep) {
    const int reason = CALLBACK_ask_reason_number(CALLBACK_SETUP_GENERATE_TOOL_PATHS);
    if (reason > 0) handle_ = CALLBACK_add_function(reason, generate_list_cb, keep);
  }
  ~GenerateRegistration() {
    if (handle_) CALLBACK_remove_function(handle_);
  }
  GenerateRegistration(const GenerateRegistration&) = delete;
  GenerateRegistration& operator=(const GenerateRegistration&) = delete;

 private:
  CALLBACK_handle_t handle_ = nullptr;
};

// ---- foreground ------------------------------------------------------------------

void generate_in_foreground(UI_ONT_s* ont, tag_t setup, const std::vector<tag_t>& tags, const bool& keep) {
  UI_SESSION_set_undo_mark(kVisibleMark, kMarkName);
  if (ZQS::Cam::InspectionApplication::IsInspectionApplication()) {
    // The inspection application generates the selected operations but its
    // locked paths, then brings the sensors of the paths up to date.
    int count = 0;
    unsigned* paths = nullptr;
    UI_INSPONT_update_path_ops(ont, &count, &paths);
    const std::unique_ptr<unsigned, decltype(&std::free)> owned(paths, &std::free);
    if (count > 0) {
      generate_setup_interface("CAM.InspectionSetup").Generate(setup, count, paths);
      UI_INSPONT_update_sensor_ops(ont);
    }
  } else {
    generate_setup_interface("CAM.CAMSetup").Generate(setup, static_cast<int>(tags.size()), tags.data());
  }
  if (keep) return;
  UI_SESSION_undo_to_mark(0, kMarkNameToUndo);
  UI_SESSION_delete_undo_mark(0, kMarkNameToUndo, false);
}

int generate_selection(UI_ONT_s* ont, bool background) {
  if (!ont) return 0;
  PARAM* reveal = nullptr;
  {
    ui_setup_edit::SelectionRing selection(UI_ONT_ask_selected_nodes(ont));
    RING_header_s* ring = selection.get();
    if (!ring) return 0;
    PARAM* last_selected = UI_ONT_ask_last_selected_node(ont);
    UI_SETUP_generate_objects(ont, ring, background);
    // The last selected object, when it was generated; else the ring's last.
    const std::vector<PARAM*> objects = UI_ONT__ring_objects(ring);
    if (!objects.empty()) reveal = objects.back();
    if (last_selected && std::find(objects.begin(), objects.end(), last_selected) != objects.end())
      reveal = last_selected;
  }
  if (ZQS::CamUI::MfNavApp* features = UI_CAM_ask_MFN()) features->Update();
  if (UI_ONT_s* navigator = UI_CAM_ask_navigation()) {
    UPDATE_do_update_hidden();
    UI_ONT_refresh_all_trees(navigator);
    if (reveal) UI_ONT_make_node_visible(navigator, reveal);
  }
  return 1;
}

}  // namespace

int UI_SETUP_generate_objects(UI_ONT_s* ont, RING_header_s* ring, bool background) {
  const SETUP* setup = SETUP_ask_current_setup();
  if (!ring || !ont) return 0;
  platform::PoolGuard pool(kPoolName);
  if (ring->count == 0 || !ring->first) return 1;
  const std::vector<PARAM*> objects = UI_ONT__ring_objects(ring);
  std::vector<tag_t> tags;
  for (PARAM* object : objects) tags.push_back(object ? object->GetTag() : 0);
  const tag_t setup_tag = setup ? setup->tag() : 0;

  bool keep = true;
  GenerateRegistration registration(&keep);
  if (background) {
    // The library's poller listens to the processes (one poll each) and
    // refreshes an operation's row when its process finished or stopped it.
    UI_PARALLEL_GENERATE_register();
    generate_setup_interface("CAM.CAMSetup").BackgroundGenerate(setup_tag, static_cast<int>(tags.size()), tags.data());
  } else {
    generate_in_foreground(ont, setup_tag, tags, keep);
  }
  return 1;
}

int UI_SETUP__path_generate(UI_ONT_s* ont) { return generate_selection(ont, false); }
int UI_SETUP__path_background_generate(UI_ONT_s* ont) { return generate_selection(ont, true); }

int UI_SETUP_path_generate(UI_ONT_s* ont, RING_header_s* ring) {
  if (!ont || !ring) return 0;
  return UI_SETUP_generate_objects(ont, ring, false);
}

int UI_SETUP__path_stop_background_generate(UI_ONT_s* ont) {
  if (!ont) return 0;
  ui_setup_edit::SelectionRing selection(UI_ONT_ask_selected_nodes(ont));
  if (!selection.get()) return 0;
  platform::PoolGuard pool(kPoolName);
  const std::vector<PARAM*> objects = UI_ONT__ring_objects(selection.get());
  auto** array = static_cast<PARAM**>(CMEM_ALLOC(pool.get(), std::max<std::size_t>(objects.size(), 1) * sizeof(PARAM*)));
  std::copy(objects.begin(), objects.end(), array);
  if (CAM_process_manager* manager = CAM_ask_process_manager())
    manager->stop(static_cast<int>(objects.size()), array);
  return 0;
}
