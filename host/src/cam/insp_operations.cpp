#include "host/cam/insp_operations.hpp"

#include <cstddef>

namespace {

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

struct KindIcon {
  int kind;
  const char* icon;
};

template <std::size_t N>
const char* icon_of(const KindIcon (&table)[N], int kind, const char* other) {
  for (const auto& row : table)
    if (row.kind == kind) return row.icon;
  return other;
}

constexpr KindIcon kFeatureIcons[] = {{1, "insp_circle"},  {2, "insp_point"},    {3, "insp_sphere"},
                                      {5, "insp_pattern"}, {7, "insp_cylinder"}, {8, "insp_cone"},
                                      {9, "insp_plane"},   {10, "insp_line"}};
constexpr KindIcon kToleranceIcons[] = {{1, "insp_tol_position"}};
constexpr KindIcon kAlignmentIcons[] = {{9, "insp_rotate_table"}};
constexpr KindIcon kConstructIcons[] = {{14, "insp_extract"}};

// The inspection library's classes are known to the object model before any library loads.
const bool kRegistered = [] {
  using namespace ZQS::Cam;
  OM_register_host_class(InspFeatOpClassId, "ZQS::Cam::InspFeatOp", "ZQS::OPR", create_in_place<InspFeatOp>,
                         size_of_class<InspFeatOp>);
  OM_register_host_class(InspTolOpClassId, "ZQS::Cam::InspTolOp", "ZQS::OPR", create_in_place<InspTolOp>,
                         size_of_class<InspTolOp>);
  OM_register_host_class(InspAlignOpClassId, "ZQS::Cam::InspAlignOp", "ZQS::OPR", create_in_place<InspAlignOp>,
                         size_of_class<InspAlignOp>);
  OM_register_host_class(InspConstructOpClassId, "ZQS::Cam::InspConstructOp", "ZQS::OPR",
                         create_in_place<InspConstructOp>, size_of_class<InspConstructOp>);
  return true;
}();

}  // namespace

namespace ZQS::Cam {

const char* InspFeatOp::GetFeatureIconName() const { return icon_of(kFeatureIcons, kind, "insp_feature"); }
const char* InspTolOp::AskToleranceIcon() const { return icon_of(kToleranceIcons, type, "insp_tolerance"); }
const char* InspAlignOp::GetAlignmentBitmap() const { return icon_of(kAlignmentIcons, kind, "insp_alignment"); }
const char* InspConstructOp::ConstructIconName() const { return icon_of(kConstructIcons, kind, "insp_construct"); }

}  // namespace ZQS::Cam
