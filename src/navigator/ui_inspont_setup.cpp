// The operations a command of the inspection application works on: the
// paths to generate, the sensors to update and the DMIS set-up file.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/cam/application.hpp"
#include "host/cam/insp_util.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/toolpath.hpp"
#include "host/file.hpp"
#include "host/journal.hpp"
#include "host/ring.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_inspont_commands.hpp"
#include "navigator/ui_inspont_internal.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont.hpp"

namespace {

constexpr const char* kInspectionPath = "Inspection Path";
constexpr const char* kDmisTitle = "Inspection Set-up";
// Units value of the inspection output: the output's own.
constexpr int kOwnUnits = 2;

bool is_inspection_path(const PARAM* object) {
  char type[ZQS::Cam::InspTypeNameSize] = "";
  ZQS::Cam::INSP_ask_type_name(object, type);
  return std::strcmp(type, kInspectionPath) == 0;
}

// The type is tested first, so operations other than inspection paths never count as locked.
bool is_locked_path(const PARAM* object) { return is_inspection_path(object) && OPR_is_path_locked(object); }

// A name that can stand alone as a file name in a directory: no separator,
// no "." or "..", nothing unprintable.
bool is_plain_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Reading the bytes as unsigned keeps those from 0x80 up, as in UTF-8 names, from turning
  // negative and being rejected as below 0x20.
  for (unsigned char c : name)
    if (c == '/' || c < 0x20 || c == 0x7f) return false;
  return true;
}

// Copies the text with its closing zero into malloc memory, which the receiver releases with free.
// The result is null when the allocation fails.
char* copy_to_malloc(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

namespace ui_inspont {

std::vector<PARAM*> objects_of(const RING_header_s* ring) { return UI_ONT__ring_objects(ring); }

// Selected operations win. Only when there are none are the selected nodes searched for programs,
// whose operations are taken instead.
std::vector<PARAM*> selected_operations(UI_ONT_s* ont) {
  if (!ont) return {};
  const SelectedRing operations(UI_ONT_ask_selected_operations(ont));
  std::vector<PARAM*> out = objects_of(operations.get());
  if (!out.empty()) return out;
  const SelectedRing nodes(UI_ONT_ask_selected_nodes(ont));
  for (PARAM* object : objects_of(nodes.get()))
    if (NCTASK_is_program(object)) UI_ONT_build_operation_array(object, &out);
  return out;
}

// Frees the ring when the holder leaves scope, so pointers taken from it by objects_of live in
// their own vector.
SelectedRing::~SelectedRing() {
  if (ring_) UI_ONT_free_selected_nodes_ring(ring_);
}

}  // namespace ui_inspont

// Hands out the tags of the operations to generate, leaving out locked inspection paths. Both
// results are cleared first, so any early return leaves a count of 0 and a null array. Otherwise
// the array comes from malloc and the caller frees it.
void UI_INSPONT_update_path_ops(UI_ONT_s* ont, int* count, unsigned** tags) {
  if (count) *count = 0;
  if (tags) *tags = nullptr;
  if (!count || !tags) return;
  std::vector<unsigned> gathered;
  for (PARAM* op : ui_inspont::selected_operations(ont))
    if (op && !is_locked_path(op)) gathered.push_back(op->GetTag());
  if (gathered.empty()) return;
  *tags = static_cast<unsigned*>(std::malloc(gathered.size() * sizeof(unsigned)));
  // The count is set only after the allocation has succeeded, so it is never above 0 with a null
  // array.
  if (!*tags) return;
  std::memcpy(*tags, gathered.data(), gathered.size() * sizeof(unsigned));
  *count = static_cast<int>(gathered.size());
}

// Uses the same choice of operations as path generation but updates inspection paths only, locked
// ones included.
void UI_INSPONT_update_sensor_ops(UI_ONT_s* ont) {
  for (PARAM* op : ui_inspont::selected_operations(ont))
    if (op && is_inspection_path(op)) ZQS::Cam::InspUpdateSensor(op->GetTag());
}

// Writes the DMIS file and hands its path back in malloc memory. The path is assigned only at the
// very end, so the caller should set it to null beforehand to recognise the early returns.
void UI_INSPONT_setup_inspection_ops(UI_ONT_s* ont, char** path) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!ont || !path || !setup) return;
  std::vector<tag_t> tags;
  {
    const ui_inspont::SelectedRing selected(UI_ONT_ask_selected_operations(ont));
    const std::vector<PARAM*> chosen = ui_inspont::objects_of(selected.get());
    if (!chosen.empty()) {
      // Program order; of the paths only the chosen ones.
      std::vector<PARAM*> all;
      UI_ONT_build_operation_array(SETUP_ask_root(setup, UI_ONT_PROGRAM_ORDER_VIEW), &all);
      for (PARAM* op : all) {
        // Operations of other types stay in even if not chosen. With the order alignment, path 1,
        // path 2 and only path 2 chosen, the tags are those of the alignment and path 2.
        if (is_inspection_path(op) && std::find(chosen.begin(), chosen.end(), op) == chosen.end()) continue;
        tags.push_back(op->GetTag());
      }
    } else {
      // With no operation selected, the selected nodes are passed on as they are, without being
      // expanded into operations.
      const ui_inspont::SelectedRing nodes(UI_ONT_ask_selected_nodes(ont));
      for (PARAM* object : ui_inspont::objects_of(nodes.get()))
        if (object) tags.push_back(object->GetTag());
    }
  }
  // Nothing selected at all: no set-up to write.
  if (tags.empty()) return;

  const std::string user = MACH_ask_username();
  // The name becomes part of both a directory and a file name, so a separator in it would lead to
  // another place.
  if (!is_plain_file_name(user)) {
    mtErrorDialog(kDmisTitle, {"The login name \"" + user +
                                   "\" cannot name a file: the inspection set-up file was not written."});
    return;
  }
  // The user's own directory: another user of the shared temporary
  // directory can neither read the file nor plant a link in its place.
  const std::string dir = CFI_ask_temporary_directory() + "/" + user + "-inspection";
  if (CFI_make_user_directory(dir.c_str()) != 0) {
    mtErrorDialog(kDmisTitle, {"The directory \"" + dir +
                                   "\" is not the user's own: the inspection set-up file was not written."});
    return;
  }
  // For a login name "cmm1" this gives cmm1-inspection/cmm1.dmis below the temporary directory.
  const std::string file = dir + "/" + user + ".dmis";
  std::error_code ignored;
  // Clears away the file of an earlier run. This overload reports through the error code instead
  // of throwing, and the result is not needed.
  std::filesystem::remove(file, ignored);

  // Switches the encoding on for this output only. The destructor switches it off on every way
  // out, including the early return below and an exception.
  struct EncodeSensors {
    EncodeSensors() { INSP_zad_set_encode_snsdef(true); }
    ~EncodeSensors() { INSP_zad_set_encode_snsdef(false); }
  } encode;
  auto* output = dynamic_cast<ZQS::JAM::InspectionSetup*>(
      ZQS::JAM::ClassInitializer::GetUnjournalledInterface("CAM.InspectionSetup"));
  if (!output) return;
  output->Output(setup->tag(), static_cast<int>(tags.size()), tags.data(), "DMIS", file.c_str(), kOwnUnits);
  *path = copy_to_malloc(file);
}
