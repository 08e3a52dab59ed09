// The Non-cutting Moves Information listing: everything the core holds for
// an operation's non-cutting moves, as stored, into the listing window.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "events_output/ui_ncm_edit.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// A listing line holds at most this many bytes.
constexpr std::size_t kLineLength = 255;

// Writes a text filled from its translation; every "\n" in it starts a new
// line (a leading one gives an empty line before the text).
void emit(const std::string& filled) {
  // Splits the text at each newline and writes the pieces one by one. "\n  Approach Data:" gives
  // an empty line and then the title; a text that ends in a newline gives an empty line after it;
  // an empty text still writes one empty line.
  std::size_t start = 0;
  while (true) {
    const std::size_t end = filled.find('\n', start);
    const std::string_view line = std::string_view(filled).substr(start, end == std::string::npos ? end : end - start);
    // The cut is made per line, after splitting, so a long line loses its tail without affecting
    // the lines that follow. The string copy is needed because a string_view is not
    // null-terminated.
    base_ListWin_OutputLine(std::string(platform::utf8_prefix(line, kLineLength)).c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
}
// Arguments arrive as text whatever the placeholder says, so numbers go through whole() or real()
// first. The views may point at temporary strings, as these live until the end of the calling
// statement; nothing may keep them longer.
void out(std::string_view text, std::initializer_list<std::string_view> args = {}) {
  emit(platform::translate_fill(text, args));
}

std::string whole(int value) { return std::to_string(value); }
std::string real(double value) {
  char text[64];
  // "%f" gives six decimals, so 12.5 becomes "12.500000". snprintf cuts off a huge magnitude that
  // does not fit the buffer instead of writing past it.
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}
// Translates a single word before it is put into a sentence that is translated separately, so both
// need their own entry in the translation.
std::string word(const char* text) { return platform::translate(text); }

// A word of a table by code; `other` for codes outside it.
struct Coded {
  // The value to match; by_code takes the first row that has it.
  int code;
  const char* text;
};
// The returned text is not yet translated; callers pass it to word() or out(). N must equal the
// number of rows: one too many would add a row with code 0 and a null text, which a lookup of 0
// could then return.
template <std::size_t N>
const char* by_code(const std::array<Coded, N>& table, int code, const char* other) {
  for (const Coded& c : table)
    if (c.code == code) return c.text;
  // A null `other` is allowed and lets the caller detect an unknown code, as list_engret does.
  return other;
}

constexpr std::array<Coded, 4> kClearanceWords = {{{ZQS::Cam::CLRGEOM_KIND_POINT, "Point"},
                                                   {ZQS::Cam::CLRGEOM_KIND_PLANE, "Plane"},
                                                   {ZQS::Cam::CLRGEOM_KIND_SPHERE, "Sphere"},
                                                   {ZQS::Cam::CLRGEOM_KIND_CYLINDER, "Cylinder"}}};

// Gives the end of sentences such as "Move from/to a Clearance %s", which is why the fallback
// reads "of Unknown Type". Missing data is looked up as -1, which has no row of its own and so
// takes that fallback.
std::string clearance_word(const HAND_s* clgeom) {
  const CLGEOM_data_s* d = CLGEOM_ask_data(clgeom);
  return word(by_code(kClearanceWords, d ? d->kind : -1, "of Unknown Type"));
}

constexpr std::array<Coded, 4> kCollisionCommon = {{{NCMOVE_GOUGE_OFF, "Off"},
                                                    {NCMOVE_GOUGE_WARNING, "Warning when gouge"},
                                                    {NCMOVE_GOUGE_TRUNCATE, "Truncate move when gouge"},
                                                    {NCMOVE_GOUGE_DETOUR, "Automatic detour when gouge"}}};

// The collision line: an engage/retract's avoidance (40) reads otherwise
// than a transfer move's.
void collision_line(const char* text, int flag, const char* avoid) {
  // The avoid flag is tested ahead of the shared table because its wording depends on the caller.
  // `text` must hold one placeholder for the chosen word.
  const char* w = flag == NCMOVE_GOUGE_AVOID ? avoid : by_code(kCollisionCommon, flag, "Unknown");
  out(text, {word(w)});
}

// ---- points -------------------------------------------------------------------

void list_point(const ZQS::PARAM* operation, HAND_s* handle, bool from) {
  // The title is written before the null test, so a missing point still shows its heading with
  // nothing below it.
  out(from ? "FROM Point Data:" : "\nGOHOME Point Data:");
  if (!handle) return;
  // Only the two points can refer to each other here, so a status other than own is reported as a
  // link to the opposite one: FROM names GOHOME and GOHOME names FROM. The linked data itself is
  // not repeated.
  if (handle->status != HAND_STATUS_OWN) {
    out(from ? "  Linked to GOHOME Point" : "  Linked to FROM Point");
    return;
  }
  const NCM_point_data_s& d = handle->point;
  static constexpr std::array<Coded, 3> kKinds = {{{NCM_POINT_NONE, "  Status = None"},
                                                   {NCM_POINT_NO_PARAM, "  Status = No Parameter"},
                                                   {NCM_POINT_SPECIFIED, "  Status = Specified"}}};
  out(by_code(kKinds, d.kind, "  Status = Undefined"));
  // Position and tool axis are listed for a specified point only; the other kinds end after their
  // status line.
  if (d.kind != NCM_POINT_SPECIFIED) return;
  out(d.active ? "  Point is Active" : "  Point is In-active");
  out("  Tool position:");
  static constexpr double kOrigin[3] = {0.0, 0.0, 0.0};
  // A specified point without geometry data is listed at 0, 0, 0 instead of reading through a null
  // pointer.
  const CLGEOM_data_s* geometry = CLGEOM_ask_data(d.point);
  PARAM_dump_point(operation, "Point", geometry ? geometry->point : kOrigin);
  // A tool-axis kind outside these three adds no line.
  if (d.taxis_kind == NCM_POINT_TAXIS_NONE) {
    out("  Tool-axis is None");
  } else if (d.taxis_kind == NCM_POINT_TAXIS_SAME) {
    out("  Tool-axis is Same");
  } else if (d.taxis_kind == NCM_POINT_TAXIS_VECTOR) {
    out("  Tool-axis vector:");
    PARAM_dump_vector(operation, "", d.taxis_vector);
  }
}

// Whether a point is specified and active (through its link when it uses another).
bool specified_and_active(HAND_s* point) {
  // Unlike list_point, which stops at a link, this looks at the data behind it: a FROM linked to a
  // specified, active GOHOME counts as active. list_transfer uses the result to decide which moves
  // to show.
  const HAND_s* d = HAND_ask_data_master(point);
  return d && d->point.kind == NCM_POINT_SPECIFIED && d->point.active;
}

// ---- clearance geometry --------------------------------------------------------

void list_clearance(const ZQS::PARAM* operation, const RING_header_s* list) {
  // The geometry is drawn as well as listed. This call comes before the count is looked at, so it
  // is made for an empty list too.
  CLGEOM_display_list(list);
  out("\nThere are %d Clearance Geometry.", {whole(list->count)});
  if (list->count > 0) out("See Graphic window for display.");
  int k = 0;
  // Stops at whichever comes first, the end of the chain or the stored count, so a disagreement
  // between the two cannot run past the last node.
  for (const RING_node_s* node = list->first; node && k < list->count; node = node->next, ++k) {
    const CLGEOM_data_s* d = CLGEOM_ask_data(CLGEOM_ask_list_item(node));
    // An item without data becomes -1 and ends in the default branch, so the cases above it may
    // use d without a test.
    switch (d ? d->kind : -1) {
      case ZQS::Cam::CLRGEOM_KIND_POINT:
        out("\n  Clearance Point:");
        PARAM_dump_point(operation, "", d->point);
        break;
      case ZQS::Cam::CLRGEOM_KIND_PLANE:
        // The two parts are translated separately and joined to stand on one line. This goes to
        // emit because out() would try to translate the joined text again.
        emit(platform::translate("\n  Clearance Plane:") + (d->inherited ? platform::translate("  Inherited") : ""));
        PARAM_dump_point(operation, "Origin", d->point);
        PARAM_dump_vector(operation, "Normal", d->normal);
        break;
      case ZQS::Cam::CLRGEOM_KIND_SPHERE:
        out("\n  Clearance Sphere:");
        PARAM_dump_point(operation, "Center", d->point);
        out("  Radius = %f", {real(d->radius)});
        break;
      case ZQS::Cam::CLRGEOM_KIND_CYLINDER:
        out("\n  Clearance Cylinder:");
        PARAM_dump_point(operation, "Center", d->point);
        // The cylinder keeps its axis in the same field that holds a plane's normal.
        PARAM_dump_vector(operation, "Axis", d->normal);
        out("  Radius = %f", {real(d->radius)});
        break;
      // A bad item is noted as an error and skipped; the loop goes on with the next one.
      default: ERROR_note(__FILE__, __LINE__, "Invalid Clearance Geometry Type"); break;
    }
  }
}

// ---- engages and retracts ------------------------------------------------------

struct EngretEntry {
  // The key handed to NCM_ask_engret to find this entry's handle.
  int code;
  const char* title;
};
// The rows are listed in this order, so moving one moves its section. Each title begins with a
// newline to set the section apart by an empty line.
constexpr std::array<EngretEntry, 10> kEngretOrder = {{
    {NCM_ENGAGE_DEFAULT, "\nDefault Engage Data:"},
    {NCM_RETRACT_DEFAULT, "\nDefault Retract Data:"},
    {NCM_ENGAGE_INITIAL, "\nInitial Engage Data:"},
    {NCM_RETRACT_FINAL, "\nFinal Retract Data:"},
    {NCM_ENGAGE_CHECK, "\nCheck Engage Data:"},
    {NCM_RETRACT_CHECK, "\nCheck Retract Data:"},
    {NCM_ENGAGE_LOCAL, "\nLocal Engage Data:"},
    {NCM_RETRACT_LOCAL, "\nLocal Retract Data:"},
    {NCM_ENGAGE_REPOSITION, "\nReposition Engage Data:"},
    {NCM_RETRACT_REPOSITION, "\nReposition Retract Data:"},
}};

void list_engret_movement(const ENGRET_data_s& d) {
  static constexpr std::array<Coded, 6> kMovements = {{
      {ENGRET_MOVE_LINEAR, "Linear"},
      {ENGRET_MOVE_ARC_CUT, "Circular, parallel to cut vector"},
      {ENGRET_MOVE_ARC_NORMAL, "Circular, parallel to surface normal"},
      {ENGRET_MOVE_ARC_TAXIS, "Circular, parallel to tool-axis"},
      {ENGRET_MOVE_ARC_NORMAL_TAXIS, "Circular, normal to tool-axis"},
      {ENGRET_MOVE_ARC_TANGENT, "Circular, tangent to approach or departure"},
  }};
  // Helical movement is handled apart from the table because its text carries a ramp angle.
  if (d.movement != ENGRET_MOVE_HELICAL) {
    out("  Movement is %s", {word(by_code(kMovements, d.movement, "Unknown"))});
    return;
  }
  // An unknown helix direction is named as invalid, but the angle is still shown.
  const char* helical = d.helix_dir == ENGRET_HELIX_CLIMB          ? "Helical, Climb direction, Ramp Angle = %f"
                        : d.helix_dir == ENGRET_HELIX_CONVENTIONAL ? "Helical, Conventional direction, Ramp Angle = %f"
                                                                   : "Helical, invalid direction, Ramp Angle = %f";
  // Filled in two steps: a climb helix at 15 first becomes "Helical, Climb direction, Ramp Angle =
  // 15.000000", and that text then fills the outer sentence. word() would leave the inner
  // placeholder unfilled.
  out("  Movement is %s", {platform::translate_fill(helical, {real(d.ramp_angle)})});
}

void list_engret(const ZQS::PARAM* operation, HAND_s* master, const EngretEntry& entry) {
  out(entry.title);
  HAND_s* h = NCM_ask_engret(master, entry.code);
  // Without a handle the section consists of its title alone.
  if (!h) return;
  const int status = ENGRET_ask_status(h);
  if (status != HAND_STATUS_OWN) {
    static constexpr std::array<Coded, 6> kLinks = {{{HAND_STATUS_DEFAULT, "  Linked to Default"},
                                                     {HAND_STATUS_INITIAL, "  Linked to Initial/Final"},
                                                     {HAND_STATUS_CHECK, "  Linked to Check"},
                                                     {HAND_STATUS_LOCAL, "  Linked to Local"},
                                                     {HAND_STATUS_REPOSITION, "  Linked to Reposition"},
                                                     {HAND_STATUS_ENGAGE, "  Linked to Engage"}}};
    // Null marks a status missing from the table, so that the error can be noted before a general
    // text takes its place. The replacement must be set before out(), which cannot take a null
    // text.
    const char* link = by_code(kLinks, status, nullptr);
    if (!link) {
      ERROR_note(__FILE__, __LINE__, "Invalid Engage/Retract status");
      link = "  Linked to Another Instance";
    }
    out(link);
    return;
  }
  const ENGRET_data_s& d = h->engret;
  // None and invalid kinds return here, since movement, direction and collision have no meaning
  // for them; clearance and manual moves break out and go on to those lines.
  switch (d.kind) {
    case ENGRET_KIND_NONE: out("  None"); return;
    case ENGRET_KIND_CLGEOM: out("  Move from/to a Clearance %s", {clearance_word(d.clgeom)}); break;
    case ENGRET_KIND_MANUAL: out("  Move is Manually specified"); break;
    default: out("  Engage/Retract is invalid"); return;
  }
  list_engret_movement(d);
  static constexpr std::array<Coded, 4> kDirections = {{{ENGRET_DIRECTION_AUTOMATIC, "Automatic"},
                                                        {ENGRET_DIRECTION_TAXIS, "along Tool-axis"},
                                                        {ENGRET_DIRECTION_VECTOR, "Vector"},
                                                        {ENGRET_DIRECTION_RELATIVE, "Relative to cut vector"}}};
  out("  Direction is %s", {word(by_code(kDirections, d.direction, "Unspecified"))});
  // The vector is printed only when it is what sets the direction.
  if (d.direction == ENGRET_DIRECTION_VECTOR) PARAM_dump_vector(operation, "", d.vector);
  if (d.kind == ENGRET_KIND_MANUAL) {
    // Zero and negative distances both read as Automatic; 2.5 reads "Distance is 2.500000". A move
    // to clearance geometry gets no distance line.
    if (d.distance > 0.0)
      out("  Distance is %f", {real(d.distance)});
    else
      out("  Distance is Automatic");
  }
  collision_line("  Collision Flag is %s", d.collision, "Automatic avoidance when gouge");
}

// ---- transfers --------------------------------------------------------------------

struct TransferEntry {
  // The key for NCM_ask_trnsfr; list_transfer also compares it to pick out the initial and final
  // cases.
  int trnsfr_case;
  const char* title;
};
constexpr std::array<TransferEntry, 6> kTransferOrder = {{
    {NCM_TRNSFR_DEFAULT, "\nDefault Transfer Data:"},
    {NCM_TRNSFR_INITIAL, "\nInitial Transfer Data:(No Traverse moves unless FROM active)"},
    {NCM_TRNSFR_FINAL,
     "\nFinal Transfer Data:(End Traverse move will be ignored unless GOHOME to specified location)"},
    {NCM_TRNSFR_CHECK, "\nCheck Transfer Data:"},
    {NCM_TRNSFR_LOCAL, "\nLocal Transfer Data:"},
    {NCM_TRNSFR_REPOSITION, "\nReposition Transfer Data:"},
}};

// The words of a transfer move by its kind: none, to clearance, manual,
// automatic clearance plane, invalid.
struct MoveWords {
  // Written by list_transfer, not by list_move, because the traverse title needs its number filled
  // in.
  const char* title;
  const char* none;
  // Must hold one placeholder, which list_move fills with the clearance word; the other texts that
  // list_move writes are used without arguments.
  const char* clearance;
  const char* manual;
  const char* automatic;
  const char* invalid;
};
constexpr MoveWords kDeparture = {"\n  Departure Data:",
                                  "    None",
                                  "    Departure to a Clearance %s",
                                  "    Departure is Manually specified",
                                  "    Departure to automatic clearance plane",
                                  "    Departure is invalid"};
constexpr MoveWords kTraverse = {"\n  %d-th Intermediate Traverse Data:",
                                 "    None",
                                 "    Traverse to a Clearance %s",
                                 "    Traverse is Manually specified",
                                 "    Traverse to automatic clearance plane",
                                 "    Traverse is invalid"};
constexpr MoveWords kApproach = {"\n  Approach Data:",
                                 "    None",
                                 "    Approach from a Clearance %s",
                                 "    Approach is Manually specified",
                                 "    Approach from automatic clearance plane",
                                 "    Approach is invalid"};

void list_move(const NCM_move_data_s* d, const MoveWords& words) {
  // Missing data becomes -1 and is reported as invalid. That branch returns, so the code after the
  // switch can rely on d being set.
  switch (d ? d->kind : -1) {
    case NCM_MOVE_NONE: out(words.none); return;
    case NCM_MOVE_CLGEOM: out(words.clearance, {clearance_word(d->clgeom)}); break;
    case NCM_MOVE_MANUAL: out(words.manual); break;
    case NCM_MOVE_AUTO_CLEARANCE: out(words.automatic); break;
    default: out(words.invalid); return;
  }
  static constexpr std::array<Coded, 4> kDirections = {{{NCM_DIRECTION_PREVIOUS_TAXIS, "along Previous Tool-axis"},
                                                        {NCM_DIRECTION_NEXT_TAXIS, "along Next Tool-axis"},
                                                        {NCM_DIRECTION_VECTOR, "Vector"},
                                                        {NCM_DIRECTION_NORMAL, "Normal to Clearance"}}};
  out("    Direction is %s", {word(by_code(kDirections, d->direction, "Unspecified"))});
  collision_line("    Collision Flag is %s", d->collision, "Generate avoid sequence when gouge");
}

void list_transfer(HAND_s* master, const TransferEntry& entry) {
  out(entry.title);
  HAND_s* transfer = NCM_ask_trnsfr(master, entry.trnsfr_case);
  if (!transfer) return;
  if (transfer->status != HAND_STATUS_OWN) {
    static constexpr std::array<Coded, 6> kLinks = {{{HAND_STATUS_DEFAULT, "  Linked to Default"},
                                                     {HAND_STATUS_INITIAL, "  Linked to Initial"},
                                                     {HAND_STATUS_FINAL, "  Linked to Final"},
                                                     {HAND_STATUS_CHECK, "  Linked to Check"},
                                                     {HAND_STATUS_LOCAL, "  Linked to Local"},
                                                     {HAND_STATUS_REPOSITION, "  Linked to Reposition"}}};
    // A status outside the table gets the general text without an error note, unlike in
    // list_engret.
    out(by_code(kLinks, transfer->status, "  Linked to Another Instance"));
    return;
  }
  const RING_header_s* moves = transfer->transfer.moves;
  const int count = moves ? moves->count : 0;
  // The ring holds a departure, the intermediate traverses, an end traverse and an approach, in
  // that order. Three places are fixed, so 5 moves mean 2 intermediate traverses, and 3 or fewer
  // mean none.
  int traverses = count > 3 ? count - 3 : 0;
  const bool initial = entry.trnsfr_case == NCM_TRNSFR_INITIAL;
  const bool final = entry.trnsfr_case == NCM_TRNSFR_FINAL;
  // The initial transfer has no departure and the final one has no approach, yet their places in
  // the ring are still counted and stepped over.
  const bool departure = !initial;
  const bool approach = !final;
  bool end_traverse = true;
  // Without an active FROM point the initial transfer shows no traverse moves at all, whatever the
  // ring holds; only its approach remains.
  if (initial && !specified_and_active(master->master_data.from)) {
    end_traverse = false;
    traverses = 0;
  }
  // Only the end traverse is dropped here; the final transfer's intermediate traverses are still
  // counted and listed.
  if (final && !specified_and_active(master->master_data.gohome)) end_traverse = false;
  out("  The Transfer sequence contains");
  out("    %d Departure move", {whole(departure ? 1 : 0)});
  out("    %d Intermediate Traverse move", {whole(traverses)});
  out("    %d End Traverse move", {whole(end_traverse ? 1 : 0)});
  out("    %d Approach move", {whole(approach ? 1 : 0)});
  const RING_node_s* node = moves ? moves->first : nullptr;
  if (departure) {
    out(kDeparture.title);
    list_move(NCM_ask_move_data(node), kDeparture);
  }
  // Steps past the departure even when it was not listed, so that node stands on the first
  // traverse, or on the end traverse if there are none.
  node = node ? node->next : nullptr;
  // With 5 moves this lists the second and third nodes as traverses 1 and 2 and leaves node on the
  // fourth, the end traverse. Changing the step or the limit would shift what is read below.
  for (int k = 1; k <= traverses && node; ++k, node = node->next) {
    out(kTraverse.title, {whole(k)});
    list_move(NCM_ask_move_data(node), kTraverse);
  }
  if (end_traverse) {
    out("\n  End Traverse Data:");
    // The end traverse follows the last intermediate one.
    const NCM_move_data_s* d = NCM_ask_move_data(node);
    // The kind is checked because node was found by position alone; a ring that is too short or
    // out of order is reported as invalid.
    if (d && d->kind == NCM_MOVE_END_TRAVERSE) {
      out("    Traverse movement type %s", {word(d->end_movement != 0 ? "Smooth" : "Standard")});
      collision_line("    Collision Flag is %s", d->collision, "Generate avoid sequence when gouge");
    } else {
      out("    Invalid End Traverse");
    }
  }
  if (approach) {
    out(kApproach.title);
    // The approach is taken from the tail of the ring, so it does not depend on where node
    // stopped.
    list_move(NCM_ask_move_data(moves ? moves->last : nullptr), kApproach);
  }
}

}  // namespace

void ui_ncm_list_information(const ZQS::PARAM* operation, HAND_s* master) {
  // Declared first so that it exists while every line is written and is destroyed only on return,
  // after the final call below.
  platform::ListingDevice device;
  out("Non-cutting Moves Information:\n");
  // Without a master the listing holds just its heading.
  if (master) {
    list_point(operation, master->master_data.from, true);
    list_point(operation, master->master_data.gohome, false);
    // With no clearance list the section is left out entirely, whereas an empty list still reports
    // a count of 0.
    if (const RING_header_s* list = master->master_data.clearance) list_clearance(operation, list);
    for (const EngretEntry& entry : kEngretOrder) list_engret(operation, master, entry);
    for (const TransferEntry& entry : kTransferOrder) list_transfer(master, entry);
  }
  cg009();
}
