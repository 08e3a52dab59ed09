#include "host/toolkit/selection_record.hpp"

#include "end_index.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "geom/vector_ops.hpp"
#include "host/cam/facets.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/selection.hpp"
#include "sort_high_bits.hpp"

using host::geom::Vec3;

namespace {

bool is_curve(const host::geom::Entity& e) {
  return e.type == ENTITY_LINE || e.type == ENTITY_ARC || (e.type == ENTITY_SOLID && e.subtype == SOLID_EDGE);
}

// The ends of a curve found through `part` (a walk over many curves finds
// the part once).
bool curve_ends(const host::geom::PartReader& part, tag_t tag, Vec3& a, Vec3& b) {
  const host::geom::Entity* e = part.find(tag).entity;
  if (!e || !is_curve(*e)) return false;
  a = e->curve.evaluate(e->curve.t0).point;
  b = e->curve.evaluate(e->curve.t1).point;
  return true;
}

bool curve_ends(tag_t tag, Vec3& a, Vec3& b) { return curve_ends(host::geom::PartReader{}, tag, a, b); }

// The selection code an entity is selected under; 0 for none.
int code_of(const host::geom::Entity& e) {
  if (e.type == ENTITY_SOLID && e.subtype == SOLID_BODY && e.detail == 0) return SEL_CODE_BODY;
  if (e.type == ENTITY_SOLID && e.subtype == SOLID_FACE && e.surface.kind == host::geom::Surface::Kind::Cylinder)
    return SEL_CODE_CYLINDER_FACE;
  if (e.type == ENTITY_SOLID && e.subtype == SOLID_FACE && e.surface.kind == host::geom::Surface::Kind::Sphere)
    return SEL_CODE_SPHERE_FACE;
  if (e.type == ENTITY_DRAFTING) return e.subtype == DRAFTING_LABEL ? SEL_CODE_LABEL : SEL_CODE_NOTE;
  return 0;
}

// Where an object stands: a point's place, a curve's start, a face's origin, a note's place.
Vec3 place_of(const host::geom::Entity& e) {
  if (is_curve(e)) return e.curve.evaluate(e.curve.t0).point;
  if (e.type == ENTITY_SOLID && e.subtype == SOLID_FACE) return e.surface.origin;
  return e.point;
}

host::PickReply ask_object(const char* cue) {
  return host::context().driver().pick(host::PickRequest{host::PickKind::Object, cue ? cue : ""});
}

int type_of(tag_t tag, int* subtype) {
  int type = 0;
  *subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, subtype);
  return type;
}

SEL_selected_object_s record_of(tag_t tag) {
  SEL_selected_object_s record;
  int subtype = 0;
  const int type = type_of(tag, &subtype);
  SEL_initialize_selected_object(&record, tag, type, subtype);
  return record;
}

// The object a pick names: its tag number, or the first object of that name
// (in the order made) that the record takes, else the first of that name.
tag_t picked_object(ZQUI_selection_s* selection, const std::string& name) {
  for (tag_t tag = host::geom::next_by_name(name, NULL_TAG); tag != NULL_TAG; tag = host::geom::next_by_name(name, tag))
    if (SEL_filter_takes(selection, tag)) return tag;
  return host::resolve_object(name);
}

struct SectionState {
  std::vector<std::unique_ptr<SC_section_s>> sections;
};
SectionState& sections() { return host::context().slot<SectionState>(); }

}  // namespace

void SEL_set_defaults(ZQUI_selection_s* selection, int scope, int, SEL_filter_cb_fn filter_cb,
                      SEL_selection_cb_fn callback, void* client_data) {
  if (!selection) return;
  selection->scope = scope;
  selection->filter_cb = filter_cb;
  selection->callback = callback;
  selection->client_data = client_data;
}

void SEL_clear_filter(ZQUI_selection_s* selection) {
  if (selection) selection->filter = SEL_filter_s{};
}

bool SEL_code_takes(int code, tag_t object) {
  const host::geom::Entity* e = host::geom::find(object);
  if (!e) return false;
  if (code == SEL_CODE_FACE) return e->type == ENTITY_SOLID && e->subtype == SOLID_FACE;
  if (code == SEL_CODE_FACET_MODEL) return e->type == ENTITY_FACET_MODEL;
  return code != 0 && code_of(*e) == code;
}

void SEL_enable_rm_subtypes(ZQUI_selection_s* selection, int count, const int* codes) {
  if (!selection || !codes) return;
  for (int k = 0; k < count; ++k) selection->filter.codes.push_back(codes[k]);
}

void SEL_enable_all_faces(ZQUI_selection_s* selection) {
  if (selection) selection->filter.faces = true;
}

void SEL_enable_wires_and_edges(ZQUI_selection_s* selection) {
  if (selection) selection->filter.wires_and_edges = true;
}

void SEL_terminate_selection(ZQUI_selection_s* selection) {
  if (selection) selection->filter = SEL_filter_s{};
}

void SEL_load_maxFilter(ZQUI_selection_s* selection) {
  if (selection) selection->filter.max_loaded = true;
}

void SEL_enable_all_types(ZQUI_selection_s* selection) {
  if (selection) selection->filter.all_types = true;
}

void SEL_enable_types(ZQUI_selection_s* selection, int count, const int* types) {
  if (!selection || !types) return;
  for (int k = 0; k < count; ++k) selection->filter.types.push_back(types[k]);
}

void SEL_set_preselection_highlight(ZQUI_selection_s* selection, bool on) {
  if (selection) selection->preselection_highlight = on;
}

bool SEL_filter_takes(ZQUI_selection_s* selection, tag_t object) {
  const host::geom::Entity* e = host::geom::find(object);
  if (!selection || !e) return false;
  const SEL_filter_s& f = selection->filter;
  const int code = code_of(*e);
  const auto enabled = [&f](int c) { return c && std::find(f.codes.begin(), f.codes.end(), c) != f.codes.end(); };
  // Feature records: every one under code 70, those from detail 40 on also under 73.
  const bool feature = e->type == ENTITY_SOLID && e->subtype == SOLID_BODY && e->detail > 0;
  const bool takes = enabled(code) || (feature && enabled(SEL_CODE_FEATURE_RECORD)) ||
                     (feature && e->detail >= 40 && enabled(SEL_CODE_SOLID_FEATURE)) ||
                     (f.faces && e->type == ENTITY_SOLID && e->subtype == SOLID_FACE) ||
                     (f.wires_and_edges && is_curve(*e)) || f.all_types ||
                     std::find(f.types.begin(), f.types.end(), e->type) != f.types.end();
  return takes && (!selection->filter_cb || selection->filter_cb(selection, object, selection->client_data) != 0);
}

tag_t SEL_find_head_of_list(const ZQUI_selection_s* selection) {
  return selection && !selection->objects.empty() ? selection->objects.front().tag : NULL_TAG;
}

int SEL_ask_selected_objects(const ZQUI_selection_s* selection, std::vector<tag_t>* tags) {
  if (!selection) return 0;
  if (tags) {
    tags->clear();
    for (const SEL_selected_object_s& o : selection->pick) tags->push_back(o.tag);
  }
  return static_cast<int>(selection->pick.size());
}

void SEL_empty_pick(ZQUI_selection_s* selection) {
  if (selection) selection->pick.clear();
}

bool SEL_add_to_list(ZQUI_selection_s* selection, const SEL_selected_object_s& object) {
  if (!selection || object.tag == NULL_TAG || !selection->on_list.insert(object.tag)) return false;
  selection->objects.push_back(object);
  return true;
}

bool SEL_remove_from_list(ZQUI_selection_s* selection, tag_t object) {
  if (!selection || !selection->on_list.erase(object)) return false;
  auto& list = selection->objects;
  list.erase(std::find_if(list.begin(), list.end(), [&](const SEL_selected_object_s& o) { return o.tag == object; }));
  return true;
}

int SEL_remove_from_list(ZQUI_selection_s* selection, const std::vector<tag_t>& objects) {
  if (!selection) return 0;
  host::TagSet going;
  for (tag_t tag : objects)
    if (selection->on_list.erase(tag)) going.insert(tag);
  std::erase_if(selection->objects, [&](const SEL_selected_object_s& o) { return going.contains(o.tag); });
  return static_cast<int>(going.size());
}

bool SEL_is_on_list(const ZQUI_selection_s* selection, tag_t object) {
  return selection && selection->on_list.contains(object);
}

void SEL_free_list(ZQUI_selection_s* selection, int unhighlight) {
  if (!selection) return;
  if (unhighlight)
    for (const SEL_selected_object_s& o : selection->objects) DISP_unhighlight(o.tag);
  // The next pick usually selects about as many objects again (a dialog
  // that reselects its used faces on every pick): the list keeps room for
  // what it held, so refilling it reallocates nothing. Room far beyond that
  // (a list freed empty among them) goes back.
  auto& list = selection->objects;
  const std::size_t held = list.size();
  list.clear();
  if (list.capacity() > 2 * held) list.shrink_to_fit();
  selection->on_list.clear();
  selection->chain.clear();
}

void SEL_bind_selection_item(MT_item_s* item, ZQUI_selection_s* selection) {
  if (!item) return;
  MT_initialize_item(item, MT_KIND_SELECTION, "");
  item->selection = selection;
}

ZQUI_selection_s* MT_ask_selection_ptr(MT_dialog_s* dialog, int index) {
  if (!dialog || index < 0 || index >= dialog->count()) return nullptr;
  return dialog->entry(index).selection;
}

void mtSetSelectionData(MT_dialog_s* dialog, int index, ZQUI_selection_s* selection) {
  if (!dialog || index < 0 || index >= dialog->count()) return;
  dialog->entry(index).selection = selection;
}

void SEL_pick_into_record(ZQUI_selection_s* selection, const std::string& objects, const double* position) {
  if (!selection) return;
  // "-NAME[,NAME...]": the user deselects those objects (a shift pick).
  if (!objects.empty() && objects[0] == '-') {
    std::vector<tag_t> dropped;
    std::size_t at = 1;
    while (at <= objects.size()) {
      const std::size_t comma = objects.find(',', at);
      dropped.push_back(host::resolve_object(objects.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    selection->pick.clear();
    selection->deselected.clear();
    for (tag_t tag : dropped) {
      if (SEL_remove_from_list(selection, tag)) DISP_unhighlight(tag);
      selection->deselected.push_back(tag);
      selection->pick.push_back(record_of(tag));
    }
    selection->state = 2;
    ++selection->callbacks_run;
    if (selection->callback) selection->callback(selection, selection->client_data);
    return;
  }
  std::vector<tag_t> picked;
  std::size_t from = 0;
  while (from <= objects.size()) {
    const std::size_t comma = objects.find(',', from);
    const std::string name = objects.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (name == "0") {
      picked.push_back(NULL_TAG);
    } else {
      const tag_t tag = picked_object(selection, name);
      if (!SEL_filter_takes(selection, tag)) throw host::UsageError("the selection does not take \"" + name + "\"");
      picked.push_back(tag);
    }
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  selection->pick.clear();
  for (tag_t tag : picked) {
    if (tag == NULL_TAG) {
      selection->pick.push_back(SEL_selected_object_s{});
      continue;
    }
    const SEL_selected_object_s record = record_of(tag);
    selection->pick.push_back(record);
    if (SEL_add_to_list(selection, record)) DISP_highlight(tag);
  }
  const host::geom::Entity* first = picked.empty() ? nullptr : host::geom::find(picked.front());
  const Vec3 at = position ? Vec3::from(position) : first ? place_of(*first) : Vec3{};
  at.to(selection->pick_position);
  selection->pick_view = DSS_VIEW_ask_work_vseq();
  selection->state = SEL_STATE_SELECTED;
  ++selection->callbacks_run;
  if (selection->callback) selection->callback(selection, selection->client_data);
}

void SEL_preselect_into_record(ZQUI_selection_s* selection, const std::string& object, const double* position) {
  if (!selection) return;
  const tag_t tag = picked_object(selection, object);
  if (!SEL_filter_takes(selection, tag)) throw host::UsageError("the selection does not take \"" + object + "\"");
  if (!selection->preselection_highlight) return;
  selection->pick = {record_of(tag)};
  const host::geom::Entity* e = host::geom::find(tag);
  const Vec3 at = position ? Vec3::from(position) : place_of(*e);
  at.to(selection->pick_position);
  selection->pick_view = DSS_VIEW_ask_work_vseq();
  selection->state = SEL_STATE_PRESELECTED;
  ++selection->callbacks_run;
  if (selection->callback) selection->callback(selection, selection->client_data);
}

int SEL_select_class(ZQUI_selection_s* selection, const char* cue, int scope) {
  if (!selection) return 2;
  SEL_push_default_scope(scope);
  struct PopScope {
    ~PopScope() { SEL_pop_scope(); }
  } pop;
  for (;;) {
    const host::PickReply reply = ask_object(cue);
    if (reply.response != host::UI_RESP_OBJECT) {
      if (reply.response == host::UI_RESP_BACK) return 1;
      return reply.response == host::UI_RESP_OK ? 3 : 2;
    }
    const tag_t object = host::resolve_object(reply.object);
    if (!SEL_filter_takes(selection, object)) continue;
    if (SEL_remove_from_list(selection, object)) {
      DISP_unhighlight(object);
    } else if (SEL_add_to_list(selection, record_of(object))) {
      DISP_highlight(object);
    }
  }
}

namespace {

// The chain from the first of `ends` through the curves joined end to end
// (within `tolerance`) that the filter takes, up to the second of `ends`
// when given. `closed` tells whether it ran round to its start.
std::vector<tag_t> chain_from(ZQUI_selection_s* selection, const std::vector<tag_t>& ends, double tolerance,
                              bool* closed) {
  *closed = false;
  std::vector<tag_t> candidates{ends.front()};
  for (tag_t t : host::geom::entities_of_type(ENTITY_LINE))
    if (t != ends.front() && SEL_filter_takes(selection, t)) candidates.push_back(t);
  for (tag_t t : host::geom::entities_of_type(ENTITY_ARC))
    if (t != ends.front() && SEL_filter_takes(selection, t)) candidates.push_back(t);
  for (tag_t t : host::geom::entities_of_type(ENTITY_SOLID, SOLID_EDGE))
    if (t != ends.front() && SEL_filter_takes(selection, t)) candidates.push_back(t);
  std::vector<std::vector<tag_t>> chains = SC_sort_wireframes(candidates, tolerance);
  if (chains.empty()) return {};
  std::vector<tag_t> chain = chains.front();
  // Run from the start on: rotate a closed chain, or reverse an open one that ends there.
  auto at = std::find(chain.begin(), chain.end(), ends.front());
  if (at != chain.begin() && at + 1 == chain.end() && chain.size() > 1) {
    std::reverse(chain.begin(), chain.end());
  } else {
    std::rotate(chain.begin(), at, chain.end());
  }
  if (ends.size() == 2) {
    if (auto stop = std::find(chain.begin(), chain.end(), ends[1]); stop != chain.end()) chain.erase(stop + 1, chain.end());
    return chain;
  }
  // Closed: the free end of the last curve (the one it does not share with
  // the curve before it) meets the first curve.
  Vec3 a0, a1, b0, b1, c0, c1;
  if (chain.size() > 2 && curve_ends(chain.front(), a0, a1) && curve_ends(chain.back(), b0, b1) &&
      curve_ends(chain[chain.size() - 2], c0, c1)) {
    const double t2 = tolerance * tolerance;
    const bool start_shared = distance2(b0, c0) <= t2 || distance2(b0, c1) <= t2;
    const Vec3& free_end = start_shared ? b1 : b0;
    *closed = distance2(free_end, a0) <= t2 || distance2(free_end, a1) <= t2;
  }
  return chain;
}

// The pick of a start curve and, optionally, a stop curve, then OK: the
// picked curves, or the answer that ended the picking (1 Back, 2 Cancel).
// A pick of something that is no curve the filter takes is passed over, or
// with `refused_ends` ends the picking with no curves (answer 4).
int pick_chain_ends(ZQUI_selection_s* selection, const char* cue, std::vector<tag_t>& ends, bool refused_ends) {
  for (;;) {
    const host::PickReply reply = ask_object(cue);
    if (reply.response == host::UI_RESP_OK) return 3;
    if (reply.response != host::UI_RESP_OBJECT) return reply.response == host::UI_RESP_BACK ? 1 : 2;
    const tag_t object = host::resolve_object(reply.object);
    Vec3 a, b;
    if (!SEL_filter_takes(selection, object) || !curve_ends(object, a, b)) {
      if (!refused_ends) continue;
      ends.clear();
      return SEL_CHAIN_SELECTED;
    }
    if (ends.size() < 2) ends.push_back(object);
  }
}

}  // namespace

int SEL_select_chaining(ZQUI_selection_s* selection, const char* cue, double tolerance) {
  if (!selection) return 0;
  std::vector<tag_t> ends;
  if (pick_chain_ends(selection, cue, ends, false) != 3 || ends.empty()) return 0;
  bool closed = false;
  int joined = 0;
  for (tag_t tag : chain_from(selection, ends, tolerance, &closed))
    if (SEL_add_to_list(selection, record_of(tag))) {
      DISP_highlight(tag);
      ++joined;
    }
  return joined;
}

int SEL_select_chain_curves(ZQUI_selection_s* selection, const char* cue, double tolerance, int* count) {
  if (count) *count = 0;
  if (!selection) return 2;
  std::vector<tag_t> ends;
  const int answer = pick_chain_ends(selection, cue, ends, true);
  if (answer != 3) return answer;
  if (ends.empty()) return 3;
  bool closed = false;
  std::vector<tag_t> chain = chain_from(selection, ends, tolerance, &closed);
  if (closed) chain.push_back(chain.front());
  for (tag_t tag : chain)
    if (SEL_add_to_list(selection, record_of(tag))) DISP_highlight(tag);
  selection->chain = chain;
  if (count) *count = static_cast<int>(chain.size());
  return chain.empty() ? 3 : SEL_CHAIN_SELECTED;
}


namespace {

// The places of points along a Z-shaped curve through their box (the bits
// of their three coordinates, 10 bits each across the box, interleaved):
// points near one another mostly get places near one another.
class ZOrder {
 public:
  // The box from `low` to `high` holds the points.
  ZOrder(const Vec3& low, const Vec3& high) : low_(low) {
    const double extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    scale_ = extent > 0 ? kSteps / extent : 0.0;
  }
  std::uint32_t place(const Vec3& p) const {
    return spread(step(p.x - low_.x)) << 2 | spread(step(p.y - low_.y)) << 1 | spread(step(p.z - low_.z));
  }

 private:
  static constexpr double kSteps = 1023;
  std::uint32_t step(double v) const {
    const double s = v * scale_;
    return s >= 0 ? static_cast<std::uint32_t>(std::min(s, kSteps)) : 0;  // not a number: 0
  }
  static std::uint32_t spread(std::uint32_t v) {  // 10 bits to every third of 30
    v = (v | v << 16) & 0x030000FFu;
    v = (v | v << 8) & 0x0300F00Fu;
    v = (v | v << 4) & 0x030C30C3u;
    v = (v | v << 2) & 0x09249249u;
    return v;
  }
  Vec3 low_;
  double scale_ = 0.0;
};

struct WireframePiece {
  tag_t tag;
  int given;  // the place among the pieces in the order given
  Vec3 start, end;
};

// The arrays a sort of picked curves works in, kept by the context with
// their room for the next sort: a large pick's arrays are not handed back to
// the system after each sort and asked for again, page by page, by the next.
struct WireframeSortRoom {
  std::vector<WireframePiece> pieces;
  std::vector<tag_t> tags;
  std::vector<std::uint64_t> places, sorted;
  std::vector<int> at, given;
  std::vector<bool> used;
  host::toolkit_detail::EndIndex index{0.0};
};

}  // namespace

std::vector<std::vector<tag_t>> SC_sort_wireframes(const std::vector<tag_t>& curves, double tolerance) {
  using Piece = WireframePiece;
  WireframeSortRoom& room = host::context().slot<WireframeSortRoom>();
  // The curves' entities lie in the part mostly in the order they were
  // made, their tags' order, which a pick need not follow: they are read in
  // tag order (each asked from memory a few curves ahead, for the entities
  // that do lie elsewhere), their ends kept at their places given; the
  // curves are then taken in the order given.
  std::vector<std::uint64_t>& by_tag = room.places;
  by_tag.clear();
  for (std::size_t i = 0; i < curves.size(); ++i) by_tag.push_back(std::uint64_t{curves[i]} << 32 | i);
  host::sort_by_high_bits(by_tag, room.sorted, 32);
  std::vector<Piece>& pieces = room.pieces;
  pieces.resize(curves.size());
  constexpr std::size_t kCurvesAhead = 8;
  const host::geom::PartReader part;
  for (std::size_t k = 0; k < by_tag.size(); ++k) {
    if (k + kCurvesAhead < by_tag.size()) part.ask_ahead(static_cast<tag_t>(by_tag[k + kCurvesAhead] >> 32));
    const auto i = static_cast<std::uint32_t>(by_tag[k]);
    Piece& p = pieces[i];
    p.tag = curves[i];
    p.given = curve_ends(part, p.tag, p.start, p.end) ? 0 : -1;  // -1: no curve
  }
  // The curves close up in place, in the order given, each numbered by its place.
  std::size_t taken = 0;
  Vec3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};  // the box of the starts
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].given < 0) continue;
    Piece& p = pieces[taken] = pieces[i];
    p.given = static_cast<int>(taken++);
    low = {std::min(low.x, p.start.x), std::min(low.y, p.start.y), std::min(low.z, p.start.z)};
    high = {std::max(high.x, p.start.x), std::max(high.y, p.start.y), std::max(high.z, p.start.z)};
  }
  pieces.resize(taken);
  // The pieces' ends go into the index in the order of the pieces' places
  // in space (and each piece is known by its number in that order): a walk
  // along a chain then reads neighbouring ends, not an end anywhere in the
  // pick at every step. The order given still decides which piece a walk
  // takes next.
  const ZOrder order(low, high);
  // Each piece's place in space above its place given, in the order given:
  // sorted by the place in space alone, pieces of one place keep that order.
  std::vector<std::uint64_t>& places = room.places;
  places.clear();
  for (const Piece& p : pieces) places.push_back(std::uint64_t{order.place(p.start)} << 32 | static_cast<std::uint32_t>(p.given));
  host::sort_by_high_bits(places, room.sorted, 32);
  // By the number in space: the place given and the tag; by the place
  // given: the number in space. The pieces themselves are read once more,
  // here, and not copied into that order.
  std::vector<int>& at = room.at;
  std::vector<int>& given = room.given;
  std::vector<tag_t>& tags = room.tags;
  at.resize(pieces.size());
  given.resize(pieces.size());
  tags.resize(pieces.size());
  host::toolkit_detail::EndIndex& index = room.index;
  index.reset(tolerance);
  index.reserve(2 * pieces.size());
  for (std::size_t k = 0; k < places.size(); ++k) {
    const auto g = static_cast<std::uint32_t>(places[k]);
    const Piece& p = pieces[g];
    given[k] = static_cast<int>(g);
    at[g] = static_cast<int>(k);
    tags[k] = p.tag;
    index.add(p.start, static_cast<int>(k));
    index.add(p.end, static_cast<int>(k));
  }
  std::vector<bool>& used = room.used;
  used.assign(pieces.size(), false);
  // Walks from an end on through unused pieces; answers them in order. An
  // end is known by its place in the index: piece k's start was added
  // 2k-th, its end 2k+1-th.
  auto walk = [&](std::size_t from) {
    std::vector<int> run;
    for (;;) {
      // The first unused piece in the order given that meets the end.
      int next = -1;
      index.for_each_near_end(from, [&](int k) {
        const auto u = static_cast<std::size_t>(k);
        if (!used[u] && (next < 0 || given[u] < given[static_cast<std::size_t>(next)])) next = k;
      });
      if (next < 0) return run;
      const auto u = static_cast<std::size_t>(next);
      used[u] = true;
      run.push_back(next);
      // On from the piece's end further from the point. The ends are read
      // from the index (the near one was just read there, the far one is
      // where the next step looks), not from the pieces.
      const Vec3& point = index.end_point(from);
      const Vec3& start = index.end_point(2 * u);
      const Vec3& end = index.end_point(2 * u + 1);
      from = host::geom::distance2(start, point) <= host::geom::distance2(end, point) ? 2 * u + 1 : 2 * u;
    }
  };
  std::vector<std::vector<tag_t>> chains;
  for (const int first : at) {
    const auto i = static_cast<std::size_t>(first);
    if (used[i]) continue;
    used[i] = true;
    const std::vector<int> forward = walk(2 * i + 1);
    const std::vector<int> backward = walk(2 * i);
    std::vector<tag_t> chain;
    chain.reserve(backward.size() + 1 + forward.size());
    for (auto it = backward.rbegin(); it != backward.rend(); ++it) chain.push_back(tags[static_cast<std::size_t>(*it)]);
    chain.push_back(tags[i]);
    for (int k : forward) chain.push_back(tags[static_cast<std::size_t>(k)]);
    chains.push_back(std::move(chain));
  }
  return chains;
}

// ---- section collectors ---------------------------------------------------------------------

void UI_SC_init_sc_data(UI_SC_data_s* data, ZQUI_selection_s* selection, unsigned wire_methods) {
  if (!data) return;
  SC_section_s* section = data->section;
  *data = UI_SC_data_s{};
  data->selection = selection;
  data->wire_methods = wire_methods;
  data->section = section;
}

unsigned UI_SC_getAllWireMethodMask() { return 0x3FF; }

void UI_SC_enable_collectors(UI_SC_data_s* data) {
  if (data) data->enabled = true;
}

void UI_SC_disable_collectors(UI_SC_data_s* data) {
  if (data) data->enabled = false;
}

void UI_SC_set_allowThreadCrvs(ZQUI_selection_s* selection, int allow) {
  if (selection) selection->thread_curves = allow != 0;
}

void UI_SC_collector_enable_section(UI_SC_data_s* data, SC_section_s* section) {
  if (data) data->section = section;
}

void UI_SC_section_hide(SC_section_s* section, int show) {
  if (section) section->hidden = show == 0;
}

void SC_section_reset(SC_section_s* section) {
  if (section) ++section->reuses;
}

void UPDATE_delete_objects_immediately(SC_section_s* section) {
  auto& all = sections().sections;
  all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& s) { return s.get() == section; }), all.end());
}

SC_section_s* ZQS::SC_sectionFactory::object(tag_t, double chaining, double distance, double angle, bool) {
  auto section = std::make_unique<SC_section_s>();
  section->tolerances[0] = chaining;
  section->tolerances[1] = distance;
  section->tolerances[2] = angle;
  return sections().sections.emplace_back(std::move(section)).get();
}

void ZQS::SI::ICSManager::RemoveAssociationWithObject(SC_section_s* section) {
  if (section) section->associated = false;
}

int host::live_sections() { return static_cast<int>(sections().sections.size()); }

int GIT_select_all(ZQUI_selection_s* selection) {
  if (!selection) return 0;
  // Each type's tags come ascending: merging each type's run into those
  // before gives the candidates in tag order in linear time (a sort of the
  // whole, already nearly in order, cost a comparison sort's n log n).
  std::vector<tag_t> candidates = host::geom::entities_of_type(ENTITY_SOLID);
  for (int type : {ENTITY_LINE, ENTITY_ARC, ENTITY_CONIC, ENTITY_SPLINE}) {
    const std::vector<tag_t> more = host::geom::entities_of_type(type);
    const auto middle = candidates.insert(candidates.end(), more.begin(), more.end());
    std::inplace_merge(candidates.begin(), middle, candidates.end());
  }
  // Room for every candidate at once: the set is not rebuilt (every tag
  // moved to a new table) at each doubling while thousands join.
  selection->on_list.reserve(selection->on_list.size() + candidates.size());
  int joined = 0;
  for (tag_t tag : candidates) {
    if (SEL_is_on_list(selection, tag) || !SEL_filter_takes(selection, tag)) continue;
    if (SEL_add_to_list(selection, record_of(tag))) {
      DISP_highlight(tag);
      ++joined;
    }
  }
  return joined;
}

int SEL_edit_filters(ZQUI_selection_s* selection) {
  if (!selection) return MT_ANSWER_CANCEL;
  int faces = selection->filter.faces ? 1 : 0;
  int wires = selection->filter.wires_and_edges ? 1 : 0;
  MT_item_s items[2];
  MT_initialize_item(&items[0], MT_KIND_TOGGLE, "Faces");
  items[0].int_value = &faces;
  MT_initialize_item(&items[1], MT_KIND_TOGGLE, "Curves and Edges");
  items[1].int_value = &wires;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended("Choose what can be selected", "Selection Filters", 2, items, &attrs);
  if (answer == MT_ANSWER_OK) {
    selection->filter.faces = faces != 0;
    selection->filter.wires_and_edges = wires != 0;
    SEL_load_maxFilter(selection);
  }
  return answer;
}
