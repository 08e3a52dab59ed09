#include "host/cam/custom_dialog_part.hpp"

#include <string>

#include "host/context.hpp"
#include "host/parts.hpp"

namespace {
struct CustomDialogPartState {
  std::string file;
};
CustomDialogPartState& custom_dialog_part_state() { return host::context().slot<CustomDialogPartState>(); }
}  // namespace

tag_t CAM_load_custom_dialog_part(bool* loaded_here) {
  if (loaded_here) *loaded_here = false;
  const std::string& file = custom_dialog_part_state().file;
  if (file.empty()) return NULL_TAG;
  // PART_load answers a part loaded already again: the count of loaded
  // parts tells whether this call loaded it.
  const int before = host::parts::loaded_beside_work_part();
  tag_t part = NULL_TAG;
  if (PART_load(file.c_str(), &part) != 0) return NULL_TAG;
  if (loaded_here) *loaded_here = host::parts::loaded_beside_work_part() > before;
  return part;
}

void host::cam::set_custom_dialog_part_file(std::string file) { custom_dialog_part_state().file = std::move(file); }
