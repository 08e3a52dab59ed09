// The wire-EDM operation's values along its cut path: the smooth lead-in and
// lead-out registers, the stop point and the tabs. Like every wire-EDM value
// (host/cam/wire_edm.hpp) each is a parameter attribute of the operation:
// a query of an object that is no wire-EDM operation answers the default,
// a write to one changes nothing.
//
// Attributes: int 970/971 smooth lead-in/lead-out flags, length 972/973
// their distances (WEOP_ATT_SMOOTH_LEADIN_DISTANCE, _LEADOUT_ in
// host/cam/wire_edm.hpp); length 917 stop distance (WEOP_ATT_STOP_DISTANCE
// there), int 918 stop flag, int 919 stop
// type (0 "Opstop", 1 "Stop"); int 960 region
// (traversal) method (0 pass first, 1 region first). The tabs themselves are
// six parallel arrays: tag lists 954 start points, 955 end points, 963
// thread points, int lists 967 thread methods, 968 tab methods, real list
// 956 glue tab widths.
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"

inline constexpr int WEOP_ATT_STOP_FLAG = 918;
inline constexpr int WEOP_ATT_STOP_TYPE = 919;
inline constexpr int WEOP_ATT_REGION_METHOD = 960;
inline constexpr int WEOP_ATT_SMOOTH_LEAD_IN_FLAG = 970;
inline constexpr int WEOP_ATT_SMOOTH_LEAD_OUT_FLAG = 971;
inline constexpr int WEOP_ATT_TAB_START_POINTS = 954;
inline constexpr int WEOP_ATT_TAB_END_POINTS = 955;
inline constexpr int WEOP_ATT_TAB_WIDTHS = 956;
inline constexpr int WEOP_ATT_TAB_THREAD_POINTS = 963;
inline constexpr int WEOP_ATT_TAB_THREAD_METHODS = 967;
inline constexpr int WEOP_ATT_TAB_METHODS = 968;

// Smooth lead registers: flags 0 or 1 (any other stored value reads 1),
// distances in part units.
int WEOP__ask_smooth_lead_in_flag(const ZQS::PARAM* operation);
void WEOP__set_smooth_lead_in_flag(ZQS::PARAM* operation, bool flag);
double WEOP__ask_smooth_lead_in_distance(const ZQS::PARAM* operation);
void WEOP__set_smooth_lead_in_distance(ZQS::PARAM* operation, double distance);
int WEOP__ask_smooth_lead_out_flag(const ZQS::PARAM* operation);
void WEOP__set_smooth_lead_out_flag(ZQS::PARAM* operation, bool flag);
double WEOP__ask_smooth_lead_out_distance(const ZQS::PARAM* operation);
void WEOP__set_smooth_lead_out_distance(ZQS::PARAM* operation, double distance);

// Stop point: the flag as the core keeps it (0 off; 1 on, and any other
// value a caller stored is kept and answered as it is), type 0 "Opstop" or
// 1 "Stop" (another value is refused: nothing written), distance in part units.
int WEOP__ask_stop_flag(const ZQS::PARAM* operation);
void WEOP__set_stop_flag(ZQS::PARAM* operation, int flag);
int WEOP__ask_stop_type(const ZQS::PARAM* operation);
void WEOP__set_stop_type(ZQS::PARAM* operation, int type);
double WEOP__ask_stop_distance(const ZQS::PARAM* operation);
void WEOP__set_stop_distance(ZQS::PARAM* operation, double distance);

// Tabs. The number of tabs (WEOP__ask_num_tabs, WEOP__set_num_tabs in
// host/cam/wedm_bnd_data.hpp) is kept apart from the arrays, as the core
// keeps it: a count of 0 leaves no tab whatever the arrays hold.
// Region method: 0 pass first, 1 region first; another value is refused.
int WEOP__ask_region_method(const ZQS::PARAM* operation);
void WEOP__set_region_method(ZQS::PARAM* operation, int method);

// One tab as the operation keeps it: start point (the tab point of a
// point-and-width tab), end point, thread point (0: not specified), thread
// method (0 same as the tab point, 1 user defined, 2 thread at lead in),
// glue tab width, tab method (0 start and end points, 1 point and width).
struct WEOP_tab_s {
  std::uint32_t start_point = 0;
  std::uint32_t end_point = 0;
  std::uint32_t thread_point = 0;
  int thread_method = 0;
  double width = 0.0;
  int method = 1;
};
// The operation's tabs: the first number-of-tabs entries of the six
// arrays (an array shorter than the count gives the defaults of a tab).
std::vector<WEOP_tab_s> WEOP__ask_tabs(const ZQS::PARAM* operation);
// Writes the six arrays with exactly these tabs (the number of tabs is
// written apart, with WEOP__set_num_tabs).
void WEOP__set_tab_arrays(ZQS::PARAM* operation, const std::vector<WEOP_tab_s>& tabs);
