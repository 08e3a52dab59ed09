#include "toolpath/CamUI_PathDisplay.hpp"

#include "host/cam/path_display.hpp"
#include "host/cam/subop_editor.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

void PathDisplay::SetHeadIndex(PTHDSP* index) { ZQS::OM::SetReferencedObject(this, m_pathIndexAttId, index); }

void PathDisplay::SetPathOwner(CamBuilder::ISubopRootContainer* owner) {
  ZQS::OM::SetReferencedObject(this, m_pathOwnerAttId, ZQS::OM::ObjectOf(owner));
}

void PathDisplay::SetPath(PATH_entity* path) { ZQS::OM::SetReferencedObject(this, m_toolPathAttId, path); }

void PathDisplay::InitCreate(CamBuilder::ISubopRootContainer* owner, PATH_entity* path, int segments, bool mark_spikes,
                             bool mark_extendable, const double* spike_tolerances, bool highlight) {
  SetPathOwner(owner);
  SetPath(path);
  OM__log(this);
  SetInt(m_numSegsAttId, segments);
  SetLogical(m_markSpikesAttId, mark_spikes);
  SetLogical(m_markExtendableAttId, mark_extendable);
  SetLogical(m_highlightAttId, highlight);
  SetRealAt(m_spikeTolAttId, 0, spike_tolerances ? spike_tolerances[0] : kDefaultSpikeTolerance);
  SetRealAt(m_spikeTolAttId, 1, spike_tolerances ? spike_tolerances[1] : kDefaultSpikeTolerance);
  SetLogical(m_createdInitLinkAttId, false);
  SetDisplayMode(kModeInitial);
}

void PathDisplay::SetDisplayMode(int mode) {
  OM__log(this);
  SetInt(m_modeAttId, mode);
}

int PathDisplay::GetDisplayMode() { return GetInt(m_modeAttId); }

void PathDisplay::EmptyDisplay() { EmptyDisplayWithUpdate(true); }

void PathDisplay::EmptyDisplayWithUpdate(bool update) {
  auto* range = static_cast<PTHDSP*>(GetReferencedObject(m_pathIndexAttId));
  if (!range) return;
  while (range) {
    PTHDSP* next = PTHDSP_ask_next_index(range);
    PTHDSP_delete_index(range, update ? 1 : 0);
    range = next;
  }
  SetHeadIndex(nullptr);
}

void PathDisplay::DeleteLink() {
  if (!GetLogical(m_createdInitLinkAttId)) return;
  auto* path = static_cast<PATH_entity*>(GetReferencedObject(m_toolPathAttId));
  if (path) PATH__delete_link_td(path, PATH_ENTITY_ask_first_event(path), PATH_ENTITY_ask_last_event(path));
  OM__log(this);
  SetLogical(m_createdInitLinkAttId, false);
}

void PathDisplay::implement_destroy() {
  EmptyDisplayWithUpdate(false);
  DeleteLink();
}

void PathDisplay::cascade_destroy() {
  implement_destroy();
  ZQS::OM::MethodicObject::cascade_destroy();
}

PathDisplay* PathDisplayFactory::Create(CamBuilder::ISubopRootContainer* owner, PATH_entity* path, int segments,
                                        bool mark_spikes, bool mark_extendable, const double* spike_tolerances,
                                        bool highlight) {
  PathDisplay* display = CreateSchemaObject<PathDisplay>(PathDisplayClassId);
  display->InitCreate(owner, path, segments, mark_spikes, mark_extendable, spike_tolerances, highlight);
  return display;
}

}  // namespace ZQS::CamUI
