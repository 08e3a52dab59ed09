// The feature-process mediator of the CAM core: what it knows of objects
// that belong with feature-based machining (feature-based geometry groups
// and what feature processes made), one per session.
#pragma once

#include <set>
#include <cstdint>

#include "host/cam/param_fwd.hpp"

namespace ZQS::Cam {

class FeatureProcessMediator {
 public:
  // Whether the object lies below a feature-based geometry group in the
  // geometry view (operations and groups that machine recognised features).
  bool UsesFeatureGeometry(const ZQS::PARAM* object) const;
  // Whether a feature process made the object.
  bool IsMadeByFeatureProcess(const ZQS::PARAM* object) const;
  // Host side: a feature process made the object.
  void NoteMadeByFeatureProcess(const ZQS::PARAM* object);

 private:
  std::set<std::uint32_t> made_;  // by tag
};

struct FeatureProcessMediatorFactory {
  // The session's mediator (made on first use).
  static FeatureProcessMediator* GetMediator();
};

}  // namespace ZQS::Cam
