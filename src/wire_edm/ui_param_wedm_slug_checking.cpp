// Item 4144 "Slug Checking" and its dialog: the operation's first lower (and
// upper) boundary offset by the stepover left at the chosen pass, the offset
// chains shown, and a warning when an offset boundary falls apart. The
// dialog writes nothing into the operation; the wire position and the
// need-update switch it changes for its run are restored on every way out.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/chain.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/cam/wire_edm_slug.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace {

using ZQS::PARAM;

// The check record of one run, in order.
struct SlugCheck {
  // Zero-based position in the pass menu: 0 stands for the entry labelled 1.
  int pass_index = 0;
  int option = 0;  // 0 small areas, 1 no core
  double wire_diameter = 0.0;
  int safe_on = 0;
  double safe_distance = 0.0;
  int button = 0;
  PARAM* operation = nullptr;
  // Borrowed from the pool guard in UI_WEDM_slug_checking_dialog. Chains made during a display
  // stay in it until the run ends, so repeated displays add to it.
  CMEM_pool_s* pool = nullptr;
  // Also stored under the operation's pointer attribute, through which slug_release deletes it;
  // this copy must not be used after that.
  WEOP_feature_s* feature = nullptr;
};

// The pointer is borrowed and is null while no geometry is loaded.
WEOP_feature_s* slug_feature(const PARAM* operation) {
  return static_cast<WEOP_feature_s*>(OM_ask_pointer(operation, ZQS::WEOP::geomAttId));
}

// Deletes the feature under the pointer attribute (its pools with it) and clears the pointer.
void slug_release(PARAM* operation) {
  // Several paths end here: the run guard, the model-from function and the button's destroyed
  // callback. Whichever comes first deletes the feature; later calls find null and do nothing.
  WEOP_feature_s* feature = slug_feature(operation);
  if (!feature) return;
  // The attribute is cleared before the delete so that it does not point at a feature being
  // destroyed.
  OM_set_pointer(operation, ZQS::WEOP::geomAttId, nullptr);
  WEOP_delete_feature(feature);
}

int slug_passes(const PARAM* operation) { return WEOP__ask_num_passes(operation); }

// Sampling a boundary into a chain in the pool; null when it gives none.
RING_header_s* slug_sample(const SlugCheck& check, const BND_boundary_s* boundary) {
  const int cut_type = WEOP__ask_cut_type(check.operation);
  // The direction turns to -1 when the cut type is neither 0 nor 1 and the boundary's own type is
  // non-zero. Cut type 2 with boundary type 1 gives -1; cut type 1 gives 1 whatever the boundary.
  const int direction = cut_type != 0 && cut_type != 1 && BND_ask_type(boundary->members) != 0 ? -1 : 1;
  // For cut types 0 to 2 the material side is worked out from the boundary; for other cut types
  // the operation's own setting is used.
  const int material = cut_type >= 0 && cut_type <= 2 ? WE_bnd_ask_material_side(cut_type, boundary, check.pool)
                                                      : WEOP__ask_material_side(check.operation);
  RING_header_s* chain = CHAIN_create_in_pool(check.pool, CHAIN_header_s{});
  const double axis[3] = {0, 0, 1};
  // Material side 2 is passed on as 1 and other sides as 3. An answer other than 1 counts as
  // failure; the chain made above then simply stays in the pool.
  if (WE_sample_boundary(boundary, axis, material == 2 ? 1 : 3, 0, direction, check.operation, chain) != 1)
    return nullptr;
  // An open chain gets operation data attached to its first member. Closed and empty chains skip
  // this, and if the data cannot be made the chain is still returned without it.
  if (!CHAIN_is_closed(chain) && chain->first)
    if (WE_MEMBER_app_data_s* member = WE_MEMBER_APP_init_data(check.pool, check.operation))
      APP_DATA__set_app_data(&chain->first->app_list, WE_MEMBER_APP_DATA_KEY, member);
  return chain;
}

// The offset of one boundary: a ring of region chains, or null.
RING_header_s* slug_offset(const SlugCheck& check, const BND_boundary_s* boundary, double distance, int corner) {
  // Two rings are needed: the raw offset chains go into offsets, and the boolean joins them into
  // combined, which is the ring returned. Both belong to the pool, so the early return has nothing
  // to free.
  RING_header_s* offsets = RING_create_in_pool_private(check.pool, __FILE__, __LINE__);
  RING_header_s* combined = RING_create_in_pool_private(check.pool, __FILE__, __LINE__);
  RING_header_s* chain = boundary ? slug_sample(check, boundary) : nullptr;
  if (!chain) return nullptr;
  WE_chain_offset_general(chain, distance, 0, corner, offsets);
  // The boolean's answer alone decides between a result and null.
  return WE_chains_boolean(offsets, 0, check.operation, combined) == 1 ? combined : nullptr;
}

// Shows the chains at the boundary's plane; answers whether they are two or more.
bool slug_show(const RING_header_s* result, const BND_boundary_s* boundary) {
  double origin[3], matrix[9];
  // The call fills a matrix as well, but just the origin is used.
  BND_ask_plane(boundary->members, origin, matrix);
  int chains = 0;
  for (const RING_node_s* n = result->first; n; n = n->next) {
    RING_header_s* chain = CHAIN_of_node(n);
    // Nodes that carry no chain are neither shown nor counted.
    if (!chain) continue;
    auto* header = static_cast<CHAIN_header_s*>(chain->record);
    // The origin is set before the display call so that the offset is drawn on the boundary's
    // plane.
    for (int k = 0; k < 3; ++k) header->csys.origin[k] = origin[k];
    CHAIN_display_chain(chain, 0, -1, 2);
    ++chains;
  }
  return chains >= 2;
}

// The distance the pass leaves: the stepovers of passes 1 .. (passes - index), and the extras.
double slug_distance(const SlugCheck& check) {
  double d = 0.0;
  // A later pass leaves fewer stepovers. With 4 passes, index 0 gives last = 4 and sums the
  // stepovers of passes 1 to 4; index 3 gives last = 1 and takes the first stepover alone.
  const int last = slug_passes(check.operation) - check.pass_index;
  for (int k = 1; k <= last; ++k) d += WE_ask_step_over(check.operation, k);
  // The no-core check adds half the wire width: 0.125 for a width of 0.25. The safe distance below
  // is halved in the same way and counts while its toggle is on.
  if (check.option == 1) d += 0.5 * check.wire_diameter;
  if (check.safe_on) d += 0.5 * check.safe_distance;
  return d;
}

// Runs on each press of Display. It works out one distance, offsets the first lower and first
// upper boundary by it, draws both results and gathers the warnings, so that two split boundaries
// give a single message.
int slug_display(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  SlugCheck& check = *static_cast<SlugCheck*>(client);
  // Has to run before slug_distance, which reads the fields of check that the dialog's items are
  // bound to.
  MT_update_dialog_data(cb->dialog);
  const WEOP_feature_s* feature = check.feature;
  // A missing feature or a missing first boundary leaves the pointer null, and that side is then
  // skipped without a message.
  const BND_boundary_s* lower = feature ? WE_ring_boundary_at(feature->lower, 1) : nullptr;
  const BND_boundary_s* upper = feature ? WE_ring_boundary_at(feature->upper, 1) : nullptr;
  const double distance = slug_distance(check);
  int corner = WEOP__ask_corner_control_mode(check.operation);
  // Mode 3 is offset the same way as mode 2.
  if (corner == 3) corner = 2;
  std::vector<std::string> lines;
  // slug_show draws as well as counts, so a result with a single region is displayed too and adds
  // no warning. A failed offset gives null and shows nothing.
  if (lower)
    if (const RING_header_s* result = slug_offset(check, lower, distance, corner); result && slug_show(result, lower))
      lines.push_back(platform::translate("Offset lower boundary results in more than one region."));
  if (upper)
    if (const RING_header_s* result = slug_offset(check, upper, distance, corner); result && slug_show(result, upper))
      lines.push_back(platform::translate("Offset upper boundary results in more than one region."));
  if (!lines.empty()) mtWarningDialog(platform::translate("Warning: Slugs might be generated"), lines);
  return 0;
}

// The numbers are positions in the item list built by UI_WEDM_slug_checking_dialog: 1 is Check
// Option, 2 is Wire Diameter. The wire field becomes sensitive with choice 1, the no-core check.
int slug_option_changed(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  mtChangeItemSensitivity(cb->dialog, 2, mtAskItemInt(cb->dialog, 1) == 1);
  return 0;
}

// Item 3 is the Safe Distance toggle and item 4 its value field. Reordering the list in the dialog
// function requires changing these numbers.
int slug_safe_changed(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  mtChangeItemSensitivity(cb->dialog, 4, mtAskItemInt(cb->dialog, 3) == 1);
  return 0;
}

// The run's changes to the operation and the session, undone on every way
// out: the wire position and the need-update switch, the run's feature and
// the pointer to it.
class SlugRunGuard {
 public:
  explicit SlugRunGuard(PARAM* operation) : operation_(operation) {}
  // The wire position goes back while the need-update switch is still off, and the switch is
  // restored afterwards. The feature is released even if the wire position was not changed.
  ~SlugRunGuard() {
    if (wire_changed_) {
      WEOP__set_wire_pos(operation_, wire_position_);
      PARAM_set_need_update(need_update_);
    }
    slug_release(operation_);
  }
  // Call it once per guard. A second call would read the position 1 set by the first into
  // wire_position_, and the destructor would then restore 1 instead of the original.
  void set_wire_position_one() {
    wire_position_ = WEOP__ask_wire_pos(operation_);
    // A position that is already 1 needs no change, so the switch is left alone too and the
    // destructor restores neither.
    if (wire_position_ == 1) return;
    need_update_ = PARAM_ask_need_update();
    // Switched off before the position is set, so that this temporary change is made with the
    // switch off.
    PARAM_set_need_update(false);
    WEOP__set_wire_pos(operation_, 1);
    wire_changed_ = true;
  }
  // A copy would restore the settings and release the feature a second time.
  SlugRunGuard(const SlugRunGuard&) = delete;
  SlugRunGuard& operator=(const SlugRunGuard&) = delete;

 private:
  PARAM* operation_;
  int wire_position_ = 0;
  bool need_update_ = true;
  bool wire_changed_ = false;
};

}  // namespace

int UI_WEDM_slug_checking_dialog(PARAM* operation) {
  platform::PoolGuard pool("ui_param_wedm_slug_checking.c: slugCheckingDialog local pool");
  SlugCheck check;
  check.wire_diameter = WEOP__ask_burn_width(operation);
  check.operation = operation;
  check.pool = pool.get();
  // Declared after the pool, so it is destroyed first: the operation is restored and the feature
  // released while the pool still exists.
  SlugRunGuard guard(operation);
  // Drops the feature that the item's load may have left under the attribute. Creating a new one
  // without this would overwrite the pointer and lose the old feature.
  slug_release(operation);
  check.feature = WEOP_create_feature();
  OM_set_pointer(operation, ZQS::WEOP::geomAttId, check.feature);
  // Comes before the geometry is read, so the boundaries are read with wire position 1.
  guard.set_wire_position_one();
  WE_new_read_geom(operation, check.feature);
  // One label per pass, however many passes.
  std::vector<std::string> labels;
  const int passes = slug_passes(operation);
  for (int k = 1; k <= passes; ++k) {
    char text[133];
    std::snprintf(text, sizeof text, platform::translate("%d").c_str(), k);
    labels.emplace_back(text);
  }
  std::vector<MT_item_s> items;
  MT_item_s pass = UI_CAM_item(MT_KIND_OPTION_MENU, "Pass Number");
  pass.options = labels;
  // The labels were added in pass order, so the chosen position plus one is the pass number.
  pass.int_value = &check.pass_index;
  items.push_back(pass);
  MT_item_s option = UI_CAM_item(MT_KIND_RADIO, "Check Option");
  option.options = {"Check for Small Areas", "Check for No Core"};
  option.int_value = &check.option;
  // The callbacks receive check by address; it is a local of this function and lives until the
  // dialog call has returned. Each item is completed before push_back, which stores a copy.
  MT_add_callback(&option, MT_REASON_VALUE_CHANGED, slug_option_changed, &check);
  items.push_back(option);
  MT_item_s wire = UI_CAM_item(MT_KIND_REAL, "");
  UI_CAM_STATUS_add_real(&wire, &check.wire_diameter, "Wire Diameter", nullptr, 1000, 0);
  // Starts insensitive to match option 0. The distance field below does the same for safe_on 0,
  // since the callbacks run on a change and not at the start.
  wire.sensitive = false;
  items.push_back(wire);
  MT_item_s safe = UI_CAM_item(MT_KIND_TOGGLE, "Safe Distance");
  safe.int_value = &check.safe_on;
  MT_add_callback(&safe, MT_REASON_VALUE_CHANGED, slug_safe_changed, &check);
  items.push_back(safe);
  MT_item_s distance = UI_CAM_item(MT_KIND_REAL, "");
  distance.real_value = &check.safe_distance;
  distance.sensitive = false;
  items.push_back(distance);
  items.push_back(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  MT_item_s display = UI_CAM_item(MT_KIND_BUTTON, "Display");
  MT_add_callback(&display, MT_REASON_ACTIVATED, slug_display, &check);
  items.push_back(display);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  // The 7 must equal the number of items pushed above: pass, option, wire, toggle, distance,
  // separator and button.
  const int answer = UI_CAM_answer_of_toolkit(
      mtDialogExtended(platform::translate("Slug Checking").c_str(), "Slug Checking", 7, items.data(), &attrs));
  return answer;
}

void* UI_PARAM__cre_wedm_slug_checking(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 1;
  return UI_PARAM_NEW_ITEM_DATA(UI_WEDM_slug_s, dialog);
}

// Loads the geometry just to learn whether there is some. A feature already under the attribute is
// reused without reading again. The feature stays there until the model-from function, the slug
// dialog or the button's destroyed callback releases it.
int UI_PARAM__mto_wedm_slug_checking(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  PARAM* operation = UI_PARAM_item_object(dialog);
  WEOP_feature_s* feature = slug_feature(operation);
  if (!feature) {
    feature = WEOP_create_feature();
    OM_set_pointer(operation, ZQS::WEOP::geomAttId, feature);
    WE_new_read_geom(operation, feature);
  }
  if (auto* d = item ? static_cast<UI_WEDM_slug_s*>(item->data) : nullptr)
    d->geometry_present = WEOP_feature_has_geometry(feature) ? 1 : 0;
  return 1;
}

// There is no value to store; accepting the dialog just drops the loaded feature.
int UI_PARAM__mfr_wedm_slug_checking(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  slug_release(UI_PARAM_item_object(dialog));
  return 1;
}

namespace {
int slug_item_gone(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  // The dialog goes (any way it ends): the feature the load made goes with it.
  slug_release(UI_PARAM_item_object(static_cast<UI_WEDM_slug_s*>(client)->dialog));
  return 0;
}
}  // namespace

int UI_PARAM__bld_wedm_slug_checking(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = item ? static_cast<UI_WEDM_slug_s*>(item->data) : nullptr;
  if (!d) return index;
  // Needed by slug_item_gone, which receives this data as its client and finds the operation
  // through the dialog kept here.
  d->dialog = dialog;
  d->value = 0;
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Slug Checking");
  // Uses the answer stored by the model-to function, so that one has to run before this for the
  // button to reflect the geometry.
  entries[index].sensitive = d->geometry_present != 0;
  MT_add_callback(&entries[index], MT_REASON_DESTROYED, slug_item_gone, d);
  d->button_index = index;
  return index + 1;
}

// Replaces the loaded feature with one of its own and releases that at the end, so the item's
// later releases find a null pointer.
int UI_PARAM__act_wedm_slug_checking(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  return UI_WEDM_slug_checking_dialog(UI_PARAM_item_object(dialog));
}
