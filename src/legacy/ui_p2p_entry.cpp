// The entry menus of a point-to-point parameter set. Each edits one item of
// the current set in place; rejected values are reported and asked again,
// nothing is stored until a value passes.
#include "ui_p2p_entry.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "legacy/ui_legacy_ask.hpp"
#include "platform/counted_text.hpp"
#include "ui_p2p_text.hpp"

namespace {

using namespace p2p_menu;

// The value of acom().units that selects the inch words; any other value gives the metric ones.
constexpr int kInch = 2;

// Shows a refusal: the signal first where the menu asks for it.
void refuse(std::string_view message, bool signal) {
  if (signal)
    signal_and_show(message);
  else
    show(message);
}

C_LIST labels(std::string_view entries) { return platform::list_of(entries); }

// The caller's title, translated line by line.
std::string caller_title(const C_MSG_PTR* title) {
  // nat100 gets the address of a local counted text, so it is not handed the caller's own title.
  C_MSG_PTR t = counted(p2p_menu::text_of(title));
  nat100(&t);
  return p2p_menu::text_of(&t);
}

// One real value under a title, edited in place: the entry's answer.
int ask_real(const C_MSG_PTR* title, std::string_view label, int flags, double* value) {
  // Each entry of a list text is closed by "*", so a bare label has to get one here.
  const C_LIST fields = labels(std::string(label) + "*");
  int answer = kOk;
  gt118(title, &fields, &flags, &answer, value);
  return answer;
}

// Same entry for a plain text title: the counted title is a local that lives until the entry has
// returned.
int ask_real(std::string_view title, std::string_view label, int flags, double* value) {
  const C_MSG_PTR t = counted(title);
  return ask_real(&t, label, flags, value);
}

// A value of 0 or more under the caller's title: the CAM number and the
// Rtrcto distance. A negative value is refused as "Invalid <what> Value".
template <class T>
void ask_not_negative(const C_MSG_PTR* title, std::string_view what, T& stored, int* answer) {
  const C_LIST fields = labels(std::string(what) + "*");
  const int flags = 0x8000;
  while (true) {
    // Every round edits a fresh copy of the stored value. A refused, cancelled or abandoned entry
    // therefore leaves the set as it was, and after a refusal the user sees the stored value
    // again, not the rejected one.
    T value = stored;
    int a = kOk;
    // The field's type picks the integer or the real entry at compile time, because each entry
    // writes through a pointer of its own type.
    if constexpr (std::is_same_v<T, int>)
      gt116(title, &fields, &flags, &a, &value);
    else
      gt118(title, &fields, &flags, &a, &value);
    if (a == kBack || a == kCancel) {
      *answer = a;
      return;
    }
    if (a == kAlternate) continue;
    // Zero passes. With "CAM" as the word, an entry of -3 shows "Invalid CAM Value" and the loop
    // asks again.
    if (value < 0) {
      refuse(fill("Invalid %C Value", {word(what)}), true);
      continue;
    }
    stored = value;
    *answer = kOk;
    return;
  }
}

// Leaves the comparison with 0 to h805. The increment and step menus use the result to decide
// between type 0 (none) and type 1.
bool p2p_is_zero(double value) {
  const double zero = 0.0;
  int equal = 0;
  h805(&value, &zero, &equal);
  return equal == 1;
}

// The unit word of a feed unit mode: per minute for 1, per revolution otherwise.
std::string feed_unit_word(int mode) {
  // Units 2 with mode 1 give "IPM"; the same units with mode 2 give "IPR".
  const bool inch = acom().units == kInch;
  if (mode == 1) return inch ? "IPM" : "MMPM";
  return inch ? "IPR" : "MMPR";
}

// The variable increments of set index `set` in the increment table: kBack
// back to the increment menu, kCancel, or kOk with the values stored. Each
// refused table starts again from the stored values.
int variable_increments(int set) {
  constexpr int kIncrements = 7, kRepeats = 6;
  // Status of the increment table.
  constexpr int kTableOk = 1, kTableBack = 2;
  pt2ptp_s& p = pt2ptp();
  const C_MSG_PTR title = counted("Variable Increments");
  while (true) {
    // The table edits these local copies, refilled from the set in each round, so neither a
    // refusal nor Back touches the stored increments.
    std::array<double, kIncrements> increments{};
    std::array<int, kRepeats> repeats{};
    std::copy_n(p.step_values[set], kIncrements, increments.begin());
    std::copy_n(p.repeat_counts[set], kRepeats, repeats.begin());
    int status = kTableOk;
    legacy_ask_increments(&title, &kIncrements, increments.data(), &kRepeats, repeats.data(), &status);
    if (status == kTableBack) return kBack;
    // Any status other than OK and Back counts as a cancel.
    if (status != kTableOk) return kCancel;
    const char* refusal = nullptr;
    // The first rule that fails names the refusal. The first increment and the first repeat must
    // be above 0, while later ones may be 0: increments 0.5, 0, 0... with repeats 2, 0, 0... pass,
    // but a leading 0 is refused.
    if (!(increments[0] > 0))
      refusal = "1St Incr Must Be Positive";
    else if (!(repeats[0] > 0))
      refusal = "1St Repeat Must Be Positive";
    else if (std::any_of(increments.begin() + 1, increments.end(), [](double v) { return v < 0; }))
      refusal = "Incr Cannot Be Negative";
    else if (std::any_of(repeats.begin() + 1, repeats.end(), [](int v) { return v < 0; }))
      refusal = "Repeat Cannot Be Negative";
    if (refusal) {
      refuse(refusal, true);
      continue;
    }
    // Type and values are written together, after all checks. step_values is also the store of
    // p2p_ask_step_values, which marks the same set as type 0 or 1, so whichever menu is accepted
    // last replaces the other's values.
    p.increment_type[set] = 2;
    std::copy(increments.begin(), increments.end(), p.step_values[set]);
    std::copy(repeats.begin(), repeats.end(), p.repeat_counts[set]);
    return kOk;
  }
}

}  // namespace

// Asks how the depth of the current set is given, and for the tip and shoulder choices the depth
// itself. The answer is preset to OK, so the paths that store a choice simply return.
void p2p_ask_depth(const C_MSG_PTR* title, int* answer) {
  if (!answer) return;
  *answer = kOk;
  // A negative index means there is no current set. The menu then answers Back at once, before any
  // per-set array is indexed.
  const int set = p2p_menu::current_set_index();
  if (set < 0) {
    *answer = kBack;
    return;
  }
  pt2ptp_s& p = pt2ptp();
  const C_MSG_PTR menu_title = counted(fill("Cycle %C*%C", {word("Depth"), caller_title(title)}));
  const C_LIST choices = labels(
      "Model Depth*Tool Tip Depth*Tool Shoulder Depth*To Bottom Surface*Thru Bottom Surface*To Selected Points*");
  // The choices that set a type without a value, and the two entries of a value.
  constexpr int kTip = kFirstEntry + 1, kShoulder = kFirstEntry + 2;
  const int flags = 0x8000;
  while (true) {
    // Types count from 0 and menu entries from 1: type 3 opens the menu on entry 4, "To Bottom
    // Surface".
    const int default_entry = p.depth_type[set] + 1;
    int a = kOk;
    gt101(&menu_title, &choices, &default_entry, &flags, &a);
    if (a == kBack || a == kCancel) {
      *answer = a;
      return;
    }
    if (a == kOk || a == kAlternate) continue;
    if (a == kTip || a == kShoulder) {
      const bool tip = a == kTip;
      // Starting with the alternate answer forces the first pass of the loop; the same answer from
      // the entry asks again.
      int entry = kAlternate;
      while (entry == kAlternate)
        entry = ask_real(tip ? "Tool Tip Depth" : "Tool Shoulder Depth", "Depth", 0, &p.depth_value[set]);
      if (entry == kBack) continue;
      if (entry == kCancel) {
        *answer = kCancel;
        return;
      }
      // The type changes only once the value entry is accepted; after Back the menu still opens on
      // the old type.
      p.depth_type[set] = tip ? 1 : 2;
      return;
    }
    // Model depth and the three surface depths (types 3, 4, 5) have no value.
    const int type = a >= kFirstEntry + 3 && a <= kFirstEntry + 5 ? a - kFirstEntry : 0;
    // The fifth entry, kFirstEntry + 4, gives type 4, "Thru Bottom Surface". Model depth, and any
    // answer outside the menu, give 0.
    p.depth_type[set] = type;
    // Clears a tip or shoulder depth entered earlier, which would otherwise stay beside a type
    // that has no value.
    p.depth_value[set] = 0.0;
    return;
  }
}

// Asks the countersink diameter of the current set. It is kept in depth_value, the field
// p2p_ask_depth also writes, so a set holds one or the other. Answers other than Back and Cancel
// are reported as OK.
void p2p_ask_csink_diameter(const C_MSG_PTR* title, int* answer) {
  if (!answer) return;
  *answer = kOk;
  const int set = p2p_menu::current_set_index();
  if (set < 0) {
    *answer = kBack;
    return;
  }
  const int a = ask_real(title, fill("Csink %C", {word("Diameter")}), 0x8000, &pt2ptp().depth_value[set]);
  *answer = a == kBack || a == kCancel ? a : kOk;
}

void p2p_ask_feedrate(const C_MSG_PTR* title, int* answer) {
  if (!answer) return;
  *answer = kOk;
  const int set = p2p_menu::current_set_index();
  if (set < 0) {
    *answer = kBack;
    return;
  }
  pt2ptp_s& p = pt2ptp();
  // The entry edits the stored rate in place, so the old rate is kept here to put back after a
  // refusal.
  const double kept_rate = p.feed_rate[set];
  // Any stored unit other than 2 is shown as per minute.
  int shown = p.feed_unit[set] == 2 ? 2 : 1;
  const std::string head = caller_title(title);
  const int flags = 0x8002;
  while (true) {
    // Switching units swaps only the words: the number is not converted, and feed_unit is written
    // only when the entry is accepted.
    const int other = shown == 1 ? 2 : 1;
    const C_MSG_PTR menu_title =
        counted(fill("Cycle %C*%C*", {word("Feedrate"), head}) + fill("Change Units to %C", {feed_unit_word(other)}));
    const C_LIST fields = labels(feed_unit_word(shown) + "*");
    int a = kOk;
    gt118(&menu_title, &fields, &flags, &a, &p.feed_rate[set]);
    if (a == kBack || a == kCancel) {
      *answer = a;
      return;
    }
    if (a == kOk || a == kEntered) {
      if (p.feed_rate[set] < 0) {
        refuse("Negative Feed Rate Not Allowed", false);
        // With 10 stored and -5 typed, the next round shows 10 again.
        p.feed_rate[set] = kept_rate;
        continue;
      }
      p.feed_unit[set] = shown;
      return;
    }
    shown = other;  // 4 and any answer above 5 switch the unit shown
  }
}

// Asks the dwell of the current set, stored as a flag, a unit and a value: flag 0 is off, flag 1
// with unit 0 is "On" without a value, unit 1 is seconds and unit 2 revolutions.
void p2p_ask_dwell(const C_MSG_PTR* title, const int* cycle_type, int* answer) {
  if (!answer) return;
  *answer = kOk;
  const int set = p2p_menu::current_set_index();
  if (set < 0) {
    *answer = kBack;
    return;
  }
  pt2ptp_s& p = pt2ptp();
  // Cycle types 3 and up have "On" without a value; 1 and 2 (and 2 for BCL
  // and ISO sources) do not.
  const bool with_on = cycle_type && *cycle_type >= 3;
  const C_MSG_PTR menu_title = counted(fill("Cycle Dwell*%C", {caller_title(title)}));
  constexpr int kOff = kFirstEntry, kOn = kFirstEntry + 1, kSeconds = kFirstEntry + 2, kRevolutions = kFirstEntry + 3;
  const int flags = 0x8000;
  while (true) {
    // The list is rebuilt from the set in every round; a value is shown beside its unit only while
    // the dwell is on.
    const bool on = p.dwell_flag[set] != 0;
    const bool in_seconds = on && p.dwell_unit[set] == 1;
    const bool in_revolutions = on && p.dwell_unit[set] == 2;
    p2p_menu::ItemList items;
    // The places shift with the "On" item: Seconds and Revolutions are 3 and 4 with it, 2 and 3
    // without it.
    int slot = 1;
    items.set(slot++, word("Off"));
    if (with_on) items.set(slot++, word("On"));
    items.set(slot++, in_seconds ? fill("Seconds     - %.4F", {p2p_menu::real4(p.dwell_value[set])}) : word("Seconds"));
    items.set(slot,
              in_revolutions ? fill("Revolutions - %.4F", {p2p_menu::real4(p.dwell_value[set])}) : word("Revolutions"));
    // slot still holds the place of Revolutions, the last item, so slot - 1 is Seconds in both
    // lists. A stored "On" that the shorter list cannot show falls back to entry 1.
    int default_entry = 1;
    if (in_seconds)
      default_entry = slot - 1;
    else if (in_revolutions)
      default_entry = slot;
    else if (with_on && on)
      default_entry = 2;
    int a = kOk;
    gt151(&menu_title, items.get(), &default_entry, &flags, &a);
    // Without "On", Seconds comes back as kFirstEntry + 1 and must become kFirstEntry + 2 to match
    // kSeconds. Off stays as it is, and so do the answers below it.
    if (!with_on && a > kOff) ++a;  // the three-item list means the same as the four-item one
    if (a == kBack || a == kCancel) {
      *answer = a;
      return;
    }
    if (a == kOff) {
      // Only the flag is cleared. Unit and value stay, so choosing the same unit later starts from
      // the old value.
      p.dwell_flag[set] = 0;
      return;
    }
    if (a == kOn) {
      p.dwell_flag[set] = 1;
      // Unit 0 marks a dwell without a value; a later choice of Seconds or Revolutions then starts
      // from 0.
      p.dwell_unit[set] = 0;
      return;
    }
    if (a != kSeconds && a != kRevolutions) return;  // nothing changed
    const int unit = a == kSeconds ? 1 : 2;
    const char* label = unit == 1 ? "Seconds" : "Revolutions";
    // A value is offered only for the unit it was entered in: with 2.5 seconds stored, Revolutions
    // starts from 0.
    const double start = p.dwell_unit[set] == unit ? p.dwell_value[set] : 0.0;
    const std::string entry_title = fill("Enter %C Value", {word("Dwell")});
    bool back_to_menu = false;
    while (true) {
      double value = start;
      const int e = ask_real(entry_title, label, 0x8000, &value);
      if (e == kBack) {
        back_to_menu = true;
        break;
      }
      if (e == kCancel) {
        *answer = kCancel;
        return;
      }
      if (e == kAlternate) continue;
      if (value < 0) {
        refuse("Value Cannot Be Negative", false);
        continue;
      }
      p.dwell_flag[set] = 1;
      p.dwell_unit[set] = unit;
      p.dwell_value[set] = value;
      return;
    }
    if (back_to_menu) continue;
  }
}

// Asks the increment type of the current set: 0 none, 1 constant, 2 variable. Back from either
// value input returns to this menu instead of leaving it.
void p2p_ask_increment(const C_MSG_PTR* title, int* answer) {
  if (!answer) return;
  *answer = kOk;
  const int set = p2p_menu::current_set_index();
  if (set < 0) {
    *answer = kBack;
    return;
  }
  pt2ptp_s& p = pt2ptp();
  const C_MSG_PTR head = counted("Increment");
  C_MSG_PTR menu_title = head;
  fe299(&head, title, &menu_title);
  const C_LIST choices = labels("None*Constant*Variable*");
  constexpr int kNone = kFirstEntry, kConstant = kFirstEntry + 1, kVariable = kFirstEntry + 2;
  const int flags = 0;
  while (true) {
    const int default_entry = p.increment_type[set] + 1;
    int a = kOk;
    gt101(&menu_title, &choices, &default_entry, &flags, &a);
    if (a == kBack || a == kCancel) {
      *answer = a;
      return;
    }
    if (a == kNone) {
      // Only the type changes; the constant and the variable values stay stored.
      p.increment_type[set] = 0;
      return;
    }
    if (a == kVariable) {
      const int v = variable_increments(set);
      if (v == kBack) continue;
      *answer = v;
      return;
    }
    if (a != kConstant) return;
    bool back_to_menu = false;
    while (true) {
      // A local copy, so that Back, Cancel or a refusal leaves the stored constant as it was.
      double value = p.constant_increment[set];
      const int e = ask_real("Enter Value", "Increment", 0, &value);
      if (e == kBack) {
        back_to_menu = true;
        break;
      }
      if (e == kCancel) {
        *answer = kCancel;
        return;
      }
      // A negative value that h805 still takes as equal to 0 is not refused; it is stored with
      // type 0.
      if (value < 0 && !p2p_is_zero(value)) {
        refuse("Incr Cannot Be Negative", true);
        continue;
      }
      // An increment of 0 means none.
      p.increment_type[set] = p2p_is_zero(value) ? 0 : 1;
      p.constant_increment[set] = value;
      return;
    }
    if (back_to_menu) continue;
  }
}

void p2p_ask_entrance_diameter(const C_MSG_PTR* title, int* answer) {
  if (!answer) return;
  *answer = kOk;
  const int set = p2p_menu::current_set_index();
  if (set < 0) {
    *answer = kBack;
    return;
  }
  while (true) {
    // The stored diameter is edited in place. The alternate answer asks again, OK and a given
    // value are reported as OK, and anything else except Cancel as Back.
    const int a = ask_real(title, "Entr Diam", 0, &pt2ptp().entrance_diameter[set]);
    if (a == kAlternate) continue;
    *answer = a == kCancel ? kCancel : (a == kOk || a == kEntered) ? kOk : kBack;
    return;
  }
}

void p2p_ask_step_values(const C_MSG_PTR* title, int* answer) {
  if (!answer) return;
  *answer = kOk;
  const int set = p2p_menu::current_set_index();
  if (set < 0) {
    *answer = kBack;
    return;
  }
  pt2ptp_s& p = pt2ptp();
  std::string fields;
  // The CL type decides how many fields are shown: two for 1, one for 2 and seven for any other.
  switch (clsave().cl_type) {
    case 1:
      fields = "##27Step*Step Clear*";
      break;
    case 2:
      fields = "##27Step*";
      break;
    default:
      for (int k = 1; k <= 7; ++k) fields += fill("Step #%I", {std::to_string(k)}) + "*";
  }
  const C_LIST field_list = labels(fields);
  // Sized for the longest list whatever the number of fields shown. A set of type 0 starts from
  // zeros even if old step values are still stored.
  std::array<double, 7> values{};
  if (p.increment_type[set] != 0) std::copy_n(p.step_values[set], 7, values.begin());
  const int flags = 0x8000;
  int a = kOk;
  gt118(title, &field_list, &flags, &a, values.data());
  if (a == kBack || a == kCancel) {
    *answer = a;
    return;
  }
  if (a != kOk && a != kEntered) return;  // nothing stored
  // Values whose first is 0 are kept, but the set counts as undefined.
  p.increment_type[set] = p2p_is_zero(values[0]) ? 0 : 1;
  // All seven values are written, including those that had no field: they go back as loaded, or as
  // 0 if the set was of type 0.
  std::copy(values.begin(), values.end(), p.step_values[set]);
}

// Asks the spindle orientation for cycle types 11 and 12; any other type, or none, answers Back.
// Unlike the other items, the flag and value are not indexed by set, so no current set is needed.
void p2p_ask_orientation(const int* cycle_type, int* answer) {
  if (!answer) return;
  *answer = kOk;
  if (!cycle_type || (*cycle_type != 11 && *cycle_type != 12)) {
    *answer = kBack;
    return;
  }
  pt2ptp_s& p = pt2ptp();
  const char* head = *cycle_type == 11 ? "Cycle/Bore,Nodrag*%C" : "Cycle/Bore,Back*%C";
  const C_MSG_PTR menu_title = counted(fill(head, {word("Orientation Value")}));
  const C_LIST choices = labels("None*Specify*");
  constexpr int kNone = kFirstEntry, kSpecify = kFirstEntry + 1;
  const int flags = 0x8000;
  while (true) {
    const int default_entry = p.orientation_flag + 1;
    int a = kOk;
    gt101(&menu_title, &choices, &default_entry, &flags, &a);
    *answer = a;
    if (a == kNone) {
      p.orientation_flag = 0;
      return;
    }
    if (a != kSpecify) return;
    p.orientation_flag = 1;
    const int e = ask_real("Enter Value", "Orientation", 0, &p.orientation_value);
    // Back and the alternate answer return to the None/Specify menu instead of repeating the
    // entry.
    if (e == kBack || e == kAlternate) continue;
    *answer = e;
    return;
  }
}

void p2p_ask_cam_number(const C_MSG_PTR* title, int* answer) {
  if (!answer) return;
  *answer = kOk;
  const int set = p2p_menu::current_set_index();
  if (set < 0) {
    *answer = kBack;
    return;
  }
  // Passed by reference: the helper writes the field only after a value of 0 or more is accepted,
  // and the field's type selects the entry used.
  ask_not_negative(title, "CAM", pt2ptp().cam_number[set], answer);
}

void p2p_ask_rtrcto_distance(const C_MSG_PTR* title, int* answer) {
  if (!answer) return;
  *answer = kOk;
  const int set = p2p_menu::current_set_index();
  if (set < 0) {
    *answer = kBack;
    return;
  }
  // The word serves both as the field label and in the refusal, "Invalid Rtrcto Value".
  ask_not_negative(title, "Rtrcto", pt2ptp().rtrcto_value[set], answer);
}
