// The feature-teaching builder of the CAM builder library: the object behind
// the builder dialog "ZQS::CamUI::FeatureTeaching", in which the user teaches
// the feature recognition a new kind of machining feature by naming it and
// picking the faces of one example. A setup makes it through "CAM.CAMSetup"
// (CreateFeatureTeachingBuilder, host/cam/setup_journal.hpp); "Builder"
// destroys it. OK in the dialog commits it: the kind is taught.
#pragma once

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"
#include "host/uifw.hpp"

constexpr int CAM_CLASS_FEATURE_TEACHING_BUILDER = 377;

namespace ZQS::CamBuilder {

class FeatureTeaching : public CamBuilder, public UIFW::IBuilderCommit {
 public:
  // The kind's name and the example's faces, as the dialog sets them.
  std::string name;
  std::vector<tag_t> faces;
  std::uint32_t setup = 0;
  // Teaches the kind when it has a name no kind taught before has and at
  // least one face: answers 0; else 1 and nothing is taught.
  int Commit() override;
};

}  // namespace ZQS::CamBuilder

namespace host::cam {
// The kinds taught so far (host side, for the record), oldest first.
struct TaughtFeature {
  std::string name;
  std::vector<tag_t> faces;
  std::uint32_t setup = 0;
};
const std::vector<TaughtFeature>& taught_features();
}  // namespace host::cam
