// The CAM core's and the builder library's side of the sub-operation
// editor (the move-by-move editors of one operation's tool path): the core's
// sub-operations, motion paths and their coloured displays, the position
// from which new motion starts, and the builder library's root container of
// an operation's sub-operations. This is not the menu-driven suboperation
// session of the classic operation types (host/cam/suboperations.hpp).
//
// What lives here is what an editor's tree root and processor make and
// delete; the objects record what they were made with, so a test reads it
// back. Motion paths, displays, positions and geometries are plain objects
// (deleted through their interfaces); sub-operations and root containers
// are objects of the object model.
#pragma once

#include <cstdint>
#include <optional>

#include "host/cam/builder.hpp"
#include "host/cam/items_list.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/om/object_model.hpp"

// Object-model classes of the core's sub-operation and of the root container.
constexpr int CAM_CLASS_SUBOP = 350;
constexpr int CAM_CLASS_SUBOP_ROOT_CONTAINER = 351;

namespace ZQS::Cam {

// One sub-operation of a tool path (a move or a group of moves). The
// editors of other libraries hand sub-operations around through this
// interface; whether one is also an object of the object model is asked by
// a run-time cast (ZQS::OM::ObjectOf).
class ISubop {
 public:
  virtual ~ISubop();

 protected:
  ISubop() = default;
  ISubop(const ISubop&) = default;
  ISubop& operator=(const ISubop&) = default;
};

// The core's sub-operation object (made with the object factory, class
// CAM_CLASS_SUBOP).
class Subop : public OM::TaggedObject, public ISubop {};

// A list of sub-operations handed between a tree and the builders.
class SubopList;

// A motion path of the core.
class IMotionPath {
 public:
  virtual ~IMotionPath();
  // A buffered path keeps its motions in memory.
  virtual bool IsBuffered() const = 0;

 protected:
  IMotionPath() = default;
};

class MotionPathFactory {
 public:
  // A new, empty buffered path; `like` (null for none) is a path whose
  // settings it takes. The caller deletes it.
  static IMotionPath* MakeBufferedPath(const IMotionPath* like);
};

// A display through which motions are output, in one colour.
class IMotionOutput {
 public:
  virtual ~IMotionOutput();
  // What the display was made with.
  virtual int Colour() const = 0;
  virtual int LineWidth() const = 0;
  virtual int Style() const = 0;

 protected:
  IMotionOutput() = default;
};

class MotionOutputFactory {
 public:
  // A display of motion events in a colour index; the caller deletes it.
  static IMotionOutput* MakeMotionEventDisplay(int colour, int line_width, int style);
};

// What a position is made from: the point, the tool axis, an optional
// second vector and cut region, a value, the material side and a flag.
struct NCPosData {
  NCPosData(const double point[3], const double axis[3], const double* second_vector, const void* cut_region, int value,
            int material_side, bool flag);
  double point[3];
  double axis[3];
  bool has_second_vector;
  double second_vector[3];
  const void* cut_region;
  int value;
  int material_side;
  bool flag;
};

// The machining data a position's geometry is made from, filled from an
// operation (null for none).
class NCGeomData {
 public:
  void InitOprCommon(PARAM* operation, const void* reserved, bool flag);
  void InitNCGeom(PARAM* operation);
  PARAM* Operation() const { return operation_; }
  bool CommonInitialised() const { return common_; }
  bool GeomInitialised() const { return geom_; }

 private:
  PARAM* operation_ = nullptr;
  bool common_ = false;
  bool geom_ = false;
};

class NCGeom {
 public:
  NCGeom(const NCGeomData& data, int value);
  ~NCGeom();
  NCGeom(const NCGeom&) = delete;
  NCGeom& operator=(const NCGeom&) = delete;
  const NCGeomData& Data() const { return data_; }
  int Value() const { return value_; }

 private:
  NCGeomData data_;
  int value_;
};

// A position of the tool with its machining geometry.
class INCPos {
 public:
  virtual ~INCPos();
  virtual const NCPosData* AskData() const = 0;   // null until initialised
  virtual const NCGeom* AskGeometry() const = 0;  // null until given one

 protected:
  INCPos() = default;
};

class NCPos : public INCPos {
 public:
  NCPos();
  ~NCPos() override;
  NCPos(const NCPos&) = delete;
  NCPos& operator=(const NCPos&) = delete;
  // The processor's initialisation from the data.
  void InitProcessor(const NCPosData& data);
  // Takes the geometry; it goes with the position.
  void SetGeometry(NCGeom* geometry);
  const NCPosData* AskData() const override;
  const NCGeom* AskGeometry() const override;

 private:
  std::optional<NCPosData> data_;
  NCGeom* geometry_ = nullptr;
};

}  // namespace ZQS::Cam

namespace ZQS::CamBuilder {

// The builder library's side of a sub-operation tree's owner.
class ISubopRootContainer {
 public:
  virtual ~ISubopRootContainer();

 protected:
  ISubopRootContainer() = default;
  ISubopRootContainer(const ISubopRootContainer&) = default;
  ISubopRootContainer& operator=(const ISubopRootContainer&) = default;
};

// The root container of one operation's sub-operations (an object of the
// object model, deleted with OM_delete_object).
class SubopRootContainer : public CamBuilder, public ISubopRootContainer {
 public:
  PARAM* GetOperation() const { return operation_; }

 private:
  friend struct SubopRootContainerFactory;
  PARAM* operation_ = nullptr;
};

struct SubopRootContainerFactory {
  // A root container of the operation's sub-operations (null for none).
  static SubopRootContainer* Create(PARAM* operation);
};

}  // namespace ZQS::CamBuilder

// The kinds of sub-operations an editor offers for creation, as the list a
// tree root takes over: the array and the list are single blocks of
// persistent memory (the root frees both with SM_free); a count of 0 gives
// a list without array.
CAM_items_list_s* CAM_create_subop_kinds_list(const CAM_item_id_s* kinds, int count);

namespace host::cam {
// Motion paths, motion displays, positions and position geometries alive in
// this context (for the record).
int live_motion_paths();
int live_motion_outputs();
int live_nc_positions();
int live_nc_geometries();
}  // namespace host::cam
