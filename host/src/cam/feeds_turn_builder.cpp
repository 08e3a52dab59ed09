/*
 * Creates, commits and deletes turning feed rate builders, and counts each of these steps in
 * per-context state. Create makes the object through the object factory and loads its options from
 * the PARAM; Commit writes them back once. Deletion can come from the update, through a handler
 * added when the state is constructed.
 */
#include "host/cam/feeds_turn_builder.hpp"

#include "host/context.hpp"
#include "host/geom/update.hpp"
#include "host/om/object_model.hpp"

namespace {

using ZQS::CamBuilder::FeedsTurnBuilder;

// The update deletes a builder logged for deletion.
void delete_logged_feeds_builder(tag_t tag) {
  // The cast filters the tags: one that belongs to another kind of object gives null and is left
  // alone.
  if (auto* builder = dynamic_cast<FeedsTurnBuilder*>(OM_ask_object_of_tag(tag))) OM_delete_object(builder);
}

struct FeedsTurnBuilderState {
  FeedsTurnBuilderState() { host::geom::add_delete_handler(delete_logged_feeds_builder); }
  host::cam::FeedsTurnBuilderCounts counts;
};

host::cam::FeedsTurnBuilderCounts& feeds_turn_builder_state() {
  return host::context().slot<FeedsTurnBuilderState>().counts;
}

// Initialising this constant registers the class, which has to happen before Create asks the
// object factory for it by class id.
const bool kFeedsTurnBuilderRegistered = [] {
  OM_register_host_class(CAM_CLASS_FEEDS_TURN_BUILDER, "ZQS::CamBuilder::FeedsTurnBuilder",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<FeedsTurnBuilder>,
                         ZQS::OM::size_of_class<FeedsTurnBuilder>);
  return true;
}();

}  // namespace

namespace ZQS::CamBuilder {

FeedsTurnBuilder::~FeedsTurnBuilder() { ++feeds_turn_builder_state().deleted; }

void FeedsTurnBuilder::Init(PARAM* param) { host::cam::read_turn_feedrate_opts(param, &options_); }

int FeedsTurnBuilder::Commit() {
  // Answers 1 when there is nothing to write, either because Init loaded no options or because an
  // earlier Commit took them; 0 means this call wrote them.
  if (committed_ || !options_.loaded) return 1;
  committed_ = true;
  host::cam::write_turn_feedrate_opts(options_);
  ++feeds_turn_builder_state().committed;
  return 0;
}

FeedsTurnBuilder* FeedsTurnBuilderFactory::Create(PARAM* param) {
  if (!param) return nullptr;
  ++feeds_turn_builder_state().created;  // also hands the update its deletion of builders
  auto* builder = static_cast<FeedsTurnBuilder*>(
      ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_FEEDS_TURN_BUILDER, ZQS::OM::kObjectMemory));
  builder->Init(param);
  return builder;
}

}  // namespace ZQS::CamBuilder

const host::cam::FeedsTurnBuilderCounts& host::cam::feeds_turn_builder_counts() { return feeds_turn_builder_state(); }
