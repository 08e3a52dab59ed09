// The current value of a feature attribute, by type (override, own value, default).
#include "Cam_AttributeValueUtils.hpp"

namespace ZQS::Cam::AttributeValueUtils {

namespace {
// Tries the override, then the attribute's own value, then the default, and copies the first one
// that is set, carries the wanted type code and holds a T. A set override of another type is
// skipped rather than ending the search, so the own value can still answer.
template <class T>
bool current(const IAttribute* attribute, int type, T* value) {
  if (!attribute || !value) return false;
  for (const AttributeValue* source : {attribute->GetOverride(), attribute->GetValue(), attribute->GetDefault()}) {
    if (!source || source->type != type || !source->set) continue;
    const T* held = std::get_if<T>(&source->value);
    // std::get_if gives null instead of throwing when the variant holds another alternative.
    if (!held) continue;
    *value = *held;
    return true;
  }
  // On false the caller's variable keeps its old content.
  return false;
}
}  // namespace

bool GetInteger(const IAttribute* attribute, int* value) { return current(attribute, kAttributeInteger, value); }
bool GetReal(const IAttribute* attribute, double* value) { return current(attribute, kAttributeReal, value); }
bool GetText(const IAttribute* attribute, std::string* value) { return current(attribute, kAttributeText, value); }
bool GetLogical(const IAttribute* attribute, bool* value) { return current(attribute, kAttributeLogical, value); }

}  // namespace ZQS::Cam::AttributeValueUtils
