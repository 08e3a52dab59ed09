// The geometry menu of a point-to-point operation and the selection of its
// points: picks, typed names, generic points, groups, classes, the holes of
// faces and the predrill points, each pick undone with Back or Cancel.
#include "legacy/ui_p2p_geom.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/cam/ptp.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "host/legacy/work_files.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/selection.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_p2p_cycle.hpp"
#include "legacy/ui_p2p_edit.hpp"
#include "legacy/ui_p2p_groups.hpp"
#include "legacy/ui_p2p_order.hpp"
#include "legacy/ui_p2p_rapto.hpp"
#include "legacy/ui_p2p_text.hpp"
#include "platform/counted_text.hpp"
#include "platform/guards.hpp"

namespace {

using namespace p2p_menu;

// The name is passed to wf142 with its two trailing blanks. Of the five header words this code
// uses three: words 0 and 1 add up to the number of points, and word 2 is 1 once pti203 has taken
// the points.
constexpr const char* kPredrillFile = "PREDRL  ";
constexpr int kPredrillHeaderWords = 5;

// Entries of the main menu (4 + k answers entry k).
enum MainEntry : int {
  // The order must match the choice string in GeometryMenu::run, because entries are told apart by
  // position alone. "Omit" stands third there, answers 4 + 3 = 7 and so becomes 3, kOmit.
  kSelect = 1,
  kAppend,
  kOmit,
  kOptimize,
  kDisplayPoints,
  kAvoid,
  kReverse,
  kArcAxis,
  kRaptoOffset,
  kPlanningComplete,
};

// Selection type flags.
constexpr int kPointBit = 0x04, kArcBit = 0x08, kHoleBits = 0x30, kAllKinds = 0x3c;

// Selectability k (1 to 5): its word and the type flags it allows.
struct Selectability {
  const char* label;
  int flags;
};
// The order gives both the choices shown and the meaning of selectability_, which counts from 1.
// "All" must stay fifth as long as kSelectAll is 5.
constexpr std::array<Selectability, 5> kSelectability = {{
    {"Points Only", kPointBit},
    {"Arcs Only", kArcBit},
    {"Holes Only", kHoleBits},
    {"Points and Arcs", kPointBit | kArcBit},
    {"All", kAllKinds},
}};
constexpr int kSelectAll = 5;

// Answers of the selection menu (gt1052): a pick, a typed name, then the
// items from 7.
constexpr int kGeomPicked = 5, kNamed = 6;
enum SelectionItem : int {
  // Slot k of the list made by build_items answers 6 + k, so these values, the order of its texts
  // and kSelectionItems have to change together. "Minimum Diameter" is slot 7 and answers 13.
  kItemParameterSet = 7,
  kItemGeneric,
  kItemGroup,
  kItemClass,
  kItemFaceHoles,
  kItemPredrill,
  kItemMinimum,
  kItemMaximum,
  kItemEnd,
};
constexpr int kSelectionItems = 9;
constexpr int kSelectionWidth = 41;

int choose(std::string_view title, std::string_view choices, int default_entry, int flags) {
  const C_MSG_PTR message = counted(title);
  const C_LIST list = platform::list_of(choices);
  int a = kOk;
  gt101(&message, &list, &default_entry, &flags, &a);
  return a;
}

// Copies the core's number of points into the shared work block and returns it. Code that adds or
// removes entries calls this afterwards, so that point_count agrees with the core's list.
int refresh_point_count() { return pt2ptt().point_count = PTP_ask_num_pts(); }

// The object of the list's last entry (NULL_TAG for none or a point without one).
tag_t last_object() {
  tag_t tag = NULL_TAG;
  PTPGetHoleData(PTPLastNode(PTPGetRing(PTP_GEOMETRY_RING)), &tag, nullptr, nullptr);
  return tag;
}

// The predrill work file's channel, or -1 when there is none.
int predrill_channel() {
  // The lookup is repeated on every call and no channel is kept, so a caller notices when the file
  // has gone in the meantime.
  int channel = -1, status = WF_OK;
  wf142(kPredrillFile, &channel, &status);
  return status == WF_OK ? channel : -1;
}

// Reads the header from the start of the file; words it lacks read as 0.
std::array<std::int32_t, kPredrillHeaderWords> read_header(int channel) {
  std::array<std::int32_t, kPredrillHeaderWords> header{};
  int status = WF_OK, count = 0;
  const int size = kPredrillHeaderWords;
  wf243(&channel, &status);
  WF_read_record(&channel, header.data(), &size, &count, &status);
  // A record longer than five words still delivers the words wanted, so that status is accepted.
  // After another failure the whole header reads as 0, which callers take as a file without
  // points.
  if (status != WF_OK && status != WF_RECORD_TOO_LONG) header.fill(0);
  for (int i = count; i < kPredrillHeaderWords; ++i) header[static_cast<std::size_t>(i)] = 0;
  return header;
}

void write_header(int channel, const std::array<std::int32_t, kPredrillHeaderWords>& header) {
  int status = WF_OK;
  const int first = 1, count = kPredrillHeaderWords;
  WF_rewrite_record(&channel, &first, header.data(), &count, &status);
}

long long header_points(const std::array<std::int32_t, kPredrillHeaderWords>& header) {
  // Added in 64 bits, since two large 32-bit counts could overflow an int: 2147483647 + 1 stays
  // 2147483648 instead of turning negative.
  return static_cast<long long>(header[0]) + header[1];
}

// The list emptied for a new selection: counts, the predrill used flag, entries.
void omit_existing_points() {
  pt2ptt_s& work = pt2ptt();
  work.point_count = 0;
  for (int& count : work.set_points) count = 0;
  if (const int channel = predrill_channel(); channel >= 0) {
    auto header = read_header(channel);
    // Word 2 is the used flag that pti203 sets. The predrill points leave the list with all the
    // others, so the flag goes back to 0, while the counts in words 0 and 1 stay for another use
    // of the file.
    header[2] = 0;
    write_header(channel, header);
  }
  ptpclearring();
}

// Ends a selection on every way out: what it left highlighted goes.
struct SelectionEnd {
  SelectionEnd() = default;
  // Copying is ruled out so that the clean-up in the destructor runs once for a selection.
  SelectionEnd(const SelectionEnd&) = delete;
  SelectionEnd& operator=(const SelectionEnd&) = delete;
  ~SelectionEnd() { gt319(); }
};

// One call of p2p_select_points.
class PointSelection {
 public:
  explicit PointSelection(bool appending) : appending_(appending) {}

  // kBack, kCancel or kOk (end of selection).
  int run() {
    // Each pass shows the menu once and handles one answer. Picks and typed names add to undo_,
    // while OK and the menu items start it again from 0. The loop is left by "End of Selection",
    // by Back or Cancel with nothing to undo, or by a Cancel from a sub-selection.
    while (true) {
      const C_LIST items = build_items();
      allow_types();
      const C_MSG_PTR title = counted(fill(appending_ ? "Append Points/Arcs/Holes**Selectability - %C"
                                                      : "Select Points/Arcs/Holes**Selectability - %C",
                                           {word(kSelectability[static_cast<std::size_t>(selectability_ - 1)].label)}));
      const C_MSG_PTR prompt = counted("Name    = ");
      const int none = 0, flags = 0x8042, name_length = kObjectNameLength;
      C_MSG_PTR name = counted("");
      tag_t picked = NULL_TAG;
      double position[3] = {0, 0, 0};
      int a = kOk;
      gt1052(&title, &items, &none, &flags, &name_length, &prompt, &a, &name, &picked, position);
      // Taken after the menu answers and before anything is added, so the difference afterwards is
      // what this one answer added. A refused object gives 0 and leaves undo_ as it was.
      const int before = refresh_point_count();

      if (a == kBack || a == kCancel) {
        // Picks made in a row are undone together: after three accepted picks and one duplicate
        // undo_ is 3, and one Back removes all three. The next Back finds 0 and leaves the
        // selection.
        if (undo_ > 0 && before > 0) {
          undo_last_picks();
          continue;
        }
        return kBack;
      }
      if (a == kOk) {
        // OK accepts the picks made so far, so a later Back no longer removes them, but the
        // selection goes on.
        undo_ = 0;
        continue;
      }
      // An answer above the last item is treated like the alternate action, so the item switch
      // below does not see it.
      if (a == kAlternate || a > kItemEnd) {
        choose_selectability();
        continue;
      }
      if (a == kGeomPicked) {
        if (picked == NULL_TAG) {
          show("No Object Selected");
          continue;
        }
        // Highlighted before the attempt to add, because p2p_add_object takes the highlight off
        // again when it refuses the object.
        gt311(&picked);
        p2p_add_object(&picked);
        undo_ += refresh_point_count() - before;
        continue;
      }
      if (a == kNamed) {
        add_named(name);
        undo_ += refresh_point_count() - before;
        continue;
      }

      // An item: the menu is rebuilt after it, with nothing left to undo.
      undo_ = 0;
      int sub = kBack;
      switch (a) {
        case kItemParameterSet:
          choose_parameter_set();
          continue;
        case kItemGeneric:
          p2p_select_generic_points(&sub);
          break;
        case kItemGroup:
          // The group walk tests two of these bits: 0x04 lets in points, and 0x20 lets in arcs
          // that the core counts as holes.
          p2p_select_groups(&type_flags_, &sub);
          break;
        case kItemClass:
          p2p_select_class(&sub);
          break;
        case kItemFaceHoles:
          p2p_select_face_holes(&sub);
          break;
        case kItemPredrill:
          // Unlike the other items this one can be undone: the number of points appended becomes
          // the new undo count, so one Back removes the whole predrill set.
          undo_ = predrill_points(before);
          continue;
        case kItemMinimum:
        case kItemMaximum: {
          const int which = a == kItemMinimum ? 1 : 2;
          p2p_ask_diameter_limit(&which, &sub);
          break;
        }
        case kItemEnd:
          return kOk;
        default:
          continue;
      }
      // The core counted each point added in its set; the items shown next
      // are built afresh from the counts and limits.
      if (sub == kCancel) return kCancel;
    }
  }

 private:
  C_LIST build_items() const {
    const pt2ptp_s& p = pt2ptp();
    std::array<std::string, kSelectionItems> text;
    const std::string none = word("##596None");
    // Without a cycle there is no set to name, so the item shows "None" instead of a number.
    // choose_parameter_set makes the same test before it offers the sets.
    text[0] = p.cycle_type == 0
                  ? fill("Cycle %15.15C- %C", {word("Parameter Set"), none})
                  : fill("Cycle %15.15C- %I", {word("Parameter Set"), std::to_string(pt2ptt().current_set)});
    text[1] = "Generic Point";
    text[2] = "Group";
    text[3] = "Class Selection";
    text[4] = "All Holes on Face";
    text[5] = "Predrill Points";
    // A limit of 0 or less means no limit and shows as "None", which agrees with how the face hole
    // search reads the stored values.
    text[6] = p.min_hole_diameter > 0 ? fill("Minimum Diameter - %.4F", {real4(p.min_hole_diameter)})
                                      : fill("Minimum Diameter - %C", {none});
    text[7] = p.max_hole_diameter > 0 ? fill("Maximum Diameter - %.4F", {real4(p.max_hole_diameter)})
                                      : fill("Maximum Diameter - %C", {none});
    text[8] = "End of Selection";
    C_LIST list{};
    const int width = kSelectionWidth, whole = 0;
    // Slots count from 1 and the array from 0, so slot 1 takes text[0].
    for (int slot = 1; slot <= kSelectionItems; ++slot) {
      const C_MSG_PTR entry = counted(text[static_cast<std::size_t>(slot - 1)]);
      m052(&list, &slot, &width, &entry, &whole);
    }
    return list;
  }

  // The selection mask of the kinds the type flags allow.
  void allow_types() const {
    // Set up again before each display of the menu, because choose_selectability may have changed
    // the flags. "Points and Arcs" is 0x0c, which enables points and arcs but not the topology
    // entry; either of the two hole bits is enough for that one.
    b120();
    const int point = ENTITY_POINT, arc = ENTITY_ARC, topology = ENTITY_SOLID_BODY_SEL, always = 11;
    if (type_flags_ & kPointBit) b123(&point);
    if (type_flags_ & kArcBit) b123(&arc);
    if (type_flags_ & kHoleBits) b1271(&topology);
    b1271(&always);
  }

  // Back and Cancel take the last picks away; the core lowers the number
  // of points and the count of each removed entry's set.
  void undo_last_picks() {
    // Stops at an empty list even if undo_ is larger. The object has to be read and unhighlighted
    // before its entry is deleted, since the tag is found through that entry.
    for (; undo_ > 0 && PTP_ask_num_pts() > 0; --undo_) {
      const tag_t object = last_object();
      gt310(&object);
      ptpdeletelast();
    }
    undo_ = 0;
    refresh_point_count();
  }

  void choose_selectability() {
    std::string choices;
    for (const Selectability& s : kSelectability) choices += std::string(s.label) + "*";
    const int a = choose("Specify Selectability", choices, 0, 0);
    // The second choice, "Arcs Only", answers 6 and gives k = 2. Back, Cancel, OK and the
    // alternate answer give k below 1, and the old selectability stays.
    const int k = a - kAlternate;
    if (k < 1 || k > static_cast<int>(kSelectability.size())) return;
    selectability_ = k;
    // The kind bits are replaced as a group, while bits outside kAllKinds keep their value.
    type_flags_ = (type_flags_ & ~kAllKinds) | kSelectability[static_cast<std::size_t>(k - 1)].flags;
  }

  static void add_named(const C_MSG_PTR& name) {
    const std::string text = p2p_menu::text_of(&name);
    const int length = static_cast<int>(text.size());
    tag_t object = NULL_TAG;
    // The tag starts as NULL_TAG, and if it still is after the lookup the name is reported as
    // selecting nothing.
    at111(text.c_str(), &length, &object);
    if (object == NULL_TAG) {
      show("No Object Selected");
      return;
    }
    const int before = PTP_ask_num_pts();
    p2p_add_object(&object);
    // A refused object was unhighlighted; only one added stays highlighted.
    if (PTP_ask_num_pts() > before) gt311(&object);
  }

  static void choose_parameter_set() {
    if (pt2ptp().cycle_type == 0) {
      signal_and_show(fill("%C Not Active", {word("Cycle")}));
      return;
    }
    const std::string title =
        fill("Choose %C Parameter Set**Display/Verify %C Parameter Sets", {word("Cycle"), word("Cycle")});
    std::string choices;
    for (int set = 1; set <= PT2PT_SETS; ++set) choices += fill("Parameter Set %I", {std::to_string(set)}) + "*";
    while (true) {
      // The current set is the default entry. Back, Cancel and OK leave it unchanged, and the
      // parameter set menu returns to this question afterwards.
      const int a = choose(title, choices, pt2ptt().current_set, 0x8003);
      if (a >= kBack && a <= kOk) return;
      if (a == kAlternate || a > kAlternate + PT2PT_SETS) {
        p2p_parameter_set_menu();
        continue;
      }
      // Entries added from now on are prepared for this set, because p2p_add_object and pti203
      // read current_set for each call. Points already listed are not touched here.
      pt2ptt().current_set = a - kAlternate;
      return;
    }
  }

  // The predrill points appended; answers how many (the next undo).
  static int predrill_points(int before) {
    if (const int channel = predrill_channel(); channel >= 0) {
      const auto header = read_header(channel);
      // A file whose two counts are both 0 is handed to wf131 first. The channel is then looked up
      // again rather than reused, as the file may no longer be found.
      if (header[0] == 0 && header[1] == 0) {
        int status = WF_OK;
        wf131(&channel, &status);
      }
    }
    if (predrill_channel() < 0) {
      signal_and_show("No Points to Process");
      return 0;
    }
    int answer = 1;
    pti203(&answer);
    // The number appended comes from the list itself; the answer of pti203 is not needed for it.
    return refresh_point_count() - before;
  }

  bool appending_;
  // type_flags_ and selectability_ describe the same choice, one as bits and one as a number for
  // the title, so they must change together as in choose_selectability.
  int type_flags_ = kAllKinds;
  int selectability_ = kSelectAll;
  int undo_ = 0;  // points the last picks added
};

// One call of pti150.
class GeometryMenu {
 public:
  void run() {
    const globat_s& g = globat();
    // The stored length is clamped to the buffer, so a negative length gives an empty name and one
    // that is too large does not read past the array.
    const std::string path(g.path_name, static_cast<std::size_t>(
                                            std::clamp(g.path_name_length, 0, static_cast<int>(sizeof g.path_name))));
    const C_MSG_PTR first = counted(fill("Point-TO-POINT Geometry*Path Name - %C", {path}));
    const C_MSG_PTR second = counted(fill("Display/Verify %C Parameter Sets", {word("Cycle")}));
    const C_MSG_PTR third = counted("");
    C_MSG_PTR title{};
    gt250(&first, &second, &third, &title);
    const C_LIST choices = platform::list_of(
        "Select*Append*Omit*Optimize*Display Points*Avoid*Reverse*Arc Axis Control*Rapto Offset*Planning Complete*");

    // The default entry leads the user through the usual order: selecting comes first while the
    // list is empty, and finishing is offered once there are points. The cases below move it on
    // after each action.
    int default_entry = refresh_point_count() > 0 ? kPlanningComplete : kSelect;
    while (true) {
      refresh_point_count();
      // Worked out on each pass so that it follows the cycle type: 0x8002 while a cycle is active,
      // 0x8000 otherwise.
      const int flags = 0x8000 | (pt2ptp().cycle_type > 0 ? 2 : 0);
      int a = kOk;
      gt101(&title, &choices, &default_entry, &flags, &a);
      const int entry = a - kAlternate;
      // OK is not a way out: it gives entry -1, which no case handles, and the menu is shown
      // again.
      if (a == kBack || entry == kPlanningComplete) return;
      if (a == kCancel) {
        // Neither output of pti150 reports a cancel, so this flag is how the caller learns of it.
        globat().cancel = 1;
        return;
      }
      if (a == kAlternate) {
        p2p_parameter_set_menu();
        continue;
      }
      switch (entry) {
        case kSelect:
        case kAppend: {
          int answer = kOk;
          {
            // The inner block ends this help context before the points are displayed and the menu
            // comes back.
            platform::HelpContextGuard help("UI_CAM_PT2PTSELGEOM");
            const int mode = entry == kSelect ? 1 : 2;
            p2p_select_points(&mode, &answer);
          }
          if (answer == kCancel) return;
          if (has_points()) {
            pti154();
            default_entry = kPlanningComplete;
          }
          break;
        }
        case kOmit:
          p2p_omit_points();
          // The back flag is looked at before the cancel flag. Going back clears it and keeps the
          // default entry, whereas a cancel leaves the menu with its flag still set for the
          // caller. Optimize and Avoid follow the same order.
          if (take_back_flag()) break;
          if (globat().cancel) return;
          default_entry = has_points() ? kDisplayPoints : kSelect;
          break;
        case kOptimize: {
          int repaint = 0;
          p2p_optimize_points(&repaint);
          if (take_back_flag()) break;
          if (globat().cancel) return;
          if (has_points()) {
            // The points are drawn again only when the optimizer asks for it by setting repaint to
            // 1.
            if (repaint == 1) pti154();
            default_entry = kPlanningComplete;
          }
          break;
        }
        case kDisplayPoints:
          if (has_points()) {
            pti154();
            default_entry = kPlanningComplete;
          } else {
            signal_and_show("No Points to Display");
            default_entry = kSelect;
          }
          break;
        case kAvoid:
          p2p_avoid_points();
          if (take_back_flag()) break;
          if (globat().cancel) return;
          default_entry = kPlanningComplete;
          break;
        case kReverse:
          // Tested here although pti159 makes the same test, because its branch for an empty list
          // sets the global back flag, and this case would not clear it.
          if (has_points()) {
            pti159();
            default_entry = kDisplayPoints;
          } else {
            signal_and_show("No Points to Reverse");
            default_entry = kSelect;
          }
          break;
        case kArcAxis:
          p2p_arc_axis_control();
          break;
        case kRaptoOffset:
          if (has_points())
            p2p_rapto_offset_dialog(&globap().default_rapto);
          else
            show("No Points to Offset");
          break;
        default:
          break;
      }
    }
  }

 private:
  static bool has_points() { return refresh_point_count() > 0; }

  // A sub-menu's back flag: cleared, and the menu shown again unchanged.
  static bool take_back_flag() {
    if (!globat().back) return false;
    // Cleared as it is read, so that one Back is not taken for a second one by a later entry.
    globat().back = 0;
    return true;
  }
};

}  // namespace

void pti150(int* first, int* second) {
  // Both flags are reset first, since a value left by an earlier menu would be read as the answer
  // of the first sub-menu called here. Each output may be null.
  globat().back = 0;
  globat().cancel = 0;
  if (first) *first = 0;
  if (second) *second = 3;
  pt2ptt().current_set = 1;
  UI_LEGACY_help_context help("CAM_P2P_Geom");
  GeometryMenu().run();
}

void p2p_select_points(const int* mode, int* answer) {
  if (!answer) return;
  *answer = kOk;
  // Created before the question about existing points, so the highlights are also cleared on the
  // returns that never reach the selection.
  const SelectionEnd end;
  // A null mode counts as selecting, not appending.
  bool appending = mode && *mode == 2;
  const int points = refresh_point_count();
  if (!appending && points > 0) {
    while (true) {
      const int a = choose("Omit Existing Points?", "Yes*No*", 0, 0);
      if (a == kBack || a == kCancel) {
        *answer = a;
        return;
      }
      // OK without a choice ends the call with the existing points kept and no selection started;
      // the answer stays kOk.
      if (a == kOk) return;
      if (a == kAlternate) continue;
      // After "No" the old points stay and new picks are added behind them, though the title still
      // says "Select".
      if (a != kFirstEntry + 1) omit_existing_points();  // "Yes" and anything but "No"
      break;
    }
  }
  if (appending && points == 0) {
    gt231();
    show_two_lines("No Points to Append to*Select New Points");
    // With an empty list the call carries on as a fresh selection, which changes the title of the
    // menu.
    appending = false;
  }
  *answer = PointSelection(appending).run();
}

void p2p_add_object(const tag_t* object) {
  if (!object) return;
  int data[PTP_HOLE_INTS];
  double reals[PTP_HOLE_REALS];
  // Must come before the calls below: it prepares both arrays for the current set, and the call
  // for the object's kind then fills in the rest.
  ptpiniholedata(&pt2ptt().current_set, data, reals);
  int type = 0, subtype = 0;
  rm515(object, &type, &subtype);
  if (type == ENTITY_POINT) {
    pti200(object, data, reals);
  } else if (type == ENTITY_ARC) {
    pti201(object, data, reals);
  } else if (ptphole(object, data, reals) != 1) {
    show("Not a Hole");
    gt310(object);
    return;
  }
  // The comparison uses the values just read from the object, so it has to follow the branches
  // above and precede the append. A match leaves the list unchanged.
  if (ptpsameholeselected(object, reals) == 1) {
    show("Already Selected");
    gt310(object);
    return;
  }
  ptpappendnode(object, data, reals);
  refresh_point_count();
}

void p2p_select_generic_points(int* answer) {
  if (!answer) return;
  *answer = kOk;
  // Kept to tell a Back before anything was added from a Back that should remove a point.
  const int start = refresh_point_count();
  UI_POINT_options_s options;
  UI_POINT_init_options(&options);
  // Stands in for a previous point until the first one has been handled.
  double previous[3] = {-939, -939, -939};
  while (true) {
    tag_t point = NULL_TAG;
    const int response = UI_POINT_construct(&options, &point);
    if (point != NULL_TAG) {
      double at[3] = {0, 0, 0};
      ES_ask_coordinates_of_point(point, at);
      double d2 = 0;
      for (int i = 0; i < 3; ++i) d2 += (at[i] - previous[i]) * (at[i] - previous[i]);
      // This is a squared distance, so the limit corresponds to 1e-10 in length. Picking (1, 2, 3)
      // twice in a row gives 0 and ends with the answer kOk, without adding the second point. Only
      // consecutive points are compared here.
      if (d2 <= 1e-20) return;  // the same point twice ends the selection
      p2p_add_object(&point);
      for (int i = 0; i < 3; ++i) previous[i] = at[i];
      continue;
    }
    if (response == UI_POINT_RESPONSE_OK) return;
    if (response == UI_POINT_RESPONSE_BACK && refresh_point_count() == start) {
      *answer = kBack;
      return;
    }
    if (response == UI_POINT_RESPONSE_CANCEL) {
      *answer = kCancel;
      return;
    }
    // Back after points were added (or another response): the last one goes.
    ptpdeletelast();
    // When the removal empties the list there is nothing left to step back through, so the call
    // answers Back at once.
    if (refresh_point_count() == 0) {
      *answer = kBack;
      return;
    }
  }
}

void pti154() {
  if (PTP_ask_num_pts() <= 0) return;
  const int mode = PTP_DISPLAY_ALL;
  // All set flags stay 0, since the mode already asks for every point.
  const int flags[PT2PT_SETS] = {};
  int shown = 0;
  pti192(&mode, flags, &shown);
}

void pti159() {
  if (PTP_ask_num_pts() > 0) {
    ptpreversering();
    return;
  }
  signal_and_show("No Points to Reverse");
  // Tells a calling menu to treat the request as a step back instead of a finished action.
  globat().back = 1;
}

void pti203(int* answer) {
  if (!answer) return;
  *answer = 1;
  int data[PTP_HOLE_INTS];
  double reals[PTP_HOLE_REALS];
  ptpiniholedata(&pt2ptt().current_set, data, reals);
  // Set after the preparation, which fills the same array. The data array then serves every point
  // of the file, and the loop replaces just the coordinates at the start of reals.
  data[1] = PTP_KIND_POINT;
  const int channel = predrill_channel();
  if (channel < 0) return;
  auto header = read_header(channel);
  const long long claimed = header_points(header);
  if (claimed <= 0) return;
  // Written only on the first use. In either case the file is then positioned behind the header,
  // where the reads below have to start.
  if (header[2] == 0) {
    header[2] = 1;
    write_header(channel, header);
    // The rewrite leaves the position after the header: the points follow.
  }
  int appended = 0;
  for (long long i = 0; i < claimed; ++i) {
    int status = WF_OK, count = 0;
    const int size = 3;
    WF_read_doubles(&channel, reals, &size, &count, &status);
    // With counts of 10 and 2 the header claims 12 points; if the file holds 7, those 7 are kept
    // and the answer is still 0.
    if (status != WF_OK || count < 3) break;  // the file holds fewer than its header claims
    if (!acom().non_interactive) {
      const int color = -1, kind = 2, view = -1;
      gt502(&color, reals, &kind, &view);
    }
    // These points have no object in the part, so they are listed with NULL_TAG, and last_object
    // later returns that for them. No check for points already listed is made here.
    const tag_t none = NULL_TAG;
    ptpappendnode(&none, data, reals);
    ++appended;
  }
  refresh_point_count();
  if (appended > 0) *answer = 0;
}
