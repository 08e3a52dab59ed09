// Product and manufacturing information (dimensions, tolerances, notes) of
// the part, as objects under tags of their own.
#pragma once

#include <cstdint>
#include <string>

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
