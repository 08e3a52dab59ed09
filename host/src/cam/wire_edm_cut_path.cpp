// The wire-EDM operation's smooth lead registers, stop point and tabs as
// parameter attributes of the operation (host/cam/wire_edm_cut_path.hpp).
#include "host/cam/wire_edm_cut_path.hpp"

#include <algorithm>

#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "wire_edm_internal.hpp"

namespace {

using ZQS::PARAM;

// Reads and writes the smooth lead, stop, region and tab settings of a wire-EDM operation as
// attributes on it. Single values go through the wedm_att helpers, which answer a fallback for
// other operations and drop writes to them. Tabs are held as six parallel lists in which index k
// describes tab k, while their number comes from a separate count. Reading zips the lists back
// into tabs and fills gaps in short lists with defaults. Writing replaces all six lists but does
// not itself set the count.
template <class T>
T cut_path_at(const std::vector<T>& values, std::size_t k, T fallback) {
  return k < values.size() ? values[k] : fallback;
}

}  // namespace

int WEOP__ask_smooth_lead_in_flag(const PARAM* o) {
  return wedm_att::flag(wedm_att::ask_int(o, WEOP_ATT_SMOOTH_LEAD_IN_FLAG));
}
void WEOP__set_smooth_lead_in_flag(PARAM* o, bool flag) {
  wedm_att::set_int(o, WEOP_ATT_SMOOTH_LEAD_IN_FLAG, flag ? 1 : 0);
}
WEDM_LENGTH_VALUE(smooth_lead_in_distance, WEOP_ATT_SMOOTH_LEADIN_DISTANCE)
int WEOP__ask_smooth_lead_out_flag(const PARAM* o) {
  return wedm_att::flag(wedm_att::ask_int(o, WEOP_ATT_SMOOTH_LEAD_OUT_FLAG));
}
void WEOP__set_smooth_lead_out_flag(PARAM* o, bool flag) {
  wedm_att::set_int(o, WEOP_ATT_SMOOTH_LEAD_OUT_FLAG, flag ? 1 : 0);
}
WEDM_LENGTH_VALUE(smooth_lead_out_distance, WEOP_ATT_SMOOTH_LEADOUT_DISTANCE)

int WEOP__ask_stop_flag(const PARAM* o) { return wedm_att::ask_int(o, WEOP_ATT_STOP_FLAG); }
// The flag is stored as given, not reduced to 0 or 1 as the smooth lead flags are.
void WEOP__set_stop_flag(PARAM* o, int flag) { wedm_att::set_int(o, WEOP_ATT_STOP_FLAG, flag); }
int WEOP__ask_stop_type(const PARAM* o) { return wedm_att::ask_int(o, WEOP_ATT_STOP_TYPE); }
void WEOP__set_stop_type(PARAM* o, int type) {
  // Any other type is dropped without notice and the stored one stays.
  if (type == 0 || type == 1) wedm_att::set_int(o, WEOP_ATT_STOP_TYPE, type);
}
WEDM_LENGTH_VALUE(stop_distance, WEOP_ATT_STOP_DISTANCE)

int WEOP__ask_region_method(const PARAM* o) {
  // An operation that is not wire-EDM answers 1 here, not the usual 0.
  return wedm_att::ask(o, WEOP_ATT_REGION_METHOD, &PARAM::ask_int, 1);
}
void WEOP__set_region_method(PARAM* o, int method) {
  if (method == 0 || method == 1) wedm_att::set_int(o, WEOP_ATT_REGION_METHOD, method);
}

std::vector<WEOP_tab_s> WEOP__ask_tabs(const PARAM* o) {
  std::vector<WEOP_tab_s> tabs;
  const int count = WEOP__ask_num_tabs(o);
  // The list reads below go straight to the operation without the wedm_att check, so a zero count
  // has to end the call here.
  if (count == 0) return tabs;
  const std::vector<ZQS::Tag> starts = o->ask_tag_list(WEOP_ATT_TAB_START_POINTS);
  const std::vector<ZQS::Tag> ends = o->ask_tag_list(WEOP_ATT_TAB_END_POINTS);
  const std::vector<ZQS::Tag> threads = o->ask_tag_list(WEOP_ATT_TAB_THREAD_POINTS);
  const std::vector<int> thread_methods = o->ask_int_list(WEOP_ATT_TAB_THREAD_METHODS);
  const std::vector<double> widths = o->ask_real_list(WEOP_ATT_TAB_WIDTHS);
  const std::vector<int> methods = o->ask_int_list(WEOP_ATT_TAB_METHODS);
  // The arrays bound what a count can name: a count beyond every array
  // adds default tabs only up to the longest array.
  const std::size_t longest = std::max({starts.size(), ends.size(), threads.size(), thread_methods.size(),
                                        widths.size(), methods.size()});
  // With a count of 5 and lists of 3 and 2 entries, n is 3 and the third tab takes defaults from
  // the shorter list.
  const std::size_t n = std::min(static_cast<std::size_t>(count), longest);
  tabs.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    WEOP_tab_s tab;
    // The type is spelled out because the literal 0 is an int and would clash with Tag in
    // deduction.
    tab.start_point = cut_path_at<ZQS::Tag>(starts, k, 0);
    tab.end_point = cut_path_at<ZQS::Tag>(ends, k, 0);
    tab.thread_point = cut_path_at<ZQS::Tag>(threads, k, 0);
    tab.thread_method = cut_path_at(thread_methods, k, 0);
    tab.width = cut_path_at(widths, k, 0.0);
    // A missing method reads as 1, unlike the other fields, which fall back to 0.
    tab.method = cut_path_at(methods, k, 1);
    tabs.push_back(tab);
  }
  return tabs;
}

void WEOP__set_tab_arrays(PARAM* o, const std::vector<WEOP_tab_s>& tabs) {
  // The list setters below are called directly on the operation, so the wire-EDM check is made
  // here.
  if (!WEOP_is_wire_edm(o)) return;
  std::vector<ZQS::Tag> starts, ends, threads;
  std::vector<int> thread_methods, methods;
  std::vector<double> widths;
  // Each tab adds one entry to every list, which keeps the indexes aligned. No tabs at all writes
  // six empty lists.
  for (const WEOP_tab_s& tab : tabs) {
    starts.push_back(tab.start_point);
    ends.push_back(tab.end_point);
    threads.push_back(tab.thread_point);
    thread_methods.push_back(tab.thread_method);
    widths.push_back(tab.width);
    methods.push_back(tab.method);
  }
  o->set_tag_list(WEOP_ATT_TAB_START_POINTS, std::move(starts));
  o->set_tag_list(WEOP_ATT_TAB_END_POINTS, std::move(ends));
  o->set_tag_list(WEOP_ATT_TAB_THREAD_POINTS, std::move(threads));
  o->set_int_list(WEOP_ATT_TAB_THREAD_METHODS, std::move(thread_methods));
  o->set_real_list(WEOP_ATT_TAB_WIDTHS, std::move(widths));
  o->set_int_list(WEOP_ATT_TAB_METHODS, std::move(methods));
}
