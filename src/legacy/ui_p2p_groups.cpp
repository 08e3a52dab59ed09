// Point-to-point selection in bulk: the members of groups (with their nested
// groups), the objects of a class selection, the holes of picked faces, and
// the minimum and maximum hole diameter that filter the face holes.
#include "ui_p2p_groups.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/cam/ptp.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/groups.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/counted_text.hpp"
#include "platform/guards.hpp"
#include "ui_p2p_text.hpp"

namespace {

using namespace p2p_menu;

// Selection type flags.
constexpr int kPointsBit = 0x04;
constexpr int kSheetHoleBit = 0x20;

// The group walk: groups still to walk, members read at a time.
constexpr std::size_t kGroupStack = 514;
constexpr int kMemberBatch = 100;
// Results of the walk without a user.
constexpr int kNoPointAdded = 769;
constexpr int kGroupsNotWalked = 770;

constexpr int kPicked = LEGACY_PICK_GIVEN;  // 5: an object was picked
constexpr int kMinimumItem = 6;
constexpr int kMaximumItem = 7;
constexpr int kMinimum = 1;
constexpr int kMaximum = 2;

bool non_interactive() { return acom().non_interactive != 0; }

int current_set() { return pt2ptt().current_set; }

// An entry for the current parameter set, filled from an object; false when
// the object does not make one.
struct Entry {
  tag_t tag = NULL_TAG;
  int data[PTP_HOLE_INTS] = {};
  double reals[PTP_HOLE_REALS] = {};

  explicit Entry(tag_t object) : tag(object) {
    const int set = current_set();
    ptpiniholedata(&set, data, reals);
  }
  bool from_point() { return pti200(&tag, data, reals) == 1; }
  // An arc is used only when the core counts it as a hole.
  bool from_arc() { return pti201(&tag, data, reals) == 1 && pti205(&tag) == 1; }
  bool from_hole() { return ptphole(&tag, data, reals) == 1; }
  // Appends the entry unless the same hole is listed; true when appended.
  bool append() {
    if (ptpsameholeselected(&tag, reals) == 1) return false;
    ptpappendnode(&tag, data, reals);
    return true;
  }
};

// "Unprocessed Grps 000" with the count right-aligned in its last three
// characters; a count beyond them shows as 999, the most they hold.
std::string unprocessed_message(int count) {
  std::string digits = std::to_string(std::clamp(count, 0, 999));
  digits.insert(0, 3 - digits.size(), ' ');
  std::string text = word("Unprocessed Grps 000");
  if (text.size() >= 3) text.replace(text.size() - 3, 3, digits);
  return text;
}

// One walk of pti166. Each group is walked at most once, so groups that hold
// each other end the walk; groups met again are skipped.
class GroupWalk {
 public:
  explicit GroupWalk(int type_flags) : flags_(type_flags) {}

  void run(tag_t top) {
    seen_.insert(top);
    for (tag_t group = top;;) {
      walk(group);
      if (stack_.empty()) break;
      group = stack_.back();
      stack_.pop_back();
    }
  }
  int not_walked() const { return not_walked_; }

 private:
  void walk(tag_t group) {
    int count = 0;
    es1530(&group, &count);
    std::vector<tag_t> batch(kMemberBatch);
    for (int first = 1; first <= count;) {
      int read = 0;
      es1510(&group, &first, &kMemberBatch, batch.data(), &read);
      if (read <= 0) break;
      for (int i = 0; i < read; ++i) member(batch[static_cast<std::size_t>(i)]);
      first += read;
    }
  }

  void member(tag_t tag) {
    int type = 0, subtype = 0;
    rm515(&tag, &type, &subtype);
    Entry entry(tag);
    switch (type) {
      case ENTITY_POINT:
        if ((flags_ & kPointsBit) && entry.from_point()) entry.append();
        break;
      case ENTITY_ARC:
        if ((flags_ & kSheetHoleBit) && entry.from_arc()) entry.append();
        break;
      case ENTITY_GROUP:
        if (!seen_.insert(tag).second) break;
        if (stack_.size() >= kGroupStack)
          ++not_walked_;
        else
          stack_.push_back(tag);
        break;
      default: break;
    }
  }

  int flags_;
  std::vector<tag_t> stack_;
  std::unordered_set<tag_t> seen_;  // walked, waiting or left out
  int not_walked_ = 0;
};

// Ends a selection: what is still highlighted goes.
struct EndSelection {
  ~EndSelection() { gt319(); }
};

// Removes every entry after the first `keep`.
void keep_points(int keep) { pti165(&keep); }

// The tags of the last `count` entries of the list.
std::vector<tag_t> last_tags(int count) {
  std::vector<tag_t> out;
  PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  const int skip = PTPRingCount(ring) - count;
  int i = 0;
  for (PTP_node_s* node = PTPFirstNode(ring); node; node = PTPNextNode(ring, node), ++i) {
    if (i < skip) continue;
    tag_t tag = NULL_TAG;
    PTPGetHoleData(node, &tag, nullptr, nullptr);
    out.push_back(tag);
  }
  return out;
}

// A stored limit as the core's face hole search reads it: 0 or less is no
// limit, which the search takes as a negative value (0 would be a limit).
double search_limit(double stored) { return stored > 0.0 ? stored : -1.0; }

// "Minimum Diameter - %.4F", or "- None" when there is no limit.
std::string diameter_item(int which) {
  const double limit = which == kMaximum ? pt2ptp().max_hole_diameter : pt2ptp().min_hole_diameter;
  const char* head = which == kMaximum ? "Maximum Diameter - " : "Minimum Diameter - ";
  if (limit > 0.0) return fill(std::string(head) + "%.4F", {real4(limit)});
  return fill(std::string(head) + "%C", {word("None")});
}

}  // namespace

void pti166(const tag_t* group, const int* type_flags, int* result) {
  set_answer(result, 0);
  const int before = PTP_ask_num_pts();
  GroupWalk walk(type_flags ? *type_flags : 0);
  walk.run(group ? *group : NULL_TAG);
  if (PTP_ask_num_pts() == before) {
    if (non_interactive()) return set_answer(result, kNoPointAdded);
    show("No Points in Group");
  }
  if (walk.not_walked() > 0) {
    if (non_interactive()) return set_answer(result, kGroupsNotWalked);
    show(unprocessed_message(walk.not_walked()));
  }
}

void p2p_select_groups(const int* type_flags, int* answer) {
  set_answer(answer, kOk);
  EndSelection end_selection;
  // The caller's selection mask comes back on every way out.
  platform::SelectionMaskGuard mask(SEL_ask_mask());
  const int start = PTP_ask_num_pts();
  b120();
  const int group_type = ENTITY_GROUP;
  b123(&group_type);
  const int flags = type_flags ? *type_flags : 0;
  const int mode = 0x204;
  int backs = 0;
  int last_group = 0;  // points the last group added
  for (;;) {
    int picked = 0;
    tag_t group = NULL_TAG;
    b100("Select a Group", &mode, &picked, &group);
    if (picked != kBack) backs = 0;
    if (picked == kPicked) {
      const int before = PTP_ask_num_pts();
      int result = 0;
      pti166(&group, &flags, &result);
      last_group = PTP_ask_num_pts() - before;
      continue;
    }
    if (picked == kCancel) {
      keep_points(start);
      return set_answer(answer, kCancel);
    }
    if (picked == kOk || picked == p2p_menu::kAlternate) return;
    // Back, and any answer above a pick.
    ++backs;
    if (PTP_ask_num_pts() == start) return set_answer(answer, kBack);
    if (backs >= 2) {
      // Twice in a row: everything this pick added goes.
      keep_points(start);
      return set_answer(answer, kBack);
    }
    keep_points(PTP_ask_num_pts() - last_group);
    last_group = 0;
    if (PTP_ask_num_pts() == 0) return set_answer(answer, kBack);
  }
}

void p2p_select_class(int* answer) {
  set_answer(answer, kOk);
  const int start = PTP_ask_num_pts();
  // The class selection's state (held objects and mask) comes back, and is
  // freed, on every way out.
  struct SavedClassSelection {
    int handle = 0;
    SavedClassSelection() {
      const int save = 1;
      int status = 0;
      b1250(&save, &handle, &status);
      // What an outer selection holds is not this selection's.
      b233();
    }
    ~SavedClassSelection() {
      const int restore = 2;
      int status = 0;
      b1250(&restore, &handle, &status);
    }
  } saved;
  const int flags = 0x1004;
  for (;;) {
    int chosen = 0;
    b108("Point-TO-POINT", &flags, &chosen);
    if (chosen == kBack || chosen == kCancel) return set_answer(answer, chosen);
    if (chosen == p2p_menu::kAlternate) continue;
    int count = 0;
    b231(&count);
    if (count <= 0) {
      show("No Object Selected");
      continue;
    }
    for (int i = 0; i < count; ++i) {
      tag_t tag = NULL_TAG;
      b232(&tag);
      Entry entry(tag);
      bool made = false;
      switch (ptpentitytype(&tag)) {
        case PTP_KIND_POINT: made = entry.from_point(); break;
        case PTP_KIND_ARC: made = entry.from_arc(); break;
        case PTP_KIND_HOLE:
        case PTP_KIND_SHEET_HOLE: made = entry.from_hole(); break;
        default: break;
      }
      if (made) entry.append();
      gt310(&tag);
    }
    if (PTP_ask_num_pts() == start) {
      show("No Object Selected");
      continue;
    }
    return;
  }
}

void p2p_select_face_holes(int* answer) {
  set_answer(answer, kOk);
  const C_MSG_PTR title = counted("Select Face");
  const int flags = 0x8004;
  p2p_menu::ItemList items(2);
  items.set(1, diameter_item(kMinimum));
  items.set(2, diameter_item(kMaximum));
  int last_face = 0;  // points the last face added
  for (;;) {
    int chosen = 0;
    tag_t face = NULL_TAG;
    b1070(&title, &flags, items.get(), &chosen, &face);
    switch (chosen) {
      case kPicked: {
        gt310(&face);
        const int set = current_set();
        const double min = search_limit(pt2ptp().min_hole_diameter);
        const double max = search_limit(pt2ptp().max_hole_diameter);
        int added = 0;
        pti196(&face, &set, &min, &max, &added);
        last_face = added;
        if (added <= 0) {
          show("No Valid Holes on Face");
          break;
        }
        for (tag_t tag : last_tags(added)) gt311(&tag);
        break;
      }
      case kBack:
        if (last_face <= 0) return set_answer(answer, kBack);
        for (tag_t tag : last_tags(last_face)) gt310(&tag);
        keep_points(PTP_ask_num_pts() - last_face);
        last_face = 0;
        break;
      case kCancel:
        keep_points(PTP_ask_num_pts() - std::max(last_face, 0));
        return set_answer(answer, kCancel);
      case kOk: return;
      case p2p_menu::kAlternate: break;
      case kMaximumItem: {
        int asked = 0;
        p2p_ask_diameter_limit(&kMaximum, &asked);
        if (asked == kOk) items.set(2, diameter_item(kMaximum));
        break;
      }
      case kMinimumItem:
      default: {  // and any answer outside the menu
        int asked = 0;
        p2p_ask_diameter_limit(&kMinimum, &asked);
        if (asked == kOk) {
          items.set(1, diameter_item(kMinimum));
          items.set(2, diameter_item(kMaximum));
        }
        break;
      }
    }
  }
}

void p2p_ask_diameter_limit(const int* which, int* answer) {
  set_answer(answer, kOk);
  const bool maximum = which && *which == kMaximum;
  if (!which || (*which != kMinimum && !maximum)) return set_answer(answer, kBack);
  double& limit = maximum ? pt2ptp().max_hole_diameter : pt2ptp().min_hole_diameter;
  const C_MSG_PTR title = counted(maximum ? "Specify Maximum Diameter**Set to None"
                                          : "Specify Minimum Diameter**Set to None");
  const C_LIST labels = platform::list_of("Diameter*");
  const int flags = 2;
  for (;;) {
    // The field starts from the stored limit; what is typed is stored only
    // when it is valid.
    double value = limit;
    int entered = 0;
    gt107(&title, &labels, &flags, &entered, &value);
    if (entered == kBack || entered == kCancel) return set_answer(answer, entered);
    if (entered == kOk || entered == kEntered) {
      if (value < 0.0) {
        show("Diameter Cannot Be Negative");
        continue;
      }
      limit = value;
      return;
    }
    limit = 0.0;  // "Set to None", and any other answer
    return;
  }
}
