// The cycle parameter menu of a point-to-point operation (first entry,
// number of parameter sets, the sets item by item) and the display and
// verification of its parameter sets.
#include "ui_p2p_cycle.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "host/cam/object_ids.hpp"
#include "host/cam/ptp.hpp"
#include "host/geom/occurrence.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/om/object_model.hpp"
#include "platform/counted_text.hpp"
#include "ui_p2p_entry.hpp"
#include "ui_p2p_text.hpp"

namespace {

using namespace p2p_menu;

// CL formats of clsave.
constexpr int kCL = 0, kBCL = 1, kISO = 2;
constexpr int kInch = 2;
constexpr int kCycleTypes = 13;
// The largest count in kItemCounts, that of cycles 6 and 7 in CL format. build_items makes its
// list this long and then cuts it to the count of the format and cycle.
constexpr int kMenuItems = 7;

// Items of a set's menu by CL format (rows) and cycle type 1 to 13; 0: the
// cycle has no items in that format.
constexpr int kItemCounts[3][kCycleTypes] = {
    {4, 4, 6, 6, 6, 7, 7, 6, 6, 6, 6, 6, 5},
    {4, 4, 3, 3, 3, 4, 0, 3, 3, 3, 3, 0, 0},
    {4, 4, 4, 4, 4, 5, 5, 4, 4, 4, 4, 0, 0},
};

// The CL format of the current source; a stored word outside 0 to 2 counts as CL.
int cl_format() {
  const int format = clsave().cl_type;
  return format >= kCL && format <= kISO ? format : kCL;
}

// Gives 0 for a format or cycle outside the table, so a stored cycle type of 0 yields an empty
// menu instead of a read before the row. Cycle c sits in column c - 1: ISO with cycle 6 gives 5,
// BCL with cycle 7 gives 0.
int item_count(int format, int cycle) {
  if (format < kCL || format > kISO || cycle < 1 || cycle > kCycleTypes) return 0;
  return kItemCounts[format][cycle - 1];
}

// The words of None, On and Off: the menu's own and those of verification.
struct Words {
  const char* none;
  const char* on;
  const char* off;
};
constexpr Words kEditWords{"##594None", "##59On", "##68Off"};
constexpr Words kVerifyWords{"##597None", "##62On", "##69Off"};

// A word of a table, or "Unknown" for a stored value outside it.
template <std::size_t N>
std::string word_of(const std::array<const char*, N>& table, int value) {
  // The sign is tested before the cast, so a negative value reads "Unknown" and does not become a
  // huge index.
  return word(value >= 0 && value < static_cast<int>(N) ? table[static_cast<std::size_t>(value)] : "Unknown");
}

// The first argument need not be the cycle in hand: is_cycle(5, cycle, previous) asks whether
// either of the two cycles is 5.
bool is_cycle(int cycle, int a, int b) { return cycle == a || cycle == b; }

// How a set's items are built: the layout, the cycle, and for the menu of
// pti010 the resets and feed defaults that go with a change of cycle.
struct Build {
  // Build is filled by position in sets() and p2p_verify_parameter_set, so a field added or moved
  // here must be matched in both.
  int format = kCL;
  int cycle = 0;
  const Words* words = &kEditWords;
  bool editing = false;  // resets and feed defaults apply
  int previous_cycle = 0;
  // Set once the user has changed or copied the set. It stops build_items from clearing the depth
  // value or increment type again each time the menu is shown anew, which would wipe what was just
  // entered.
  bool changed = false;  // the set was changed in this call
};

std::string depth_item(const Build& b, int s) {
  const pt2ptp_s& p = pt2ptp();
  // For cycle 5 depth_value holds a diameter and depth_type is not looked at. The six characters
  // before the field and its width of 10 put the dash after 16 columns, where the other items have
  // it.
  if (b.cycle == 5) return fill("Csink %10.10C- %.4F", {word("Diameter"), real4(p.depth_value[s])});
  switch (p.depth_type[s]) {
    case 1:
      return fill("Depth (Tip)     - %.4F", {real4(p.depth_value[s])});
    case 2:
      return fill("Depth (Shouldr) - %.4F", {real4(p.depth_value[s])});
    default:
      break;
  }
  // Indexed by depth_type. Entries 1 and 2 are blank because the switch above has already returned
  // for them; a type of 6 or more, or a negative one, reads "Unknown".
  static constexpr std::array<const char*, 6> kDepthWords = {"Model Depth",       "", "", "To Bottom", "Thru Bottom",
                                                             "To Selected Points"};
  return fill("Depth           - %C", {word_of(kDepthWords, p.depth_type[s])});
}

std::string feed_item(int s) {
  const pt2ptp_s& p = pt2ptp();
  // Any unit other than 1 is shown as feed per revolution. A set with unit 0 therefore reads so in
  // verification, where no defaults are filled in.
  const bool per_minute = p.feed_unit[s] == 1;
  const char* format = acom().units == kInch ? (per_minute ? "Feedrate (IPM)  - %.4F" : "Feedrate (IPR)  - %.4F")
                                             : (per_minute ? "Feedrate (MMPM) - %.4F" : "Feedrate (MMPR) - %.4F");
  return fill(format, {real4(p.feed_rate[s])});
}

std::string dwell_item(const Build& b, int s) {
  const pt2ptp_s& p = pt2ptp();
  // The flag is tested before the unit: with the flag 0 a stored unit and value are ignored. With
  // the flag on, unit 0 shows just the word On, while unit 1 and value 2.5 show "(Sec)" and
  // 2.5000.
  if (p.dwell_flag[s] == 0) return fill("Dwell           - %C", {word(b.words->off)});
  if (p.dwell_unit[s] == 0) return fill("Dwell           - %C", {word(b.words->on)});
  static constexpr std::array<const char*, 3> kUnits = {"", "Sec", "Rev"};
  const std::string unit = fill("(%C)", {word_of(kUnits, p.dwell_unit[s])});
  return fill("Dwell %10.10C- %.4F", {unit, real4(p.dwell_value[s])});
}

std::string increment_item(int s) {
  static constexpr std::array<const char*, 3> kTypes = {"None", "Constant", "Variable"};
  return fill("Increment       - %C", {word_of(kTypes, pt2ptp().increment_type[s])});
}

std::string option_item(const Build& b, int s) {
  return fill("Option          - %C", {word(pt2ptp().option_flag[s] ? b.words->on : b.words->off)});
}

std::string cam_item(const Build& b, int s) {
  const int cam = pt2ptp().cam_number[s];
  // CAM number 0 stands for no CAM; any other number, negative ones included, is printed as it is.
  if (cam == 0) return fill("CAM             - %C", {word(b.words->none)});
  return fill("CAM             - %I", {std::to_string(cam)});
}

std::string rtrcto_item(const Build& b, int s) {
  const pt2ptp_s& p = pt2ptp();
  // Auto takes precedence over a stored distance. The exact comparison with 0.0 fits the value
  // that rtrcto_menu stores when it clears the distance, so that set reads None.
  if (p.rtrcto_auto[s] == 1) return fill("Rtrcto          - %C", {word("Auto")});
  if (p.rtrcto_value[s] == 0.0) return fill("Rtrcto          - %C", {word(b.words->none)});
  return fill("Rtrcto          - %.4F", {real4(p.rtrcto_value[s])});
}

std::string step_item(int s) {
  // Shares increment_type with increment_item: any non-zero type counts as defined step values
  // here, whereas cycles 1 and 2 read it as None, Constant or Variable.
  return fill("Step %11.11C- %C", {word("Values"), word(pt2ptp().increment_type[s] ? "Defined" : "Undefined")});
}

// The items of set index `s`, with the resets and defaults of an edit.
p2p_menu::ItemList build_items(const Build& b, int s) {
  // A reference into the common block, not a copy: building the items for an edit also writes
  // resets and defaults into the stored set, even if the user then changes nothing.
  pt2ptp_s& p = pt2ptp();
  const int cycle = b.cycle;
  // An item's position decides the answer it gives: sets() handles item 1 as answer 5, item 2 as 6
  // and so on. Moving an item here means changing the cases there.
  p2p_menu::ItemList items(kMenuItems);
  // A change to or from the countersink cycle: the depth value means
  // something else now.
  if (b.editing && cycle != b.previous_cycle && is_cycle(5, cycle, b.previous_cycle) && !b.changed)
    p.depth_value[s] = 0.0;
  items.set(1, depth_item(b, s));
  // Unit 0 marks a feed that was never set, so unit and rate are taken together from the globap
  // defaults. If the default unit is 0 too, the unit becomes 1, per minute, and the test does not
  // succeed again at the next display.
  if (b.editing && p.feed_unit[s] == 0) {
    p.feed_unit[s] = globap().default_feed_unit;
    p.feed_rate[s] = globap().default_feed_rate;
    if (p.feed_unit[s] == 0) p.feed_unit[s] = 1;
  }
  items.set(2, feed_item(s));
  // For cycles 1 and 2 a dwell without a unit is switched off, so they never show the bare On that
  // other cycles can. It must come before dwell_item reads the flag, and it applies in
  // verification as well as in editing.
  if (is_cycle(cycle, 1, 2) && p.dwell_unit[s] == 0) p.dwell_flag[s] = 0;
  items.set(3, dwell_item(b, s));

  const bool drilling = is_cycle(cycle, 1, 2), stepping = is_cycle(cycle, 6, 7);
  // increment_type means different things to cycles 1 and 2 and to cycles 6 and 7, so it is
  // cleared on entering either pair from outside. Going from 6 to 1 clears it; going from 1 to 2
  // or from 6 to 7 keeps it.
  if (b.editing && !b.changed &&
      ((drilling && !is_cycle(b.previous_cycle, 1, 2)) || (stepping && !is_cycle(b.previous_cycle, 6, 7))))
    p.increment_type[s] = 0;
  const bool rtrcto = cycle >= 3 && cycle != 13;
  // The fourth item depends on cycle and format, and cycles 1 and 2 come first because theirs is
  // the increment in every format. BCL cycles that are neither these nor stepping get no fourth
  // item, which agrees with their count of 3.
  if (drilling)
    items.set(4, increment_item(s));
  else if (b.format == kCL)
    items.set(4, option_item(b, s));
  else if (b.format == kISO && rtrcto)
    items.set(4, rtrcto_item(b, s));
  else if (b.format == kBCL && stepping)
    items.set(4, step_item(s));

  // Set for cycle 5 whatever the format. In BCL and ISO the counts of 3 and 4 applied at the end
  // cut it off again, so it appears only in CL.
  if (cycle == 5)
    items.set(5, fill("Entrance Diam.  - %.4F", {real4(p.entrance_diameter[s])}));
  else if (b.format == kCL && cycle >= 3)
    items.set(5, cam_item(b, s));
  else if (b.format == kISO && stepping)
    items.set(5, step_item(s));

  if (b.format == kCL && rtrcto) items.set(6, rtrcto_item(b, s));
  if (b.format == kCL && stepping) items.set(7, step_item(s));
  // Must come last: it trims the seven slots to what this format and cycle offer, and with them
  // any item set above that lies beyond the count.
  items.set_count(item_count(b.format, cycle));
  return items;
}

C_MSG_PTR joined(std::string_view first, std::string_view second, std::string_view third) {
  const C_MSG_PTR a = counted(first), b = counted(second), c = counted(third);
  C_MSG_PTR title{};
  gt250(&a, &b, &c, &title);
  return title;
}

std::string set_title(int set) { return fill("Parameter Set %I", {std::to_string(set)}); }

// One call of pti010.
class CycleMenu {
 public:
  // The CL format is read once, so the item layout and the translation of answers in sets() agree
  // for the whole call.
  CycleMenu(int previous_cycle, int cycle) : previous_(previous_cycle), cycle_(cycle), format_(cl_format()) {}

  // kOk completed, kBack to the caller, kCancel cancelled.
  int run() {
    // The stages run First, Sets, Items, and Back walks them in reverse. Cycle 1 backs out of
    // Items to the number of sets, then to the step clearance, then to the caller; cycle 5 has no
    // first entry and starts and ends at Sets. Cancel leaves from any stage.
    enum class Stage { First, Sets, Items };
    Stage stage = has_first_entry() ? Stage::First : Stage::Sets;
    while (true) {
      int a = kOk;
      switch (stage) {
        case Stage::First:
          a = first_entry();
          if (a != kOk) return a;
          stage = Stage::Sets;
          break;
        case Stage::Sets:
          a = number_of_sets();
          if (a == kCancel) return a;
          if (a == kBack) {
            if (!has_first_entry()) return kBack;
            stage = Stage::First;
          } else {
            stage = Stage::Items;
          }
          break;
        case Stage::Items:
          a = sets();
          if (a != kBack) return a;
          stage = Stage::Sets;
          break;
      }
    }
  }

 private:
  // Must list the same cycles that first_entry handles. A cycle added only here would fall through
  // there to the step clearance entry meant for cycles 1 and 2.
  bool has_first_entry() const { return cycle_ == 1 || cycle_ == 2 || cycle_ == 3 || cycle_ == 11 || cycle_ == 12; }

  int first_entry() {
    if (cycle_ == 3) return cycle_text();
    if (cycle_ == 11 || cycle_ == 12) {
      int a = kOk;
      p2p_ask_orientation(&cycle_, &a);
      if (a == kBack || a == kAlternate) return kBack;
      return a == kCancel ? kCancel : kOk;
    }
    const C_MSG_PTR title = counted("Step Clearance");
    const C_LIST fields = platform::list_of("Distance*");
    const int flags = 0;
    const double zero = 0.0;
    while (true) {
      int a = kOk;
      gt118(&title, &fields, &flags, &a, &pt2ptp().step_clearance);
      if (a == kBack || a == kAlternate) return kBack;
      if (a == kCancel) return kCancel;
      // A distance that h805 finds equal to zero brings a message and the entry again, so OK
      // cannot complete this step with a zero clearance.
      int equal = 0;
      h805(&pt2ptp().step_clearance, &zero, &equal);
      if (!equal) return kOk;
      show("Distance Cannot Be Zero");
    }
  }

  int cycle_text() {
    constexpr int kTextField = 19;
    pt2ptp_s& p = pt2ptp();
    // The stored text up to its first blank, within its 19 characters.
    const std::string_view stored(p.cycle_text, strnlen(p.cycle_text, kTextField));
    const std::string current(stored.substr(0, std::min(stored.find(' '), stored.size())));
    const C_MSG_PTR title = counted(fill("Enter %C Text", {word("Cycle")}));
    const int most = kTextField, flags = 0x8004;
    while (true) {
      // Rebuilt from the stored text on each pass, so an entry that was refused is dropped and the
      // stored name is offered again.
      C_MSG_PTR text = counted(current);
      int value = 0, a = kOk;
      gt109(&title, &most, &value, &flags, &a, &text);
      if (a == kBack || a == kAlternate) return kBack;
      if (a == kCancel) return kCancel;
      std::string typed = text_of(&text).substr(0, kTextField);
      if (typed.empty()) typed = " ";  // refused as a name of blanks
      if (!accept_typed_name(typed, fill("%C Text", {word("Cycle")}))) continue;
      int length = static_cast<int>(typed.size());
      xlsup(typed.data(), &length);
      const C_MSG_PTR accepted = counted(typed);
      const int width = kTextField;
      xlct(&accepted, &width, p.cycle_text);
      // xlct is given a width of 19, so the terminator goes to index 19 and cycle_text needs room
      // for 20 characters.
      p.cycle_text[kTextField] = '\0';
      return kOk;
    }
  }

  int number_of_sets() {
    pt2ptp_s& p = pt2ptp();
    const pt2ptt_s& work = pt2ptt();
    const C_LIST fields = platform::list_of("Number of Sets*");
    while (true) {
      // Brings a count from outside 1 to PT2PT_SETS back to 1 before it is shown, whether it was
      // stored so or just typed; points already using more sets then raise it again below.
      if (p.set_count < 1 || p.set_count > PT2PT_SETS) p.set_count = 1;
      int flags = 0;
      if (work.point_count > 0) {
        // Searches from the top for the highest set that has points. With points in sets 1 and 3
        // only, highest_ becomes 3, and a stored count of 1 is raised to 3.
        for (int k = PT2PT_SETS; k >= 1; --k) {
          if (work.set_points[k - 1] <= 0) continue;
          highest_ = std::max(highest_, k);
          break;
        }
        p.set_count = std::max(p.set_count, highest_);
        flags = 2;
      } else {
        highest_ = 1;
      }
      const C_MSG_PTR title = joined(fill("Specify Number of*%C Parameter Sets (1-5)", {word("Cycle")}),
                                     fill("Display %C Parameter Sets", {word("Cycle")}), "");
      const int menu_flags = flags + 0x8000;
      int a = kOk;
      gt116(&title, &fields, &menu_flags, &a, &p.set_count);
      if (a == kBack || a == kCancel) return a;
      if (a == kAlternate) {
        const int display = 1;
        p2p_display_verify_sets(&display);
        continue;
      }
      if (p.set_count < 1 || p.set_count > PT2PT_SETS) continue;  // made 1 when shown again
      // A count below the sets in use is reported but still accepted. Coming back to this menu
      // raises it to highest_ again.
      if (p.set_count < highest_)
        show_two_lines(fill("Existing Points Use*%I Parameter Sets", {std::to_string(highest_)}));
      return kOk;
    }
  }

  int sets() {
    pt2ptt_s& work = pt2ptt();
    // The set on screen is kept in the common block, since the entry menus and pti019 below are
    // called without a set number. It must stay equal to the set whose items are shown while they
    // run.
    work.current_set = 1;
    // Each entry into this stage forgets earlier edits, so coming back from the number of sets
    // makes the resets of build_items apply once more while the cycles differ.
    changed_.fill(false);
    while (work.current_set <= pt2ptp().set_count) {
      const int set = work.current_set;
      const int s = set - 1;
      const Build b{format_, cycle_, &kEditWords, true, previous_, changed_[static_cast<std::size_t>(s)]};
      const p2p_menu::ItemList items = build_items(b, s);
      const C_MSG_PTR title =
          joined(fill("Cycle %C", {word("Parameters")}), set_title(set), "Copy Previous Parameter Set");
      const int flags = (set >= 2 ? 2 : 0) + 0x8000, none = 0;
      int a = kOk;
      gt151(&title, items.get(), &none, &flags, &a);
      const C_MSG_PTR entry_title = counted(set_title(set));
      // BCL and ISO leave out items of the CL layout: answers 8 and up mean
      // the CL layout's items.
      if (a > 7 && !is_cycle(cycle_, 1, 2)) {
        // The ISO layout has Rtrcto fourth and the step values fifth, so answers 8 and 9 become 10
        // and 11. Cycles 1 and 2 are exempt because their fourth item is the increment in every
        // format.
        if (format_ == kISO) a += 2;
        // The only item BCL has past the third is the step values, so answer 8 becomes 11.
        if (format_ == kBCL) a += 3;
      }
      int entry = kAlternate;  // the answer of an entry menu; kAlternate: none ran
      switch (a) {
        case kBack:
          // Back from set 3 shows set 2; back from set 1 brings the counter to 0 and leaves for
          // the number of sets.
          if (--work.current_set == 0) return kBack;
          continue;
        case kCancel:
          return kCancel;
        case kOk:
          // OK moves on to the next set; after the last one the counter passes set_count, which
          // ends the loop with kOk.
          ++work.current_set;
          continue;
        case kAlternate:
          pti019();
          // The copied values count as an edit; without this mark the next display could clear the
          // copied depth value or increment type.
          changed_[static_cast<std::size_t>(s)] = true;
          continue;
        case 5:
          if (cycle_ == 5)
            p2p_ask_csink_diameter(&entry_title, &entry);
          else
            p2p_ask_depth(&entry_title, &entry);
          break;
        case 6:
          p2p_ask_feedrate(&entry_title, &entry);
          break;
        case 7: {
          // In BCL and ISO the dwell menu is asked as for cycle 2 whatever the real cycle; only CL
          // passes the cycle itself.
          const int dwell_cycle = format_ == kBCL || format_ == kISO ? 2 : cycle_;
          p2p_ask_dwell(&entry_title, &dwell_cycle, &entry);
          break;
        }
        case 8:
          if (cycle_ >= 3) {
            int& option = pt2ptp().option_flag[s];
            option = option == 0 ? 1 : 0;
            changed_[static_cast<std::size_t>(s)] = true;
          } else {
            p2p_ask_increment(&entry_title, &entry);
          }
          break;
        case 9:
          if (cycle_ == 5)
            p2p_ask_entrance_diameter(&entry_title, &entry);
          else
            p2p_ask_cam_number(&entry_title, &entry);
          break;
        case 10:
          // This menu reports through its return value, so entry stays kAlternate and changed_ is
          // left as it was. The Rtrcto fields take no part in the resets that changed_ guards.
          if (format_ != kBCL && rtrcto_menu(s) == kCancel) return kCancel;
          break;
        case 11:
          p2p_ask_step_values(&entry_title, &entry);
          break;
        default:
          break;
      }
      if (entry == kCancel) return kCancel;
      // Only a completed entry marks the set; Back from an entry menu shows the set's items again
      // with the mark unchanged.
      if (entry == kOk) changed_[static_cast<std::size_t>(s)] = true;
    }
    return kOk;
  }

  // The Rtrcto type of set index `s`: kCancel or kOk.
  static int rtrcto_menu(int s) {
    pt2ptp_s& p = pt2ptp();
    const C_MSG_PTR title = counted("Choose Rtrcto Type**Set to None");
    const C_LIST choices = platform::list_of("Distance*Auto*");
    constexpr int kDistance = kFirstEntry, kAuto = kFirstEntry + 1;
    const int flags = 0x8002;
    while (true) {
      // The position of the preselected choice, counted from 1: Auto is second, and both a
      // distance and none preselect Distance.
      const int default_entry = p.rtrcto_auto[s] == 1 ? 2 : 1;
      int a = kOk;
      gt101(&title, &choices, &default_entry, &flags, &a);
      if (a == kBack || a == kOk) return kOk;
      if (a == kCancel) return kCancel;
      if (a == kDistance) {
        const C_MSG_PTR distance_title = counted("Enter Distance");
        int entry = kOk;
        p2p_ask_rtrcto_distance(&distance_title, &entry);
        if (entry == kBack) continue;
        if (entry == kCancel) return kCancel;
        // Cleared only once a distance has been accepted, so Back or Cancel keeps Auto. Left at 1
        // it would hide the new distance, since rtrcto_item tests Auto first.
        p.rtrcto_auto[s] = 0;
        return kOk;
      }
      // "Set to None" and any answer outside the menu clear both; "Auto" sets it.
      p.rtrcto_auto[s] = a == kAuto ? 1 : 0;
      p.rtrcto_value[s] = 0.0;
      return kOk;
    }
  }

  int previous_;
  int cycle_;
  int format_;
  int highest_ = 1;  // highest parameter set in use by the points
  std::array<bool, PT2PT_SETS> changed_{};
};

bool edited_object_is_operation() {
  const tag_t object = edblkp().object;
  // The null tag is ruled out before the class is asked for. The parameter set menu offers Verify
  // only when this holds.
  return object != NULL_TAG && OM_is_subclass(OM_ask_class_of_tag(object), OPRClassId);
}

}  // namespace

void pti010(const int* previous_cycle_type, int* cycle_type, int* status) {
  if (!cycle_type || !status) return;
  const int format = cl_format();
  const int cycle = *cycle_type;
  // These two tests turn away the cycles from 1 to 13 whose item count is 0: 12 and 13 in BCL and
  // ISO, and 7 in BCL. Status is left as the caller set it.
  if ((format == kBCL || format == kISO) && cycle >= 12) return;
  if (format == kBCL && cycle == 7) return;
  if (cycle < 0 || cycle > kCycleTypes) return;  // no such cycle: nothing to edit
  if (cycle == 0) {
    *status = 0;
    return;
  }
  // Without a previous cycle 0 is passed, which counts as a change from no cycle: cycle 5 then
  // starts with its depth value cleared, cycles 1, 2, 6 and 7 with their increment type cleared.
  CycleMenu menu(previous_cycle_type ? *previous_cycle_type : 0, cycle);
  switch (menu.run()) {
    // Back leaves status and cycle type untouched, so a caller that must tell it from completion
    // has to preset status to something other than 0 and 1.
    case kBack:
      return;
    case kCancel:
      *status = 1;
      globat().cancel = 1;
      return;
    default:
      *status = 0;
      *cycle_type = cycle;
  }
}

void p2p_parameter_set_menu() {
  while (edblkp().object != NULL_TAG) {
    const C_MSG_PTR title = counted("Parameter Set");
    const C_LIST choices = platform::list_of(edited_object_is_operation() ? "Display*Verify *" : "Display*");
    const int none = 0, flags = 0;
    int a = kOk;
    gt151(&title, &choices, &none, &flags, &a);
    // Every answer up to kAlternate closes the menu, OK included; only picking an entry goes
    // further.
    if (a <= kAlternate) return;
    const int kind = a == kFirstEntry ? 1 : 2;
    p2p_display_verify_sets(&kind);
  }
}

void p2p_display_verify_sets(const int* kind) {
  if (!kind || (*kind != 1 && *kind != 2)) return;
  const bool display = *kind == 1;
  // Display needs points and gives up with a message when there are none; verification reads only
  // the stored parameters and runs without them.
  if (display && pt2ptt().point_count <= 0) {
    gt231();
    show("No Points in File");
    return;
  }
  const C_MSG_PTR title = counted(display ? "Display Parameter Set" : "Verify Parameter Set");
  const C_LIST choices =
      platform::list_of("Parameter Set 1*Parameter Set 2*Parameter Set 3*Parameter Set 4*Parameter Set 5*All*");
  constexpr int kAll = kFirstEntry + PT2PT_SETS;
  const int none = 0, flags = 0;
  while (true) {
    int a = kOk;
    gt151(&title, &choices, &none, &flags, &a);
    if (a <= kAlternate || a > kAll) return;
    if (display) {
      // One flag per set, indexed from 0: the third entry sets flagged[2] alone, and All sets all
      // five.
      std::array<int, PT2PT_SETS> flagged{};
      if (a == kAll)
        flagged.fill(1);
      else
        flagged[static_cast<std::size_t>(a - kFirstEntry)] = 1;
      const int mode = PTP_DISPLAY_FLAGGED_SETS;
      int shown = 0;
      pti192(&mode, flagged.data(), &shown);
      if (shown == 0) {
        gt231();
        show("No Points Found");
      }
      // All closes the menu once shown, while a single set returns to the choices for another.
      if (a == kAll) return;
      continue;
    }
    if (a != kAll) {
      const int set = a - kFirstEntry + 1;
      int answer = kOk;
      p2p_verify_parameter_set(&set, &answer);
      if (answer == kCancel) return;
      continue;
    }
    // Every set in turn: OK to the next, Back to the one before.
    int set = 1;
    // Back from set 1 and the alternate answer return to the choice of sets; Cancel, or OK on set
    // 5, leaves the menu altogether. The walk covers all PT2PT_SETS sets, not just set_count of
    // them.
    while (true) {
      int answer = kOk;
      p2p_verify_parameter_set(&set, &answer);
      if (answer == kCancel) return;
      if (answer == kAlternate) break;
      if (answer == kOk) {
        if (++set > PT2PT_SETS) return;
        continue;
      }
      if (--set == 0) break;
    }
  }
}

void p2p_verify_parameter_set(const int* set, int* answer) {
  if (!answer) return;
  *answer = kBack;
  if (!set || *set < 1 || *set > PT2PT_SETS) return;
  // Verification uses the CL layout whatever format clsave holds, with its own words. With editing
  // false, no feed defaults are filled in and neither depth nor increment is reset.
  const Build b{kCL, pt2ptp().cycle_type, &kVerifyWords, false, 0, false};
  const int s = *set - 1;
  const C_MSG_PTR title = joined(fill("Cycle %C", {word("Parameters")}), set_title(*set), "");
  const int none = 0, flags = 0x8000;
  while (true) {
    const p2p_menu::ItemList items = build_items(b, s);
    int a = kOk;
    gt151(&title, items.get(), &none, &flags, &a);
    // Only the answers from kBack to kAlternate leave. Picking an item edits nothing and shows the
    // set again.
    if (a >= kBack && a <= kAlternate) {
      *answer = a;
      return;
    }
  }
}
