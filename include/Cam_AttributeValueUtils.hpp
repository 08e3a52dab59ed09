// Typed reading of a feature attribute's current value: its override, then
// its own value, then its default. A source counts only when it exists, its
// value has the type asked and is set; the first that counts gives the
// value, and the getter answers whether one did (the value is left alone
// otherwise).
#pragma once

#include <string>

#include "host/cam/features.hpp"

namespace ZQS::Cam::AttributeValueUtils {
bool GetInteger(const IAttribute* attribute, int* value);
bool GetReal(const IAttribute* attribute, double* value);
bool GetText(const IAttribute* attribute, std::string* value);
bool GetLogical(const IAttribute* attribute, bool* value);
}  // namespace ZQS::Cam::AttributeValueUtils
