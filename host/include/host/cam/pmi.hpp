// Product and manufacturing information (dimensions, tolerances, notes) of
// the part, as objects under tags of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/om/object_model.hpp"

inline constexpr int OM_CLASS_PMI_OBJECT = 292;
inline constexpr int OM_CLASS_RM_ENTITY = 293;
namespace ZQS {
// A PMI object, and the smart model (a modelling entity) it is attached to.
class PMI_object : public OM::TaggedObject {};
class RM_entity : public OM::TaggedObject {};
}  // namespace ZQS

// Whether the tag names a PMI object.
bool PMI_is_pmi(std::uint32_t tag);

// The PMI's system name (its name as the part lists it; `kind` 0); "" for
// a tag that names no PMI.
std::string PMI_ask_system_name(std::uint32_t pmi, int kind);
// The smart model the PMI is attached to (0: none).
std::uint32_t PMI_ask_pmi_smrt_model(std::uint32_t pmi);

namespace host::cam {
// Host side: a new PMI object of the work part (an object of class
// "ZQS::PMI_object" under its tag), with a new smart model of its own
// (class "ZQS::RM_entity") unless `smart_model` is false; answers its tag.
std::uint32_t create_pmi(const std::string& name, bool smart_model = true);
}  // namespace host::cam

// ---------------------------------------------------------------------------
// Details of PMI objects (what a PMI's properties list: one detail per
// detail type), their owners, and smart-model instances.

// One detail of a PMI, as PMI_ask_pmi_detail fills it: its kind (0 integer,
// 1 real, other values a text), the expression that drives it (0: none),
// its title, its integer or real value and its value text. The texts are
// the caller's until ANN_free_object_detail.
struct PMI_object_detail_s {
  int kind = 2;
  std::uint32_t expression = 0;
  char* title = nullptr;
  int int_value = 0;
  double real_value = 0.0;
  char* value_text = nullptr;
};
// Frees the texts of a detail (and nulls them); nothing for null.
void ANN_free_object_detail(PMI_object_detail_s* detail);

// Whether the PMI is displayable (shown in the graphics window itself); the
// owner of a PMI (the PMI that it belongs to; a PMI owns itself unless the
// host says otherwise); 0 for a tag that names no PMI.
bool PMI_is_displayable(std::uint32_t pmi);
std::uint32_t PMI_ask_owner(std::uint32_t pmi);
// Smart-model instances: whether the tag is one, and its PMI objects in
// order (a new array of persistent memory the caller frees with SM_free;
// 0 and null for none). Answer 0.
bool PMI_is_smrt_model_instance(std::uint32_t tag);
int PMI_ask_smrt_model_instance_pmi_objects(std::uint32_t instance, int* count, std::uint32_t** pmis);
// The detail types of a PMI in order (a new array of persistent memory the
// caller frees with SM_free; 0 and null for none). Answers 0, or
// PMI_kNotPmi for a tag that names no PMI.
constexpr int PMI_kNotPmi = 1610001;
constexpr int PMI_kNoDetail = 1610002;
int PMI_ask_pmi_detail_types(std::uint32_t pmi, int* count, int** types);
// The detail of a type of a PMI (PMI_ask_smrt_model_detail: of a smart
// model's PMI, by the smart model's tag). Answer 0, or PMI_kNotPmi /
// PMI_kNoDetail with the detail untouched.
int PMI_ask_pmi_detail(std::uint32_t pmi, int type, PMI_object_detail_s* detail);
int PMI_ask_smrt_model_detail(std::uint32_t model, int type, PMI_object_detail_s* detail);
// The icon the part shows a PMI with ("pmi_dimension" unless the host set
// another); "" for a tag that names no PMI.
std::string PMI_ask_icon_name(std::uint32_t pmi);

namespace host::cam {
// Host side: one detail of a PMI (kind, expression, title, values, text),
// appended to its detail types (a type given again replaces that detail).
struct PmiDetail {
  int type = 0;
  int kind = 2;
  std::uint32_t expression = 0;
  std::string title;
  int int_value = 0;
  double real_value = 0.0;
  std::string value_text;
};
void add_pmi_detail(std::uint32_t pmi, PmiDetail detail);
void set_pmi_displayable(std::uint32_t pmi, bool displayable);
void set_pmi_owner(std::uint32_t pmi, std::uint32_t owner);
void set_pmi_icon(std::uint32_t pmi, const std::string& icon);
// A smart-model instance (its tag: a new "ZQS::RM_entity" object) holding the PMI objects.
std::uint32_t create_smart_model_instance(const std::vector<std::uint32_t>& pmis);
}  // namespace host::cam
