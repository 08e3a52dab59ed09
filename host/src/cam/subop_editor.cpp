#include "host/cam/subop_editor.hpp"

#include <algorithm>
#include <new>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"

namespace {

const bool kSubopEditorRegistered = [] {
  OM_register_host_class(CAM_CLASS_SUBOP, "ZQS::Cam::Subop", "ZQS::OM::TaggedObject",
                         ZQS::OM::create_in_place<ZQS::Cam::Subop>, ZQS::OM::size_of_class<ZQS::Cam::Subop>);
  OM_register_host_class(CAM_CLASS_SUBOP_ROOT_CONTAINER, "ZQS::CamBuilder::SubopRootContainer",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<ZQS::CamBuilder::SubopRootContainer>,
                         ZQS::OM::size_of_class<ZQS::CamBuilder::SubopRootContainer>);
  return true;
}();

struct LiveCounts {
  int paths = 0;
  int outputs = 0;
  int positions = 0;
  int geometries = 0;
};

LiveCounts& counts() { return host::context().slot<LiveCounts>(); }

// Objects may outlive the context in a test that forgets them; their
// destructors then count nothing.
void count_down(int LiveCounts::*which) {
  if (host::has_context()) --(counts().*which);
}

class BufferedMotionPath final : public ZQS::Cam::IMotionPath {
 public:
  BufferedMotionPath() { ++counts().paths; }
  ~BufferedMotionPath() override { count_down(&LiveCounts::paths); }
  BufferedMotionPath(const BufferedMotionPath&) = delete;
  BufferedMotionPath& operator=(const BufferedMotionPath&) = delete;
  bool IsBuffered() const override { return true; }
};

class MotionEventDisplay final : public ZQS::Cam::IMotionOutput {
 public:
  MotionEventDisplay(int colour, int line_width, int style) : colour_(colour), width_(line_width), style_(style) {
    ++counts().outputs;
  }
  ~MotionEventDisplay() override { count_down(&LiveCounts::outputs); }
  MotionEventDisplay(const MotionEventDisplay&) = delete;
  MotionEventDisplay& operator=(const MotionEventDisplay&) = delete;
  int Colour() const override { return colour_; }
  int LineWidth() const override { return width_; }
  int Style() const override { return style_; }

 private:
  int colour_;
  int width_;
  int style_;
};

}  // namespace

namespace ZQS::Cam {

ISubop::~ISubop() = default;
IMotionPath::~IMotionPath() = default;
IMotionOutput::~IMotionOutput() = default;
INCPos::~INCPos() = default;

IMotionPath* MotionPathFactory::MakeBufferedPath(const IMotionPath* /*like*/) { return new BufferedMotionPath(); }

IMotionOutput* MotionOutputFactory::MakeMotionEventDisplay(int colour, int line_width, int style) {
  return new MotionEventDisplay(colour, line_width, style);
}

NCPosData::NCPosData(const double point_in[3], const double axis_in[3], const double* second, const void* region,
                     int value_in, int side, bool flag_in)
    : point{point_in[0], point_in[1], point_in[2]},
      axis{axis_in[0], axis_in[1], axis_in[2]},
      has_second_vector(second != nullptr),
      second_vector{},
      cut_region(region),
      value(value_in),
      material_side(side),
      flag(flag_in) {
  if (second) std::copy(second, second + 3, second_vector);
}

void NCGeomData::InitOprCommon(PARAM* operation, const void* /*reserved*/, bool /*flag*/) {
  operation_ = operation;
  common_ = true;
}

void NCGeomData::InitNCGeom(PARAM* operation) {
  operation_ = operation;
  geom_ = true;
}

NCGeom::NCGeom(const NCGeomData& data, int value) : data_(data), value_(value) { ++counts().geometries; }
NCGeom::~NCGeom() { count_down(&LiveCounts::geometries); }

NCPos::NCPos() { ++counts().positions; }
NCPos::~NCPos() {
  delete geometry_;
  count_down(&LiveCounts::positions);
}

void NCPos::InitProcessor(const NCPosData& data) { data_ = data; }

void NCPos::SetGeometry(NCGeom* geometry) {
  if (geometry == geometry_) return;
  delete geometry_;
  geometry_ = geometry;
}

const NCPosData* NCPos::AskData() const { return data_ ? &*data_ : nullptr; }
const NCGeom* NCPos::AskGeometry() const { return geometry_; }

}  // namespace ZQS::Cam

namespace ZQS::CamBuilder {

ISubopRootContainer::~ISubopRootContainer() = default;

SubopRootContainer* SubopRootContainerFactory::Create(PARAM* operation) {
  auto* container = static_cast<SubopRootContainer*>(
      OM::ObjectFactory::CreateObject(CAM_CLASS_SUBOP_ROOT_CONTAINER, OM::kObjectMemory));
  container->operation_ = operation;
  return container;
}

}  // namespace ZQS::CamBuilder

CAM_items_list_s* CAM_create_subop_kinds_list(const CAM_item_id_s* kinds, int count) {
  if (count < 0 || (count > 0 && !kinds)) ERROR_internal(__FILE__, __LINE__, "a kinds list needs its kinds");
  auto* list =
      static_cast<CAM_items_list_s*>(CMEM_private_alloc_persistent(sizeof(CAM_items_list_s), __FILE__, __LINE__));
  if (!list) return nullptr;
  list->items = nullptr;
  list->count = count;
  if (count == 0) return list;
  list->items = static_cast<CAM_item_id_s*>(
      CMEM_private_alloc_persistent(sizeof(CAM_item_id_s) * static_cast<std::size_t>(count), __FILE__, __LINE__));
  if (!list->items) {
    SM_free(list);
    return nullptr;
  }
  std::copy(kinds, kinds + count, list->items);
  return list;
}

namespace host::cam {
int live_motion_paths() { return counts().paths; }
int live_motion_outputs() { return counts().outputs; }
int live_nc_positions() { return counts().positions; }
int live_nc_geometries() { return counts().geometries; }
}  // namespace host::cam
