/*
 * Hands out a tagged object for a part, made on first request and found again through a
 * per-context map from part tag to object tag.
 */
#include <map>

#include "host/context.hpp"
#include "host/geom/assembly.hpp"

namespace {
const bool kPartObjectsRegistered = [] {
  OM_register_host_class(OM_CLASS_PART_PART, "ZQS::PART_part", "ZQS::OM::TaggedObject",
                         ZQS::OM::create_in_place<ZQS::PART_part>, ZQS::OM::size_of_class<ZQS::PART_part>);
  return true;
}();
std::map<tag_t, std::uint32_t>& objects() { return host::context().slot<std::map<tag_t, std::uint32_t>>(); }
}  // namespace

std::string ZQS::PART_part::GetName() const { return PART_name_for_display(5, part_); }

ZQS::PART_part* PART_ask_part_object(tag_t part) {
  if (part == NULL_TAG) return nullptr;
  // The map holds tags, not pointers, so an entry that no longer resolves to a PART_part falls
  // through and is overwritten below with a new object's tag.
  if (auto it = objects().find(part); it != objects().end())
    if (auto* held = dynamic_cast<ZQS::PART_part*>(OM_ask_object_of_tag(it->second))) return held;
  auto* object = static_cast<ZQS::PART_part*>(ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_PART_PART, ZQS::OM::kObjectMemory));
  object->SetPart(part);
  objects()[part] = object->GetTag();
  return object;
}

std::string PART_name_for_display(int kind, tag_t part) {
  (void)kind;
  return PART_ask_display_name(part, PART_DISPLAY_FILE_NAME);
}
