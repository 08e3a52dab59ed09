/*
 * Loads the name and description of one selected object into editable fields and writes them back
 * on commit. With no tag, several tags, or a tag that gives no object, the constructor fills in
 * nothing and Commit succeeds without changing anything. Commit checks a changed name before it
 * writes either field, so a refused name leaves the object untouched.
 */
#include "host/properties_dialog.hpp"

#include <algorithm>
#include <cctype>

#include "host/cam/names.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/message.hpp"

namespace ZQS::Karvel {

namespace {

constexpr const char* kTitle = "Properties";

bool same_without_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

PARAM* single_object(const std::vector<std::uint32_t>& tags) {
  return tags.size() == 1 ? CSO_ask_object_of_tag(tags.front()) : nullptr;
}

}  // namespace

PropertiesDialogData::PropertiesDialogData(std::vector<std::uint32_t> tags) : tags_(std::move(tags)) {
  if (const PARAM* object = single_object(tags_)) {
    name_ = object->name();
    description_ = object->description;
  }
}

int PropertiesDialogData::Commit() {
  PARAM* object = single_object(tags_);
  if (!object) return 0;
  // An unchanged name skips both checks, so the description can still be edited when the current
  // name would not pass them.
  if (name_ != object->name()) {
    if (CAM_name_validate(object->class_id(), name_.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT) != CAM_NAME_VALID) {
      mtErrorDialog(kTitle, {"The name \"" + name_ + "\" is not valid."});
      return 1;
    }
    // The object's own name in another case is no clash.
    if (!same_without_case(name_, object->name()) && CAM_name_exists(object->class_id(), name_.c_str())) {
      mtErrorDialog(kTitle, {"The name " + name_ + " already exists."});
      return 1;
    }
    object->set_name(name_);
  }
  object->description = description_;
  return 0;
}

}  // namespace ZQS::Karvel
