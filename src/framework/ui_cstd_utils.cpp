/*
 * Checks the item list of a customized dialog for misplaced or unbalanced layout markers, copies
 * and deletes such lists, fills centred layout entries, and scrolls a list box to its selection.
 * The checks turn an array and a count into a span, walk it, show one message when they find a
 * problem and return a status code. The four paired-marker checks share one walker and differ only
 * in the constant table they pass; the remaining checks have walks of their own. No state is kept
 * between calls, so the checks do not depend on each other's order.
 */
#include "framework/ui_cstd_utils.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <span>

#include "host/cam/items_list.hpp"
#include "host/error.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"

namespace {

using ItemSpan = std::span<const CAM_item_id_s>;

// The list as a span; a null array or a count below 1 gives an empty list.
ItemSpan item_span(const CAM_item_id_s* items, int count) {
  // The test must come before the cast below: a count of -1 converted to size_t would become a
  // huge length, and the walks would run far past the array.
  if (!items || count <= 0) return {};
  return {items, static_cast<std::size_t>(count)};
}

// ---- paired start/end markers ---------------------------------------------------

// One kind of paired layout marker with its messages and result values. A
// second start before the end is reported with the nested message when the
// pair has one, otherwise as a start that lacks its end.
struct MarkerPair {
  // The two ids must differ, because the walker tests for the start id first and would never count
  // an end that shares it.
  int start_id;
  int end_id;
  const char* title;
  const char* missing_end_text;
  const char* missing_start_text;
  // Also selects the kind of dialog: with a nested title the second start raises a warning,
  // without one it raises the missing-end error. The returned value is missing_end either way.
  const char* nested_title;  // null: a second start counts as a missing end
  const char* nested_text;
  // Result values are held as plain int so that one walker can serve four different status enums;
  // each public check casts the number back to its own enum. A table must therefore take its four
  // results from the enum of the check that uses it.
  int none;
  int missing_end;
  int missing_start;
  int valid;
};

constexpr MarkerPair kScrollPair{
    UI_CSTD_ITEM_START_SCROLL,
    UI_CSTD_ITEM_END_SCROLL,
    "Scrolled Window Item",
    "The customized dialog is missing\na corresponding \"End Scroll\" item for\na \"Start Scroll\" item.",
    "The customized dialog is missing\na corresponding \"Start Scroll\" item\nfor a \"End Scroll\" item.",
    nullptr,
    nullptr,
    UI_CSTD_SCROLL_ITEM_NONE,
    UI_CSTD_SCROLL_ITEM_MISSING_END,
    UI_CSTD_SCROLL_ITEM_MISSING_START,
    UI_CSTD_SCROLL_ITEM_VALID,
};

constexpr MarkerPair kGroupPair{
    UI_CSTD_ITEM_START_GROUP,
    UI_CSTD_ITEM_END_GROUP,
    "Group Area Item",
    "The customized dialog is missing\na corresponding \"End Group\" item for\na \"Start Group\" item.",
    "The customized dialog is missing\na corresponding \"Start Group\" item\nfor a \"End Group\" item.",
    nullptr,
    nullptr,
    UI_CSTD_GROUP_ITEM_NONE,
    UI_CSTD_GROUP_ITEM_MISSING_END,
    UI_CSTD_GROUP_ITEM_MISSING_START,
    UI_CSTD_GROUP_ITEM_VALID,
};

// The only pair with a nested message, so Start Page, Start Page is reported as nested pages and
// not as a page that lacks its end.
constexpr MarkerPair kPagePair{
    UI_CSTD_ITEM_START_PAGE,
    UI_CSTD_ITEM_END_PAGE,
    "Property Page Items",
    "The customized dialog is missing\na corresponding \"End Page\" item for\na \"Start Page\" item.",
    "The customized dialog is missing\na corresponding \"Start Page\" item\nfor a \"End Page\" item.",
    "Nested Property Pages",
    "The customized dialog contains nested\nproperty pages. This is not supported.\n\nPlease make sure that between a "
    "pair of\n\"Start Page\" and \"End Page\" items\nno other pair of the same type is placed.",
    UI_CSTD_PAGE_ITEM_NONE,
    UI_CSTD_PAGE_ITEM_MISSING_END,
    UI_CSTD_PAGE_ITEM_MISSING_START,
    UI_CSTD_PAGE_ITEM_VALID,
};

constexpr MarkerPair kMoreLessPair{
    UI_CSTD_ITEM_START_MORE_LESS,
    UI_CSTD_ITEM_END_MORE_LESS,
    "More/Less Item",
    "The customized dialog is missing\na corresponding \"End More/Less\" item for\na \"Start More/Less\" item.",
    "The customized dialog is missing\na corresponding \"Start More/Less\" item\nfor a \"End More/Less\" item.",
    nullptr,
    nullptr,
    UI_CSTD_MORE_LESS_ITEM_NONE,
    UI_CSTD_MORE_LESS_ITEM_MISSING_END,
    UI_CSTD_MORE_LESS_ITEM_MISSING_START,
    UI_CSTD_MORE_LESS_ITEM_VALID,
};

int report_missing_end(const MarkerPair& pair) {
  mtErrorDialog(pair.title, {pair.missing_end_text});
  return pair.missing_end;
}

// Walks the list with a balance of starts over ends: pairs may not nest in
// themselves, and every start needs its end.
int check_marker_pair(const MarkerPair& pair, ItemSpan items) {
  // Between items the balance is 0 or 1, because reaching -1 or 2 returns at once. That is why
  // single equality tests are enough below.
  int balance = 0;
  bool seen = false;
  for (const CAM_item_id_s& item : items) {
    if (item.id == pair.start_id) {
      ++balance;
      seen = true;
    } else if (item.id == pair.end_id) {
      --balance;
      seen = true;
    } else {
      continue;
    }
    // Tested after each marker and not only at the end of the list: End, Start sums to 0 and would
    // pass a final test, although the end comes before its start.
    if (balance == -1) {
      mtErrorDialog(pair.title, {pair.missing_start_text});
      return pair.missing_start;
    }
    // Start, Start reaches 2 at the second start, so the walk stops there even if two ends follow
    // later.
    if (balance == 2) {
      if (!pair.nested_title) return report_missing_end(pair);
      mtWarningDialog(pair.nested_title, {pair.nested_text});
      return pair.missing_end;
    }
  }
  if (balance == 1) return report_missing_end(pair);
  // A balance of 0 has two meanings, a list without these markers and a list whose pairs all
  // close; the flag tells them apart.
  return seen ? pair.valid : pair.none;
}

// ---- crossed grouping pairs ------------------------------------------------------

struct EndMarker {
  int end_id;
  // Always two slots, so the search needs no separate length. An end with a single start id
  // repeats it, which keeps an unset slot from matching some other id.
  std::array<int, 2> starts;  // start ids this end closes (repeated when only one)
};

// A new grouping kind needs its start here and its end in kGroupingEnds. With only the start
// listed, its end would be skipped and the start would stay open until another kind's end is
// compared with it.
constexpr std::array kGroupingStarts{UI_CSTD_ITEM_START_SCROLL,     UI_CSTD_ITEM_START_GROUP,
                                     UI_CSTD_ITEM_START_PAGE,       UI_CSTD_ITEM_START_MORE_LESS,
                                     UI_CSTD_ITEM_START_COLLAPSIBLE, UI_CSTD_ITEM_START_COLLAPSIBLE_2};

constexpr std::array kGroupingEnds{
    EndMarker{UI_CSTD_ITEM_END_SCROLL, {UI_CSTD_ITEM_START_SCROLL, UI_CSTD_ITEM_START_SCROLL}},
    EndMarker{UI_CSTD_ITEM_END_GROUP, {UI_CSTD_ITEM_START_GROUP, UI_CSTD_ITEM_START_GROUP}},
    EndMarker{UI_CSTD_ITEM_END_PAGE, {UI_CSTD_ITEM_START_PAGE, UI_CSTD_ITEM_START_PAGE}},
    EndMarker{UI_CSTD_ITEM_END_MORE_LESS, {UI_CSTD_ITEM_START_MORE_LESS, UI_CSTD_ITEM_START_MORE_LESS}},
    EndMarker{UI_CSTD_ITEM_END_COLLAPSIBLE, {UI_CSTD_ITEM_START_COLLAPSIBLE, UI_CSTD_ITEM_START_COLLAPSIBLE_2}},
};

// Must differ from each id in kGroupingStarts, otherwise an open start of that id would look like
// no open start at all.
constexpr int kNoOpenStart = -1;

constexpr const char* kPlacementTitle = "Customization Item Placement";

// ---- collapsible groups ------------------------------------------------------------

constexpr const char* kCollapsibleTitle = "Collapsible Group Items";

// Positions of open collapsible group starts; starts beyond the capacity are
// not remembered (the caller still counts them in its depth).
class OpenStarts {
 public:
  void push(int position) {
    if (size_ < positions_.size()) positions_[size_++] = position;
  }
  bool empty() const { return size_ == 0; }
  // Needs a non-empty stack: with size_ at 0 the unsigned subtraction wraps round and indexes far
  // outside the array. Callers test empty() first.
  int top() const { return positions_[size_ - 1]; }
  void pop() {
    if (size_ > 0) --size_;
  }

 private:
  // Holds indexes into the item list, not item ids, so that the label of the matching start can be
  // looked up when an end arrives.
  std::array<int, UI_CSTD_kMaxOpenCollapsibleGroups> positions_{};
  std::size_t size_ = 0;
};

// The comparison is bounded by the array size, so a label that fills its array without a
// terminator is still compared within the array.
bool same_label(const CAM_item_id_s& a, const CAM_item_id_s& b) {
  return std::strncmp(a.label, b.label, sizeof a.label) == 0;
}

bool is_page_marker(int id) { return id == UI_CSTD_ITEM_START_PAGE || id == UI_CSTD_ITEM_END_PAGE; }
// Both start variants are closed by the same end id, so the depth count has to treat them alike.
bool is_collapsible_start(int id) {
  return id == UI_CSTD_ITEM_START_COLLAPSIBLE || id == UI_CSTD_ITEM_START_COLLAPSIBLE_2;
}

// ---- copied item lists -------------------------------------------------------------

// ---- centred layout entries --------------------------------------------------------

struct CenterEntry {
  int kind;
  const char* function;     // title of the missing-pool message
  const char* failure_note; // noted when the toolkit raises an error
};

constexpr CenterEntry kCenterLabel{MT_KIND_LABEL, "UI_CSTD_add_center_label",
                                   "UI_CSTD_add_center_label: memory pool error"};
constexpr CenterEntry kCenterPixmap{MT_KIND_PIXMAP, "UI_CSTD_add_center_pixmap",
                                    "UI_CSTD_add_center_pixamp: memory pool error"};

// Fills entries[index] and returns the index for the next entry, so calls can be chained by
// feeding the result back in. With a null dialog or no pool it shows an error and returns the
// index unchanged, which leaves the slot to the next call. The caller must provide an array with
// room at index; no bound is checked here.
int add_center_entry(const CenterEntry& what, UI_CSTD_s* dialog, MT_item_s* entries, const char* text, int index) {
  if (!dialog || !dialog->pool) {
    mtErrorDialog(what.function, {"Memory Pool Error"});
    return index;
  }
  // The first function does the toolkit work. The second runs for a host error, notes the text
  // that belongs to this entry kind and throws the error on, so a failure is not turned into an
  // index here.
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    MT_item_s& entry = entries[index];
    // A null text becomes an empty string, so both branches below work with a valid pointer.
    const char* shown = text ? text : "";
    // A pixmap entry is initialized with empty text and gets its name through the pixmap field;
    // for a label the same string is the entry's text.
    if (what.kind == MT_KIND_PIXMAP) {
      MT_initialize_item(&entry, what.kind, "");
      entry.pixmap = shown;
    } else {
      MT_initialize_item(&entry, what.kind, shown);
    }
    mtVaAddExtendedAttributes(&entry, {{MT_ATTR_CENTER, {}}});
  }, [&](host::Error error) {
    ERROR_note(__FILE__, __LINE__, what.failure_note);
    throw error;
  });
  return index + 1;
}

// ---- list boxes ----------------------------------------------------------------------

struct ListQueryFree {
  // Lets the smart pointer release the query through the toolkit's own function instead of delete.
  // unique_ptr does not call it for a null pointer.
  void operator()(MT_list_query_s* query) const { mtFreeListQuery(query); }
};
using ListQuery = std::unique_ptr<MT_list_query_s, ListQueryFree>;

}  // namespace

// ---------------------------------------------------------------------------
// Checks

UI_CSTD_scroll_item_status_t UI_CSTD_check_scroll_items(const CAM_item_id_s* items, int count) {
  // The cast is valid because the results in kScrollPair come from this same enum. The three
  // checks that follow rely on the same match between table and return type.
  return static_cast<UI_CSTD_scroll_item_status_t>(check_marker_pair(kScrollPair, item_span(items, count)));
}

UI_CSTD_group_item_status_t UI_CSTD_check_group_items(const CAM_item_id_s* items, int count) {
  return static_cast<UI_CSTD_group_item_status_t>(check_marker_pair(kGroupPair, item_span(items, count)));
}

UI_CSTD_tab_page_item_status_t UI_CSTD_check_page_items(const CAM_item_id_s* items, int count) {
  return static_cast<UI_CSTD_tab_page_item_status_t>(check_marker_pair(kPagePair, item_span(items, count)));
}

UI_CSTD_more_less_item_status_t UI_CSTD_check_more_less_items(const CAM_item_id_s* items, int count) {
  return static_cast<UI_CSTD_more_less_item_status_t>(check_marker_pair(kMoreLessPair, item_span(items, count)));
}

// Allows one More/Less start per page, and one in each stretch of items outside the pages.
// More/Less, Start Page, More/Less, End Page is accepted, while two starts with no page marker
// between them are rejected. Only starts are counted; whether they have ends is the business of
// UI_CSTD_check_more_less_items.
UI_CSTD_more_less_item_status_t UI_CSTD_check_more_less_item_count(const CAM_item_id_s* items, int count) {
  // Only chooses the wording of the message and has no influence on the result.
  bool page_seen = false;
  bool area_seen = false;
  for (const CAM_item_id_s& item : item_span(items, count)) {
    switch (item.id) {
      case UI_CSTD_ITEM_START_PAGE:
        page_seen = true;
        // Each page marker begins a new count, so an area before the page is not held against one
        // on it. End Page does the same for items that follow the page.
        area_seen = false;
        break;
      case UI_CSTD_ITEM_END_PAGE:
        area_seen = false;
        break;
      case UI_CSTD_ITEM_START_MORE_LESS:
        if (!area_seen) {
          area_seen = true;
          break;
        }
        mtErrorDialog("More/Less Item",
                      {page_seen ? "The customized dialog contains more than\none \"More/Less\" item on a property "
                                   "page.\nOnly one item of this type per property page\nis supported."
                                 : "The customized dialog contains more than\none \"More/Less\" item. Only one item "
                                   "of\nthis type per dialog is supported."});
        return UI_CSTD_MORE_LESS_ITEM_COUNT_TOO_MANY;
      default:
        break;
    }
  }
  return UI_CSTD_MORE_LESS_ITEM_COUNT_VALID;
}

UI_CSTD_all_para_item_status_t UI_CSTD_check_all_para_item_count(const CAM_item_id_s* items, int count) {
  int found = 0;
  for (const CAM_item_id_s& item : item_span(items, count)) {
    // The short circuit raises the counter only for matching items: the first match makes it 1 and
    // continues, the second makes it 2 and falls through to the message.
    if (item.id != UI_CSTD_ITEM_ALL_PARAMETERS || ++found < 2) continue;
    mtErrorDialog("All other Parameters Item", {"The customized dialog contains more than\none \"All other "
                                                "Parameters\" item. This is\nnot supported."});
    return UI_CSTD_ALL_PARA_ITEM_COUNT_TOO_MANY;
  }
  return UI_CSTD_ALL_PARA_ITEM_COUNT_VALID;
}

// Only the most recent unclosed start is remembered: an end must close it (or
// find none open). Nested pairs close inner first and so always pass; a pair
// ending inside another pair that it did not enclose is reported.
int UI_CSTD_check_nested_items(const CAM_item_id_s* items, int count) {
  // Trace for Start Group, Start Scroll, End Group, End Scroll: the scroll start replaces the
  // group start, End Group then does not match it and sets crossed, and End Scroll matches and
  // clears it. With the two ends swapped, End Scroll clears the start and End Group finds none
  // open, so the list passes.
  int open_start = kNoOpenStart;
  bool crossed = false;
  for (const CAM_item_id_s& item : item_span(items, count)) {
    if (std::ranges::find(kGroupingStarts, item.id) != kGroupingStarts.end()) {
      open_start = item.id;
      continue;
    }
    auto end = std::ranges::find(kGroupingEnds, item.id, &EndMarker::end_id);
    if (end == kGroupingEnds.end()) continue;
    if (open_start == kNoOpenStart || std::ranges::find(end->starts, open_start) != end->starts.end()) {
      open_start = kNoOpenStart;
      continue;
    }
    // The walk goes on and the open start is kept for its own end. Reporting waits until after the
    // loop, so several crossings still give a single warning.
    crossed = true;
  }
  if (!crossed) return UI_CSTD_NESTED_ITEMS_VALID;
  mtWarningDialog(kPlacementTitle, {"The customized dialog contains nested grouping items like\nCollapsible Group, "
                                    "Group Area, Scrolled Window or Property pages.\nThis is not supported."});
  return UI_CSTD_NESTED_ITEMS_CROSSED;
}

// Reports an MCS item between Start Page and End Page, but only if the list begins with a page
// marker and each End Page is the last item or is followed directly by Start Page. Start Page,
// MCS, End Page is reported; the same list with a label after it is not, because the first loop
// returns early.
UI_CSTD_unsupported_item_status_t UI_CSTD_check_unallowed_item_on_page(const CAM_item_id_s* items, int count) {
  ItemSpan list = item_span(items, count);
  // Only lists made of property pages alone are checked.
  if (list.empty() || !is_page_marker(list.front().id)) return UI_CSTD_UNSUPPORTED_ITEM_VALID;
  // Written as i + 1 < size so that each step has a following item to look at; an End Page in last
  // position therefore passes.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    if (list[i].id == UI_CSTD_ITEM_END_PAGE && list[i + 1].id != UI_CSTD_ITEM_START_PAGE)
      return UI_CSTD_UNSUPPORTED_ITEM_VALID;
  }
  bool on_page = false;
  for (const CAM_item_id_s& item : list) {
    if (item.id == UI_CSTD_ITEM_START_PAGE) on_page = true;
    if (item.id == UI_CSTD_ITEM_END_PAGE) on_page = false;
    if (item.id != UI_PARAM_ITEM_MCS || !on_page) continue;
    mtWarningDialog("Customization", {"The customized dialog contains the MCS item\nplaced on a property "
                                      "page.\nThis is not supported."});
    return UI_CSTD_UNSUPPORTED_ITEM_ON_PAGE;
  }
  return UI_CSTD_UNSUPPORTED_ITEM_VALID;
}

// Unlike the marker pairs, collapsible groups may nest. The depth counts starts over ends, while
// the stack of positions lets each end be compared by label with the innermost remembered start.
// The walk stops at the first problem and shows one message for it.
UI_CSTD_cg_item_status_t UI_CSTD_check_collapsible_group_items(const CAM_item_id_s* items, int count) {
  ItemSpan list = item_span(items, count);
  OpenStarts open;
  int depth = 0;
  bool seen = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const CAM_item_id_s& item = list[i];
    // Looks at the depth before this item is counted, so page markers are accepted before and
    // after complete groups but not inside an open one. The result is the missing-end value, since
    // the group is still open at that point.
    if (is_page_marker(item.id) && depth > 0) {
      mtWarningDialog(kCollapsibleTitle, {"The customized dialog contains collapsible groups\nthat contain other "
                                          "grouping items like property pages,\nor groups. This is not "
                                          "supported.\n\n"});
      return UI_CSTD_CG_ITEM_MISSING_END;
    }
    if (is_collapsible_start(item.id)) {
      ++depth;
      seen = true;
      open.push(static_cast<int>(i));
    } else if (item.id == UI_CSTD_ITEM_END_COLLAPSIBLE) {
      --depth;
      seen = true;
      // An end without a remembered start skips the label comparison; a surplus end is then caught
      // by the depth test below.
      if (!open.empty()) {
        // For Start A, Start B, End A the top of the stack is B, the labels differ and the groups
        // are reported as overlapping. Start A, Start B, End B, End A matches each time. The label
        // on an end item must therefore repeat that of its start.
        if (!same_label(item, list[static_cast<std::size_t>(open.top())])) {
          mtWarningDialog(kCollapsibleTitle,
                          {"The customized dialog contains overlapping\ncollapsible groups. This is not "
                           "supported.\n\nMake sure that between a pair of\"Start Collapsible Group\"\nand \"End "
                           "Collapsible Group\" items only completely finished\ncollapsible groups are placed."});
          return UI_CSTD_CG_ITEM_MISSING_END;
        }
        open.pop();
      }
    }
    // Start, End, End takes the depth through 1, 0 and -1 and stops at the second end.
    if (depth == -1) {
      mtErrorDialog(kCollapsibleTitle, {"The customized dialog is missing\na corresponding \"Start Collapsible "
                                        "Group\" item\nfor a \"End Collapsible Group\" item."});
      return UI_CSTD_CG_ITEM_MISSING_START;
    }
  }
  if (depth > 0) {
    mtErrorDialog(kCollapsibleTitle, {"The customized dialog is missing\na corresponding \"End Collapsible Group\" "
                                      "item for\na \"Start Collapsible Group\" item."});
    return UI_CSTD_CG_ITEM_MISSING_END;
  }
  return seen ? UI_CSTD_CG_ITEM_VALID : UI_CSTD_CG_ITEM_NONE;
}

// Property pages must form one block: once an End Page is followed by
// anything but a Start Page, no further page may start.
int UI_CSTD_check_page_outside(const CAM_item_id_s* items, int count) {
  ItemSpan list = item_span(items, count);
  // Once set it stays set. In Start Page, End Page, label, Start Page, End Page it is set at the
  // first End Page, because a label follows, and the second Start Page then sets between. Items
  // before the first page or after the last one leave between false.
  bool pages_ended = false;
  bool between = false;
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    if (list[i].id == UI_CSTD_ITEM_END_PAGE && list[i + 1].id != UI_CSTD_ITEM_START_PAGE) pages_ended = true;
    if (list[i].id == UI_CSTD_ITEM_START_PAGE && pages_ended) between = true;
  }
  if (!between) return UI_CSTD_PAGE_OUTSIDE_VALID;
  mtWarningDialog(kPlacementTitle, {"The customized dialog contains items placed\nbetween property page. This is not "
                                    "supported.\n\nItems can only be placed before or after the\ncomplete set of "
                                    "property pages."});
  return UI_CSTD_PAGE_OUTSIDE_ITEMS_BETWEEN;
}

// ---------------------------------------------------------------------------
// Item lists

CAM_items_list_s* UI_CSTD_copy_dialog_items(CMEM_pool_s* pool, const CAM_items_list_s* list) {
  // The result is null for a missing pool or list and for a failed allocation; an empty source
  // instead gives a record with count 0 and null items. A caller can thus tell failure from an
  // empty list.
  if (!pool || !list) return nullptr;
  ItemSpan source = item_span(list->items, list->count);
  auto* copy = HOST_POOL_NEW(CAM_items_list_s, pool);
  if (!copy) return nullptr;
  // Takes the size of the span and not list->count, so a negative count, or a count that comes
  // with a null array, is stored as 0.
  copy->count = static_cast<int>(source.size());
  copy->items = nullptr;
  if (source.empty()) return copy;
  copy->items = HOST_POOL_NEW_ARRAY(CAM_item_id_s, pool, source.size());
  if (!copy->items) {
    // The record was already allocated, so it is given back to the pool before null is returned;
    // otherwise a half-built copy would stay behind in the pool.
    CMEM_private_free_in_pool(pool, copy);
    return nullptr;
  }
  for (std::size_t i = 0; i < source.size(); ++i) {
    CAM_item_id_s& target = copy->items[i];
    target.id = source[i].id;
    const std::string_view label = CAM_item_label(source[i]);
    // One byte is kept for the terminator, so a label that is too long is cut. With a 10-byte
    // array, a 12-character label would keep its first 9 characters.
    const std::size_t length = std::min(label.size(), sizeof target.label - 1);
    std::memcpy(target.label, label.data(), length);
    target.label[length] = '\0';
  }
  return copy;
}

// Returns null on each path, so the caller can assign the result to its own pointer and not keep a
// stale one. The items pointer has to be read before the record is deleted, as the record must not
// be touched afterwards.
CAM_items_list_s* UI_CSTD_delete_dialog_items(CAM_items_list_s* list) {
  if (!list) return nullptr;
  // The record goes first: a record that no pool holds is refused before its
  // entries are touched.
  CAM_item_id_s* items = list->items;
  CMEM_private_delete_object(list);
  CMEM_private_delete_object(items);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Layout entries

int UI_CSTD_add_center_label(UI_CSTD_s* dialog, MT_item_s* entries, const char* text, int index) {
  return add_center_entry(kCenterLabel, dialog, entries, text, index);
}

int UI_CSTD_add_center_pixmap(UI_CSTD_s* dialog, MT_item_s* entries, const char* pixmap, int index) {
  return add_center_entry(kCenterPixmap, dialog, entries, pixmap, index);
}

// Scrolls the list at the given index so that its selection comes into view, centred where it
// fits. Does nothing without a dialog, a usable query or a selection.
void UI_LBOX_position_list(MT_dialog_s* dialog, int index, int rows, int visible) {
  if (!dialog) return;
  MT_list_query_s* answered = nullptr;
  int status = mtQueryList(dialog, index, &answered);
  // Takes ownership before the status is tested, so a query that was handed out is freed on each
  // way out, including a failed status.
  ListQuery query(answered);
  if (status != 0 || !query || query->selected.empty()) return;
  // If all rows fit there is nothing to scroll. Past this line rows - visible is at least 1, which
  // the clamp below relies on.
  if (visible <= 0 || visible >= rows) return;

  const int first = query->selected.front();
  // Counts from first to last selected row inclusive, with unselected rows between them: rows 7
  // and 12 give 6. This relies on the selection being in ascending order.
  const int span = query->selected.back() - first + 1;
  int top = 0;
  if (query->selected.size() == 1) {
    // Puts the row near the middle: row 50 with 10 visible rows gives top 45.
    top = first - visible / 2;
  } else if (span > visible) {
    // The selection is taller than the window, so its beginning is shown with one row of context
    // above it.
    top = first - 1;
  } else {
    // Splits the spare rows above and below. Rows 50 to 53 with 10 visible give (10 - 4 + 1) / 2 =
    // 3 and top 47; a selection exactly as tall as the window gives 0, so top is its first row.
    top = first - (visible - span + 1) / 2;
  }
  // Keeps the window inside the list. With 20 rows and 10 visible, row 18 gives 13, which is cut
  // to 10, and row 2 gives -3, which is raised to 0.
  top = std::max(std::min(top, rows - visible), 0);
  mtSetListPosition(dialog, index, top);
}
