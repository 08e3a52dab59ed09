#include "host/legacy/boundary_module.hpp"

#include <algorithm>
#include <map>

#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/work_files.hpp"

namespace host::legacy {
namespace {

struct BoundaryModule {
  std::map<int, std::vector<tag_t>> lists;
  int next_list = 1;
  tag_t wcs = NULL_TAG;
  int batches = 0;
  int batch_depth = 0;
};
BoundaryModule& module() { return context().slot<BoundaryModule>(); }

std::vector<tag_t>* list_of(const int* list) {
  if (!list) return nullptr;
  const auto found = module().lists.find(*list);
  return found == module().lists.end() ? nullptr : &found->second;
}

}  // namespace

tag_t create_classic_boundary(const std::string& name) {
  return geom::create_entity(LEGACY_BOUNDARY_TYPE, 0, name);
}
void set_wcs_object(tag_t tag) { module().wcs = tag; }
int display_batches() { return module().batches; }
int open_entity_lists() { return static_cast<int>(module().lists.size()); }

}  // namespace host::legacy

void um081b(const int* channel, const int* type, const int* mode, int* count, int* status) {
  int written = 0;
  if (type && mode && *mode == 1) {
    for (const tag_t tag : host::geom::entities_of_type(*type, 0)) {
      const host::geom::Entity* e = host::geom::find(tag);
      if (!e) continue;
      const auto record = host::legacy_name_record(static_cast<int>(tag), *type, e->name);
      const int words = host::kNameRecordWords;
      int write_status = 0;
      WF_write_record(channel, record.data(), &words, &write_status);
      if (write_status != WF_OK) break;
      ++written;
    }
  }
  if (count) *count = written;
  if (status) *status = written == 0 ? 1 : 0;
}

void es0065(const int* code, const int range[2], tag_t* tag) {
  if (!tag) return;
  const tag_t after = code && *code == 1 ? NULL_TAG : *tag;
  const tag_t first = range ? static_cast<tag_t>(std::max(range[0], 0)) : NULL_TAG;
  const tag_t last = range && range[1] > 0 ? static_cast<tag_t>(range[1]) : ~tag_t{0};
  *tag = NULL_TAG;
  for (const tag_t t : host::geom::entities_of_type(LEGACY_BOUNDARY_TYPE, 0))
    if (t > after && t >= first && t <= last && (*tag == NULL_TAG || t < *tag)) *tag = t;
}

void es0007(const tag_t* tag, int* exists) {
  if (exists) *exists = tag && host::geom::exists(*tag) ? 1 : 0;
}

void b236(const tag_t* tag, int* status) {
  if (!status) return;
  const host::geom::Entity* e = tag ? host::geom::find(*tag) : nullptr;
  *status = e && e->type == LEGACY_BOUNDARY_TYPE ? 0 : 1;
}

void gt30b(const int*) { ++host::legacy::module().batch_depth; }

void gt30e() {
  auto& m = host::legacy::module();
  if (m.batch_depth == 0) return;
  --m.batch_depth;
  ++m.batches;
  cg009();
}

void LM_open_list(int* list) {
  auto& m = host::legacy::module();
  const int number = m.next_list++;
  m.lists[number];
  if (list) *list = number;
}

void LM_add_to_list(const int* list, const tag_t* tag) {
  std::vector<tag_t>* tags = host::legacy::list_of(list);
  if (!tags || !tag || *tag == NULL_TAG) return;
  if (std::find(tags->begin(), tags->end(), *tag) == tags->end()) tags->push_back(*tag);
}

void LM_ask_list(const int* list, int* count, const tag_t** tags) {
  const std::vector<tag_t>* held = host::legacy::list_of(list);
  if (count) *count = held ? static_cast<int>(held->size()) : 0;
  if (tags) *tags = held && !held->empty() ? held->data() : nullptr;
}

void LM_clear_list(const int* list) {
  if (std::vector<tag_t>* tags = host::legacy::list_of(list)) tags->clear();
}

void LM_close_list(const int* list) {
  if (list) host::legacy::module().lists.erase(*list);
}

tag_t WCS_ask_object() { return host::legacy::module().wcs; }
