// The objects-event-set builder and its two preparing interfaces; the
// commit that gives operations and features their events.
#include <memory>

#include "host/cam/feature_filter_config.hpp"
#include "host/cam/ude_set_builder.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/om/object_model.hpp"

namespace {

// Holds one entry per commit, oldest first. The undo step of a commit relies on that order.
struct ObjectEventState {
  std::vector<host::cam::ObjectEventSet> sets;
};
// The list belongs to the current host context, so what one context commits does not show up in
// another.
ObjectEventState& object_event_state() { return host::context().slot<ObjectEventState>(); }

const bool kObjectsUdeSetRegistered = [] {
  OM_register_host_class(CAM_CLASS_OBJECTS_UDE_SET_BUILDER, "ZQS::CamBuilder::ObjectsUdeSet",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<ZQS::CamBuilder::ObjectsUdeSet>,
                         ZQS::OM::size_of_class<ZQS::CamBuilder::ObjectsUdeSet>);
  host::register_builtin_journal_interface("CAM.ObjectsUdeSet",
                                           [] { return std::make_unique<ZQS::JAM::ObjectsUdeSetInterface>(); });
  host::register_builtin_journal_interface("CAM.UdeSet", [] { return std::make_unique<ZQS::JAM::UdeSetInterface>(); });
  return true;
}();

}  // namespace

namespace ZQS::CamBuilder {
// The builder owns its event set and deletes it along with itself. The set is held by tag, so it
// is looked up first, and nothing is deleted when no UdeSet is found.
ObjectsUdeSet::~ObjectsUdeSet() {
  if (UdeSet* set = GetUdeSet()) OM_delete_object(set);
}
UdeSet* ObjectsUdeSet::GetUdeSet() const { return dynamic_cast<UdeSet*>(OM_ask_object_of_tag(ude_set)); }
}  // namespace ZQS::CamBuilder

namespace ZQS::JAM {
// The lines after the check rely on ERROR_raise not returning. A refused call therefore neither
// marks the builder as prepared nor enters the journal.
void ObjectsUdeSetInterface::Prepare(unsigned builder) {
  auto* objects = dynamic_cast<CamBuilder::ObjectsUdeSet*>(OM_ask_object_of_tag(builder));
  if (!objects) ERROR_raise(MFM_kNoBuilder, __FILE__, __LINE__, "no objects-event-set builder has the tag " + std::to_string(builder));
  objects->prepared = true;
  Record("CAM.ObjectsUdeSet.Prepare(" + std::to_string(builder) + ")");
}
// Records the call and leaves the set unchanged; there is no prepared mark here as there is for
// the objects builder.
void UdeSetInterface::Prepare(CamBuilder::UdeSet* set) {
  if (!set) ERROR_raise(MFM_kNoBuilder, __FILE__, __LINE__, "no event-set builder was given");
  Record("CAM.UdeSet.Prepare(" + std::to_string(set->GetTag()) + ")");
}
}  // namespace ZQS::JAM

namespace host::cam {
const std::vector<ObjectEventSet>& object_event_sets() { return object_event_state().sets; }
void commit_objects_ude_set(const ZQS::CamBuilder::ObjectsUdeSet& builder) {
  ObjectEventSet set{builder.operations, builder.features, builder.event_end, {}};
  // The events are copied, so deleting the builder and its set later leaves the committed entry
  // intact. Without a set the entry is still added, with no events.
  if (const ZQS::CamBuilder::UdeSet* ude = builder.GetUdeSet()) set.events = ude->events;
  ObjectEventState& state = object_event_state();
  state.sets.push_back(std::move(set));
  // Undo drops the last entry without checking which one it is, so it depends on steps being
  // undone newest first: after commits A and B, the first undo removes B and the second A. The
  // step refers to the state directly, so the state must outlive it.
  UNDO_log_action(&state, [&state] {
    if (!state.sets.empty()) state.sets.pop_back();
  });
}
}  // namespace host::cam
