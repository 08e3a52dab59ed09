// Name look-ups shared by a run of inspection highlights (the highlighting
// itself is done by static members of ZQS::CamUI::InspOntItem).
#pragma once

#include <memory>
#include <optional>

struct SETUP;
namespace ZQS::Cam {
class CmmFeatUtil;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

// Highlighting a tolerance, alignment, construction or pattern finds the
// features it refers to by name in an index of the whole setup. While an
// object of this class is alive, highlights of objects of its setup use the
// one index it made, so a selection change of many rows costs one index, not
// one per row. Keep it only while the setup does not change (no objects made,
// deleted or renamed); scopes nest.
class InspHighlightLookups {
 public:
  explicit InspHighlightLookups(const SETUP* setup);
  ~InspHighlightLookups();
  InspHighlightLookups(const InspHighlightLookups&) = delete;
  InspHighlightLookups& operator=(const InspHighlightLookups&) = delete;

  // The index of the innermost live scope of that setup; null when none.
  static const ZQS::Cam::CmmFeatUtil* current(const SETUP* setup);

 private:
  const SETUP* setup_;
  std::unique_ptr<ZQS::Cam::CmmFeatUtil> util_;
  InspHighlightLookups* outer_;
};

// The index of a live InspHighlightLookups of the setup, else one made for
// the life of this object and shared by the calls made meanwhile: a caller
// inside a scope (a Delete of many rows) does not index the setup again.
class InspLookUp {
 public:
  explicit InspLookUp(const SETUP* setup);
  InspLookUp(const InspLookUp&) = delete;
  InspLookUp& operator=(const InspLookUp&) = delete;
  const ZQS::Cam::CmmFeatUtil& operator*() const { return *util_; }
  const ZQS::Cam::CmmFeatUtil* operator->() const { return util_; }

 private:
  std::optional<InspHighlightLookups> scope_;
  const ZQS::Cam::CmmFeatUtil* util_ = nullptr;
};

}  // namespace ZQS::CamUI
