// The group levels of the feature navigator's views: parts, geometry groups
// (MCS), feature groups, machining features and their PMI.
#include <algorithm>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/CamUI_Schema.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/kinematics.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"

namespace ZQS::CamUI {

namespace {

// Levels walk their objects in this order.
constexpr int kTraversal = 2;

// An object that is no PARAM reaches the class test as null. Callers rely on a true result before
// they static_cast the object to PARAM.
bool is_feature_group(const OM::Object* object) {
  return CAM_is_of_class(dynamic_cast<const PARAM*>(object), CAM_CLASS_FBM_GEOM);
}

// Null when the level has no view, the view's navigator is not a MfNavApp, or the app has no
// setup. Both OnInitialize methods below test for that.
SETUP* setup_of(const Nav::NavigatorGroupLevel* level) {
  auto* app = level->GetView() ? dynamic_cast<MfNavApp*>(level->GetView()->GetNavigator()) : nullptr;
  return app ? app->GetSetup() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Machining features.

std::vector<OM::Object*> MfNavFeatureLevel::GetGroupObjects(OM::Object* object) {
  // An in-process feature is grouped under its source feature, and under nothing when it has no
  // source. Any other object is its own group.
  if (auto* in_process = dynamic_cast<Cam::IInProcessFeature*>(object)) {
    NCFEAT* source = in_process->GetSourceFeature();
    return source ? std::vector<OM::Object*>{source} : std::vector<OM::Object*>{};
  }
  return {object};
}

Nav::NavigatorItem* MfNavFeatureLevel::DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) {
  Nav::NavigatorView* view = GetView();
  if (!view || !object) return nullptr;
  Nav::NavigatorItem* source_item = nullptr;
  // An in-process feature goes below the row of the feature it comes from
  // (made here when the view has none yet).
  if (auto* in_process = dynamic_cast<Cam::IInProcessFeature*>(object)) {
    if (NCFEAT* source = in_process->GetSourceFeature()) {
      source_item = view->GetItem(source);
      if (!source_item) {
        MfNavItem* made = MfNavItemFactory::Create(source, view, parent);
        made->SetNcfeat(source);
        // The source's row is not the one returned for this call, so it is added to the view and
        // its columns are filled here, before the in-process feature is hung below it.
        view->AddItem(made);
        view->UpdateColumns(made);
        parent = made;
      } else {
        parent = source_item;
      }
    }
  }
  auto* feature = dynamic_cast<NCFEAT*>(object);
  if (!feature) return source_item;
  MfNavItem* item = MfNavItemFactory::Create(feature, view, parent);
  item->SetNcfeat(feature);
  // The parent may have been replaced above. A row moved below its source feature's row has a
  // feature as parent and so gets no group; a row directly below a feature group remembers that
  // group.
  if (parent && is_feature_group(parent->GetObject())) item->SetFbmGeom(static_cast<PARAM*>(parent->GetObject()));
  auto* app = dynamic_cast<MfNavApp*>(view->GetNavigator());
  // With PMI shown, this method adds the row to the view itself, because the PMI rows need a
  // placed parent. With PMI off, the row is returned without being added here.
  if (app && app->GetShowPMI()) {
    // The PMI rows come at once, below the feature's row once it is placed.
    view->AddItem(item);
    view->UpdateColumns(item);
    view->CreateChildItem(feature, item);
  }
  return item;
}

// ---------------------------------------------------------------------------
// Feature groups.

std::vector<OM::Object*> MfNavFeatureGroupLevel::GetGroupObjects(OM::Object* object) {
  auto* feature = dynamic_cast<NCFEAT*>(object);
  if (!feature) return {object};
  std::vector<OM::Object*> groups;
  // A feature can belong to several groups, and a tag that resolves to no object is skipped: three
  // tags of which one is stale give two groups. A feature in no group gives an empty list.
  for (std::uint32_t tag : MFM_ask_groups_of_feature(feature))
    if (PARAM* group = CSO_ask_object_of_tag(tag)) groups.push_back(group);
  return groups;
}

Nav::NavigatorItem* MfNavFeatureGroupLevel::DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) {
  if (!is_feature_group(object) || !GetView()) return nullptr;
  return MfNavFeatureProcessItemFactory::Create(object, GetView(), parent);
}

// ---------------------------------------------------------------------------
// Geometry groups (MCS).

std::vector<OM::Object*> MfNavParamGroupLevel::GetGroupObjects(OM::Object* object) {
  // Only feature groups look upwards here; for anything else, a nested geometry group included,
  // the list is empty. The test also makes the static_cast below valid.
  if (!is_feature_group(object)) return {};
  PARAM* parent = FBM_geom_ask_parent_group(static_cast<PARAM*>(object));
  return parent ? std::vector<OM::Object*>{parent} : std::vector<OM::Object*>{};
}

std::vector<OM::Object*> MfNavParamGroupLevel::GetChildObjects(OM::Object* object) {
  auto* param = dynamic_cast<PARAM*>(object);
  SETUP* setup = param ? param->setup() : nullptr;
  // A non-PARAM object ends up here too, through the null setup. The setup's null group is treated
  // as having no children, just as it is left out as a member below.
  if (!setup || setup->is_null_group(param)) return {};
  std::vector<OM::Object*> children;
  for (PARAM* member : setup->members(param)) {
    // Operations and feature groups are not rows of this level. Members {null group, operation,
    // feature group, MCS} therefore give just the MCS.
    if (setup->is_null_group(member) || CAM_is_of_class(member, CAM_CLASS_OPR) || is_feature_group(member)) continue;
    children.push_back(member);
  }
  return children;
}

Nav::NavigatorItem* MfNavParamGroupLevel::DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) {
  if (!dynamic_cast<PARAM*>(object) || !IsInUse() || !GetView()) return nullptr;
  // An object that already has a row keeps it, and the parent passed in is then ignored. This
  // prevents a second row for the same group.
  if (Nav::NavigatorItem* held = GetView()->GetItem(object)) return held;
  return MfNavParamItemFactory::Create(object, GetView(), parent);
}

void MfNavParamGroupLevel::OnInitialize() {
  if (!IsInUse() || !GetView()) return;
  SetInitState(kInitializing);
  // Only the geometry root gets its row here, between the two state changes. Without a setup or a
  // root the level still ends as initialised, with no row made.
  if (SETUP* setup = setup_of(this); setup && setup->geometry_root())
    GetView()->CreateItem(setup->geometry_root(), GetView()->GetRootItem());
  SetInitState(kInitialized);
}

// ---------------------------------------------------------------------------
// PMI.

std::vector<OM::Object*> MfNavPMILevel::GetChildObjects(OM::Object* object) {
  auto* feature = dynamic_cast<NCFEAT*>(object);
  if (!feature) return {};
  std::vector<OM::Object*> pmis;
  // Tags that resolve to no object are dropped; the others keep their order.
  for (std::uint32_t tag : feature->GetPmis())  // ascending tags
    if (OM::Object* pmi = OM_ask_object_of_tag(tag)) pmis.push_back(pmi);
  return pmis;
}

Nav::NavigatorItem* MfNavPMILevel::DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) {
  return GetView() ? MfNavPMIItemFactory::Create(object, GetView(), parent) : nullptr;
}

// ---------------------------------------------------------------------------
// Parts: the user's root part, as an assembly through its occurrences
// (components nest), without the parts of the machine tool's model.

namespace {

// The parts of a kinematic component and of the components below it, depth
// first, each once; a component marked foreign brings none, nor do its children.
void collect_machine_tool_parts(const SV_KIM_component* component, std::vector<tag_t>& parts) {
  if (!component || component->IsKindOf(SV_KIM_KIND_FOREIGN)) return;
  for (int i = 0; i < component->AskEntityCount(); ++i) {
    tag_t object = component->AskEntity(i);
    // An entity may be an occurrence or an object of a part. The occurrence is swapped for its
    // prototype, which can be missing, hence the null test that follows.
    if (OCC_is_occurrence_p(object)) object = OCC_ask_prototype_of_occ_p(object);
    if (object == NULL_TAG) continue;
    const tag_t part = PART_ask_part_of_object(object);
    // The list is shared by the whole recursion and by all top components, so this search removes
    // duplicates across the entire model: entities from parts P, Q, P leave P, Q.
    if (part != NULL_TAG && std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
  }
  for (int i = 0; i < component->AskChildCount(); ++i) collect_machine_tool_parts(component->AskChild(i), parts);
}

}  // namespace

void MfNavPartGroupLevel::InitCreate(Nav::NavigatorView* view, const char* name, int traversal) {
  Nav::NavigatorGroupLevel::InitCreate(view, name, traversal);
  // The level is its own parent and child group, so a component's row can sit below another
  // component's row.
  SetParentGroup(this);
  SetChildGroup(this);
}

bool MfNavPartGroupLevel::isMachinePart(tag_t part) const {
  if (part == NULL_TAG) return false;
  // The array is filled by OnInitialize. While it is empty, no part counts as a machine part.
  for (int i = 0; i < GetArrayLength(m_machineComponentsAttId); ++i)
    if (auto* linked = dynamic_cast<const PART_part*>(GetReferencedObjectAt(m_machineComponentsAttId, i));
        linked && linked->GetPart() == part)
      return true;
  return false;
}

// True when the component's own part belongs to the machine tool, or when it is a part occurrence
// whose children all do, by the same test. A subassembly of two machine parts is thus a machine
// component; adding one fixture part makes it an ordinary one.
bool MfNavPartGroupLevel::IsMachineComponent(tag_t tag) {
  const bool part_occurrence = OCC_is_part_occurrence(tag);
  if (part_occurrence || OCC_is_occurrence_p(tag)) {
    // An occurrence stands for its prototype's part (none without a prototype).
    const tag_t prototype = OCC_ask_prototype_of_occ_p(tag);
    if (prototype != NULL_TAG && isMachinePart(PART_ask_part_of_object(prototype))) return true;
  } else if (isMachinePart(PART_ask_part_of_object(tag))) {
    return true;
  }
  if (!part_occurrence) return false;
  const std::vector<tag_t> children = OCC_ask_children_of_part_occ(tag, 0);
  // Without this test a leaf would pass the loop below unchallenged and every childless component
  // would count as part of the machine.
  if (children.empty()) return false;
  for (tag_t child : children)
    if (!IsMachineComponent(child)) return false;
  return true;
}

std::vector<OM::Object*> MfNavPartGroupLevel::GetGroupObjects(OM::Object* object) {
  if (auto* feature = dynamic_cast<NCFEAT*>(object)) {
    if (OM::Object* component = feature->GetParentPartComponent()) return {component};
    // Without a component: the root part seen as an assembly.
    const tag_t root_part = CONTEXT_ask_user_root_part();
    if (OM::Object* root = OM_ask_object_of_tag(OCC_ask_root_of_occ_part(PART_ask_occ_part_of_part(root_part))))
      return {root};
    // The root part has no root occurrence object, so the part itself is the group, the same
    // object OnInitialize uses for a part without instances.
    PART_part* part = PART_ask_part_object(root_part);
    return part ? std::vector<OM::Object*>{part} : std::vector<OM::Object*>{};
  }
  if (object && OCC_is_part_occurrence(object->GetTag()))
    if (OM::Object* parent = OM_ask_object_of_tag(OCC_ask_parent_part_occ(object->GetTag()))) return {parent};
  // Reached by an occurrence without a parent, such as the root, and by objects that are neither
  // features nor part occurrences.
  return {};
}

// Dropping a machine component here drops its branch as well, since its children are then not
// reached through it.
std::vector<OM::Object*> MfNavPartGroupLevel::GetChildObjects(OM::Object* object) {
  if (!object || !OCC_is_part_occurrence(object->GetTag())) return {};
  std::vector<OM::Object*> children;
  for (tag_t child : OCC_ask_children_of_part_occ(object->GetTag(), 0))
    if (!IsMachineComponent(child))
      if (OM::Object* child_object = OM_ask_object_of_tag(child)) children.push_back(child_object);
  return children;
}

Nav::NavigatorItem* MfNavPartGroupLevel::DoCreateItem(OM::Object* object, Nav::NavigatorItem* parent) {
  if (!GetView() || !object) return nullptr;
  if (Nav::NavigatorItem* held = GetView()->GetItem(object)) return held;
  return MfNavPartItemFactory::Create(object, GetView(), parent);
}

void MfNavPartGroupLevel::OnInitialize() {
  if (!IsInUse() || !GetView()) return;
  // Clearing comes first so that parts of an earlier machine do not linger. If the setup has no
  // machine, the array stays empty and nothing is filtered. The list must be complete before the
  // root row is created, because IsMachineComponent reads it.
  SetArrayLength(m_machineComponentsAttId, 0);
  if (SETUP* setup = setup_of(this); setup && NCMCT_has_machine_for_isv(setup)) {
    std::vector<tag_t> parts;
    if (const Cam::KinematicModel* model = NCMCT_ask_initial_kim_of_setup(setup))
      for (const SV_KIM_component* top : model->top_components()) collect_machine_tool_parts(top, parts);
    // The array is sized before the loop links the parts by index.
    SetArrayLength(m_machineComponentsAttId, static_cast<int>(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i)
      SetReferencedObjectAt(m_machineComponentsAttId, static_cast<int>(i), PART_ask_part_object(parts[i]));
  }
  SetInitState(kInitializing);
  const tag_t root_part = CONTEXT_ask_user_root_part();
  const tag_t occurrence_part = PART_ask_occ_part_of_part(root_part);
  // One instance is enough to treat the part as an assembly. Its root occurrence then becomes the
  // top row, unless it counts as a machine component; in that case no row is made, and the part
  // itself is not used instead.
  if (OCC_cycle_instances_of_part(occurrence_part, 0, NULL_TAG) != NULL_TAG) {
    const tag_t root = OCC_ask_root_of_occ_part(occurrence_part);
    if (OM::Object* object = OM_ask_object_of_tag(root); object && !IsMachineComponent(root))
      GetView()->CreateItem(object, GetView()->GetRootItem());
  } else if (PART_part* part = PART_ask_part_object(root_part)) {
    // A part without instances is shown as the part object, with no machine test.
    GetView()->CreateItem(part, GetView()->GetRootItem());
  }
  SetInitState(kInitialized);
}

// ---------------------------------------------------------------------------

template <class Level>
Level* MfNavLevelFactory<Level>::Create(Nav::NavigatorView* view, const char* name) {
  // InitCreate is called on the concrete level type, so the part level's own version, which links
  // it to itself, is the one that runs.
  return UI_CAM_create_initialised<Level>(Level::ThisClassId,
                                          [&](Level* level) { level->InitCreate(view, name, kTraversal); });
}
// Create is defined in this source file, so other files can link only to the instantiations listed
// here. A new level type needs its own line.
template struct MfNavLevelFactory<MfNavPartGroupLevel>;
template struct MfNavLevelFactory<MfNavParamGroupLevel>;
template struct MfNavLevelFactory<MfNavFeatureGroupLevel>;
template struct MfNavLevelFactory<MfNavFeatureLevel>;
template struct MfNavLevelFactory<MfNavPMILevel>;

}  // namespace ZQS::CamUI
