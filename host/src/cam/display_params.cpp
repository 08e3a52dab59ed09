/*
 * Answers questions about an operation's parameters, its display suppression and its feeds by
 * reading the operation's attributes and fields directly. The parameter queries build on one
 * lookup that turns an undefined or wrongly typed index into null. The label queries share one
 * table search that falls back to the feed-rate record's label, so a special name overrides the
 * common one and no feed needs listing twice.
 */
#include "host/cam/display_params.hpp"

#include "host/cam/feeds.hpp"

// Parameters are sub-object attributes of the same index, so that they
// inherit and undo like every attribute.
std::shared_ptr<ZQS::CPARAM_subobject> OPR_ask_param(const ZQS::PARAM* operation, int param_index) {
  // The attribute type is tested first, so an index of another type gives null and never reaches
  // ask_subobject.
  if (!operation || operation->ask_att_type(param_index) != ZQS::PARAM_ATT_SUBOBJECT) return nullptr;
  if (!operation->defines(param_index)) return nullptr;
  return operation->ask_subobject(param_index);
}

// Takes over the caller's reference; the operation must not be null here, as it is used without a
// test.
void OPR_set_param(ZQS::PARAM* operation, int param_index, std::shared_ptr<ZQS::CPARAM_subobject> object) {
  operation->set_subobject(param_index, std::move(object));
}

bool OPR_param_is_inherited(const ZQS::PARAM* operation, int param_index) {
  return operation && !operation->has_own(param_index);
}

bool OPR_defines_param(const ZQS::PARAM* operation, int param_index) {
  return OPR_ask_param(operation, param_index) != nullptr;
}

bool OPR_ask_suppress_display(const ZQS::PARAM* operation) { return operation && operation->suppress_display; }
void OPR_set_suppress_display(ZQS::PARAM* operation, bool suppress) {
  if (operation) operation->suppress_display = suppress;
}

// One table of feed labels: the feed-rate record's.
const char* CAM_ask_feed_label(int feed_index) { return PARAM_ask_feed_label(feed_index); }
int CAM_ask_feed_colour_index(int feed_index) { return PARAM_ask_feed_attribute(feed_index); }
int PARAM_ask_active_feeds_mask(const ZQS::PARAM* object) { return object ? object->active_feeds_mask : 0; }
bool CAM_feed_is_active(int mask, int feed_index) {
  // The range test comes before the shift, which is undefined for a negative count. With mask 9,
  // feed 3 gives 9 >> 3 = 1, active; feed 1 gives 4, whose low bit is 0.
  return feed_index >= 0 && feed_index < CAM_FEED_COUNT && (mask >> feed_index) & 1;
}

namespace {

// Feeds that surface contouring and wire EDM name their own way; the others
// keep the default label.
struct FeedName {
  int feed_index;
  const char* label;
};
constexpr FeedName kSurfaceContouringNames[] = {{3, "First Pass"}, {4, "Step Over"}, {8, "Cross Feed"}};
constexpr FeedName kWedmNames[] = {{3, "First Cut"}, {5, "Cutting"}, {8, "Finish Cut"}, {6, "Thread"}};

template <std::size_t N>
const char* label_from(const FeedName (&names)[N], int feed_index) {
  for (const FeedName& n : names)
    if (n.feed_index == feed_index) return n.label;
  return PARAM_ask_default_label_of_feed_index(feed_index);
}

}  // namespace

const char* PARAM_ask_default_label_of_feed_index(int feed_index) { return PARAM_ask_feed_label(feed_index); }
const char* PARAM_ask_surface_contouring_label_of_feed_index(int feed_index) {
  return label_from(kSurfaceContouringNames, feed_index);
}
const char* PARAM_ask_wedm_label_of_feed_index(int feed_index) { return label_from(kWedmNames, feed_index); }
