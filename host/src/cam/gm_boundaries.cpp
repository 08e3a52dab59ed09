// Boundary objects of boundary lists and the machine data the core keeps
// with them: host/cam/cam_geometry.hpp.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/ring.hpp"

namespace {

struct BoundaryDeleter {
  void operator()(BND_boundary_s* boundary) const { BND_delete(boundary); }
};

struct BoundaryObject {
  std::unique_ptr<BND_boundary_s, BoundaryDeleter> shape;
  GM_APP_machine_data_s data;
  std::vector<GM_APP_machine_data_s> members;  // grown to the members when asked or written
};

struct Boundaries {
  std::map<std::uint32_t, BoundaryObject> objects;
  std::map<std::pair<std::uint32_t, int>, std::vector<NCGEOM_bnd_machine_data_s>> written;  // (object, type)
};

Boundaries& boundaries() { return host::context().slot<Boundaries>(); }

BoundaryObject* find(std::uint32_t tag) {
  auto it = boundaries().objects.find(tag);
  return it == boundaries().objects.end() ? nullptr : &it->second;
}

// The member records, one per member of the boundary: new members take the
// boundary's data.
std::vector<GM_APP_machine_data_s>& member_data(BoundaryObject& b) {
  const std::size_t count = static_cast<std::size_t>(BND_ask_count_members(b.shape.get()));
  if (b.members.size() != count) b.members.resize(count, b.data);
  return b.members;
}

}  // namespace

void GM_APP_init_machine_data(GM_APP_machine_data_s* data, const ZQS::PARAM*, bool defaults) {
  if (!data) return;
  *data = GM_APP_machine_data_s{};
  if (defaults) data->intol = data->outtol = GM_APP_kDefaultTolerance;
}

void GM_APP_init_prev_machine_corner_data(GM_APP_corner_data_s* corner) {
  if (corner) *corner = GM_APP_corner_data_s{};
}

std::uint32_t GM_create_boundary(const BND_plane_s& plane, const GM_APP_machine_data_s& data) {
  const std::uint32_t tag = host::new_tag();
  BoundaryObject& b = boundaries().objects[tag];
  b.shape.reset(BND_create(plane));
  b.data = data;
  return tag;
}

BND_boundary_s* GM_ask_boundary(std::uint32_t tag) {
  BoundaryObject* b = find(tag);
  return b ? b->shape.get() : nullptr;
}

GM_APP_machine_data_s* GM_APP_ask_machine_data(std::uint32_t tag, int member) {
  BoundaryObject* b = find(tag);
  if (!b) return nullptr;
  if (member < 0) return &b->data;
  std::vector<GM_APP_machine_data_s>& members = member_data(*b);
  return static_cast<std::size_t>(member) < members.size() ? &members[static_cast<std::size_t>(member)] : nullptr;
}

bool GM_item_of_list_is_bnd(const RING_node_s* node) { return CAMGEOM_ask_item_tag(node) != 0; }

int NCGEOM_write_bnd_list_of_type(ZQS::PARAM* object, const RING_header_s* list, int type,
                                  NCGEOM_item_filter_fn filter, NCGEOM_list_writer_fn list_writer,
                                  NCGEOM_item_writer_fn item_writer, void* context) {
  if (!object || !object->defines(type) || object->ask_att_type(type) != ZQS::PARAM_ATT_TAG_LIST) return -1;
  std::vector<ZQS::Tag> tags;
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (const std::uint32_t tag = CAMGEOM_ask_item_tag(n); tag && (!filter || filter(n))) tags.push_back(tag);
  if (tags.empty())
    object->remove_own(type);
  else
    object->set_tag_list(type, tags);
  if (list_writer) list_writer(list, context);
  if (item_writer)
    for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
      if (CAMGEOM_ask_item_tag(n) && (!filter || filter(n))) item_writer(n, context);
  return static_cast<int>(tags.size());
}

void GM_APP_write_list_machine_data(const RING_header_s*, void* context) {
  const auto* c = static_cast<const NCGEOM_write_context_s*>(context);
  if (!c || !c->object) return;
  boundaries().written[{c->object->GetTag(), c->type}].clear();
}

void GM_APP_write_item_machine_data(const RING_node_s* node, void* context) {
  const auto* c = static_cast<const NCGEOM_write_context_s*>(context);
  const std::uint32_t tag = CAMGEOM_ask_item_tag(node);
  BoundaryObject* b = find(tag);
  if (!c || !c->object || !b) return;
  boundaries().written[{c->object->GetTag(), c->type}].push_back({tag, b->data, member_data(*b)});
}

const std::vector<NCGEOM_bnd_machine_data_s>* NCGEOM_ask_bnd_machine_data(const ZQS::PARAM* object, int type) {
  if (!object) return nullptr;
  auto it = boundaries().written.find({object->GetTag(), type});
  return it == boundaries().written.end() ? nullptr : &it->second;
}
