/*
 * Keeps the state and helper steps shared by the dialogs that create classic boundaries. A create
 * context is initialised first; its code, purpose and part geometry then decide the geometry kind,
 * and the kind decides the label, prompt and colour. A new boundary is made as a separate ring,
 * filled, and then inserted after the context's current node, which moves on to it so that later
 * boundaries follow in order. The second half retrieves or edits a member's event set through two
 * internal functions, whose last argument says whether a set that is replaced or emptied is
 * deleted here or left to the caller.
 */
#include "boundary/cui_bndml_create.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "events_output/ui_ude.hpp"
#include "host/cam/events.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/ude_set_builder.hpp"
#include "host/journal.hpp"
#include "host/om/object_model.hpp"
#include "host/uifw.hpp"
#include "host/cam/object_ids.hpp"
#include "host/custdef.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// Copies text into a fixed buffer of the context, cut at a character boundary.
template <std::size_t N>
void copy_bounded(char (&buffer)[N], const std::string& text) {
  // One byte is held back for the terminator: the 133-byte prompt takes at most 132 bytes of text.
  // The cut falls between characters, so it can come out shorter than that.
  const std::string_view kept = platform::utf8_prefix(text, N - 1);
  std::memcpy(buffer, kept.data(), kept.size());
  buffer[kept.size()] = '\0';
}

// A null geometry counts as 0. Nodes whose boundary is not valid are passed over, so they do not
// use up a number in the island prompt.
int count_valid_islands(const RING_header_s* part_geometry) {
  int n = 0;
  for (RING_node_s* node = part_geometry ? part_geometry->first : nullptr; node; node = node->next) {
    const RING_header_s* b = BND_boundary_of_node(node);
    if (BNDIsValid(b) && BND_classic_header(b)->geometry_type == GEOM_TYPE_ISLAND) ++n;
  }
  return n;
}

// The Geometry Type option menu's entries by index: Part, Blank, Check, Trim.
constexpr int kKindOfTypeIndex[] = {GEOM_TYPE_PART, GEOM_TYPE_BLANK, GEOM_TYPE_CHECK, GEOM_TYPE_TRIM};

}  // namespace

bool cui_bndml_is_drive_code(int code) { return code == CUI_BNDML_kCodeDrive || code == CUI_BNDML_kCodeDrive2; }

bool cui_bndml_is_face_code(int code) {
  return code == CUI_BNDML_kCodeFace || code == CUI_BNDML_kCodeFaceKind || cui_bndml_is_drive_code(code);
}

// An index outside 0 to 3 gives the part kind instead of reading past the table.
int cui_bndml_kind_of_type_index(int index) {
  return index >= 0 && index < 4 ? kKindOfTypeIndex[index] : GEOM_TYPE_PART;
}

// Inverse of the table above for its four kinds. An island has no entry of its own and falls to 0,
// so turning an island into an index and back gives a part.
int cui_bndml_type_index_of_kind(int kind) {
  switch (kind) {
    case GEOM_TYPE_BLANK: return 1;
    case GEOM_TYPE_TRIM: return 3;
    case GEOM_TYPE_CHECK: return 2;
    default: return 0;
  }
}

// Resets both records before filling them, so nothing a caller stored earlier survives. Without
// boundary_data nothing is written, not even the member record; without member_data just the
// boundary is filled. Missing defaults are replaced by a default-constructed record.
void cui_bndml_copy_boundary_defaults(APP_BND* boundary_data, APP_BND_MEMBER* member_data,
                                      const APP_BND_DEFAULT* defaults) {
  if (!boundary_data) return;
  const APP_BND_DEFAULT none;
  const APP_BND_DEFAULT& d = defaults ? *defaults : none;
  *boundary_data = APP_BND{};
  boundary_data->intol = d.intol;
  boundary_data->outtol = d.outtol;
  boundary_data->cut_feed = {d.cut_feed_value, d.cut_feed_unit};
  boundary_data->blank_distance = d.blank_distance;
  if (!member_data) return;
  *member_data = APP_BND_MEMBER{};
  // The member takes its values from the boundary just filled, so both start with the same
  // tolerances and feed.
  member_data->intol = boundary_data->intol;
  member_data->outtol = boundary_data->outtol;
  member_data->cut_feed = boundary_data->cut_feed;
  member_data->tool_position = 1;
}

// Convex edges start at 1 for every code; concave edges start at 0 for the two drive codes and at
// 1 otherwise. The code comes back unchanged.
int cui_bndml_default_edge_positions(CUI_BNDML_create_context_s* context) {
  const bool drive = cui_bndml_is_drive_code(context->code);
  context->face_options.convex_edge = 1;
  context->face_options.concave_edge = drive ? 0 : 1;
  return context->code;
}

// Picks the kind of the next boundary, so it has to run again whenever boundaries were added or
// removed. For purpose 0, code 310 gives a blank first and parts after it, while other codes give
// a part first and islands after it. The face and drive codes keep the kind they have, as does
// purpose 2.
void cui_bndml_default_boundary_kind(CUI_BNDML_create_context_s* context) {
  switch (context->purpose) {
    case 0: {
      if (cui_bndml_is_face_code(context->code)) return;
      const bool first = BNDGetNumberOfValidBoundaries(context->part_geometry) == 0;
      if (context->code == CUI_BNDML_kCodeBlankFirst)
        context->kind = first ? GEOM_TYPE_BLANK : GEOM_TYPE_PART;
      else
        context->kind = first ? GEOM_TYPE_PART : GEOM_TYPE_ISLAND;
      return;
    }
    case 1: context->kind = GEOM_TYPE_ISLAND; return;
    default: return;
  }
}

// The order matters: geometry, code and purpose must be stored before the default kind is worked
// out from them, and the kind must be final before the Geometry Type index is taken from it. A
// kind of 0 asks for the default.
void cui_bndml_init_create_context(CUI_BNDML_create_context_s* context, RING_header_s* part_geometry, int code,
                                   int kind, int purpose, int mode, int maximum, int flags, RING_node_s* start_node,
                                   const APP_BND_DEFAULT* defaults) {
  *context = CUI_BNDML_create_context_s{};
  context->part_geometry = part_geometry;
  context->code = code;
  context->mode = mode;
  context->purpose = purpose;
  context->flags = flags;
  // A negative maximum is stored as 0, which means no limit.
  context->maximum = maximum > 0 ? maximum : 0;
  // Both nodes start out equal; a difference between them later shows that boundaries were added.
  context->current_node = context->start_node = start_node;
  if (defaults) context->defaults = *defaults;
  context->plane_type = CCD_ask_bnd_pln_typ();
  bndwcs(context->plane_origin, context->plane_matrix);
  // The open flag overrides the session's boundary type: flags of 6 contain bit 2 and give type 1.
  context->boundary_type = (flags & CUI_BNDML_kFlagOpen) != 0 ? 1 : CCD_ask_bnd_typ();
  // The drive codes are left out here, unlike in cui_bndml_is_face_code, so they take the
  // session's hole and island settings.
  const bool face_code = code == CUI_BNDML_kCodeFace || code == CUI_BNDML_kCodeFaceKind;
  context->face_options.ignore_holes = face_code ? 0 : CCD_ask_bnd_fce_hol();
  context->face_options.ignore_islands = face_code ? 1 : CCD_ask_bnd_fce_iln();
  context->face_options.ignore_chamfers = 0;
  cui_bndml_default_edge_positions(context);
  context->boundary_data_shown = 0;
  // Must agree with boundary_data_shown: the ten custom items are absent, so the items behind them
  // sit 10 lower.
  context->item_offset = 10;
  context->member_data_shown = 0;
  context->continue_flag = 1;
  if (kind != 0)
    context->kind = kind;
  else
    cui_bndml_default_boundary_kind(context);
  context->color = CP_ask_part_geom_color();
  context->list_color = BNDML_GetBoundaryListColor(code);
  context->material_side = cui_bndml_is_drive_code(code) ? 1 : 0;
  context->geometry_type_index = cui_bndml_type_index_of_kind(context->kind);
  cui_bndml_copy_boundary_defaults(&context->boundary_data, &context->member_data, &context->defaults);
}

const char* cui_bndml_kind_label(int code, int kind) {
  if (cui_bndml_is_drive_code(code)) return "Drive Boundary";
  switch (kind) {
    case GEOM_TYPE_PART: return "Part Boundary";
    case GEOM_TYPE_ISLAND: return "Island Boundary";
    case GEOM_TYPE_BLANK: return "Blank Boundary";
    case GEOM_TYPE_TRIM: return "Trim Boundary";
    case GEOM_TYPE_CHECK: return "Check Boundary";
    default: return "Boundary";
  }
}

// Depends on mode and kind, so it is called after either of them changes. Modes other than 1 and 2
// show the label alone.
void cui_bndml_show_create_prompt(CUI_BNDML_create_context_s* context) {
  mtClearStatusArea();
  const std::string label = platform::translate(cui_bndml_kind_label(context->code, context->kind));
  // The prompt is formatted into a buffer one larger than the prompt's
  // 132 characters, so a long translation is cut, never overrun.
  char text[sizeof context->prompt];
  if (context->mode == 1 && context->kind == GEOM_TYPE_ISLAND) {
    // The number is that of the island about to be picked: with two valid islands present the
    // prompt says #3.
    std::snprintf(text, sizeof text, "%s #%d - %s", label.c_str(), count_valid_islands(context->part_geometry) + 1,
                  platform::translate("Select boundary").c_str());
  } else if (context->mode == 1) {
    std::snprintf(text, sizeof text, "%s - %s", label.c_str(), platform::translate("Select boundary").c_str());
  } else if (context->mode == 2) {
    std::snprintf(text, sizeof text, "%s - %s", label.c_str(), platform::translate("Select face").c_str());
  } else {
    std::snprintf(text, sizeof text, "%s", label.c_str());
  }
  copy_bounded(context->prompt, text);
  mtPromptArea(context->prompt);
}

// While the custom data are hidden the boundary keeps the defaults it was created with. Once they
// are shown, each value is written together with its use flag, so a switched-off value is stored
// as such.
void cui_bndml_put_boundary_custom_data(RING_header_s* boundary, const CUI_BNDML_create_context_s* context) {
  if (!boundary || !context || context->boundary_data_shown == 0) return;
  const APP_BND& d = context->boundary_data;
  BNDPutBoundaryAppTolerances(boundary, d.use_tolerances, d.intol, d.outtol);
  BNDPutBoundaryAppStock(boundary, d.use_stock, d.stock);
  BNDPutBoundaryAppCutFeed(boundary, d.use_cut_feed, d.cut_feed);
  BNDPutBoundaryAppBlankDist(boundary, d.use_blank_distance, d.blank_distance);
}

// On false the caller's data are left untouched.
bool cui_bndml_read_boundary_custom_data(const RING_header_s* boundary, APP_BND* data) {
  const APP_BND* stored = BND_classic_app_data(boundary);
  if (!stored) return false;
  *data = *stored;
  return true;
}

// Counts all nodes of the part geometry, including those present before the dialog opened, and
// stores the answer in continue_flag as well. With a maximum of 2, one boundary gives 1 and two
// give 0.
int cui_bndml_more_boundaries_allowed(CUI_BNDML_create_context_s* context) {
  const int more = context->maximum == 0 || RING_count(context->part_geometry) < context->maximum ? 1 : 0;
  context->continue_flag = more;
  return more;
}

// The ring is not yet part of the geometry: the caller must either insert it or delete it. The
// current node does not move here.
RING_header_s* cui_bndml_create_boundary_ring(CUI_BNDML_create_context_s* context, tag_t face, int kind,
                                              int loop_type, int flag) {
  RING_header_s* ring = BNDCreateInitBoundaryRing(context->part_geometry, face, kind, loop_type, flag);
  BNDCreateInitBoundaryAppData(ring, &context->defaults);
  // A face's outer loop is closed whatever the context says.
  BND_classic_header(ring)->boundary_type = loop_type == 1 ? 0 : context->boundary_type;
  // The colour is read from the ring's own header, so the ring must exist first; the context's
  // colour then follows the newest boundary.
  context->color = cui_bndml_boundary_color(context->code, ring);
  return ring;
}

// Moving current_node keeps boundaries in the order they were made. start_node stays, so the two
// together mark what this run added.
RING_node_s* cui_bndml_insert_boundary_in_part_geom(RING_header_s* boundary, CUI_BNDML_create_context_s* context) {
  RING_node_s* node = BNDInsertBoundaryToPartGeom(context->part_geometry, context->current_node, boundary);
  context->current_node = node;
  return node;
}

// A drive code decides the colour before the kind is looked at. Islands share the blank colour,
// and a missing header or an unlisted kind gives 0.
int cui_bndml_boundary_color(int code, const RING_header_s* boundary) {
  if (cui_bndml_is_drive_code(code)) return BNDML_GetBoundaryListColor(code);
  const BND_classic_header_s* h = BND_classic_header(boundary);
  switch (h ? h->geometry_type : 0) {
    case GEOM_TYPE_PART: return CP_ask_part_geom_color();
    case GEOM_TYPE_ISLAND:
    case GEOM_TYPE_BLANK: return CP_ask_blank_geom_color();
    case GEOM_TYPE_TRIM: return CP_ask_trim_geom_color();
    case GEOM_TYPE_CHECK: return CP_ask_check_geom_color();
    default: return 0;
  }
}

const char* cui_bndml_material_side_label(int kind) {
  return kind == GEOM_TYPE_TRIM ? "Side Trimmed" : "Material Side";
}

// --- members' post-command sets -----------------------------------------------

bool cui_bndml_post_set_has_events(unsigned set) {
  // Set number 0 stands for no set and is not looked up.
  const ZQS::UDE_set* s = set != 0 ? UDE_set_ask(set) : nullptr;
  return s && s->count() > 0;
}

namespace {
// When the retrieval reports failure, the member's set and flag stay as they were. Otherwise both
// are replaced together, and the flag is 1 exactly when a set with events came back.
void post_set_retrieve(int code, unsigned* set, int* use, bool delete_replaced) {
  if (!set || !use) return;
  unsigned fresh = 0;
  int on = 0;
  if (!UI_retrieve_udes(nullptr, CAM_ask_machining_mode(code), 3, &fresh, &on)) return;
  int fresh_use = fresh != 0 ? 1 : 0;
  if (fresh != 0 && !cui_bndml_post_set_has_events(fresh)) {
    // A set without events is of no use to the member: deleted again.
    UDE_set_delete(fresh);
    fresh = 0;
    fresh_use = 0;
  }
  // With set 5 held and set 9 retrieved, 5 is deleted and 9 takes its place. An empty retrieval
  // also removes 5 and leaves the member with set 0 and flag 0.
  if (delete_replaced && *set != 0 && *set != fresh) UDE_set_delete(*set);
  *set = fresh;
  *use = fresh_use;
}
}  // namespace

void cui_bndml_retrieve_post_command_set(int code, unsigned* set, int* use) { post_set_retrieve(code, set, use, true); }
void cui_bndml_retrieve_post_command_set_kept(int code, unsigned* set, int* use) {
  post_set_retrieve(code, set, use, false);
}

namespace {

// Journal recording paused while a member's set is edited; a nested edit
// (the builder dialog calling back here) keeps the pause it found.
class PostSetJournalPause {
 public:
  // The first instance finds active_ false, becomes the owner and adds the pause. One made during
  // its lifetime finds it true and does nothing, in its destructor too, so the pause ends with the
  // outermost edit.
  PostSetJournalPause() : owner_(!active_) {
    if (!owner_) return;
    active_ = true;
    ZQS::JAM::JournalPauser::AddPause();
  }
  ~PostSetJournalPause() {
    if (!owner_) return;
    ZQS::JAM::JournalPauser::RemovePause();
    active_ = false;
  }
  PostSetJournalPause(const PostSetJournalPause&) = delete;
  PostSetJournalPause& operator=(const PostSetJournalPause&) = delete;

 private:
  // Shared by all instances; this is how a nested one learns that a pause is already running.
  static inline bool active_ = false;
  bool owner_;
};

// The builder goes again on every way out.
class PostSetBuilderGuard {
 public:
  explicit PostSetBuilderGuard(tag_t builder) : builder_(builder) {}
  ~PostSetBuilderGuard() {
    if (auto* b = dynamic_cast<ZQS::JAM::Builder*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Builder")))
      b->Destroy(builder_);
  }
  PostSetBuilderGuard(const PostSetBuilderGuard&) = delete;
  PostSetBuilderGuard& operator=(const PostSetBuilderGuard&) = delete;

 private:
  tag_t builder_;
};

}  // namespace

namespace {
// Set and flag change after an accepted and committed dialog, and not on the earlier returns. The
// result is either the written set or, when the builder ends without events, set 0 with flag 0.
void post_set_edit(int code, unsigned* set, int* use, bool delete_replaced) {
  if (!set || !use) return;
  // A set with events that the member does not use stays unused.
  const bool keep_use = !(*set != 0 && cui_bndml_post_set_has_events(*set) && *use == 0);
  // Declared before the builder guard, so it is destroyed after it: destroying the builder still
  // happens inside the pause.
  PostSetJournalPause pause;
  auto* cam_setup =
      dynamic_cast<ZQS::JAM::CAMSetup*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMSetup"));
  const SETUP* setup = SETUP_ask_current_setup();
  if (!cam_setup || !setup) return;
  const int options = 0;
  const tag_t builder_tag = cam_setup->CreateUdeSetBuilder(setup->tag(), 1, &options, nullptr);
  auto* builder = dynamic_cast<ZQS::CamBuilder::UdeSet*>(OM_ask_object_of_tag(builder_tag));
  if (!builder) return;  // no builder: set and flag stay
  PostSetBuilderGuard guard(builder_tag);
  // The member's present events are loaded just when the builder came up empty, so events it
  // already holds are not joined by a second copy.
  if (*set != 0 && builder->CountEvents() == 0) builder->SyncBuiderToPath(*set);
  ZQS::CamBuilder::UdeSet::ReinitAvailableSet(builder, CAM_ask_machining_mode(code), 3);
  const int answer = UIFW_edit_command("ZQS::CamUI::UdeSet", builder);
  // Only an accepted dialog changes the member: the events of a cancelled
  // builder were never written, so neither set nor flag moves.
  if (answer != UIFW_ANSWER_OK) return;
  auto* commit = dynamic_cast<ZQS::JAM::Builder*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Builder"));
  if (!commit) return;
  const unsigned written = commit->Commit(builder_tag);
  // Remembered before it is overwritten, because the commit may return the same number or a new
  // one and the clean-up below must tell the two apart.
  const unsigned before = *set;
  *set = written;
  if (builder->CountEvents() > 0) {
    if (keep_use) *use = 1;
    return;
  }
  // Emptied: the member keeps no set.
  if (written != 0 && (delete_replaced || written != before)) UDE_set_delete(written);
  if (delete_replaced && before != 0 && before != written) UDE_set_delete(before);
  *set = 0;
  *use = 0;
}
}  // namespace

// The boundary is not used; the result travels through set and flag alone.
void cui_bndml_edit_post_command_set(RING_header_s* /*boundary*/, int code, unsigned* set, int* use) {
  post_set_edit(code, set, use, true);
}
void cui_bndml_edit_post_command_set_kept(RING_header_s* /*boundary*/, int code, unsigned* set, int* use) {
  post_set_edit(code, set, use, false);
}
