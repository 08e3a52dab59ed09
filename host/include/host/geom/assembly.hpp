// Assembly components of the work part's assembly: solid models loaded into
// a part as components, placed by a 4x4 transformation, suppressed and
// unsuppressed, removed, their display object moved for animation, and the
// root part of the assembly. Every change is kept per context for tests.
//
// A 4x4 transformation is 16 doubles, row by row: rows 0-2 hold the x, y
// and z axes in their first three columns and the origin in the fourth;
// row 3 is 0 0 0 1.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"

// The root part of the assembly (the work part by default: tag 0 stands for it).
tag_t ASSY_ask_root_part();
// The user's root part: the assembly's root part when one is set, else the work part.
tag_t CONTEXT_ask_user_root_part();
void ASSY_set_root_part(tag_t part);

// Adds a component of `model` (a solid model) to `part`; answers its tag.
tag_t ASSY_add_component(tag_t part, tag_t model);
// Whether the tag names a component that has not been removed.
bool ASSY_is_component_valid(tag_t component);
// Places the component by the transformation; nothing for an invalid tag.
void ASSY_place_component(tag_t component, const double transform[16]);
// Moves only the component's display object (the component keeps its placement).
void ASSY_move_component_display(tag_t component, const double transform[16]);
void ASSY_suppress_component(tag_t component);
void ASSY_unsuppress_component(tag_t component);
void ASSY_remove_component(tag_t component);
// Sets (or, for null, removes) a display transformation on the component's
// occurrence: the component is shown at transform x placement while its
// placement stays (an animation moves only the screen).
void ASSY_set_display_transformation(tag_t component, const double transform[16]);
// The occurrence of the component's part in the assembly; 0 for an invalid tag.
tag_t ASSY_ask_part_occurrence(tag_t component);
// Blanks (hides) or unblanks an occurrence.
void ASSY_blank_occurrence(tag_t occurrence, bool blank);
// Brings the display up to date at once.
void ASSY_update_display_now();
// Whether a part occurrence (host/geom/occurrence.hpp) is suppressed.
bool ASSY_is_part_occ_suppressed(tag_t part_occurrence);
// Whether an occurrence's geometry is shown: it is not blanked.
bool ASSY_is_geom_visible(tag_t occurrence);

// A part added to `parent` (the root part for 0) as a new component named
// `name` (null: none), placed by the transformation; the reference set, the
// layer and the option are recorded only. The new occurrence shows the
// entities given to the part itself (host/geom/occurrence.hpp). Answers 0 and the instance (the
// component's tag); 1 and no instance for a null part.
int ASSY_add_part_to_assembly(tag_t parent, tag_t part, const char* reference_set, const char* name, int layer,
                              int option, const double transform[16], tag_t* instance);
// Places the component again by the transformation (nothing for an invalid tag).
void ASSY_reposition_component(tag_t instance, const double transform[16]);
// Makes the part the assembly's root part (counted).
void ASSY_change_root_part(tag_t part);
// The live components whose part (or model) is `part`, oldest first.
std::vector<tag_t> OCC_ask_referencing_instances(tag_t part);
// The translucency the customer defaults give a shown solid tool (0 none).
int CP_ask_visualize_tool_translucency();
// Sets an object's translucency (0 to 100).
void BASE_OBJECT_set_translucency(tag_t object, int translucency);

// Layers of entities: an entity is on layer 1 until it is moved. A move
// list collects the moves of one batch: ES_set_layer between
// DSS_LAYER_begin_move_list and DSS_LAYER_end_move_list moves the entity
// when the list ends; outside a list at once.
int ES_ask_layer(tag_t entity);
void DSS_LAYER_begin_move_list(int option);
void DSS_LAYER_add_to_move_list(tag_t entity);
void ES_set_layer(tag_t entity, int layer);
void DSS_LAYER_end_move_list();

namespace host::geom {
struct AssemblyComponent {
  tag_t tag = NULL_TAG;
  tag_t part = NULL_TAG;
  tag_t model = NULL_TAG;
  tag_t occurrence = NULL_TAG;
  bool removed = false;
  bool suppressed = false;
  double placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double display_at[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int placements = 0;           // calls of ASSY_place_component
  int display_moves = 0;        // calls of ASSY_move_component_display
  int placed_while_blanked = 0; // placements made while its occurrence was blanked
  int suppressions = 0;
  int repositions = 0;          // calls of ASSY_reposition_component
  bool has_display_transformation = false;
  double display_transformation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  long long display_transformations = 0;  // calls of ASSY_set_display_transformation
  std::string name;             // the name ASSY_add_part_to_assembly gave it
  int translucency = 0;
};
// The component of a tag, removed ones included; null for a tag that never named one.
const AssemblyComponent* find_assembly_component(tag_t component);
// The components ever added in this context, oldest first.
std::vector<tag_t> assembly_components();
bool is_occurrence_blanked(tag_t occurrence);
int assembly_display_updates();
// How often ASSY_change_root_part ran.
int root_part_changes();
// Host side: the customer default's translucency of shown tools.
void set_tool_translucency(int translucency);
// Host side: the translucency set on an object (0 when none was set).
int translucency_of(tag_t object);
// How many layer move lists were ended.
int layer_move_lists();
// Host side: a new solid model (its tag), as a tool's model file gives one.
tag_t new_solid_model();
// Host side: a part occurrence suppressed in (or brought back to) the assembly.
void suppress_part_occurrence(tag_t part_occurrence, bool suppress);
}  // namespace host::geom

// Parts as objects of the object model (class "ZQS::PART_part"), as the
// navigators show them: one object per part tag, made on first ask.
#include <string>

#include "host/om/object_model.hpp"

inline constexpr int OM_CLASS_PART_PART = 294;
namespace ZQS {
class PART_part : public OM::TaggedObject {
 public:
  tag_t GetPart() const { return part_; }
  // The part's name for display (its file name without the directory).
  std::string GetName() const;
  void SetPart(tag_t part) { part_ = part; }
  // Whether every solid body of the part is loaded (a part opened partly
  // loads its solids later). Host side: set while a part loads.
  bool AreAllSolidsLoaded() const { return solids_loaded_; }
  void SetAllSolidsLoaded(bool loaded) { solids_loaded_ = loaded; }

 private:
  tag_t part_ = NULL_TAG;
  bool solids_loaded_ = true;
};
}  // namespace ZQS
// The object of a part; null for NULL_TAG.
ZQS::PART_part* PART_ask_part_object(tag_t part);
// The part's name for display (kind 5: the name the navigators show).
std::string PART_name_for_display(int kind, tag_t part);
