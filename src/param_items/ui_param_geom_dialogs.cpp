// The geometry dialog as the geometry items open it: one modal dialog titled
// with the geometry's name that shows what it was handed, lets the user add
// objects picked in the graphics window or empty the list, and edits the
// values the caller asked for. Nothing reaches the list or the data blocks
// unless it ends with OK.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"
#include "param_items/ui_param_geom_select.hpp"

namespace {

constexpr int kObjectSelected = 4;

// An edited value in two copies: the dialog entry binds to value, and target, the caller's
// variable, is written only by commit. The caller's block must therefore outlive the dialog.
struct RealField {
  const char* label;
  double* target;
  double value;
};

struct IntField {
  const char* label;
  int* target;
  int value;
};

// The state of one dialog run, held on the stack of the function that opens it. Entries and
// callbacks keep pointers into it, so reals and ints must not grow once run has begun binding
// entries.
struct GeometryDialog {
  std::vector<std::string> handed;  // what the caller handed over, one line each
  std::vector<RealField> reals;
  std::vector<IntField> ints;
  RING_header_s* list = nullptr;
  std::vector<tag_t> picked;
  // Remove All only sets this mark; the nodes of the list stay in place until commit, so leaving
  // without OK loses nothing.
  bool emptied = false;
  int count_index = -1;
  std::string count_label;
};

// The count OK would leave: a list of 3 with 2 picks shows 5, Remove All then shows 0, and one
// more pick shows 1.
int shown_count(const GeometryDialog& g) {
  const int kept = g.emptied || !g.list ? 0 : RING_count(g.list);
  return kept + static_cast<int>(g.picked.size());
}

// Without a dialog, or before the label has its index, only the text is made; run uses this to
// prepare the label's first text.
void refresh_count(MT_dialog_s* dialog, GeometryDialog& g) {
  g.count_label = "Objects: " + std::to_string(shown_count(g));
  if (dialog && g.count_index >= 0) mtChangeItemLabel(dialog, g.count_index, g.count_label.c_str());
}

int on_add(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* g = static_cast<GeometryDialog*>(client);
  tag_t object = 0;
  double position[3] = {0, 0, 0};
  if (SEL_select_single("Select objects", &object, position) == kObjectSelected && object != 0)
    g->picked.push_back(object);
  refresh_count(cb ? cb->dialog : nullptr, *g);
  return 1;
}

// Picks made so far are dropped too, while later ones are kept, since emptied concerns only the
// objects handed over.
int on_remove_all(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* g = static_cast<GeometryDialog*>(client);
  g->emptied = true;
  g->picked.clear();
  refresh_count(cb ? cb->dialog : nullptr, *g);
  return 1;
}



// Runs after OK only. With a null list just the values are written. Emptying comes before
// appending, or the new picks would be removed with the old objects.
void commit(GeometryDialog& g) {
  for (RealField& f : g.reals) *f.target = f.value;
  for (IntField& f : g.ints) *f.target = f.value;
  if (!g.list) return;
  if (g.emptied)
    while (g.list->first) RING_disconnect_node(g.list, g.list->first);
  for (tag_t tag : g.picked)
    CAMGEOM_append_item(g.list, tag);
}

int run(const char* title, GeometryDialog& g) {
  // The 3 are the count label and the two buttons. The size is fixed up front because entries are
  // filled by address; a new entry below must be counted here too.
  std::vector<MT_item_s> items(g.handed.size() + 3 + g.reals.size() + g.ints.size());
  std::size_t k = 0;
  for (const std::string& line : g.handed) MT_initialize_item(&items[k++], MT_KIND_LABEL, line.c_str());
  refresh_count(nullptr, g);
  g.count_index = static_cast<int>(k);
  MT_initialize_item(&items[k++], MT_KIND_LABEL, g.count_label.c_str());
  MT_initialize_item(&items[k], MT_KIND_BUTTON, "Add Objects");
  MT_add_callback(&items[k++], MT_REASON_ACTIVATED, on_add, &g);
  MT_initialize_item(&items[k], MT_KIND_BUTTON, "Remove All");
  MT_add_callback(&items[k++], MT_REASON_ACTIVATED, on_remove_all, &g);
  // The loop goes by reference so that the entry binds to the field stored in g, not to a copy
  // that ends with the pass.
  for (RealField& f : g.reals) {
    MT_initialize_item(&items[k], MT_KIND_REAL, f.label);
    items[k++].real_value = &f.value;
  }
  for (IntField& f : g.ints) {
    MT_initialize_item(&items[k], MT_KIND_INTEGER, f.label);
    items[k++].int_value = &f.value;
  }
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.flags = MT_DLG_FLAG_STANDARD | MT_DLG_FLAG_GEOMETRY_FEEDBACK;
  const int answer = mtDialogExtended("Select or edit geometry", title && *title ? title : "Geometry",
                                      static_cast<int>(items.size()), items.data(), &attrs);
  if (answer == MT_ANSWER_OK) commit(g);
  return answer;
}


std::string hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}

// A kind outside the list gets the same title that run uses for an empty one.
const char* geometry_kind_name(int kind) {
  switch (kind) {
    case UI_GEOM_KIND_PART: return "Part Geometry";
    case UI_GEOM_KIND_CHECK: return "Check Geometry";
    case UI_GEOM_KIND_BLANK: return "Blank Geometry";
    case UI_GEOM_KIND_CUT_AREA: return "Cut Area Geometry";
    case UI_GEOM_KIND_WALL: return "Wall Geometry";
    default: return "Geometry";
  }
}


// A group of fields appears only when its data block is given and its option bit is set. Each
// field starts from the block's present value.
void add_cavity_fields(GeometryDialog& g, UI_GEOM_cavity_data_s* data, UI_GEOM_ctp_s* topology, int options) {
  if (data && (options & UI_GEOM_OPTION_OFFSET)) g.reals.push_back({"Part Offset", &data->part_offset, data->part_offset});
  if (data && (options & UI_GEOM_OPTION_AUTO_BLOCK)) {
    // Shown below all the real fields even though it is added before the block offsets, because
    // run places reals first.
    g.ints.push_back({"Blank Kind", &data->blank_kind, data->blank_kind});
    // The order must match block_offsets: the label at 3, "-Y", edits block_offsets[3].
    static const char* const kBlock[6] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
    for (int i = 0; i < 6; ++i) g.reals.push_back({kBlock[i], &data->block_offsets[i], data->block_offsets[i]});
  }
  if (topology && (options & UI_GEOM_OPTION_TOPOLOGY)) {
    g.reals.push_back({"Distance Tolerance", &topology->distance, topology->distance});
    g.reals.push_back({"Angle Tolerance", &topology->angle, topology->angle});
  }
}

}  // namespace

int UI_GEOM_edit_with_cust_options(RING_header_s* list, int kind, UI_GEOM_cavity_data_s* data,
                                   UI_GEOM_ctp_s* topology, int mode, const double*, int options) {
  GeometryDialog g;
  g.list = list;
  g.handed = {"Mode: " + std::to_string(mode), "Options: " + hex(options)};
  add_cavity_fields(g, data, topology, options);
  return run(geometry_kind_name(kind), g);
}

int UI_GEOM_edit_without_app_data(RING_header_s* list, int kind) {
  GeometryDialog g;
  g.list = list;
  g.handed = {"Mode: 0"};
  return run(geometry_kind_name(kind), g);
}

// Only walls is edited; part and cut_area are merely counted for the lines at the top, and either
// may be null.
int UI_GEOM_edit_wall_geom(RING_header_s* walls, RING_header_s* part, RING_header_s* cut_area, int mode,
                           UI_GEOM_cavity_data_s*, UI_GEOM_ctp_s* topology, const double*, void*) {
  GeometryDialog g;
  g.list = walls;
  g.handed = {"Mode: " + std::to_string(mode),
              "Part objects: " + (part ? std::to_string(RING_count(part)) : std::string("none")),
              "Cut area objects: " + (cut_area ? std::to_string(RING_count(cut_area)) : std::string("none"))};
  // The null cavity block leaves out offset and block fields; the fixed option shows the
  // tolerances whenever topology is given.
  add_cavity_fields(g, nullptr, topology, UI_GEOM_OPTION_TOPOLOGY);
  return run("Wall Geometry", g);
}
