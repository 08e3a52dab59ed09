// Builders of the CAM builder library: the objects behind builder dialogs.
// A parameter builder edits one parameter object; a drill-surface builder
// serves the drill-surface selection of hole-making operations; the
// customize builders let the user choose which items an object's dialog
// shows.
#pragma once

#include <vector>

#include "host/cam/items_list.hpp"
#include "host/cam/object_ids.hpp"

// Host class ids of the builder classes.
constexpr int CAM_CLASS_CAM_BUILDER = 120;
constexpr int CAM_CLASS_PARAM_BUILDER = 121;
constexpr int CAM_CLASS_DRILL_SURFACE_BUILDER = 122;
constexpr int CAM_CLASS_CUSTOMIZE_BUILDER = 123;
constexpr int CAM_CLASS_CUSTOMIZE_SUBOPS = 124;

namespace ZQS::CamBuilder {

class ParamBuilder : public CamBuilder {
 public:
  PARAM* GetParamObject() const { return param_; }
  void SetParamObject(PARAM* param) { param_ = param; }

 private:
  PARAM* param_ = nullptr;
};

class DrillSurfaceBuilder : public CamBuilder {};

// The builder of a milling geometry's blank from its in-process workpiece.
class BlankIpwBuilder : public CamBuilder {
 public:
  // The builder's status of an in-process workpiece object's status
  // (CAM_ipw_status_t, host/cam/path.hpp): 0 up to date, 1 out of date,
  // 2 unable to update, 4 unknown; -1 for a status it does not know.
  static int MapStatus(int ipw_status);
};

// The builder of the Customize dialog: the items the object's dialog class
// offers (available), its default items, and the custom list the user makes
// from them. The custom list starts as the current list (the default one
// when the current list is null or empty); the dialog adds available items
// to it, removes and moves them, or resets it to the default items. An item
// is listed once. Changes that the lists do not allow are refused (false)
// and change nothing.
class CustomizeBuilder : public CamBuilder {
 public:
  PARAM* GetObject() const { return object_; }
  const std::vector<CAM_item_id_s>& GetAvailableList() const { return available_; }
  const std::vector<CAM_item_id_s>& GetDefaultList() const { return defaults_; }
  const std::vector<CAM_item_id_s>& GetCustomList() const { return custom_; }
  // The custom list as a record array and its count; the array belongs to
  // the builder and lives until the builder is deleted or changed again.
  void AskCustomList(CAM_item_id_s** items, int* count);

  // What the user does in the dialog. A position counts among the listed
  // items; -1 (or past the end) is the end.
  bool AddItem(int id, int position = -1);
  bool RemoveItem(int id);
  bool MoveItem(int id, int position);
  void ResetToDefault();

  // Set up by the factories.
  void Init(PARAM* object, const CAM_items_list_s& available, const CAM_items_list_s* defaults,
            const CAM_items_list_s* current);

 protected:
  // Whether an item may be listed more than once.
  virtual bool AllowsRepeats() const { return false; }

 private:
  int Find(int id) const;
  PARAM* object_ = nullptr;
  std::vector<CAM_item_id_s> available_;
  std::vector<CAM_item_id_s> defaults_;
  std::vector<CAM_item_id_s> custom_;
};

// The Customize dialog of a generic motion operation: its sub-operations,
// where the same kind of sub-operation may be listed several times.
class CustomizeSubops : public CustomizeBuilder {
 protected:
  bool AllowsRepeats() const override { return true; }
};

// Each answers a new builder (delete it with OM_delete_object), or null when
// the available list is null or empty: there is nothing to choose from.
struct CustomizeBuilderFactory {
  static CustomizeBuilder* Create(PARAM* object, const CAM_items_list_s* available, const CAM_items_list_s* defaults,
                                  const CAM_items_list_s* current);
};
struct CustomizeSubopsFactory {
  static CustomizeSubops* Create(PARAM* object, const CAM_items_list_s* available, const CAM_items_list_s* defaults,
                                 const CAM_items_list_s* current);
};

}  // namespace ZQS::CamBuilder

// Host side: builders made by the object factory; delete them with OM_delete_object.
ZQS::CamBuilder::CamBuilder* CAM_create_builder();
ZQS::CamBuilder::ParamBuilder* CAM_create_param_builder(PARAM* param);
ZQS::CamBuilder::DrillSurfaceBuilder* CAM_create_drill_surface_builder();
