// Guards of the edit road: each keeps one piece of state for a scope and
// puts it back on every path out (restore() puts it back early, once).
#pragma once

#include <utility>

#include "host/cam/object_ids.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/math.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "navigator/ui_ont.hpp"

namespace ui_setup_edit {

// The undo button stays locked; unlocked again only when this guard locked it.
class UndoButtonLock {
 public:
  UndoButtonLock() : locked_(lock_undo_button()) {}
  ~UndoButtonLock() { restore(); }
  UndoButtonLock(const UndoButtonLock&) = delete;
  UndoButtonLock& operator=(const UndoButtonLock&) = delete;
  void restore() {
    if (std::exchange(locked_, false)) unlock_undo_button();
  }

 private:
  bool locked_;
};

// An object put into edit mode by the command; it leaves edit mode again
// only when the command put it there.
class EditMode {
 public:
  EditMode() = default;
  ~EditMode() { leave(); }
  EditMode(const EditMode&) = delete;
  EditMode& operator=(const EditMode&) = delete;
  // Enters edit mode unless the object is in it already.
  void enter(PARAM* object) {
    leave();
    if (!object || PARAM_ask_edit_mode(object)) return;
    PARAM_enter_edit_mode(object);
    object_ = object;
  }
  void leave() {
    PARAM* object = std::exchange(object_, nullptr);
    if (object && PARAM_ask_edit_mode(object)) PARAM_leave_edit_mode(object);
  }
  PARAM* object() const { return object_; }

 private:
  PARAM* object_ = nullptr;
};

// The journal pause around the dialog of a classic floor-and-wall or an
// old-style operation: a one-byte flag in object memory says whether the
// pause was added, so that it is removed exactly once.
class JournalPauseFlag {
 public:
  explicit JournalPauseFlag(const PARAM* object) {
    if (!CAM_is_of_class(object, CAM_CLASS_PMOP_FB) && !CAM_is_of_class(object, CAM_CLASS_OLDOPR)) return;
    flag_ = static_cast<unsigned char*>(CMEM_private_alloc_persistent(1, __FILE__, __LINE__));
    if (flag_ && !*flag_) {
      ZQS::JAM::JournalPauser::AddPause();
      *flag_ = 1;
    }
  }
  ~JournalPauseFlag() { remove(); }
  JournalPauseFlag(const JournalPauseFlag&) = delete;
  JournalPauseFlag& operator=(const JournalPauseFlag&) = delete;
  void remove() {
    unsigned char* flag = std::exchange(flag_, nullptr);
    if (!flag) return;
    if (*flag) ZQS::JAM::JournalPauser::RemovePause();
    *flag = 0;
    CMEM_private_delete_object(flag);
  }

 private:
  unsigned char* flag_ = nullptr;
};

// The WCS as it was when the command started; put back when an object
// aligned it to its machine coordinate system.
class WcsKeeper {
 public:
  WcsKeeper() {
    WCS_ask_origin(origin_);
    WCS_ask_matrix(matrix_);
  }
  ~WcsKeeper() { restore(); }
  WcsKeeper(const WcsKeeper&) = delete;
  WcsKeeper& operator=(const WcsKeeper&) = delete;
  // Only the first object that has a machine coordinate system aligns the WCS.
  void align_once(const PARAM* object) {
    if (!aligned_ && !restored_) aligned_ = MCS_map_wcs_to_mcs(object);
  }
  void align(const PARAM* object) {
    if (MCS_map_wcs_to_mcs(object)) aligned_ = true;
  }
  bool aligned() const { return aligned_; }
  // Puts the WCS back when it was aligned.
  void restore() {
    if (!std::exchange(aligned_, false)) return;
    restored_ = true;
    WCS_set_origin_and_orientation(origin_, matrix_);
    base_WCS_Origin();
  }
  // Puts the WCS back whether or not it was aligned.
  void restore_always() {
    aligned_ = true;
    restore();
  }

 private:
  double origin_[3] = {};
  double matrix_[9] = {};
  bool aligned_ = false;
  bool restored_ = false;
};

// A selection ring the command asked for and frees.
class SelectionRing {
 public:
  explicit SelectionRing(RING_header_s* ring) : ring_(ring) {}
  ~SelectionRing() {
    if (ring_) UI_ONT_free_selected_nodes_ring(ring_);
  }
  SelectionRing(const SelectionRing&) = delete;
  SelectionRing& operator=(const SelectionRing&) = delete;
  RING_header_s* get() const { return ring_; }

 private:
  RING_header_s* ring_;
};

}  // namespace ui_setup_edit
