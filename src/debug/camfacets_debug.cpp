// The facet-model debugging dialog: the facet model's debug switches, its
// drawings with filters, its statistics in the listing window, the check
// that its bodies were faceted from explicit parameters before validation,
// and the analytic processor's dialog for the model.
#include <vector>

#include "debug/processor_debug.hpp"
#include "debug/processor_debug_internal.hpp"
#include "host/cam/camfacets.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/messages.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"

namespace {

// Size of the item array and the count handed to mtDialogExtended. build_facet_items fills
// positions 0 to 38, so an added item needs both a free position there and a higher count here.
constexpr int kFacetItems = 39;
// These two buttons have no callback. Pressing one ends the dialog call with its position as the
// answer, which the loop in UI_CAMFACETS_debug compares with these constants.
constexpr int kSelectFaceItem = 20;
constexpr int kDebugAnalyticsItem = 21;
// Items read back by position.
enum FacetItem : int {
  // Each value is an index into the item array, used to fill the item in build_facet_items and to
  // ask its value in the callbacks; both uses must stay on the same number.
  kIndexItem = 17,
  kCutAreaItem = 18,
  kFaceTagItem = 19,
  kDisplayTypeItem = 22,
  kFaceDisplayTypeItem = 23,
  kEdgeDisplayTypeItem = 24,
  kCreatePermItem = 27,
  kRefreshItem = 38,
};

// Lives in the host context, so the settings last from one opening of the dialog to the next. The
// items hold the addresses of these fields, so the object must stay in place while a dialog is
// open.
struct FacetDialogState {
  // Replaced at each call of UI_CAMFACETS_debug and may be null; the drawing, listing and
  // validation callbacks then return without doing anything.
  ZQS::CAMFACETS* model = nullptr;
  // Obtained once from CAMFACETS__create_debug_info. No dialog opens while it is null, which is
  // why the callbacks use it without a test.
  CAMFACETS__debug_disp_s* info = nullptr;
  int create_perm = 0;
  int index = -1;
  int refresh = 0;
  // Cleared only once the record has been obtained, so a failed creation is tried again at the
  // next call.
  bool first_call = true;
};
// Gives the same object at each call, which is how callbacks registered with no client data, or
// with a table row, reach the state.
FacetDialogState& facet_dialog_state() { return host::context().slot<FacetDialogState>(); }

// Decides which filters read_filters takes from the dialog and which branch draw runs. A new
// drawing needs a row in kFacetButtons and a case in draw.
enum FacetDrawing { kFacets, kOffset, kNormals, kExteriorEdges, kSemiExteriorEdges, kExteriorVertices,
                    kOffsetEdges, kSnOffsetEdges, kOffsetVertices, kScope };

// The address of a row is the client data of its button, so the rows must outlive the dialog; the
// table's static storage sees to that.
struct FacetButton {
  // Index in the item array. The rows take 5 to 14, between the separators at 4 and 15.
  int pos;
  const char* label;
  const char* status;
  FacetDrawing drawing;
};
constexpr FacetButton kFacetButtons[] = {
    {5, "Display Facets", "Displaying Facets", kFacets},
    {6, "Display Offset", "Displaying Offset Facets", kOffset},
    {7, "Display Normals", "Displaying Offset Facets", kNormals},
    {8, "Display Exterior Edges", "Displaying Exterior Edges", kExteriorEdges},
    {9, "Display Semi Exterior Edges", "Displaying Semi Exterior Edges", kSemiExteriorEdges},
    {10, "Display Exterior Vertices", "Displaying Exterior Vertices", kExteriorVertices},
    {11, "Display Offset Edge Guards", "Displaying Offset Edges", kOffsetEdges},
    {12, "Display SN Offset Edges", "Displaying Surf Norm Offset Edges", kSnOffsetEdges},
    {13, "Display Offset Vertex Guards", "Displaying Offset Vertices", kOffsetVertices},
    {14, "Display Scope Box", "Displaying Scope Box", kScope},
};

void facet_status(const char* text) { mtStatusAreaImmediate(nat110(text)); }

// The filters as the dialog shows them now.
void read_filters(MT_dialog_s* dialog, FacetDialogState& s, FacetDrawing drawing) {
  // Read for the scope box as well, because each case of draw may refresh the display first.
  s.refresh = mtAskItemInt(dialog, kRefreshItem);
  // The scope box takes no filters; the index, the record and create_perm keep the values of the
  // last drawing.
  if (drawing == kScope) return;
  // The callback runs while mtDialogExtended is still open, so the values are asked from the
  // dialog's items and stored where draw will read them.
  s.index = mtAskItemInt(dialog, kIndexItem);
  s.info->use_cut_area_only = mtAskItemInt(dialog, kCutAreaItem);
  s.info->single_face_tag = mtAskItemInt(dialog, kFaceTagItem);
  s.info->display_type = mtAskItemInt(dialog, kDisplayTypeItem);
  s.info->face_display_type = mtAskItemInt(dialog, kFaceDisplayTypeItem);
  // Normals are not made permanent: create_perm keeps its old value here, and draw passes false
  // for them whatever it holds.
  if (drawing == kNormals) return;
  s.create_perm = mtAskItemInt(dialog, kCreatePermItem);
  // The edge type is not among the arguments of CAMFACETS__display_offset_edges; it is left in the
  // record. The other drawings do not touch it.
  if (drawing == kOffsetEdges) s.info->edge_display_type = mtAskItemInt(dialog, kEdgeDisplayTypeItem);
}

// "Permanent Geometry" on the entire model: true to go on. "Face Display
// Type" is not a filter here.
bool permanent_geometry_accepted(const FacetDialogState& s) {
  const CAMFACETS__debug_disp_s* i = s.info;
  // One narrowing filter is enough to skip the question: create_perm 1 with display_type 2 returns
  // true unasked, while with all three filters at 0 the user must answer OK. The index does not
  // count as a narrowing filter.
  if (s.create_perm <= 0 || i->use_cut_area_only || i->single_face_tag || i->display_type) return true;
  return MT_message_dialog(host::MessageKind::Warning, "Permanent Geometry",
                           {nat110("Creation of permanent geometry on the entire model is expensive. Continue?")},
                           {"OK", "Cancel"}) == MT_ANSWER_OK;
}

// Sets a switch of the debug record for one drawing, and back to 0 after it.
class SwitchOn {
 public:
  // The first switch may be null for a drawing that needs only the second, which must not be null.
  // Since the destructor writes 0 and not the earlier value, two objects must not cover the same
  // switch at once.
  SwitchOn(unsigned char* a, unsigned char* b, bool value_b) : a_(a), b_(b) {
    if (a_) *a_ = 1;
    *b_ = value_b ? 1 : 0;
  }
  // Runs on a return and on an exception alike, so no switch stays on for a later drawing.
  ~SwitchOn() {
    if (a_) *a_ = 0;
    *b_ = 0;
  }
  // A copy would clear the switches at its own end while the first object still needs them.
  SwitchOn(const SwitchOn&) = delete;
  SwitchOn& operator=(const SwitchOn&) = delete;

 private:
  unsigned char* a_;
  unsigned char* b_;
};

// Expects read_filters to have run for the same drawing. Settings travel to the host in two ways:
// as arguments, or through switches of the record where the host call has no argument for them.
void draw(FacetDialogState& s, FacetDrawing drawing) {
  ZQS::CAMFACETS* m = s.model;
  CAMFACETS__debug_disp_s* i = s.info;
  const bool permanent = s.create_perm > 0;
  auto refresh = [&s] {
    if (s.refresh) DSS_refresh_display();
  };
  switch (drawing) {
    case kFacets:
    case kOffset:
    case kNormals: {
      // Asked before the refresh, so that Cancel leaves the display as it was.
      if (drawing != kNormals && !permanent_geometry_accepted(s)) return;
      refresh();
      // The mode number tells the one display function what to draw: kFacets gives 0, kOffset 1,
      // and kNormals falls through to 3.
      const int mode = drawing == kFacets ? 0 : drawing == kOffset ? 1 : 3;
      if (!CAMFACETS__display_facets(m, s.index, mode, i->facet_display_value_1, i->facet_display_value_2,
                                     i->use_cut_area_only, i->single_face_tag, i->display_type, i->face_display_type,
                                     drawing != kNormals && permanent))
        facet_status("No valid geometry was displayed");
      return;
    }
    case kExteriorEdges:
    case kSemiExteriorEdges:
    case kExteriorVertices: {
      refresh();
      unsigned char* which = drawing == kExteriorEdges       ? &i->exterior_edges
                             : drawing == kSemiExteriorEdges ? &i->semi_exterior_edges
                                                             : &i->exterior_vertices;
      // CAMFACETS__display_debug_info takes only the model, so the choice goes through the record.
      // For permanent exterior edges, exterior_edges and permanent are both 1 during the call and
      // 0 after it; the object must therefore live until the call has returned.
      SwitchOn on(which, &i->permanent, permanent);
      CAMFACETS__display_debug_info(m);
      return;
    }
    case kOffsetEdges:
      refresh();
      CAMFACETS__display_offset_edges(m, s.index, i->offset_edge_display_value, permanent);
      return;
    case kSnOffsetEdges:
      refresh();
      if (!CAMFACETS__display_sn_off_edges(m, s.index, i->offset_edge_display_value, permanent))
        facet_status("No valid edges were displayed");
      return;
    case kOffsetVertices: {
      // Only permanence has to go through the record here, hence the null first switch.
      SwitchOn on(nullptr, &i->permanent, permanent);
      refresh();
      CAMFACETS__display_offset_verts(m, s.index, i->offset_vertex_display_value);
      return;
    }
    case kScope:
      refresh();
      facet_status(CAMFACETS__display_scope(m) ? "Scope was displayed" : "No scope, entire geometry box displayed");
      return;
  }
}

// One callback serves all the rows of kFacetButtons, told apart by the client pointer. The filters
// must be read before draw, which takes them from the state and not from the dialog.
int facet_display_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  const FacetButton& button = *static_cast<const FacetButton*>(client);
  FacetDialogState& s = facet_dialog_state();
  if (!s.model) return 0;
  facet_status(button.status);
  read_filters(cb->dialog, s, button.drawing);
  draw(s, button.drawing);
  return 0;
}

// Writes the start values into the fields the items point to, then has the dialog show them, so
// the update must come last. Refresh Before Display, the build switches and the tolerances are
// left as they are.
int reset_filters_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  FacetDialogState& s = facet_dialog_state();
  s.index = -1;
  s.info->use_cut_area_only = 0;
  s.info->single_face_tag = 0;
  s.info->display_type = 0;
  s.info->face_display_type = 0;
  s.info->edge_display_type = 0;
  s.create_perm = 0;
  s.info->permanent = 0;
  mtUpdateItemValues(cb->dialog);
  return 0;
}

// Lists two kinds of data: counters the host collects, present only if there is a statistics
// record, and then spacings, boxes and the selected face, which are asked from the model and
// printed either way.
int facet_statistics_cb(DLG_cb_data_s*, void*, MT_call_data_s*) {
  FacetDialogState& s = facet_dialog_state();
  const CAMFACETS__stat_parms_s* st = CAMFACETS__ask_facet_stats_info();
  ZQS::CAMFACETS* m = s.model;
  if (!m) return 0;
  // A guard object whose life spans all the output below, so it has to stay ahead of the first
  // printed line.
  platform::ListingDevice device;
  base_ListWin_OutputPrintf("%s", "--CAMFACETS STATISTICS --");
  base_ListWin_OutputSep(-3);
  if (!st) {
    base_ListWin_OutputPrintf("%s", "Turn on Monitor Facet Statistics to collect stats!");
  } else {
    base_ListWin_OutputPrintf(" Number of Facet Models Created:       %9d", st->models_created);
    base_ListWin_OutputPrintf(" Space required for perm facet models: %9d bytes", st->permanent_model_space);
    // A model without an offset area leaves out only the memory lines; the counters go on.
    if (const SM_area_s* area = m->OffsetArea()) {
      SM_area_stats_s a;
      SM_ask_area_statistics(area, &a);
      base_ListWin_OutputPrintf("%s", " CAMFACETS - offset objects Memory Stats");
      base_ListWin_OutputPrintf(" Space required for offset objects:    %9lu bytes", a.bytes);
      base_ListWin_OutputPrintf(" --  %9lu bytes with overhead, %9lu Max bytes used", a.bytes_with_overhead,
                                a.max_bytes_used);
      base_ListWin_OutputPrintf(" --  %9lu bytes from OS,       %9lu Max bytes from OS", a.bytes_from_os,
                                a.max_bytes_from_os);
      base_ListWin_OutputPrintf(" --  #Allocs %lu, #Frees %lu", a.allocs, a.frees);
    }
    base_ListWin_OutputPrintf(" Total triangles generated:            %9d", st->triangles);
    base_ListWin_OutputPrintf(" Total points generated:               %9d", st->points);
    base_ListWin_OutputPrintf(" Total edges generated:                %9d", st->edges);
    base_ListWin_OutputSep(-1);
    base_ListWin_OutputPrintf("%s", "- The following counts are per triangle -");
    // Each triangle brings three edges and three points of its own, so shared ones count more than
    // once: 100 triangles give 300. The factor 3LL widens the product beyond int and matches the
    // %lld.
    base_ListWin_OutputPrintf("  So there is a total of %lld edges & points", 3LL * st->triangles);
    base_ListWin_OutputPrintf(" Total abnormal offset triangles:      %9d", st->abnormal_offset_triangles);
    base_ListWin_OutputPrintf(" Total face boundary triangle edges:   %9d", st->face_boundary_edges);
    base_ListWin_OutputPrintf(" Total exterior triangle edges:        %9d", st->exterior_edges);
    base_ListWin_OutputPrintf(" Total semi-exterior triangle edges:   %9d", st->semi_exterior_edges);
    base_ListWin_OutputPrintf(" Total exterior triangle points:       %9d", st->exterior_points);
    base_ListWin_OutputPrintf(" Total steep triangles:                %9d", st->steep_triangles);
    base_ListWin_OutputPrintf(" Total steep exterior edges:           %9d", st->steep_exterior_edges);
    base_ListWin_OutputSep(-1);
  }
  base_ListWin_OutputReal_dp("camfacets X spacing", m->XSpacing(), 6);
  base_ListWin_OutputReal_dp("camfacets Y spacing", m->YSpacing(), 6);
  double box[6];
  m->GeometryBox(box);
  base_ListWin_OutputPrintf("geometry box x=(%f, %f) y=(%f, %f) z=(%f, %f)", box[0], box[1], box[2], box[3], box[4],
                            box[5]);
  m->OffsetBox(box);
  base_ListWin_OutputPrintf("offset   box x=(%f, %f) y=(%f, %f) z=(%f, %f)", box[0], box[1], box[2], box[3], box[4],
                            box[5]);
  double scope[4];
  if (m->ScopeBox(scope))
    base_ListWin_OutputPrintf("scope    box x=(%f, %f) y=(%f, %f)", scope[0], scope[1], scope[2], scope[3]);
  // The tag is stored as an int because the dialog edits it as an integer item; it is cast back
  // here. The value 0 means that no single face is chosen.
  if (s.info->single_face_tag) {
    const tag_t face = static_cast<tag_t>(s.info->single_face_tag);
    const unsigned kernel = es7010_occ(face);
    int identifier = 0;
    // The identifier is asked only for a kernel tag other than 0, and a false answer sets it back
    // to 0, so the line below prints 0 in both cases.
    if (kernel && !KJ_ENTITY_ask_identifier(kernel, &identifier)) identifier = 0;
    base_ListWin_OutputSep(-1);
    base_ListWin_OutputPrintf("Selected face tag = %u, fx tag = %u, fx node id = %d", static_cast<unsigned>(face), kernel,
                              identifier);
  }
  base_ListWin_OutputSep(-3);
  base_ListWin_OutputSep(-3);
  return 0;
}

// Each input body must carry a facet body built from explicit parameters. The first one that does
// not ends the callback with a status text, and the model is not validated.
int validate_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  FacetDialogState& s = facet_dialog_state();
  ZQS::CAMFACETS* m = s.model;
  if (!m) return 0;
  tag_t previous = NULL_TAG;
  for (int k = 0; k < m->InputBodyCount(); ++k) {
    const tag_t body = m->InputBody(k);
    // Skips a body only when it equals its neighbour: of A, A, B, A the second is skipped and the
    // last is checked again, which does not change the outcome. The test of k keeps the first body
    // from being compared with the starting NULL_TAG.
    if (k > 0 && body == previous) continue;
    previous = body;
    bool has = false;
    tag_t facet_body = NULL_TAG;
    ZQS::Facet::Parameters parameters;
    // The order of the conditions matters: facet_body is used only after the first call answers 0
    // with has set, and the parameters are looked at only after the second call answers 0.
    const bool built = FACET_solid_has_facet(body, &has, &facet_body) == 0 && has &&
                       FACET_ask_parms_of_topology(facet_body, &parameters) == 0 &&
                       parameters.from_explicit_parameters;
    if (!built) {
      facet_status("Must build model with parameters first");
      return 0;
    }
  }
  s.create_perm = mtAskItemInt(cb->dialog, kCreatePermItem);
  // The validation takes only the model, so the permanent setting goes through the record for the
  // length of the call.
  SwitchOn on(nullptr, &s.info->permanent, s.create_perm > 0);
  CAMFACETS__validate_facets(m);
  return 0;
}

// The item keeps the address and not the value, so the variable must outlive the dialog.
void facet_toggle(MT_item_s* item, const char* label, int* value) {
  MT_initialize_item(item, MT_KIND_TOGGLE, label);
  item->int_value = value;
}

// With a null callback the press comes back as the dialog's answer instead. The const_cast only
// fits the table row to the callback's signature; facet_display_cb reads it as const again.
void facet_button(MT_item_s* item, const char* label, bool sensitive, MT_callback_fn activate, const void* client) {
  MT_initialize_item(item, MT_KIND_BUTTON, label);
  item->sensitive = sensitive;
  if (activate) MT_add_callback(item, MT_REASON_ACTIVATED, activate, const_cast<void*>(client));
}

void facet_real(MT_item_s* item, const char* label, double* value) {
  MT_initialize_item(item, MT_KIND_REAL, label);
  item->real_value = value;
}

// Has to initialize each position from 0 to kFacetItems - 1. Positions without a name in FacetItem
// are bare numbers, so inserting an item shifts these as well as the enum and kFacetButtons.
void build_facet_items(FacetDialogState& s, MT_item_s* items) {
  CAMFACETS__debug_disp_s* i = s.info;
  // Without a model the drawing, summary and validation buttons are insensitive, while the
  // switches, filters and tolerances can still be set.
  const bool model = s.model != nullptr;
  MT_initialize_item(&items[0], MT_KIND_LABEL, "Stop & Display Camfacets Dialog");
  facet_toggle(&items[1], "After Camfacets Init", &i->after_init);
  facet_toggle(&items[2], "After Camfacets Exterior", &i->after_exterior);
  facet_toggle(&items[3], "Monitor Facet Statistics", &i->monitor_statistics);
  MT_initialize_item(&items[4], MT_KIND_SEPARATOR, "");
  for (const FacetButton& button : kFacetButtons)
    facet_button(&items[button.pos], button.label, model, facet_display_cb, &button);
  MT_initialize_item(&items[15], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[16], MT_KIND_LABEL, "Filter Options");
  MT_initialize_item(&items[kIndexItem], MT_KIND_INTEGER, "Index # of camfacets");
  items[kIndexItem].int_value = &s.index;
  facet_toggle(&items[kCutAreaItem], "Use cut area only", &i->use_cut_area_only);
  MT_initialize_item(&items[kFaceTagItem], MT_KIND_INTEGER, "Single face tag only");
  items[kFaceTagItem].int_value = &i->single_face_tag;
  facet_button(&items[kSelectFaceItem], "Select Face", true, nullptr, nullptr);
  facet_button(&items[kDebugAnalyticsItem], "Debug Analytics", true, nullptr, nullptr);
  for (int k : {kSelectFaceItem, kDebugAnalyticsItem}) mtVaAddExtendedAttributes(&items[k], {{MT_ATTR_CENTER, {}}});
  MT_initialize_item(&items[kDisplayTypeItem], MT_KIND_OPTION_MENU, "Display Type");
  // The position of the chosen text is the number stored in display_type, from 0 for All to 5 for
  // Vertical Only, so the order of the texts is part of the meaning of the field.
  items[kDisplayTypeItem].options = {"All",           "Exterior Only", "Boundary Only",
                                     "Interior Only", "Unstable Only", "Vertical Only"};
  items[kDisplayTypeItem].int_value = &i->display_type;
  MT_initialize_item(&items[kFaceDisplayTypeItem], MT_KIND_OPTION_MENU, "Face Display Type");
  items[kFaceDisplayTypeItem].options = {"All",     "Analytic Faces", "Non-analytic Faces", "Planes", "Spheres",
                                         "Cylinders", "Cones",        "Torii",              "Blends"};
  items[kFaceDisplayTypeItem].int_value = &i->face_display_type;
  MT_initialize_item(&items[kEdgeDisplayTypeItem], MT_KIND_OPTION_MENU, "Edge Display Type");
  items[kEdgeDisplayTypeItem].options = {"All", "Analytic Edges", "Non-analytic Edges"};
  items[kEdgeDisplayTypeItem].int_value = &i->edge_display_type;
  facet_button(&items[25], "Reset Filters", true, reset_filters_cb, nullptr);
  MT_initialize_item(&items[26], MT_KIND_SEPARATOR, "");
  facet_toggle(&items[kCreatePermItem], "Create Perm Named Items", &s.create_perm);
  facet_toggle(&items[28], "Force camfacets rebuild", &i->force_rebuild);
  MT_initialize_item(&items[29], MT_KIND_SEPARATOR, "");
  facet_button(&items[30], "Print Summary To List Win", model, facet_statistics_cb, nullptr);
  facet_toggle(&items[31], "Build Model with Parms", &i->build_with_parms);
  facet_toggle(&items[32], "Build Model with Standard Quality", &i->build_with_standard_quality);
  facet_real(&items[33], "Curve dist tol factor", &i->curve_distance_tolerance_factor);
  facet_real(&items[34], "Surface angular tol", &i->surface_angular_tolerance);
  facet_real(&items[35], "Curve angular tol", &i->curve_angular_tolerance);
  facet_button(&items[36], "Validate Facet Model", model, validate_cb, nullptr);
  facet_toggle(&items[37], "Dump Filamorex XML", &i->dump_xml);
  facet_toggle(&items[kRefreshItem], "Refresh Before Display", &s.refresh);
}

}  // namespace

// Opens the dialog again and again until DBG_is_final_answer accepts the answer, which goes back
// to the caller. A null model is allowed; the G-buffer dialog passes one when its buffer has no
// facet model.
int UI_CAMFACETS_debug(ZQS::CAMFACETS* model) {
  FacetDialogState& s = facet_dialog_state();
  if (s.first_call) {
    CAMFACETS__debug_disp_s* info = CAMFACETS__create_debug_info();
    if (!info) return MT_ANSWER_BACK;  // no record: nothing written through it
    // Resets the whole state, the info pointer included, so the record can be stored only after
    // this line.
    s = FacetDialogState{};
    s.info = info;
    s.index = -1;
    s.first_call = false;
  }
  // Set at each call and not just the first, so the callbacks work on the model passed now.
  s.model = model;
  s.info->dialog = UI_CAMFACETS_debug;
  int answer = MT_ANSWER_BACK;
  while (true) {
    // Rebuilt for each round, and kept alive until mtDialogExtended has returned, since the dialog
    // works on this array.
    std::vector<MT_item_s> items(kFacetItems);
    build_facet_items(s, items.data());
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    answer = mtDialogExtended("Select Debugging Options", "  CAMFACETS Debugging", kFacetItems, items.data(), &attrs);
    if (DBG_is_final_answer(answer)) break;
    if (answer == kSelectFaceItem) {
      tag_t face = NULL_TAG;
      // If the selection yields no face, the earlier tag stays in force.
      if (DBG_select_face("Select a single face in the facet model", "Face Selection", &face))
        s.info->single_face_tag = static_cast<int>(face);
    } else if (answer == kDebugAnalyticsItem) {
      // The first argument is a G-buffer, which this dialog does not have; the G-buffer dialog
      // makes the same call with the model null instead.
      ZQS::CamUI::AnalyticProcDebug::DebugDialog(nullptr, s.model);
    }
  }
  if (s.refresh) DSS_refresh_display();
  return answer;
}
