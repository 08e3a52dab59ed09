/*
 * Keeps a bounding box around the tool's positions along an operation's tool path and ties it to a
 * solid entity. Create makes at most one volume per operation, enters it in two maps in the host
 * context and logs an undo action that removes it. A step added to the part update calls Update
 * again for volumes logged as changed. The volume factory at the end is a separate instance, made
 * on demand.
 */
#include "host/cam/swept_volume.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"

namespace {

struct Volumes {
  // Owns the volumes; by_tag only points to them, so a volume must leave both maps together.
  std::map<ZQS::Tag, std::unique_ptr<ZQS::Cam::ToolPathVolume>> by_operation;
  std::map<tag_t, ZQS::Cam::ToolPathVolume*> by_tag;
  bool step_added = false;
};

Volumes& volumes() { return host::context().slot<Volumes>(); }

// The part update's step: volumes logged for update are computed again.
void update_logged_volumes() {
  Volumes& v = volumes();
  for (const host::geom::ChangedObject& logged : host::geom::last_updated_objects()) {
    if (logged.flag != UPDATE_kEntityUpdate) continue;
    auto it = v.by_tag.find(logged.object);
    if (it != v.by_tag.end()) it->second->Update();
  }
}

[[noreturn]] void refuse(const char* text) { ERROR_raise(CAM_kSweptVolumeError, __FILE__, __LINE__, text); }

}  // namespace

namespace ZQS::Cam {

ToolPathVolume::ToolPathVolume(PARAM* operation) : operation_(operation) {}

ToolPathVolume* ToolPathVolume::Create(PARAM* operation) {
  if (!OPR_is_operation(operation)) refuse("a swept volume is made for operations only");
  // An operation that has a volume gets that one back as it is, without a new Update.
  if (ToolPathVolume* existing = OPR_GetToolPathVolume(operation)) return existing;
  // The path is loaded before it is asked for, so an operation whose path is merely unloaded can
  // be swept too.
  if (OPR_is_path_unloaded(operation)) OPR_load_path(operation);
  if (!OPR_ask_tool_path(operation)) refuse("the operation has no tool path to sweep");
  if (!OPR_ask_tool(operation)) refuse("the operation has no tool to sweep");
  Volumes& v = volumes();
  // The step goes through all logged objects, so one registration per context serves every volume.
  if (!v.step_added) {
    host::geom::add_update_step(&update_logged_volumes);
    v.step_added = true;
  }
  auto volume = std::make_unique<ToolPathVolume>(operation);
  volume->tag_ = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, operation->name() + "_SWEPT_VOLUME");
  volume->Update();
  ToolPathVolume* made = volume.get();
  v.by_tag[made->tag_] = made;
  v.by_operation[operation->GetTag()] = std::move(volume);
  // Undoing the creation takes the volume and its entity away again.
  UNDO_log_action(operation, [tag = made->tag_, owner = operation->GetTag()] {
    // The tag entry goes first because erasing from by_operation destroys the volume it points to.
    Volumes& all = volumes();
    all.by_tag.erase(tag);
    all.by_operation.erase(owner);
    host::geom::delete_entity(tag);
  });
  return made;
}

// Rebuilds the box from nothing and counts the motions in cylinders_. revision_ rises even when a
// missing path or tool leaves the box at zero. With diameter 10, a motion ending at (0, 0, 0)
// gives (-5, -5, 0) to (5, 5, 10); a second ending at (20, 0, -2) widens it to (-5, -5, -2) to
// (25, 5, 10).
void ToolPathVolume::Update() {
  ++revision_;
  cylinders_ = 0;
  low_ = high_ = {};
  const CAM_tool_path* path = OPR_ask_tool_path(operation_);
  const PARAM* tool = OPR_ask_tool(operation_);
  if (!path || !tool) return;
  const double diameter = tool->ask_real(PARAM_ATT_TOOL_DIAMETER);
  const double radius = diameter / 2;
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind != PATH_EVENT_MOTION) continue;
    const host::geom::Vec3 lo{e->end.x - radius, e->end.y - radius, e->end.z};
    const host::geom::Vec3 hi{e->end.x + radius, e->end.y + radius, e->end.z + diameter};
    // The first motion sets the box; growing it from the zero corners would pull the origin into
    // it.
    if (cylinders_ == 0) {
      low_ = lo;
      high_ = hi;
    } else {
      low_ = {std::min(low_.x, lo.x), std::min(low_.y, lo.y), std::min(low_.z, lo.z)};
      high_ = {std::max(high_.x, hi.x), std::max(high_.y, hi.y), std::max(high_.z, hi.z)};
    }
    ++cylinders_;
  }
}

}  // namespace ZQS::Cam

ZQS::Cam::ToolPathVolume* OPR_GetToolPathVolume(const PARAM* operation) {
  if (!operation) return nullptr;
  Volumes& v = volumes();
  auto it = v.by_operation.find(operation->GetTag());
  return it == v.by_operation.end() ? nullptr : it->second.get();
}


namespace {
struct VolumeFactoryState {
  std::unique_ptr<ZQS::Cam::VolumeFactory> factory;
  // Counts instances made, not instances alive: get, delete and get again gives 2.
  int created = 0;
};
VolumeFactoryState& volume_factory_state() { return host::context().slot<VolumeFactoryState>(); }
}  // namespace

ZQS::Cam::VolumeFactory* ZQS::Cam::VolumeFactory::GetInstance() {
  VolumeFactoryState& s = volume_factory_state();
  if (!s.factory) {
    s.factory = std::make_unique<VolumeFactory>();
    ++s.created;
  }
  return s.factory.get();
}
bool ZQS::Cam::VolumeFactory::HasInstance() { return volume_factory_state().factory != nullptr; }
void ZQS::Cam::VolumeFactory::DeleteInstance() { volume_factory_state().factory.reset(); }
int ZQS::Cam::VolumeFactory::CreatedCount() { return volume_factory_state().created; }
