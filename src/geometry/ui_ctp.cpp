// "Topology": the shells of a geometry list one at a time, their faces and
// edges by class, material sides unified or reversed, shells marked for
// removal until OK.
#include "geometry/ui_ctp.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_cam_items.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/topology.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/displays.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/translate.hpp"
#include "platform/vector.hpp"

// The dialog's answers are the toolkit's own numbers: nothing to translate.
static_assert(UI_CTP_ANSWER_OK == MT_ANSWER_OK && UI_CTP_ANSWER_BACK == MT_ANSWER_BACK &&
              UI_CTP_ANSWER_CANCEL == MT_ANSWER_CANCEL);

namespace {

using host::geom::Vec3;

constexpr double kCtpRadiansPerDegree = 0.01745329251994328;
constexpr int kCtpRemovedShellKind = 3119;  // nodes of the removed-shells ring (not owning their shell)
constexpr int kCtpPolylineSteps = 40;

// Toolkit indexes of the entries.
enum CtpEntry : int {
  kCtpDistance = 1,
  kCtpAngle = 2,
  kCtpRebuild = 3,
  kCtpUnify = 6,
  kCtpReverse = 7,
  kCtpFaces = 10,
  kCtpEdges = 11,
  kCtpShowSide = 12,
  kCtpRefresh = 13,
  kCtpRemove = 14,
  kCtpPrevious = 15,
  kCtpNext = 16,
  kCtpEntryCount = 18,  // with the show hook
};

// The edge classes each entry of "Edges" shows: from, to.
constexpr std::array<std::pair<int, int>, 9> kCtpEdgeOptionClasses = {
    {{0, 0}, {1, 1}, {3, 3}, {4, 8}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}};

// The shells in topology order, those not marked for removal counted in a
// Fenwick tree: the shell with an index among the unmarked ones is found in
// logarithmic time, however many are marked.
class CtpShellOrder {
 public:
  void reset(CTP_shell_s* first) {
    shells_.clear();
    for (CTP_shell_s* s = first; s; s = CTP_ask_next_anchor(s)) shells_.push_back(s);
    const std::size_t n = shells_.size();
    marked_.assign(n, false);
    tree_.assign(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
      tree_[i] += 1;
      if (const std::size_t up = i + (i & (~i + 1)); up <= n) tree_[up] += tree_[i];
    }
  }
  int size() const { return static_cast<int>(shells_.size()); }
  CTP_shell_s* shell(int position) const { return position >= 0 ? shells_[static_cast<std::size_t>(position)] : nullptr; }
  bool marked(int position) const { return position >= 0 && marked_[static_cast<std::size_t>(position)]; }
  void mark(int position) {
    marked_[static_cast<std::size_t>(position)] = true;
    for (std::size_t i = static_cast<std::size_t>(position) + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] -= 1;
  }
  // The position of the unmarked shell with that index (from 1); -1 when there is none.
  int position_of(int index) const {
    const std::size_t n = shells_.size();
    std::size_t step = 1;
    while (step * 2 <= n) step *= 2;
    std::size_t at = 0;
    for (; step > 0 && n > 0; step /= 2)
      if (at + step <= n && tree_[at + step] < index) {
        at += step;
        index -= tree_[at];
      }
    return index >= 1 && at < n ? static_cast<int>(at) : -1;
  }

 private:
  std::vector<CTP_shell_s*> shells_;
  std::vector<bool> marked_;
  std::vector<int> tree_;
};

struct CtpDialog {
  RING_header_s* list = nullptr;
  CTP_shell_s* current = nullptr;
  int current_position = -1;
  CtpShellOrder order;
  // Shells marked for removal, which the closing removes on OK.
  RING_header_s* removed = nullptr;
  double vector[3] = {0, 0, 0};
  double distance = 0.0, angle = 0.0;
  int show_side = 1, refresh = 1;
  int face_option = 0, edge_option = 0;
  std::array<int, CTP_FACE_CLASSES> face_counts{};
  std::array<int, CTP_EDGE_CLASSES> edge_counts{};
  int shell_count = 0, shell_index = 1;
  bool consistent = false, swapped = false;
  bool list_allows_removal = false;
  MT_dialog_s* dialog = nullptr;
};

double ctp_at_least(double value, double least) { return value >= least ? value : least; }

// A face's material side as the topology core reads it: 2, else 1.
int ctp_side_of(const RING_node_s* face) {
  const CAMGEOM_item_s* item = CAMGEOM_ask_item(face);
  return item && item->material_side == 2 ? 2 : 1;
}

// Shells may be removed from a list other than a blank list that holds no
// item of kind 4 or 99.
bool ctp_list_allows_removal(const RING_header_s* list) {
  if (list->list_type == GM_LIST_BLANK) return false;
  for (const RING_node_s* n = list->first; n; n = n->next)
    if (const CAMGEOM_item_s* item = CAMGEOM_ask_item(n); item && (item->kind == 4 || item->kind == 99)) return false;
  return true;
}

// The shell with that index (from 1) among those not marked for removal becomes current.
void ctp_make_current(CtpDialog& d, int index) {
  d.shell_index = index;
  d.current_position = d.order.position_of(index);
  d.current = d.order.shell(d.current_position);
}

void ctp_empty_removed(CtpDialog& d) {
  while (d.removed->first) RING_disconnect_node(d.removed, d.removed->first);
}

// Attention display drawn as one batch; every way out ends it.
struct CtpAttentionBatch {
  CtpAttentionBatch() { DSS_ATTR_begin_series_of_changes(0); }
  ~CtpAttentionBatch() { DSS_ATTR_end_series_of_changes(); }
  CtpAttentionBatch(const CtpAttentionBatch&) = delete;
  CtpAttentionBatch& operator=(const CtpAttentionBatch&) = delete;
};

void ctp_clear_attention() {
  DSS_ATTN_clear_all();
  DSS_REFRSH_refresh_display();
}

void ctp_point_out(tag_t object) { DSS_HILT_highlight_list(1, &object, true, 2); }

// The material-side arrow of a face at the middle of its parameter range:
// its surface normal, turned when its side is 2. Faces of kind 205, and
// faces without a surface, get none.
void ctp_draw_face_arrow(const RING_node_s* face) {
  const CAMGEOM_item_s* item = CAMGEOM_ask_item(face);
  if (item && item->kind == 205) return;
  double point[3], normal[3];
  if (!CAMGEOM_eval_surf(CAMGEOM_ask_item_tag(face), 0.5, 0.5, point, normal)) return;
  Vec3 along = Vec3::from(normal);
  if (ctp_side_of(face) == 2) along = -along;
  double vector[3];
  along.to(vector);
  b601(point, vector);
}

int ctp_shown_edge_count(const CtpDialog& d, int option) {
  int count = 0;
  for (int c = kCtpEdgeOptionClasses[option].first; c <= kCtpEdgeOptionClasses[option].second; ++c)
    count += d.edge_counts[static_cast<std::size_t>(c)];
  return count;
}

// Entries with something to show are sensitive; the option moves to the
// lowest of them after entry 0, or to 0 when none has any.
int ctp_offer_entries(MT_dialog_s* dialog, int index, const std::vector<int>& counts) {
  int chosen = 0;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    MT_set_option_sensitivity(dialog, index, static_cast<int>(k), counts[k] >= 1);
    if (k > 0 && chosen == 0 && counts[k] >= 1) chosen = static_cast<int>(k);
  }
  mtSetItemInt(dialog, index, chosen);
  return chosen;
}

void ctp_show_shell(CtpDialog& d) {
  CTP_count_fclass(d.current, d.face_counts.data());
  CTP_count_eclass(d.current, d.angle * kCtpRadiansPerDegree, d.edge_counts.data());
  d.consistent = d.face_counts[0] == 0 && !(d.face_counts[1] > 0 && d.face_counts[2] > 0);
  d.swapped = d.face_counts[1] < d.face_counts[2];
  if (d.swapped) std::swap(d.face_counts[1], d.face_counts[2]);

  d.face_option = ctp_offer_entries(d.dialog, kCtpFaces, std::vector<int>(d.face_counts.begin(), d.face_counts.end()));
  std::vector<int> edges_shown;
  for (int option = 0; option < static_cast<int>(kCtpEdgeOptionClasses.size()); ++option)
    edges_shown.push_back(ctp_shown_edge_count(d, option));
  d.edge_option = ctp_offer_entries(d.dialog, kCtpEdges, edges_shown);
  mtChangeItemSensitivity(d.dialog, kCtpUnify, !d.consistent);
  mtChangeItemSensitivity(d.dialog, kCtpReverse, d.consistent);
  mtChangeItemSensitivity(d.dialog, kCtpRemove, d.shell_count > 1 && d.list_allows_removal);

  mtMessage(platform::translate_fill("Inspect or editing shell %I of %I %S",
                                 {std::to_string(d.shell_index), std::to_string(d.shell_count),
                                  CTP_ask_duplicate(d.current) ? platform::translate("(duplicate)") : std::string()})
                .c_str());

  ctp_clear_attention();
  const std::vector<RING_node_s*>& faces = CTP_ask_shell_faces(d.current);
  std::vector<tag_t> tags;
  tags.reserve(faces.size());
  for (const RING_node_s* face : faces) tags.push_back(CAMGEOM_ask_item_tag(face));
  {
    CtpAttentionBatch batch;
    DSS_HILT_highlight_list(static_cast<int>(tags.size()), tags.data(), true, 2);
  }
  if (d.consistent && !faces.empty()) ctp_draw_face_arrow(faces.front());
}

// The toggles as the user left them; with Refresh Before Display on, the
// attention display is cleared first.
void ctp_read_toggles(CtpDialog& d) {
  d.show_side = mtAskItemInt(d.dialog, kCtpShowSide);
  d.refresh = mtAskItemInt(d.dialog, kCtpRefresh);
  if (d.refresh) ctp_clear_attention();
}

int ctp_faces_changed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<CtpDialog*>(client);
  d.face_option = mtAskItemInt(d.dialog, kCtpFaces);
  ctp_read_toggles(d);
  // "Same" shows the larger of classes 1 and 2, "Opposite" the smaller.
  const int shown = d.face_option == 0 ? 0 : ((d.face_option == 1) != d.swapped ? 1 : 2);
  CtpAttentionBatch batch;
  for (const RING_node_s* face : CTP_ask_shell_faces(d.current)) {
    if (CTP_classify_face(d.current, face) != shown) continue;
    ctp_point_out(CAMGEOM_ask_item_tag(face));
    if (d.show_side && shown != 0) ctp_draw_face_arrow(face);
  }
  return 0;
}

// A segment drawn on its own: one span for a straight curve, else 40 equal
// steps of its parameter.
void ctp_draw_polyline(const CTP_segment_s& segment) {
  const host::geom::Entity* curve = host::geom::find(segment.edge);
  const int steps = curve && curve->curve.kind == host::geom::Curve::Kind::Line ? 1 : kCtpPolylineSteps;
  std::vector<double> points;
  for (int k = 0; k <= steps; ++k) {
    double point[3];
    if (!CAMGEOM_eval_curve(segment.edge, segment.t0 + (segment.t1 - segment.t0) * k / steps, point, nullptr, nullptr))
      return;
    points.insert(points.end(), point, point + 3);
  }
  DSS_TEMP_attrib_s attrib;
  attrib.color = DISPLAY_ask_attention_color();
  DSS_TEMP_display_polyline(attrib, static_cast<int>(points.size() / 3), points.data());
}

// The side mark of a segment: an arrowhead at its middle along its tangent
// (5% of its range), its sense from the segment's side against the face's
// and the face running the edge against its curve.
void ctp_draw_side_mark(const CTP_segment_s& segment, int face_side) {
  if (segment.side != 1 && segment.side != 2) return;
  double point[3], derivative[3];
  if (!CAMGEOM_eval_curve(segment.edge, (segment.t0 + segment.t1) / 2, point, derivative, nullptr)) return;
  Vec3 tangent = Vec3::from(derivative) * (0.05 * (segment.t1 - segment.t0));
  const double length = platform::length(tangent);
  if (!(length > EQ_ask_length_tolerance())) return;
  if ((segment.side == face_side) == segment.flip) tangent = -tangent;
  const Vec3 unit = tangent * (1.0 / length);
  const Vec3 across_axis = std::fabs(unit.z) > 1.0 - 1e-9 ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
  const Vec3 sideways = platform::unitise(platform::cross(unit, across_axis), 1e-12) * (0.3 * length);
  const Vec3 middle = Vec3::from(point);
  DSS_TEMP_attrib_s attrib;
  attrib.color = DISPLAY_ask_attention_color();
  for (const Vec3& spread : {sideways, -sideways}) {
    double from[3], to[3];
    middle.to(from);
    (middle - tangent + spread).to(to);
    DSS_TEMP_display_line(attrib, from, to);
  }
}

// A segment of a modelling edge over the edge's whole range is the edge itself.
bool ctp_segment_is_whole_edge(const CTP_segment_s& segment) {
  if (!CTP_ask_pxeid(segment)) return false;
  double range[2];
  if (!CAMGEOM_eval_curve(segment.edge, segment.t0, nullptr, nullptr, range)) return false;
  const double tolerance = EQ_ask_number_tolerance();
  return std::fabs(segment.t0 - range[0]) <= tolerance && std::fabs(segment.t1 - range[1]) <= tolerance;
}

// The face's edges, their records asked for without waiting for them.
std::vector<std::uint32_t> ctp_edges_asked_ahead(const host::geom::PartReader& part, const RING_node_s* face) {
  std::vector<std::uint32_t> edges = CAMGEOM_ask_edges(CAMGEOM_ask_item_tag(face));
  for (const std::uint32_t edge : edges) part.ask_ahead(edge);
  return edges;
}

int ctp_edges_changed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<CtpDialog*>(client);
  d.edge_option = mtAskItemInt(d.dialog, kCtpEdges);
  double angle = mtAskItemReal(d.dialog, kCtpAngle);
  if (!(angle >= UI_CTP_kMinAngle)) angle = 0.0;
  ctp_read_toggles(d);
  const auto [from, to] = kCtpEdgeOptionClasses[static_cast<std::size_t>(std::clamp(d.edge_option, 0, 8))];
  CtpAttentionBatch batch;
  const std::vector<RING_node_s*>& faces = CTP_ask_shell_faces(d.current);
  // Each face's edges are found one face ahead and their records asked for
  // then: on a large shell they arrive while the face before is drawn.
  const host::geom::PartReader part;
  std::vector<std::uint32_t> edges, next_edges;
  if (!faces.empty()) next_edges = ctp_edges_asked_ahead(part, faces.front());
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const RING_node_s* face = faces[i];
    edges.swap(next_edges);
    if (i + 1 < faces.size()) next_edges = ctp_edges_asked_ahead(part, faces[i + 1]);
    const int face_side = ctp_side_of(face);
    for (const std::uint32_t edge : edges) {
      CTP_segment_s segment;
      for (int k = 1; CTP_ask_edge_segment(d.current, face, edge, k, &segment); ++k) {
        const int cls = CTP_classify_edge(d.current, face, segment, angle * kCtpRadiansPerDegree);
        if (cls < from || cls > to) continue;
        if (ctp_segment_is_whole_edge(segment))
          ctp_point_out(segment.edge);
        else
          ctp_draw_polyline(segment);
        if (d.show_side) ctp_draw_side_mark(segment, face_side);
      }
    }
  }
  return 0;
}

// Distance and Angle as typed; `raise` lifts them to the smallest tolerances.
void ctp_read_tolerances(CtpDialog& d, bool raise) {
  d.distance = mtAskItemReal(d.dialog, kCtpDistance);
  d.angle = mtAskItemReal(d.dialog, kCtpAngle);
  if (raise) {
    d.distance = ctp_at_least(d.distance, UI_CTP_kMinDistance);
    d.angle = ctp_at_least(d.angle, UI_CTP_kMinAngle);
  }
}

void ctp_build(CtpDialog& d) {
  CTP_build(d.list, d.distance);
  d.order.reset(CTP_ask_first_anchor(d.list));
  d.shell_count = d.order.size();
  ctp_make_current(d, 1);
}

int ctp_rebuild(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<CtpDialog*>(client);
  ctp_read_tolerances(d, true);
  ctp_build(d);
  CTP_UnsetMsideUnifyFailure(d.list);
  ctp_empty_removed(d);
  ctp_show_shell(d);
  return 0;
}

int ctp_unify(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<CtpDialog*>(client);
  ctp_read_tolerances(d, false);
  CTP_unify_shell_mside(d.current, d.vector);
  CTP_UnsetMsideUnifyFailure(d.list);
  ctp_show_shell(d);
  return 0;
}

int ctp_reverse(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<CtpDialog*>(client);
  ctp_read_tolerances(d, false);
  CTP_reverse_shell_mside(d.current);
  CTP_UnsetMsideUnifyFailure(d.list);
  ctp_show_shell(d);
  return 0;
}

int ctp_step(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto& d = *static_cast<CtpDialog*>(client);
  if (d.shell_count < 2) return 0;
  if (cb->index == kCtpNext)
    ctp_make_current(d, d.shell_index == d.shell_count ? 1 : d.shell_index + 1);
  else
    ctp_make_current(d, d.shell_index == 1 ? d.shell_count : d.shell_index - 1);
  ctp_show_shell(d);
  return 0;
}

int ctp_remove(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<CtpDialog*>(client);
  if (d.shell_count < 2 || !d.current || d.order.marked(d.current_position)) return 0;
  RING_append(d.removed, kCtpRemovedShellKind, d.current);
  d.order.mark(d.current_position);
  --d.shell_count;
  ctp_make_current(d, std::min(d.shell_index, d.shell_count));
  ctp_show_shell(d);
  return 0;
}

int ctp_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto& d = *static_cast<CtpDialog*>(client);
  d.dialog = cb->dialog;
  ctp_show_shell(d);
  return 0;
}

void ctp_item(MT_item_s& item, int kind, const char* label) { MT_initialize_item(&item, kind, label); }

void ctp_button(MT_item_s& item, const char* label, MT_callback_fn action, CtpDialog& d) {
  MT_initialize_item(&item, MT_KIND_BUTTON, label);
  MT_add_callback(&item, MT_REASON_ACTIVATED, action, &d);
}

int ctp_run(CtpDialog& d) {
  static const char* const kCtpFaceLabels[] = {"Undefined", "Same", "##03Opposite"};
  static const char* const kCtpEdgeLabels[] = {"Undefined", "Nonmanifold",  "Exterior", "Interior", "Inconsistent",
                                               "##06Complex", "Tangent", "Concave", "Convex"};
  std::array<MT_item_s, kCtpEntryCount> items;
  ctp_item(items[0], MT_KIND_LABEL, "Tolerances");
  ctp_item(items[kCtpDistance], MT_KIND_REAL, "Distance");
  items[kCtpDistance].real_value = &d.distance;
  ctp_item(items[kCtpAngle], MT_KIND_REAL, "Angle");
  items[kCtpAngle].real_value = &d.angle;
  ctp_button(items[kCtpRebuild], "Rebuild Topology", ctp_rebuild, d);
  ctp_item(items[4], MT_KIND_SEPARATOR, "");
  ctp_item(items[5], MT_KIND_LABEL, "Material Side");
  ctp_button(items[kCtpUnify], "Unify All", ctp_unify, d);
  ctp_button(items[kCtpReverse], "Reverse All", ctp_reverse, d);
  ctp_item(items[8], MT_KIND_SEPARATOR, "");
  ctp_item(items[9], MT_KIND_LABEL, "Inspect or edit Shell");
  ctp_item(items[kCtpFaces], MT_KIND_OPTION_MENU, "Faces");
  items[kCtpFaces].options.assign(std::begin(kCtpFaceLabels), std::end(kCtpFaceLabels));
  items[kCtpFaces].int_value = &d.face_option;
  MT_add_callback(&items[kCtpFaces], MT_REASON_VALUE_CHANGED, ctp_faces_changed, &d);
  ctp_item(items[kCtpEdges], MT_KIND_OPTION_MENU, "Edges");
  items[kCtpEdges].options.assign(std::begin(kCtpEdgeLabels), std::end(kCtpEdgeLabels));
  items[kCtpEdges].int_value = &d.edge_option;
  MT_add_callback(&items[kCtpEdges], MT_REASON_VALUE_CHANGED, ctp_edges_changed, &d);
  ctp_item(items[kCtpShowSide], MT_KIND_TOGGLE, "Display Material Side");
  items[kCtpShowSide].int_value = &d.show_side;
  ctp_item(items[kCtpRefresh], MT_KIND_TOGGLE, "Refresh Before Display");
  items[kCtpRefresh].int_value = &d.refresh;
  ctp_button(items[kCtpRemove], "Remove Shell", ctp_remove, d);
  ctp_button(items[kCtpPrevious], "##20Previous", ctp_step, d);
  items[kCtpPrevious].pixmap = UI_CAM_kLeftArrow;
  mtVaAddExtendedAttributes(&items[kCtpPrevious], {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, kCtpRemove}}});
  ctp_button(items[kCtpNext], "##24Next", ctp_step, d);
  items[kCtpNext].pixmap = UI_CAM_kRightArrow;
  mtVaAddExtendedAttributes(&items[kCtpNext], {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, kCtpPrevious}}});
  ctp_item(items[17], MT_KIND_SHOW_HOOK, "");
  items[17].dialog_fn = ctp_shown;
  items[17].dialog_client = &d;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.flags = MT_DLG_FLAG_STANDARD;
  return mtDialogExtended(platform::translate("Inspect or edit topology").c_str(), platform::translate("Topology").c_str(),
                          kCtpEntryCount, items.data(), &attrs);
}

// Takes the removed-shells ring away on every way out.
struct CtpRemovedRing {
  explicit CtpRemovedRing(RING_header_s* list)
      : ring(list->pool ? RING_create_in_pool_private(list->pool, __FILE__, __LINE__)
                        : RING_create_private(__FILE__, __LINE__)) {}
  ~CtpRemovedRing() { RING_delete(ring); }
  CtpRemovedRing(const CtpRemovedRing&) = delete;
  CtpRemovedRing& operator=(const CtpRemovedRing&) = delete;
  RING_header_s* ring;
};

}  // namespace

int UI_CTP_inspect_topology(RING_header_s* list, const ZQS::Math::Vector3& vector, double* distance_tolerance,
                            double* angle_tolerance) {
  CtpDialog d;
  d.list = list;
  d.vector[0] = vector.x;
  d.vector[1] = vector.y;
  d.vector[2] = vector.z;
  d.distance = ctp_at_least(distance_tolerance ? *distance_tolerance : 0.0, UI_CTP_kMinDistance);
  d.angle = ctp_at_least(angle_tolerance ? *angle_tolerance : 0.0, UI_CTP_kMinAngle);
  if (distance_tolerance) *distance_tolerance = d.distance;
  if (angle_tolerance) *angle_tolerance = d.angle;
  if (list) ctp_build(d);
  if (!d.current) {
    mtInformationDialog(platform::translate("Topology"), {platform::translate("No topology for planes or points")});
    return UI_CTP_ANSWER_NO_TOPOLOGY;
  }
  d.list_allows_removal = ctp_list_allows_removal(list);
  CtpRemovedRing removed(list);
  d.removed = removed.ring;

  const int answer = ctp_run(d);

  ctp_clear_attention();
  if (answer == MT_ANSWER_OK) {
    // Typed tolerances reach the caller raised to the smallest, as a rebuild takes them.
    if (distance_tolerance) *distance_tolerance = ctp_at_least(d.distance, UI_CTP_kMinDistance);
    if (angle_tolerance) *angle_tolerance = ctp_at_least(d.angle, UI_CTP_kMinAngle);
    for (RING_node_s* n = d.removed->first; n; n = n->next)
      CTP_remove_shell(list, static_cast<CTP_shell_s*>(n->app_data));
  }
  CAMGEOM_bind_exploded_list(list);
  return answer;
}
