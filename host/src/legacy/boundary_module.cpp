/*
 * Plays the classic boundary module on state held per context: boundaries with their members and
 * headers, numbered entity lists, display batches and a log of calls. A boundary is made by
 * es1400, made current by es0040, described by es1401 and filled by be101 or the picking loop
 * be106. Then be104 reports on the current one and lists it if accepted, after which be221 and
 * be222 read the list. The functions in host::legacy set up answers in advance and read back what
 * was called.
 */
#include "host/legacy/boundary_module.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "host/legacy/work_files.hpp"
#include "legacy/counted_text.hpp"

namespace host::legacy {
namespace {

struct Member {
  tag_t entity = NULL_TAG;
  double position[3] = {};
};
struct Header {
  int type = 0;
  // The first nine values are the plane's matrix, the last three its origin, as es1401 fills them.
  double plane[12] = {};
  double tolerances[4] = {};
};

struct BoundaryModule {
  // Only es1400 adds a key here. A boundary from create_classic_boundary has no entry, so the
  // member functions treat it as having no members and be101 adds nothing to it.
  std::map<tag_t, std::vector<Member>> members;
  std::map<tag_t, Header> headers;
  tag_t current = NULL_TAG;
  std::vector<tag_t> listed;
  int boundary_type = 0;
  int default_type = 0;
  int fail_report = 0;
  bool fail_listed = false;
  std::vector<std::string> calls;
  std::map<int, std::vector<tag_t>> lists;
  std::vector<tag_t> walk;  // the boundaries of the running es0065 walk, in tag order
  // Numbering starts at 1 so that 0 can mean that no list is current.
  int next_list = 1;
  int current_list = 0;
  tag_t wcs = NULL_TAG;
  int batches = 0;
  int batch_depth = 0;
};
BoundaryModule& module() { return context().slot<BoundaryModule>(); }

// Null for a null or unknown number, 0 included. The pointer stays good while other lists are
// opened or closed, as map entries do not move, but ends when its own list is closed.
std::vector<tag_t>* entity_list(const int* list) {
  if (!list) return nullptr;
  const auto found = module().lists.find(*list);
  return found == module().lists.end() ? nullptr : &found->second;
}

void record(std::string what) { module().calls.push_back(std::move(what)); }

std::vector<Member>* members_of(const tag_t* boundary) {
  if (!boundary) return nullptr;
  const auto found = module().members.find(*boundary);
  return found == module().members.end() ? nullptr : &found->second;
}

}  // namespace

// Sets the answer for the next be104 that finds members. It applies once: after it is given, the
// answer returns to 0.
void fail_next_boundary(int report, bool listed) {
  module().fail_report = report;
  module().fail_listed = listed;
}
void set_default_boundary_type(int type) { module().default_type = type; }
const std::vector<std::string>& boundary_module_calls() { return module().calls; }

tag_t create_classic_boundary(const std::string& name) {
  return geom::create_entity(LEGACY_BOUNDARY_TYPE, 0, name);
}
void set_wcs_object(tag_t tag) { module().wcs = tag; }
int display_batches() { return module().batches; }
int open_entity_lists() { return static_cast<int>(module().lists.size()); }
int current_entity_list() { return module().current_list; }

}  // namespace host::legacy

// Code 1 starts a walk, any other code continues after the tag passed in, and NULL_TAG marks the
// end. With boundaries 10, 20 and 30 and range {15, 0}, the calls give 20, then 30, then NULL_TAG.
void es0065(const int* code, const int range[2], tag_t* tag) {
  if (!tag) return;
  // A walk takes the part's boundaries once, at its start, so that walking
  // them all stays linear.
  auto& walk = host::legacy::module().walk;
  if (code && *code == 1) {
    walk = host::geom::entities_of_type(LEGACY_BOUNDARY_TYPE, 0);
  }
  // The incoming tag is the position of the walk, so it must be read before the output is reset
  // below.
  const tag_t after = code && *code == 1 ? NULL_TAG : *tag;
  const tag_t first = range ? static_cast<tag_t>(std::max(range[0], 0)) : NULL_TAG;
  // An upper bound of 0 or less means no upper bound.
  const tag_t last = range && range[1] > 0 ? static_cast<tag_t>(range[1]) : ~tag_t{0};
  *tag = NULL_TAG;
  // upper_bound finds the first tag greater than its key, so the key is one below the range's
  // start to let the start itself match. A start of 0 is kept as it is, since tags are unsigned
  // and 0 - 1 would wrap to the largest value.
  for (auto it = std::upper_bound(walk.begin(), walk.end(), std::max(after, first == 0 ? 0 : first - 1));
       it != walk.end() && *it <= last; ++it) {
    // The walk was collected at its start, so boundaries deleted since then are still in it and
    // must be skipped.
    if (host::geom::exists(*it)) {
      *tag = *it;
      return;
    }
  }
}

void es0007(const tag_t* tag, int* exists) {
  if (exists) *exists = tag && host::geom::exists(*tag) ? 1 : 0;
}

// Here 0 means that the tag is a classic boundary and 1 that it is not, the reverse of the 1 for
// yes in es0007.
void b236(const tag_t* tag, int* status) {
  if (!status) return;
  const host::geom::Entity* e = tag ? host::geom::find(*tag) : nullptr;
  *status = e && e->type == LEGACY_BOUNDARY_TYPE ? 0 : 1;
}

void um0160() {
  b120();
  const int boundary = LEGACY_BOUNDARY_TYPE;
  b123(&boundary);
  const int flags = 0x2001000, accepted = 5;
  int answer = 0;
  b108("Delete Boundary", &flags, &answer);
  // Any other answer ends the selection with nothing deleted.
  if (answer != accepted) {
    b233();
    return;
  }
  int count = 0;
  b231(&count);
  // The picks are gathered first and deleted only after b233, so no entity goes away while the
  // selection is still being read.
  std::vector<tag_t> chosen;
  for (int i = 0; i < count; ++i) {
    tag_t tag = NULL_TAG;
    b232(&tag);
    gt310(&tag);  // every pick is let go, the ones spared too
    const host::geom::Entity* e = tag ? host::geom::find(tag) : nullptr;
    // The type is checked again for each pick, and the WCS object is spared even if it is of the
    // boundary type.
    if (e && e->type == LEGACY_BOUNDARY_TYPE && tag != WCS_ask_object()) chosen.push_back(tag);
  }
  b233();
  for (const tag_t tag : chosen) OBJ_delete(tag);
  cg009();
}

void gt30b(const int*) { ++host::legacy::module().batch_depth; }

// Each end closes one level, counts a batch and calls cg009, inner levels included: two nested
// pairs give two batches. An end without a begin does nothing.
void gt30e() {
  auto& m = host::legacy::module();
  if (m.batch_depth == 0) return;
  --m.batch_depth;
  ++m.batches;
  cg009();
}

void LM_open_list(int* list) {
  auto& m = host::legacy::module();
  const int number = m.next_list++;
  // The subscript alone creates the empty list. Numbers only rise, so that of a closed list is not
  // handed out again.
  m.lists[number];
  if (list) *list = number;
}

void LM_add_to_list(const int* list, const tag_t* tag) {
  std::vector<tag_t>* tags = host::legacy::entity_list(list);
  if (!tags || !tag || *tag == NULL_TAG) return;
  // A tag already held is skipped, so a list has no duplicates and keeps the order of first
  // adding. The search is linear in the list's length.
  if (std::find(tags->begin(), tags->end(), *tag) == tags->end()) tags->push_back(*tag);
}

// The tags handed out point into the list itself: adding to, clearing or closing it can invalidate
// them. An empty or unknown list gives count 0 and a null pointer.
void LM_ask_list(const int* list, int* count, const tag_t** tags) {
  const std::vector<tag_t>* held = host::legacy::entity_list(list);
  if (count) *count = held ? static_cast<int>(held->size()) : 0;
  if (tags) *tags = held && !held->empty() ? held->data() : nullptr;
}

void LM_clear_list(const int* list) {
  if (std::vector<tag_t>* tags = host::legacy::entity_list(list)) tags->clear();
}

void LM_close_list(const int* list) {
  if (!list) return;
  auto& m = host::legacy::module();
  m.lists.erase(*list);
  // Without this, the current number would name a list that no longer exists.
  if (m.current_list == *list) m.current_list = 0;
}

// The previous number is given even when the change is refused, so passing it back later restores
// the old state. An unknown number other than 0 leaves the current list as it was.
void LM_change_current_list(int list, int* previous) {
  auto& m = host::legacy::module();
  if (previous) *previous = m.current_list;
  if (list == 0 || m.lists.count(list)) m.current_list = list;
}

void LM_add_entity(tag_t entity) {
  auto& m = host::legacy::module();
  // With no current list the number is 0, which no list has, so the entity is dropped quietly.
  LM_add_to_list(&m.current_list, &entity);
}

tag_t WCS_ask_object() { return host::legacy::module().wcs; }

void es1400(tag_t* boundary) {
  const tag_t tag = host::geom::create_entity(LEGACY_BOUNDARY_TYPE, 0);
  // Creates the empty member list; without this entry be101 would ignore the new boundary.
  host::legacy::module().members[tag];
  if (boundary) *boundary = tag;
  host::legacy::record("es1400 " + std::to_string(tag));
}

// The boundary set here is the one be104 later reports on; the flag is only written to the log.
void es0040(const tag_t* boundary, const int* flag) {
  host::legacy::module().current = boundary ? *boundary : NULL_TAG;
  acom().boundary_active = 1;  // a boundary is being created
  host::legacy::record("es0040 " + std::to_string(flag ? *flag : 0));
}

// A null array leaves the values of an earlier call in place, whereas a null type resets the type
// to 0.
void es1401(const tag_t* boundary, const int* type, const double plane_matrix[9], const double plane_origin[3],
            const double tolerances[4], const int[8]) {
  if (!boundary) return;
  host::legacy::Header& h = host::legacy::module().headers[*boundary];
  h.type = type ? *type : 0;
  if (plane_matrix) std::copy(plane_matrix, plane_matrix + 9, h.plane);
  if (plane_origin) std::copy(plane_origin, plane_origin + 3, h.plane + 9);
  if (tolerances) std::copy(tolerances, tolerances + 4, h.tolerances);
  host::legacy::record("es1401 " + std::to_string(h.type));
}

void be101(const tag_t* boundary, const tag_t* entity, const double position[3]) {
  std::vector<host::legacy::Member>* members = host::legacy::members_of(boundary);
  if (!members || !entity) return;
  host::legacy::Member m;
  m.entity = *entity;
  if (position) std::copy(position, position + 3, m.position);
  // Members are kept in order of adding, and an entity added twice is held twice. Their places,
  // counted from 1, are the member numbers of es1414 and es1435.
  members->push_back(m);
}

void es1414(const tag_t* boundary, const int* member, tag_t* entity) {
  if (!entity) return;
  *entity = NULL_TAG;
  const std::vector<host::legacy::Member>* members = host::legacy::members_of(boundary);
  if (members && member && *member >= 1 && *member <= static_cast<int>(members->size()))
    *entity = (*members)[static_cast<std::size_t>(*member - 1)].entity;
}

// Removing a member moves the later ones down: after member 2 of 3 is removed, the old member 3 is
// number 2. A caller removing several by number should go from the highest down. Numbers out of
// range are ignored.
void es1435(const tag_t* boundary, const int* member) {
  std::vector<host::legacy::Member>* members = host::legacy::members_of(boundary);
  if (members && member && *member >= 1 && *member <= static_cast<int>(members->size()))
    members->erase(members->begin() + (*member - 1));
}

int BND_legacy_member_count(tag_t boundary) {
  const std::vector<host::legacy::Member>* members = host::legacy::members_of(&boundary);
  return members ? static_cast<int>(members->size()) : 0;
}

void be107(const tag_t* boundary, const tag_t* entity, int* state) {
  if (!state) return;
  const std::vector<host::legacy::Member>* members = host::legacy::members_of(boundary);
  const bool member = members && entity &&
                      std::any_of(members->begin(), members->end(),
                                  [&](const host::legacy::Member& m) { return m.entity == *entity; });
  *state = member ? 1 : 2;
}

void be104(const bedat_s*, const int* option, int* report) {
  auto& m = host::legacy::module();
  // A boundary is made of its members: one without any is refused (and
  // not listed), whatever the host set for the next report.
  const std::vector<host::legacy::Member>* members = host::legacy::members_of(&m.current);
  // Leaving here keeps an answer set by fail_next_boundary for the next boundary that does have
  // members.
  if (!members || members->empty()) {
    const C_MSG_PTR message = host::legacy::counted("Boundary Has No Members");
    gt112(&message);
    if (report) *report = BE_NO_MEMBERS;
    host::legacy::record("be104 " + std::to_string(BE_NO_MEMBERS) + " " + std::to_string(option ? *option : 0));
    return;
  }
  const int answer = m.fail_report;
  // After fail_next_boundary(7, true) the report is 7 and the boundary is still listed; with false
  // it is not. An answer of 0 lists it in either case.
  const bool listed = answer == 0 || m.fail_listed;
  if (listed && m.current != NULL_TAG) m.listed.push_back(m.current);
  m.fail_report = 0;
  m.fail_listed = false;
  if (report) *report = answer;
  host::legacy::record("be104 " + std::to_string(answer) + " " + std::to_string(option ? *option : 0));
}

// Asks for picks until an answer from 1 to 3 ends the loop. Each valid pick is added at once, and
// any other answer simply asks again. The count is raised from the value the caller passed in, so
// it must be set beforehand.
void be106(const C_MSG_PTR* title, const tag_t* boundary, const int* flags, int* count, int* answer) {
  constexpr int kPicked = 5;
  const int none = -1;
  const C_LIST nothing = host::legacy::list_of("");
  for (;;) {
    int picked = 0;
    tag_t entity = NULL_TAG;
    double position[3] = {};
    b218(title, &nothing, &none, flags, &picked, &entity, position);
    if (picked == kPicked && entity != NULL_TAG) {
      gt311(&entity);
      be101(boundary, &entity, position);
      if (count) ++*count;
      continue;
    }
    if (picked >= 1 && picked <= 3) {
      if (answer) *answer = picked;
      return;
    }
  }
}

void be109(const int* type) {
  host::legacy::module().boundary_type = type ? *type : 0;
  host::legacy::record("be109 " + std::to_string(host::legacy::module().boundary_type));
}
void be200() { host::legacy::record("be200"); }
void be210() { host::legacy::record("be210"); }
void be211() { host::legacy::record("be211"); }
void be108(const int* result) { host::legacy::record("be108 " + std::to_string(result ? *result : 0)); }
void be111() { host::legacy::record("be111"); }
void be212() { host::legacy::record("be212"); }

// Indexes run from 1 to the count given by be222, in the order be104 listed the boundaries; others
// give NULL_TAG.
void be221(const int* index, tag_t* boundary) {
  if (!boundary) return;
  const auto& listed = host::legacy::module().listed;
  *boundary = index && *index >= 1 && *index <= static_cast<int>(listed.size())
                  ? listed[static_cast<std::size_t>(*index - 1)]
                  : NULL_TAG;
}

void be222(int* count) {
  if (count) *count = static_cast<int>(host::legacy::module().listed.size());
}

// Gives the type from set_default_boundary_type, not the one be109 stores.
void ccd_ftn_ask_bnd_typ(int* type) {
  if (type) *type = host::legacy::module().default_type;
}

void dsp599(int* view) {
  if (view) *view = 1;
}

// Writes the identity whatever view is asked for: places 0, 4 and 8 are the diagonal of the 3 by 3
// matrix.
void dsp412(const int*, double matrix[9]) {
  if (!matrix) return;
  std::fill(matrix, matrix + 9, 0.0);
  matrix[0] = matrix[4] = matrix[8] = 1.0;
}

void d7390() { host::legacy::record("d7390"); }
void k1402(const int* flag) { host::legacy::record("k1402 " + std::to_string(flag ? *flag : 0)); }

void BND_legacy_set_name(const tag_t* boundary, const char* name, const int* length) {
  host::geom::Entity* e = boundary ? host::geom::find(*boundary) : nullptr;
  if (e) e->name = host::legacy::trimmed_name(name, length);
}
