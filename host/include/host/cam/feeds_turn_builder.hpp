// The builder behind the turning feeds and speeds builder dialog
// "ZQS::CamUI::FeedsTurn": the turning feed options of one parameter object,
// loaded when the builder is made and stored into the object by its commit.
// A builder logged for deletion (UPDATE_log_entity_to_delete) is deleted by
// the next update.
#pragma once

#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"

constexpr int CAM_CLASS_FEEDS_TURN_BUILDER = 484;

namespace ZQS::CamBuilder {

class FeedsTurnBuilder : public CamBuilder {
 public:
  ~FeedsTurnBuilder() override;
  PARAM* GetParamObject() const { return options_.feeds.param; }
  // The options the builder dialog edits.
  PARAM_turn_feedrate_opts_s& Options() { return options_; }
  // Stores the options into the object (values it already has are not
  // written); answers 0, or 1 when the builder was committed already.
  int Commit();
  void Init(PARAM* param);

 private:
  PARAM_turn_feedrate_opts_s options_;
  bool committed_ = false;
};

struct FeedsTurnBuilderFactory {
  // A new builder of the object; null for a null object.
  static FeedsTurnBuilder* Create(PARAM* param);
};

}  // namespace ZQS::CamBuilder

namespace host::cam {
// Host side: builders made, committed and deleted in this context.
struct FeedsTurnBuilderCounts {
  int created = 0;
  int committed = 0;
  int deleted = 0;
};
const FeedsTurnBuilderCounts& feeds_turn_builder_counts();
}  // namespace host::cam
