// The value of every cell of the operation navigator and the tooltip over
// it, computed from the row's CAM object: names, tools and parents, the
// status icons of path, in-process workpiece and gouge check with their
// texts, edit status, machine-tool numbers, machining time and path length
// summed over a subtree, event icons and the texts of an object's settings.
#include "navigator/ui_ont_column_values.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/builder.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/clock.hpp"
#include "host/open_set.hpp"
#include "host/strings.hpp"
#include "host/units.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

// The figures kept during a pass: an object's subtree sum (`kind`
// UI_ONT_SUM_TIME or UI_ONT_SUM_LENGTH of `attribute` falling back to
// `fallback`), its tool changes, or whether it is a tool change itself.
struct UI_ONT_FiguresOfPass::Table {
  struct Figure {
    const PARAM* object = nullptr;  // never null in the table: a free slot has none
    int attribute = 0, fallback = 0, kind = 0;
    double value = 0.0;
    bool operator==(const Figure&) const = default;
  };
  struct FigureHome {
    std::size_t operator()(const Figure& figure) const { return host::AddressHome{}(figure.object); }
  };

  std::optional<double> find(const PARAM* object, int attribute, int fallback, int kind) const {
    std::optional<double> found;
    figures.find_in_run(host::AddressHome{}(object), [&](const Figure& figure) {
      if (figure.object != object || figure.attribute != attribute || figure.fallback != fallback ||
          figure.kind != kind)
        return false;
      found = figure.value;
      return true;
    });
    return found;
  }
  void keep(const PARAM* object, int attribute, int fallback, int kind, double value) {
    figures.insert({object, attribute, fallback, kind, value});
  }

  // Whether an operation changes the tool: one figure per operation, kept as
  // its address with the answer in the low bit (a table a quarter the size
  // of the figures', read for every operation row).
  std::optional<bool> changes_tool(const PARAM* object) const {
    const auto address = reinterpret_cast<std::uintptr_t>(object);
    std::optional<bool> found;
    tool_changes.find_in_run(host::AddressHome{}(object), [&](std::uintptr_t key) {
      if ((key & ~kChangesBit) != address) return false;
      found = (key & kChangesBit) != 0;
      return true;
    });
    return found;
  }
  void keep_changes_tool(const PARAM* object, bool changes) {
    tool_changes.insert(reinterpret_cast<std::uintptr_t>(object) | (changes ? kChangesBit : 0));
  }

  static constexpr std::uintptr_t kChangesBit = 1;
  static_assert(alignof(PARAM) > kChangesBit);
  struct ToolChangeHome {
    std::size_t operator()(std::uintptr_t key) const {
      return host::AddressHome{}(reinterpret_cast<const void*>(key & ~kChangesBit));
    }
  };

  host::OpenSet<Figure, FigureHome> figures;
  host::OpenSet<std::uintptr_t, ToolChangeHome> tool_changes;
};

namespace {

// The figures of the pass that runs (null outside a pass).
UI_ONT_FiguresOfPass::Table* g_figures_of_pass = nullptr;

// The kind of the kept figures of a subtree's tool changes (other kinds are sums).
constexpr int kToolChangesFigure = -1;

// The figure kept in the pass that runs, if any.
std::optional<double> kept_figure(const PARAM* object, int kind, int attribute = 0, int fallback = 0) {
  if (!g_figures_of_pass) return std::nullopt;
  return g_figures_of_pass->find(object, attribute, fallback, kind);
}
void keep_figure(const PARAM* object, double value, int kind, int attribute = 0, int fallback = 0) {
  if (g_figures_of_pass) g_figures_of_pass->keep(object, attribute, fallback, kind, value);
}

constexpr std::size_t kNameSize = UI_ONT_kNameTextSize;
constexpr std::size_t kFormatSize = UI_ONT_kFormatTextSize;
constexpr std::size_t kValueSize = UI_ONT_kValueTextSize;
constexpr std::size_t kParallelTextLength = 256;

// A catalogue text as shown: translated, its "##NN" marker resolved.
std::string tr(std::string_view text) { return platform::display_label(text); }

// The text cut to fit `size` bytes with the terminator, never inside a UTF-8 character.
std::string_view cut(std::string_view text, std::size_t size) {
  if (size == 0) return {};
  return platform::utf8_prefix(text, size - 1);
}

void put(char* out, std::string_view text, std::size_t size) {
  const std::string_view shown = cut(text, size);
  std::memcpy(out, shown.data(), shown.size());
  out[shown.size()] = '\0';
}

std::string tr_fill(const char* message, std::initializer_list<std::string_view> args) {
  return platform::translate_fill(message, args);
}

std::string two_digits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string one_decimal(double value, int width = 0) {
  const int size = std::snprintf(nullptr, 0, "%*.1f", width, value);
  std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%*.1f", width, value);
  text.resize(static_cast<std::size_t>(std::max(size, 0)));
  return text;
}

// An icon and the text that explains it.
struct Status {
  const char* icon;
  const char* text;  // catalogue text
};

constexpr Status kNoneStatus = {"delete", "##811None"};

// ---- path status -------------------------------------------------------------

constexpr std::array<Status, 9> kPathStatus = {{
    kNoneStatus,                             // 0
    {"checkgreen", "Generated"},             // 1
    {"insertfromtextfile", "Imported"},      // 2
    {"edit", "Edited"},                      // 3
    {"questionmark", "Suspect"},             // 4
    {"checkbox_dashed", "##18Suppressed"},   // 5
    {"transform", "Transformed"},            // 6
    {"empty_tool_path", "Empty Tool Path"},  // 7
    {"lock", "Locked Tool Path"},            // 8
}};

// The tests of an operation's path, in the order they decide.
struct PathTest {
  bool OPR_path_s::*fact;
  int code;
};
constexpr PathTest kPathTests[] = {
    {&OPR_path_s::imported, UI_ONT_PATH_IMPORTED},
    {&OPR_path_s::locked, UI_ONT_PATH_LOCKED},
    {&OPR_path_s::empty, UI_ONT_PATH_EMPTY},
    {&OPR_path_s::edited, UI_ONT_PATH_EDITED},
    {&OPR_path_s::suspect, UI_ONT_PATH_SUSPECT},
    {&OPR_path_s::suppressed, UI_ONT_PATH_SUPPRESSED},
    {&OPR_path_s::transformed, UI_ONT_PATH_TRANSFORMED},
};

Status path_status(int code) {
  return code >= 0 && code < static_cast<int>(kPathStatus.size()) ? kPathStatus[static_cast<std::size_t>(code)]
                                                                  : kNoneStatus;
}

std::string path_text(PARAM* object, int code) {
  if (code == UI_ONT_PATH_LOCKED) {
    if (auto lock = UI_ONT__ask_locked_text(object)) return *lock;
  }
  return tr(path_status(code).text);
}

// ---- edit status -------------------------------------------------------------

std::string edit_status_text(PARAM* object) {
  const bool operation = OPR_is_operation(object);
  if (!operation && !NCTASK_is_program(object)) return {};
  switch (CAM_ask_status(object)) {
    case CAM_STATUS_COMPLETE: return tr("##13Complete");
    case CAM_STATUS_REPOST: return tr("Repost");
    case CAM_STATUS_REGENERATE: return tr("Regenerate");
    case CAM_STATUS_WAITING:
    case CAM_STATUS_GENERATING: return operation ? UI_ONT__ask_parallel_generate_text(object) : std::string();
    default: return {};
  }
}

// ---- in-process workpiece ----------------------------------------------------

constexpr Status kIpwGenerated = {"checkgreen", "Generated"};
constexpr Status kIpwOutOfDate = {"clock", "Out of Date"};

// The status of a milling geometry's in-process workpiece object, as the
// builder library maps it.
Status geometry_ipw_status(PARAM* geometry) {
  int status = CAM_IPW_UP_TO_DATE;
  if (geometry->has_attribute(PARAM_ATT_GEOMETRY_TYPE) &&
      geometry->ask_int(PARAM_ATT_GEOMETRY_TYPE) == CAM_GEOMETRY_TYPE_IPW &&
      geometry->has_attribute(PARAM_ATT_IPW_OBJECT)) {
    if (const auto* ipw = CAM_IPW_ask(geometry->ask_tag(PARAM_ATT_IPW_OBJECT))) status = ipw->status();
  }
  switch (ZQS::CamBuilder::BlankIpwBuilder::MapStatus(status)) {
    case 0: return {"checkgreen", "Up to Date"};
    case 1: return kIpwOutOfDate;
    case 2: return {"unabletoupdate", "Unable to Update"};
    case 4: return {"questionmark", "Unknown"};
    default: return kNoneStatus;
  }
}

// Null icon: the object shows nothing.
Status ipw_status(PARAM* object) {
  if (OPR_is_operation(object)) {
    int state = OPR_IPW_NONE;
    const bool has_ipw = OPR_ask_ipw(object, &state);
    if (OPR_is_turning(object)) {
      if (!has_ipw) return kNoneStatus;
      return CAM_ask_status(object) == CAM_STATUS_REGENERATE ? kIpwOutOfDate : kIpwGenerated;
    }
    if (!has_ipw) return kNoneStatus;
    if (state == OPR_IPW_GENERATED) return kIpwGenerated;
    if (state == OPR_IPW_OUT_OF_DATE) return kIpwOutOfDate;
    return kNoneStatus;
  }
  if (MILL_GEOM_is_workpiece(object)) return geometry_ipw_status(object);
  return {nullptr, nullptr};
}

// ---- gouge check -------------------------------------------------------------

struct Gouge {
  const char* icon = "delete";
  std::string text;
};

Gouge gouge_status(PARAM* object) {
  Gouge g;
  int gouges = 0, collisions = 0;
  const int status = OPR_is_turning(object) ? OPR_GOUGE_NOT_CHECKED : OPR_ask_gouge_check(object, &gouges, &collisions);
  const std::string g_text = std::to_string(gouges), h_text = std::to_string(collisions);
  switch (status) {
    case OPR_GOUGE_NONE: return {"checkgreen", tr("No Gouges")};
    case OPR_GOUGE_COLLISIONS: return {"exclamationyellow", tr_fill("%d Toolholder Collisions found", {h_text})};
    case OPR_GOUGE_GOUGES: return {"exclamationyellow", tr_fill("%d Gouges found", {g_text})};
    case OPR_GOUGE_BOTH:
      return {"exclamationyellow", tr_fill("%d Gouges and %d Toolholder Collisions found", {g_text, h_text})};
    case OPR_GOUGE_WARNINGS:
      if (gouges > 0 && collisions > 0)
        return {"warning", tr_fill("Checked with warnings and %d Gouges, %d Toolholder Collisions", {g_text, h_text})};
      if (gouges > 0) return {"warning", tr_fill("Checked with warnings and %d Gouges", {g_text})};
      if (collisions > 0) return {"warning", tr_fill("Checked with warnings and %d Toolholder Collisions", {h_text})};
      return {"warning", tr("Checked with warnings and no Gouges")};
    case OPR_GOUGE_ERRORS: return {"error", tr("Checked with errors")};
    default: return {"delete", tr("Not checked")};
  }
}

// ---- machine tool ------------------------------------------------------------

PARAM* machine_parent(const PARAM* object) { return CAM_ask_parent_in_view(object, CAM_VIEW_MACHINE); }

std::string carrier_text(PARAM* object) {
  const PARAM* turret = nullptr;
  if (CUTTER_is_tool(object)) {
    const PARAM* pocket = machine_parent(object);
    if (NCMCT_is_pocket(pocket) && NCMCT_is_turret(machine_parent(pocket))) turret = machine_parent(pocket);
  } else if (NCMCT_is_turret(object)) {
    turret = object;
  }
  return turret && turret->has_attribute(PARAM_ATT_CARRIER) ? turret->ask_string(PARAM_ATT_CARRIER) : std::string();
}

std::string pocket_text(PARAM* object) {
  const PARAM* pocket = nullptr;
  if (CUTTER_is_tool(object) && NCMCT_is_pocket(machine_parent(object)))
    pocket = machine_parent(object);
  else if (NCMCT_is_pocket(object))
    pocket = object;
  return pocket && pocket->has_attribute(PARAM_ATT_TOOL_NUMBER) ? std::to_string(pocket->ask_int(PARAM_ATT_TOOL_NUMBER))
                                                                : std::string();
}

std::string channel_text(PARAM* object) {
  if (OPR_is_operation(object)) return object->ask_string(PARAM_ATT_CHANNEL);
  if (NCMCT_is_turret(object) || NCMCT_is_pocket(object) || CUTTER_is_tool(object))
    return object->has_attribute(PARAM_ATT_CHANNEL) ? object->ask_string(PARAM_ATT_CHANNEL) : tr("n/a");
  if (NCTASK_is_program(object) && NCTASK_is_synchronized(object)) return tr("Synchronized");
  return {};
}

// ---- tool change -------------------------------------------------------------

bool has_usable_tool(const PARAM* object) {
  return OPR_is_operation(object) && OPR_ask_tool(object) && !OPR_is_suppressed(object);
}

// The last operation with a tool among a program group's members, searched
// from its last member backwards and into the program groups it holds.
PARAM* last_operation_with_tool(const PARAM* group, const PARAM* null_group) {
  const auto& members = CAM_ask_members(group);
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    PARAM* member = *it;
    if (member == null_group) return nullptr;
    if (has_usable_tool(member)) return member;
    if (NCTASK_is_program(member)) {
      if (PARAM* found = last_operation_with_tool(member, null_group)) return found;
    }
  }
  return nullptr;
}

// UI_ONT__count_extra_tool_changes of an attribute the object is known to
// have (or UI_ONT_kNoAttribute): a walk over a large program asks this of
// every operation, and has_attribute follows the object's inheritance.
int count_extra_tool_changes_held(PARAM* object, int attribute) {
  if (attribute == UI_ONT_kNoAttribute || object->ask_att_type(attribute) != ZQS::PARAM_ATT_TAG) return 0;
  const ZQS::UDE_set* set = UDE_set_ask(object->ask_tag(attribute));
  if (!set) return 0;
  return static_cast<int>(std::count(set->events().begin(), set->events().end(), "Extra Tool Change"));
}

// For a walk over the members of a group, which asks each member for the
// same few attributes (its time and the five event sets): whether a member
// can hold an attribute at all, that is hold it itself or inherit it from
// the groups above its inheritance parent. has_attribute walks up those
// groups for every attribute and every member, though the members share a
// few parents (their methods); here the groups above a parent are walked
// once per parent and attribute, the answer kept for the walk. A no is
// has_attribute's no; a yes is then asked of has_attribute itself.
class HeldAbove {
 public:
  bool may_hold(const PARAM* object, int attribute) {
    if (object->has_own(attribute)) return true;
    const PARAM* parent = object->parent();
    if (!parent) return false;
    const std::size_t place =
        (host::AddressHome{}(parent) + static_cast<std::size_t>(attribute) * 0x9E3779B1u) % answers_.size();
    Answer& answer = answers_[place];
    if (answer.parent != parent || answer.attribute != attribute)
      answer = {parent, attribute, held_from(parent, attribute)};
    return answer.held;
  }

 private:
  // The walk of PARAM::ask_inheritance_source from the parent on.
  static bool held_from(const PARAM* group, int attribute) {
    for (; group; group = group->parent()) {
      if (group->has_own(attribute)) return true;
      if (!group->can_inherit(attribute)) return false;
    }
    return false;
  }

  struct Answer {
    const PARAM* parent = nullptr;  // none yet
    int attribute = 0;
    bool held = false;
  };
  // By parent and attribute; a newer answer takes the place of an older.
  std::array<Answer, 64> answers_{};
};

// object->has_attribute(attribute), its walk up the groups answered once
// per parent when a walk gives its HeldAbove.
bool holds(const PARAM* object, int attribute, HeldAbove* above) {
  if (above && !above->may_hold(object, attribute)) return false;
  return object->has_attribute(attribute);
}

// The extra tool changes among the object's own start and end events.
int own_tool_changes(PARAM* object, HeldAbove* above = nullptr) {
  // Start events: 1600, else 114, else 121; end events: 115, else 122.
  auto first_held = [object, above](std::initializer_list<int> attributes) {
    for (int attribute : attributes)
      if (holds(object, attribute, above)) return attribute;
    return UI_ONT_kNoAttribute;
  };
  return count_extra_tool_changes_held(
             object, first_held({PARAM_ATT_START_EVENTS, PARAM_ATT_START_EVENTS_MC, PARAM_ATT_START_OF_PATH_EVENTS})) +
         count_extra_tool_changes_held(object, first_held({PARAM_ATT_END_EVENTS_MC, PARAM_ATT_END_OF_PATH_EVENTS}));
}

// Whether each member of a group changes the tool (UI_ONT__is_tool_change),
// asked in member order during a walk over them. In the program order view
// an operation whose member before it has a tool is compared with that tool
// without searching backwards for it: a walk over a large program would
// otherwise read every operation's tool twice and its place once more.
class MemberToolChanges {
 public:
  explicit MemberToolChanges(const PARAM* group);
  // The next member's answer; every member is asked, in order.
  bool next(PARAM* member);

 private:
  const PARAM* group_;
  bool follows_members_ = false;         // the member before decides when it has a tool
  const PARAM* previous_tool_ = nullptr;  // the tool of the member before, if it has a usable one
};

int count_tool_changes(PARAM* object, HeldAbove* above = nullptr) {
  const auto& members = CAM_ask_members(object);
  // A subtree's count is kept for the pass; an object without members reads
  // only its own events, cheaper than the figure table (a table holding one
  // figure per operation of a large setup falls out of the cache).
  if (members.empty()) return own_tool_changes(object, above);
  if (const auto kept = kept_figure(object, kToolChangesFigure)) return static_cast<int>(*kept);
  int count = own_tool_changes(object, above);
  MemberToolChanges changes(object);
  HeldAbove members_above;
  for (PARAM* member : members) {
    if (changes.next(member)) ++count;
    count += count_tool_changes(member, &members_above);
  }
  keep_figure(object, count, kToolChangesFigure);
  return count;
}

bool holds_events(const PARAM* object, std::initializer_list<int> attributes) {
  if (!object) return false;
  for (int attribute : attributes) {
    if (!object->has_attribute(attribute)) continue;
    const ZQS::UDE_set* set = UDE_set_ask(object->ask_tag(attribute));
    if (set && set->count() > 0) return true;
  }
  return false;
}

bool reads_real(const PARAM* object, int attribute, HeldAbove* above = nullptr) {
  if (attribute == UI_ONT_kNoAttribute || !holds(object, attribute, above)) return false;
  const ZQS::PARAM_att_type_t type = object->ask_att_type(attribute);
  return type == ZQS::PARAM_ATT_REAL || type == ZQS::PARAM_ATT_LENGTH;
}

// ---- durations and lengths ---------------------------------------------------

struct Duration {
  int days = 0, hours = 0, minutes = 0, seconds = 0;
};

// Days, hours and minutes are counted with a tolerance of 1e-10 minutes at
// each boundary; the seconds are rounded and carry upwards.
Duration split_minutes(double minutes) {
  constexpr double kTolerance = 1e-10;
  constexpr double kMaxMinutes = 1e9;
  if (!std::isfinite(minutes) || minutes < 0.0) minutes = 0.0;
  minutes = std::min(minutes, kMaxMinutes);
  // The smallest count of at least 1 whose units hold the value.
  const auto units = [](double value, double unit) { return std::max(1.0, std::ceil((value - kTolerance) / unit)); };
  const double days = units(minutes, 1440.0);
  double rest = minutes - (days - 1.0) * 1440.0;
  const double hours = units(rest, 60.0);
  rest -= (hours - 1.0) * 60.0;
  const double whole_minutes = units(rest, 1.0);
  rest -= whole_minutes - 1.0;

  Duration d;
  d.days = static_cast<int>(days);
  d.hours = static_cast<int>(hours) - 1;
  d.minutes = static_cast<int>(whole_minutes) - 1;
  d.seconds = static_cast<int>(std::lround(rest * 60.0));
  if (d.seconds >= 60) {
    d.seconds -= 60;
    ++d.minutes;
  }
  if (d.minutes >= 60) {
    d.minutes -= 60;
    ++d.hours;
  }
  // The last day counted was a part of a day unless the hours filled it.
  if (d.hours >= 24)
    d.hours -= 24;
  else
    --d.days;
  return d;
}

// The words after each of the three numbers of the length tooltip, taken
// from the catalogue template "%s%d.1f<words>%s%s%d.1f<words>%s%s%d.1f<words>"
// (its "%s%d.1f" builds a number's format, its lone "%s" the line break).
// A translation that does not keep that shape is not used.
constexpr const char* kInchTemplate = "%s%d.1f inches  Cutting%s%s%d.1f inches  Non Cutting%s%s%d.1f inches  Total";
constexpr const char* kMillimetreTemplate = "%s%d.1f mm  Cutting%s%s%d.1f mm  Non Cutting%s%s%d.1f mm  Total";

bool length_words(std::string_view text, std::array<std::string, 3>* words) {
  constexpr std::string_view kNumber = "%s%d.1f";
  constexpr std::string_view kBreak = "%s";
  std::array<std::string_view, 4> parts;
  std::size_t count = 0;
  while (true) {
    const std::size_t at = text.find(kNumber);
    if (count == parts.size()) return false;
    parts[count++] = text.substr(0, at);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + kNumber.size());
  }
  if (count != 4 || !parts[0].empty()) return false;
  for (std::size_t i = 1; i <= 2; ++i) {
    if (parts[i].size() < kBreak.size() || parts[i].substr(parts[i].size() - kBreak.size()) != kBreak) return false;
    parts[i].remove_suffix(kBreak.size());
  }
  for (std::size_t i = 0; i < 3; ++i) (*words)[i] = std::string(parts[i + 1]);
  return true;
}

std::array<std::string, 3> length_tooltip_words() {
  const char* catalogue = PART_ask_units() == PART_UNITS_INCH ? kInchTemplate : kMillimetreTemplate;
  std::array<std::string, 3> words;
  if (length_words(platform::translate(catalogue), &words)) return words;
  length_words(catalogue, &words);
  return words;
}

double subtree_sum(PARAM* object, int attribute, int fallback, int kind) {
  double total = 0.0;
  UI_ONT__sum_tool_path_value(object, attribute, fallback, kind, &total);
  return total;
}

// ---- item data -----------------------------------------------------------------

using ParamText = std::string (ZQS::Cam::ParamTexts::*)() const;
using ItemDataText = std::string (ZQS::Cam::OntItemData::*)(int) const;

struct ItemDataColumn {
  int column;
  ParamText param_text;    // from the object's second interface, else
  ItemDataText item_data;  // from the core's navigator item data
};

constexpr ItemDataColumn kItemDataColumns[] = {
    {UI_ONT_COLUMN_HOLDER, &ZQS::Cam::ParamTexts::AskHolderText, nullptr},
    {UI_ONT_COLUMN_STOCK, &ZQS::Cam::ParamTexts::AskStockText, nullptr},
    {UI_ONT_COLUMN_FLOOR_STOCK, &ZQS::Cam::ParamTexts::AskFloorStockText, nullptr},
    {UI_ONT_COLUMN_DEPTH_OF_CUT, nullptr, &ZQS::Cam::OntItemData::GetDepthOfCutString},
    {UI_ONT_COLUMN_STEPOVER, nullptr, &ZQS::Cam::OntItemData::GetStepoverString},
    {UI_ONT_COLUMN_FEED, &ZQS::Cam::ParamTexts::AskFeedText, nullptr},
    {UI_ONT_COLUMN_MCS, &ZQS::Cam::ParamTexts::AskMcsText, nullptr},
    {UI_ONT_COLUMN_SPEED, nullptr, &ZQS::Cam::OntItemData::GetSpindleSpeedString},
    {UI_ONT_COLUMN_SHORTEST_TOOL_LENGTH, nullptr, &ZQS::Cam::OntItemData::GetMinToolLengthString},
};

// ---- cells ---------------------------------------------------------------------

std::string parent_name(PARAM* object, int view) {
  if (!OPR_is_operation(object)) return {};
  const PARAM* parent = CAM_ask_parent_in_view(object, view);
  return parent && !CAM_is_null_group(parent) ? parent->name() : std::string("---");
}

bool is_unused_items_group(const PARAM* object) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  return setup && setup->null_group(CAM_VIEW_PROGRAM) == object;
}

// An icon column: the icon in cell mode, its text in tooltip mode.
void put_status(char* out, bool tooltip, const char* icon, const std::string& text, std::size_t text_size) {
  if (!icon) return;
  if (tooltip)
    put(out, text, text_size);
  else
    put(out, icon, kNameSize);
}

}  // namespace

// ---- path status and its texts ---------------------------------------------------

int UI_ONT__ask_path_status(PARAM* object) {
  const OPR_path_s& path = OPR_ask_path_state(object);
  if (NCOPTIM_is_program(object)) {
    if (!path.has_path) return UI_ONT_PATH_NONE;
    return path.suspect ? UI_ONT_PATH_SUSPECT : UI_ONT_PATH_GENERATED;
  }
  if (!OPR_is_operation(object) || !path.has_path) return UI_ONT_PATH_NONE;
  for (const PathTest& test : kPathTests)
    if (path.*test.fact) return test.code;
  return UI_ONT_PATH_GENERATED;
}

std::optional<std::string> UI_ONT__ask_locked_text(PARAM* object) {
  if (!OPR_is_operation(object)) return std::nullopt;
  for (int attribute : {PARAM_ATT_LOCK_USER, PARAM_ATT_LOCK_APPLICATION, PARAM_ATT_LOCK_DATE})
    if (!object->has_attribute(attribute)) return std::nullopt;
  const std::string user = object->ask_string(PARAM_ATT_LOCK_USER);
  const std::string application = object->ask_string(PARAM_ATT_LOCK_APPLICATION);
  const std::string date = CLOCK_ask_date_string(object->ask_int(PARAM_ATT_LOCK_DATE));
  if (user.empty() || application.empty() || date.empty()) return std::nullopt;
  const bool automatic =
      object->has_attribute(PARAM_ATT_LOCK_AUTOMATIC) && object->ask_int(PARAM_ATT_LOCK_AUTOMATIC) == 1;
  return tr_fill(automatic ? "Locked by %s automatically when opened in %s on %s" : "Locked by %s in %s on %s",
                 {user, application, date});
}

std::string UI_ONT__ask_parallel_generate_text(PARAM* object) {
  const CAM_process_manager* manager = CAM_ask_process_manager();
  if (!manager || !object) return {};
  const ZQS::Tag tag = object->GetTag();
  for (const CAM_process_s& process : manager->processes()) {
    if (std::find(process.operations.begin(), process.operations.end(), tag) == process.operations.end()) continue;
    if (process.id == 0) return {};
    const std::string id = std::to_string(process.id);
    std::string text;
    if (process.state == CAM_PROCESS_ACTIVE)
      text = tr_fill("Parallel Generating\nActive\nProcess ID: %u", {id});
    else if (process.state == CAM_PROCESS_PENDING)
      text = tr_fill("Parallel Generating\nPending\nProcess ID: %u", {id});
    return std::string(cut(text, kParallelTextLength + 1));
  }
  return {};
}

std::string UI_ONT__ask_tool_number_text(PARAM* object) {
  const auto number_of = [](const PARAM* holder) {
    return holder && holder->has_attribute(PARAM_ATT_TOOL_NUMBER)
               ? std::to_string(holder->ask_int(PARAM_ATT_TOOL_NUMBER))
               : std::string("0");
  };
  if (OPR_is_operation(object))
    return number_of(object->has_attribute(PARAM_ATT_TOOL_NUMBER) ? object : OPR_ask_tool(object));
  if (CUTTER_is_tool(object)) return number_of(object);
  return {};
}

// ---- tool changes ------------------------------------------------------------------

PARAM* UI_ONT__ask_previous_operation_with_tool(PARAM* object) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  if (!setup) return nullptr;
  const PARAM* root = setup->program_root();
  const PARAM* null_group = setup->null_group(CAM_VIEW_PROGRAM);
  // The members before the object, nearest first; then the same for its
  // parent, up to the root.
  for (const PARAM* current = object; current && current != root;) {
    const PARAM* parent = setup->parent(current, CAM_VIEW_PROGRAM);
    if (!parent) return nullptr;
    const auto& members = setup->members(parent);
    const int position = setup->position(current, CAM_VIEW_PROGRAM);
    // The group of unused objects among the members after the object ends the search.
    if (setup->parent(null_group, CAM_VIEW_PROGRAM) == parent &&
        setup->position(null_group, CAM_VIEW_PROGRAM) > position)
      return nullptr;
    for (int i = position - 1; i >= 0; --i) {
      PARAM* member = members[static_cast<std::size_t>(i)];
      if (member == null_group) return nullptr;
      if (has_usable_tool(member)) return member;
      if (NCTASK_is_program(member)) {
        if (PARAM* found = last_operation_with_tool(member, null_group)) return found;
      }
    }
    current = parent;
  }
  return nullptr;
}

namespace {

PARAM* first_operation_with_tool(PARAM* object) {
  if (has_usable_tool(object)) return object;
  for (PARAM* member : CAM_ask_members(object))
    if (PARAM* found = first_operation_with_tool(member)) return found;
  return nullptr;
}

}  // namespace

PARAM* UI_ONT__ask_next_operation_with_tool(PARAM* object) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  if (!setup) return nullptr;
  const PARAM* root = setup->program_root();
  // The members after the object, nearest first; then the same for its
  // parent, up to the root.
  for (const PARAM* current = object; current && current != root;) {
    const PARAM* parent = setup->parent(current, CAM_VIEW_PROGRAM);
    if (!parent) return nullptr;
    const auto& members = setup->members(parent);
    const int position = setup->position(current, CAM_VIEW_PROGRAM);
    if (position < 0) return nullptr;
    for (std::size_t i = static_cast<std::size_t>(position) + 1; i < members.size(); ++i)
      if (PARAM* found = first_operation_with_tool(members[i])) return found;
    current = parent;
  }
  return nullptr;
}

namespace {

// Whether an operation with a tool (`tool`, not suppressed) changes the tool:
// the operation before it with a tool has another or there is none. A
// caller that knows that operation's tool gives it (`previous_tool`, which
// is never null then); else it is searched for. Kept for the pass.
bool changes_tool(PARAM* object, const PARAM* tool, std::optional<const PARAM*> previous_tool = std::nullopt) {
  if (g_figures_of_pass)
    if (const auto kept = g_figures_of_pass->changes_tool(object)) return *kept;
  if (!previous_tool) {
    const PARAM* previous = UI_ONT__ask_previous_operation_with_tool(object);
    previous_tool = previous ? OPR_ask_tool(previous) : nullptr;
  }
  const bool changes = *previous_tool != tool;
  if (g_figures_of_pass) g_figures_of_pass->keep_changes_tool(object, changes);
  return changes;
}

}  // namespace

bool UI_ONT__is_tool_change(PARAM* object, char* icon) {
  if (!OPR_is_operation(object) || !CAM_ask_setup_of_object(object)) return false;
  PARAM* tool = OPR_ask_tool(object);
  if (!tool || OPR_is_suppressed(object)) return false;
  if (icon) put(icon, UI_ZID_arssion_ask_default_icon(tool), kNameSize);
  return changes_tool(object, tool);
}

namespace {

MemberToolChanges::MemberToolChanges(const PARAM* group) : group_(group) {
  const SETUP* setup = CAM_ask_setup_of_object(group);
  // Among the members of the group of unused objects' parent, those before
  // that group have no operation before them: the search sees to it.
  follows_members_ = setup && setup->parent(setup->null_group(CAM_VIEW_PROGRAM), CAM_VIEW_PROGRAM) != group;
}

bool MemberToolChanges::next(PARAM* member) {
  const PARAM* before = std::exchange(previous_tool_, nullptr);
  if (!OPR_is_operation(member)) return false;
  PARAM* tool = OPR_ask_tool(member);
  if (!tool || OPR_is_suppressed(member)) return false;
  previous_tool_ = tool;
  const SETUP* setup = CAM_ask_setup_of_object(member);
  if (!setup) return false;
  // The member before this one has a tool: when the group is this one's
  // parent in the program order view, it is the operation the search finds.
  if (before && follows_members_ && setup->parent(member, CAM_VIEW_PROGRAM) == group_)
    return changes_tool(member, tool, before);
  return changes_tool(member, tool);
}

}  // namespace

int UI_ONT__count_extra_tool_changes(PARAM* object, int attribute) {
  if (!object || attribute == UI_ONT_kNoAttribute || !object->has_attribute(attribute)) return 0;
  return count_extra_tool_changes_held(object, attribute);
}

double UI_ONT__ask_tool_change_minutes(PARAM* object) {
  if (!object) return 0.0;
  const double seconds = NCMCT_ask_tool_change_time(object);
  if (std::fabs(seconds) <= 1e-10) return 0.0;
  return count_tool_changes(object) * seconds;
}

// ---- times and lengths ---------------------------------------------------------------

namespace {

// Adds the value of an object without members: `attribute`, else `fallback`.
void add_own_value(const PARAM* object, int attribute, int fallback, double* total, HeldAbove* above) {
  if (reads_real(object, attribute, above))
    *total += object->ask_real(attribute);
  else if (reads_real(object, fallback, above))
    *total += object->ask_real(fallback);
}

void add_subtree_value(PARAM* object, int attribute, int fallback, int kind, double* total, HeldAbove* above) {
  const auto& members = CAM_ask_members(object);
  if (members.empty()) {
    add_own_value(object, attribute, fallback, total, above);
    return;
  }
  // A group adds the sum of its members, kept for the pass (the same sum
  // whether kept or not: the members are always added up on their own).
  if (const auto kept = kept_figure(object, kind, attribute, fallback)) {
    *total += *kept;
    return;
  }
  double sum = 0.0;
  HeldAbove members_above;
  for (PARAM* member : members) add_subtree_value(member, attribute, fallback, kind, &sum, &members_above);
  keep_figure(object, sum, kind, attribute, fallback);
  *total += sum;
}

}  // namespace

void UI_ONT__sum_tool_path_value(PARAM* object, int attribute, int fallback, int kind, double* total) {
  if (!object || !total || (kind != UI_ONT_SUM_TIME && kind != UI_ONT_SUM_LENGTH)) return;
  add_subtree_value(object, attribute, fallback, kind, total, nullptr);
}

namespace {

struct SubtreeTime {
  double sum = 0.0;      // as UI_ONT__sum_tool_path_value adds it up
  int tool_changes = 0;  // as count_tool_changes counts them
};

// A subtree's time and tool changes in one walk over its members, kept for
// the pass as the two walks of their own keep them: a Time cell asks both,
// and two walks read every operation of a large program twice, the second
// after the first pushed the early ones out of the cache.
SubtreeTime time_and_tool_changes(PARAM* object, int attribute, int fallback, HeldAbove* above = nullptr) {
  const auto& members = CAM_ask_members(object);
  SubtreeTime time;
  if (members.empty()) {
    add_own_value(object, attribute, fallback, &time.sum, above);
    time.tool_changes = own_tool_changes(object, above);
    return time;
  }
  const auto kept_sum = kept_figure(object, UI_ONT_SUM_TIME, attribute, fallback);
  const auto kept_count = kept_figure(object, kToolChangesFigure);
  if (kept_sum || kept_count) {
    time.sum = kept_sum ? *kept_sum : subtree_sum(object, attribute, fallback, UI_ONT_SUM_TIME);
    time.tool_changes = kept_count ? static_cast<int>(*kept_count) : count_tool_changes(object);
    return time;
  }
  time.tool_changes = own_tool_changes(object, above);
  MemberToolChanges changes(object);
  HeldAbove members_above;
  for (std::size_t i = 0; i < members.size(); ++i) {
    // The members of a large program lie far apart: each one's lines and
    // node are asked for a few members ahead, not waited for in turn.
    SETUP_ask_ahead(members.data(), members.size(), i, SETUP_READS_ALL);
    PARAM* member = members[i];
    const SubtreeTime below = time_and_tool_changes(member, attribute, fallback, &members_above);
    time.sum += below.sum;
    if (changes.next(member)) ++time.tool_changes;
    time.tool_changes += below.tool_changes;
  }
  keep_figure(object, time.sum, UI_ONT_SUM_TIME, attribute, fallback);
  keep_figure(object, time.tool_changes, kToolChangesFigure);
  return time;
}

// The minutes of an object's Time cell: its subtree's machining time and the
// time of its tool changes.
double machining_minutes(PARAM* object, int attribute, int fallback) {
  const double seconds = NCMCT_ask_tool_change_time(object);
  if (std::fabs(seconds) <= 1e-10) return subtree_sum(object, attribute, fallback, UI_ONT_SUM_TIME);
  const SubtreeTime time = time_and_tool_changes(object, attribute, fallback);
  return time.sum + time.tool_changes * seconds / 60.0;
}

}  // namespace

UI_ONT_FiguresOfPass::UI_ONT_FiguresOfPass() {
  if (g_figures_of_pass) return;
  table_ = std::make_unique<Table>();
  g_figures_of_pass = table_.get();
}

UI_ONT_FiguresOfPass::~UI_ONT_FiguresOfPass() {
  if (table_) g_figures_of_pass = nullptr;
}

std::string UI_ONT__ask_time_text(double minutes, long long* total_seconds, bool long_form) {
  const Duration d = split_minutes(minutes);
  if (total_seconds)
    *total_seconds = d.days * 86400LL + d.hours * 3600LL + d.minutes * 60LL + static_cast<long long>(d.seconds);
  const std::string days = std::to_string(d.days), hours = two_digits(d.hours), mins = two_digits(d.minutes),
                    secs = two_digits(d.seconds);
  if (d.days > 0)
    return long_form ? tr_fill("%dd %02dh %02dm %02ds", {days, hours, mins, secs})
                     : tr_fill("%d:%02d:%02d:%02d", {days, hours, mins, secs});
  if (d.hours > 0)
    return long_form ? tr_fill("%02dh %02dm %02ds", {hours, mins, secs})
                     : tr_fill("%02d:%02d:%02d", {hours, mins, secs});
  if (d.minutes > 0)
    return long_form ? tr_fill("00h %02dm %02ds", {mins, secs}) : tr_fill("00:%02d:%02d", {mins, secs});
  if (d.seconds > 0) return long_form ? tr_fill("00h 00m %02ds", {secs}) : tr_fill("00:00:%02d", {secs});
  return long_form ? tr("00h 00m 00s") : tr("00:00:00");
}

std::string UI_ONT__ask_machining_time_text(PARAM* object, int total, int cutting, bool tooltip) {
  const double minutes = machining_minutes(object, total, cutting);
  if (!tooltip) return UI_ONT__ask_time_text(minutes, nullptr, false);
  long long seconds = 0, cutting_seconds = 0;
  const std::string all = UI_ONT__ask_time_text(minutes, &seconds, true);
  const std::string cut_text =
      UI_ONT__ask_time_text(subtree_sum(object, cutting, UI_ONT_kNoAttribute, UI_ONT_SUM_TIME), &cutting_seconds, true);
  const std::string non_cutting =
      UI_ONT__ask_time_text(static_cast<double>(seconds - cutting_seconds) / 60.0, nullptr, true);
  return tr_fill("%s  Cutting\n%s  Non Cutting\n%s  Total", {cut_text, non_cutting, all});
}

std::string UI_ONT__ask_length_text(PARAM* object, int total, int cutting, bool tooltip) {
  const double all = ZQS::Cam::RoundDoubleWithDecimals(subtree_sum(object, total, cutting, UI_ONT_SUM_LENGTH), 1);
  if (!tooltip) return one_decimal(all);
  const double cutting_length =
      ZQS::Cam::RoundDoubleWithDecimals(subtree_sum(object, cutting, UI_ONT_kNoAttribute, UI_ONT_SUM_LENGTH), 1);
  const double non_cutting = all - cutting_length;
  // Each number is printed in a field as wide as twice the total's text
  // less its own text, the total in a field of its own width, so that the
  // three lines line up.
  const int total_width = static_cast<int>(one_decimal(all).size());
  const int cutting_width = 2 * total_width - static_cast<int>(one_decimal(cutting_length).size());
  const int non_cutting_width = 2 * total_width - static_cast<int>(one_decimal(non_cutting).size());
  const std::array<std::string, 3> words = length_tooltip_words();
  return one_decimal(cutting_length, cutting_width) + words[0] + "\n" + one_decimal(non_cutting, non_cutting_width) +
         words[1] + "\n" + one_decimal(all, total_width) + words[2];
}

// ---- events and item data -------------------------------------------------------------

const char* UI_ONT__ask_start_events_icon(PARAM* object) {
  return holds_events(object, {PARAM_ATT_START_EVENTS_MC, PARAM_ATT_START_OF_PATH_EVENTS, PARAM_ATT_START_EVENTS})
             ? "machine_control"
             : "";
}

const char* UI_ONT__ask_end_events_icon(PARAM* object) {
  return holds_events(object, {PARAM_ATT_END_EVENTS_MC, PARAM_ATT_END_OF_PATH_EVENTS}) ? "machine_control" : "";
}

std::string UI_ONT__ask_item_data_text(PARAM* object, int column) {
  if (!object) return {};
  for (const ItemDataColumn& c : kItemDataColumns) {
    if (c.column != column) continue;
    if (c.param_text) return (ZQS::Cam::ParamTexts(object).*c.param_text)();
    return (ZQS::Cam::OntItemData(object).*c.item_data)(ZQS::Cam::ONT_ITEM_DATA_WITH_UNIT);
  }
  return {};
}

// ---- cells -----------------------------------------------------------------------------

bool UI_ONT__is_icon_column(int column) {
  switch (column) {
    case UI_ONT_COLUMN_TOOLCHANGE:
    case UI_ONT_COLUMN_PATH:
    case UI_ONT_COLUMN_IPW:
    case UI_ONT_COLUMN_GOUGE_CHECK:
    case UI_ONT_COLUMN_START_EVENTS:
    case UI_ONT_COLUMN_END_EVENTS:
    case UI_ONT_COLUMN_OPTIMIZE_FEED: return true;
    default: return false;
  }
}

void UI_ONT__ask_column_value(PARAM* object, int column, bool tooltip, char* text) {
  if (!object || !text) return;
  text[0] = '\0';
  // Asked only by the columns that differ for operations (the name, asked
  // for every object a find meets, does not).
  const auto operation = [object] { return OPR_is_operation(object); };
  switch (column) {
    case UI_ONT_COLUMN_NAME:
      if (tooltip) return put(text, edit_status_text(object), kNameSize);
      if (is_unused_items_group(object)) return put(text, tr("Unused Items"), kFormatSize);
      return put(text, object->name(), kNameSize);
    case UI_ONT_COLUMN_DESCRIPTION:
      return put(text, CUTTER_is_tool(object) ? CUTTER_ask_description(object) : PARAM_ask_description(object),
                 kNameSize);
    case UI_ONT_COLUMN_TOOLCHANGE: {
      char icon[UI_ONT_kCellTextSize] = "";
      if (!UI_ONT__is_tool_change(object, icon)) return;
      if (!tooltip) return put(text, icon, kNameSize);
      const PARAM* tool = OPR_ask_tool(object);
      return put(text, tool ? tr_fill("Toolchange (%s)", {tool->name()}) : tr("Toolchange"), kFormatSize);
    }
    case UI_ONT_COLUMN_PATH: {
      if (!operation() && !NCOPTIM_is_program(object)) return;
      const int code = UI_ONT__ask_path_status(object);
      return put_status(text, tooltip, path_status(code).icon, tooltip ? path_text(object, code) : std::string(),
                        kNameSize);
    }
    case UI_ONT_COLUMN_TOOL: {
      if (!operation()) return;
      const PARAM* tool = OPR_ask_tool(object);
      return put(text, tool ? tool->name() : std::string("---"), kNameSize);
    }
    case UI_ONT_COLUMN_TOOL_NUMBER: return put(text, UI_ONT__ask_tool_number_text(object), kNameSize);
    case UI_ONT_COLUMN_GEOMETRY: return put(text, parent_name(object, CAM_VIEW_GEOMETRY), kNameSize);
    case UI_ONT_COLUMN_METHOD: return put(text, parent_name(object, CAM_VIEW_METHOD), kNameSize);
    case UI_ONT_COLUMN_PROGRAM_GROUP: return put(text, parent_name(object, CAM_VIEW_PROGRAM), kNameSize);
    case UI_ONT_COLUMN_EDIT_STATUS: return put(text, edit_status_text(object), kNameSize);
    case UI_ONT_COLUMN_TOOL_DESCRIPTION: {
      const PARAM* tool = operation() ? OPR_ask_tool(object) : (CUTTER_is_tool(object) ? object : nullptr);
      return put(text, tool ? CUTTER_ask_description(tool) : std::string(), kNameSize);
    }
    case UI_ONT_COLUMN_IPW: {
      const Status status = ipw_status(object);
      return put_status(text, tooltip, status.icon, status.text ? tr(status.text) : std::string(), kNameSize);
    }
    case UI_ONT_COLUMN_CARRIER: return put(text, carrier_text(object), kNameSize);
    case UI_ONT_COLUMN_POCKET: return put(text, pocket_text(object), kNameSize);
    case UI_ONT_COLUMN_CHANNEL: return put(text, channel_text(object), kNameSize);
    case UI_ONT_COLUMN_GOUGE_CHECK: {
      if (!operation()) return;
      const Gouge gouge = gouge_status(object);
      // The gouge texts take the whole cell: the longest of them ("Checked with
      // warnings and %d Gouges, %d Toolholder Collisions") does not fit the
      // short limit of the other format texts and would lose its last word.
      return put_status(text, tooltip, gouge.icon, gouge.text, UI_ONT_kCellTextSize);
    }
    case UI_ONT_COLUMN_TIME:
      return put(text,
                 UI_ONT__ask_machining_time_text(object, PARAM_ATT_MACHINING_TIME, PARAM_ATT_CUTTING_TIME, tooltip),
                 kValueSize);
    case UI_ONT_COLUMN_LENGTH:
      return put(text, UI_ONT__ask_length_text(object, PARAM_ATT_PATH_LENGTH, PARAM_ATT_CUTTING_LENGTH, tooltip),
                 kValueSize);
    case UI_ONT_COLUMN_START_EVENTS:
      if (!tooltip) put(text, UI_ONT__ask_start_events_icon(object), kValueSize);
      return;
    case UI_ONT_COLUMN_END_EVENTS:
      if (!tooltip) put(text, UI_ONT__ask_end_events_icon(object), kValueSize);
      return;
    case UI_ONT_COLUMN_OPTIMIZE_FEED: {
      // The attribute counts only where the feed rates may be optimised.
      const bool optimized = operation() && FRO_isFeedrateOptimzationAllowed(object) &&
                             object->has_attribute(PARAM_ATT_FEED_OPTIMIZED) &&
                             object->ask_int(PARAM_ATT_FEED_OPTIMIZED) == 1;
      if (tooltip) return put(text, tr(optimized ? "Feed Rate Optimized" : "Feed Rate not Optimized"), kNameSize);
      if (optimized) put(text, "checkgreen", kNameSize);
      return;
    }
    default: return put(text, UI_ONT__ask_item_data_text(object, column), kValueSize);
  }
}
