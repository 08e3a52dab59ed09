// The tool-path display that the operation navigator shows when an operation
// (or an NC optimisation program) is selected: the path with the operation's
// machine coordinate system. Turning and wire-EDM paths are drawn here event
// by event as temporary display under one label; every other path is shown
// by the CAM core's permanent display of a path-display index. Each display
// is made once per object by its factory and asked to display again on
// every selection; a new display first takes the previous one away.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/cam/path_display.hpp"
#include "host/om/object_model.hpp"

namespace ZQS::CamUI {

class OntToolPathDisplay : public ZQS::OM::TaggedObject {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId m_oprObjectAttId, m_pathIndexAttId, m_expandedPathAttId, m_tempDisplayLabelAttId;

  // Line fonts of drawn motions: solid, and dashed for rapid and idle moves.
  static constexpr int kSolidFont = 1;
  static constexpr int kDashedFont = 2;
  // The colour of a motion whose type has no slot in the motion-colour table
  // (the display's own default colour).
  static constexpr int kDefaultMotionColour = 0;
  static constexpr int kNurbsBoxingError = 1340001;

  OntToolPathDisplay() = default;
  ~OntToolPathDisplay() override = default;
  OntToolPathDisplay(const OntToolPathDisplay&) = delete;
  OntToolPathDisplay& operator=(const OntToolPathDisplay&) = delete;
  void cascade_destroy() override;

  // For a non-null operation: the display shows that operation.
  void InitCreate(ZQS::PARAM* operation);

  ZQS::PARAM* GetOprObject() const;
  void SetOprObject(ZQS::PARAM* operation);
  ZQS::PTHDSP* GetPathIndex() const;
  void SetPathIndex(ZQS::PTHDSP* index);
  ZQS::PATH_entity* GetExpandedPath() const;
  void SetExpandedPath(ZQS::PATH_entity* path);
  int GetTempDisplayLabel() const;
  void SetTempDisplayLabel(int label);

  // Shows the operation's path and its machine coordinate system, leaving
  // the work part's modification state as it found it; nothing without an operation.
  virtual void DoDisplay();
  // Takes away the temporary display, the index and the expanded path.
  virtual void DeleteDisplay();
  virtual void DisplayMcs();
  // Whether anything of the display is on the screen (an index or a label).
  bool IsShown() const;

 protected:
  // Indexes the expanded path from its first to its last event (swapped when
  // the first's t-value exceeds the last's by more than `tolerance`) and
  // shows the range: event by event, or permanently in the colours of
  // `colour_source`. Errors 66 and 950001 leave the display empty; others
  // go on with `source_file` and the line.
  void IndexAndShow(ZQS::PATH_entity* path, double tolerance, bool event_by_event, ZQS::PARAM* colour_source,
                    const char* source_file);

 private:
  virtual void InsertAllEvents();
  virtual void DisplayPath();
  // Draws one event of `path` in the motion colours `colours` (the table
  // loaded for the walk).
  virtual void DisplayEvent(const ZQS::PATH_entity* path, const int* colours, ZQS::PATH_event* event);
  void implement_destroy();
  void LogForUndo();
};

// The display of an NC optimisation program: the path the program gives its
// operation, without the machine coordinate system.
class NcoptimToolPathDisplay : public OntToolPathDisplay {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId m_ncprgObjectAttId;

  // For a non-null program: the display shows it and the operation it reports.
  void InitCreate(ZQS::PARAM* program);
  ZQS::PARAM* GetNcprgObject() const;
  void DoDisplay() override;
};

class OntToolPathDisplayFactory {
 public:
  static OntToolPathDisplay* Create(ZQS::PARAM* operation);
};

class NcoptimToolPathDisplayFactory {
 public:
  static NcoptimToolPathDisplay* Create(ZQS::PARAM* program);
};

}  // namespace ZQS::CamUI
