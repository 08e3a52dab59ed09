/*
 * Keeps tool holder sections in a tag-keyed store that owns them, and range-checks the values
 * given for a section. The factory puts a new section into the store and hands back a plain
 * pointer, and lookups borrow from the same map. Such a pointer stays good until the delete
 * handler erases its tag.
 */
#include "host/cam/holder.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/update.hpp"

namespace {

constexpr double kRadiansPerDegree = 0.01745329251994328;

// The sections of the session, by tag; an update deletes those logged.
struct HolderStore {
  HolderStore();
  std::map<std::uint32_t, std::unique_ptr<ZQS::HOLDER_section>> sections;
};

HolderStore& store() { return host::context().slot<HolderStore>(); }

// A deleted section leaves its tool's sections too.
void delete_logged(tag_t tag) {
  auto& sections = store().sections;
  auto it = sections.find(tag);
  if (it == sections.end()) return;
  if (ZQS::PARAM* tool = it->second->tool) {
    std::vector<ZQS::Tag> tags = tool->ask_tag_list(HOLDER_SECTIONS_ATT);
    if (std::erase(tags, tag) > 0) tool->set_tag_list(HOLDER_SECTIONS_ATT, std::move(tags));
  }
  // Erasing destroys the section, so its link to the tool has to be used before this point.
  sections.erase(it);
}

HolderStore::HolderStore() { host::geom::add_delete_handler(delete_logged); }

}  // namespace

int HOLDER_validate_section(const HOLDER_section_data_s* data) {
  if (!data) return HOLDER_BAD_DIAMETER;
  // The tests are written as negated conditions so that a NaN fails them too.
  if (!(data->diameter > 0.0)) return HOLDER_BAD_DIAMETER;
  if (!(data->length > 0.0)) return HOLDER_BAD_LENGTH;
  if (!(data->corner_radius >= 0.0)) return HOLDER_BAD_CORNER_RADIUS;
  if (!(data->taper_angle >= -90.0 && data->taper_angle <= 90.0)) return HOLDER_BAD_TAPER_ANGLE;
  // A narrowing cone must keep a top: its diameter at the section's top end.
  const double top = data->diameter + 2.0 * data->length * std::tan(data->taper_angle * kRadiansPerDegree);
  // Diameter 20, length 10 and taper -30 give 20 - 11.55 = 8.45 and pass; length 20 gives -3.09
  // and is refused.
  if (!(top >= 0.0)) return HOLDER_TAPER_TOO_SMALL;
  if (!(data->offset >= 0.0)) return HOLDER_BAD_OFFSET;
  return HOLDER_SECTION_OK;
}

namespace ZQS {

HOLDER_section::HOLDER_section() { OM_adopt_object(this, OM_ask_class_id("ZQS::OM::TaggedObject")); }
HOLDER_section::~HOLDER_section() { OM_forget_object(this); }

HOLDER_section* HOLDERFactory::object(PARAM* tool) {
  auto section = std::make_unique<HOLDER_section>();
  section->tool = tool;
  HOLDER_section* made = section.get();
  // The plain pointer is taken earlier because the move leaves section empty.
  store().sections.emplace(made->GetTag(), std::move(section));
  return made;
}

HOLDER_section* HOLDER_ask_section(std::uint32_t tag) {
  auto& sections = store().sections;
  auto it = sections.find(tag);
  return it == sections.end() ? nullptr : it->second.get();
}

}  // namespace ZQS
