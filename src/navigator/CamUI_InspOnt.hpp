// The object-model classes of the inspection navigator (schema module
// ZQS::CamUI::InspOnt): the application and its row item, derived from the
// operation navigator's classes.
#pragma once

#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "navigator/ui_ont_schema.hpp"

namespace ZQS::Cam {
class InspFeatOp;
class InspTolOp;
class InspAlignOp;
class InspConstructOp;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

class InspOnt : public ZQS::UI_ONT_app {
 public:
  static int ThisClassId;

  const char* ShortName() override;    // "ION"
  const char* LongName() override;     // "Inspection Navigator", translated
  const char* Identifier() override;   // "ION"

  // Shows the view (0 Program Order, 1 Inspection Method, 3 Machine; 2 and 4
  // exist but have no toggle) and sets the inspection toggles; undoable.
  void SetVisibleTree(int view) override;

  // The background menu: views, find and filter, expand, exports, a Columns
  // submenu and Properties, each as its menubar button allows.
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  // A Columns entry shows or hides its column (never the first); any other
  // command runs the main-menubar button of its id.
  void OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int command, void* data) override;

  // The base's start, then each inspection feature in program order is
  // prepared for the navigator, until one says the scan is over.
  void InitData(SETUP* setup) override;

  // Column layouts live under the inspection navigator's own registry key.
  void StoreStatus() override;
  void StoreStatusOfView(int view) override;
  void RestoreStatus() override;

 private:
  friend class InspOntFactory;
};

class InspOntFactory {
 public:
  // A new inspection navigator over the setup, its columns read from the
  // registry and its trees made.
  static InspOnt* Create(SETUP* setup);
};

class InspOntItem : public ZQS::UI_ONT_item {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId m_stringOrginalTolNameAttId;

  // Pointing out inspection objects in the graphics window (ui_inspont_highlight.cpp).
  // "on" true shows or highlights, false clears. Shapes from parameters are
  // drawn as temporary display without a label of their own; degenerate
  // input (radius or length below -1e-10, direction of squared length not
  // above 1e-20) draws nothing.
  static void DisplayPlaneByParams(const double corners[4][3], int color);
  static void DisplayCircleByParams(const double center[3], const double normal[3], double radius, int color);
  static void DisplaySphereByParams(const double center[3], double radius, int color);
  static void DisplayCylinderByParams(const double point[3], const double axis[3], double radius, double length,
                                      int color);
  static void DisplayLineByParams(const double point[3], const double direction[3], double length, double radius,
                                  int color);
  static void DisplayConeByParams(const double point[3], const double axis[3], double start_radius,
                                  double end_radius, double length, int color);
  static void DisplayPointByParams(const double point[3], const double direction[3], int color);

  // A feature's shape from its nominal values.
  static void DisplayFeaturePlane(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureCircle(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureCylinder(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeaturePoint(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureLine(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureSphere(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureCone(const ZQS::Cam::InspFeatOp* feature, int color);

  static void HighlightInspectionFeatures(ZQS::Cam::InspFeatOp* const* features, int count, bool on);
  // With `secondary` the secondary selection colour is used instead of `color`.
  static void HighlightInspectionFeatures(ZQS::Cam::InspFeatOp* const* features, int count, bool on,
                                          bool secondary, int color);
  static void HighlightInspectionTolerances(ZQS::Cam::InspTolOp* tolerance, bool on);
  static void HighlightInspectionAlignment(ZQS::Cam::InspAlignOp* alignment, bool on, bool turn_table);
  // The navigator's entry point on selection, deselection and deletion.
  static void HighlightInspectionOperation(PARAM* object, bool on);
  static void ShowHelperCurvePointsFromEvents(ZQS::Cam::InspConstructOp* construction, bool on, double radius,
                                              int color);
  // The row's state icon; the waiting and generating states show none here.
  char* GetStateIconName(int state) override;
  // The navigator's selection, then the object pointed out in the graphics
  // window while its row is selected (cleared when it is deselected).
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  // The row menu as the selection, the lock states of the selected
  // inspection paths, the machine and open dialogs allow it (a static
  // table: nothing to free); none on column 4422.
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  // A row command: the inspection application's button or callback
  // statement of the entry, else the operation navigator's command.
  void OnMenuCommand(TL_tree_list* list, TL_item_s* row, int id, void* client_data) override;
  // In-place renaming of the name column: the shown text is remembered; a
  // locked inspection path is refused with a warning.
  void* OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) override;
  // TL_LABEL_EDIT_DONE when the object has the name (a change of letter case
  // alone changes nothing), TL_LABEL_EDIT_REFUSED for an invalid name or a
  // locked inspection path.
  int OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) override;

  // The rows of the named tolerances' output operations join the visible
  // view's selection, so that deleting the tolerances deletes them too.
  virtual int SelectOutputNodeForDeletion(const std::vector<std::string>& tolerances);
  // The rows of the named features (built by constructions) join the
  // visible view's selection.
  virtual int SelectConstructionFeatureNodeForDeletion(const std::vector<std::string>& features);
  // Pastes a copy buffer that holds tolerances (851 inside the last selected
  // node, 850 before it, any other after it) and then the tolerances' output
  // operations after the first of them; when both pastes are complete each
  // pasted output operation names its pasted tolerance. Answers 0.
  virtual int PasteToleranceNode(int command);

  // The text the row showed when in-place editing last began, or the name of
  // a tolerance copied from this row; empty when unset.
  const char* GetOrginalStringTolName();
  void SetOrginalStringTolName(const char* name);

 private:
  friend class InspOntItemFactory;
  void DeleteSelection();
  bool CopyBufferHoldsTolerance();
};

class InspOntItemFactory {
 public:
  // A new row item with the name (the object's first-column text).
  static InspOntItem* Create(const char* name);
};

}  // namespace ZQS::CamUI

// The lock state of the inspection paths among the operations the selected
// objects stand for (suppressed ones left out): `valid` when there is at
// least one and all share one state, `locked` that state.
void UI_INSPONT__ask_path_lock_state(RING_header_s* selected, bool* valid, bool* locked);
