// Verbs of the in-process workpiece: `ipw OPERATION` makes the operation's
// IPW display as verification makes it (the blank: the operation's blank
// geometry, else the block of the sample, which it is then given as blank
// and part), replays the operation's path into it and prints the workpiece
// as a height picture of 60 x 30 characters whatever its grid;
// `analyze X Y` prints the workpiece's thickness and the surface the tool
// left at that point. `picture FILE.svg` then shows the workpiece coloured
// by depth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/typed_input.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_utils.hpp"

namespace demo {
namespace {

// The demo's verification object and the display it made last.
struct IpwSession {
  host::PoolGuard pool{"Verify_pool"};
  UI_VERIFY_s* verify = nullptr;
  IpwDspHandle* handle = nullptr;
  ~IpwSession() {
    if (handle) IpwDspMillTurn::IpwDspMillTurnDelete(handle);
    if (verify) {
      UI_VERIFY_ipw_display(verify) = nullptr;
      UI_VERIFY_destroy(verify);
    }
  }
};
// Kept with the host context, so that it goes when the session ends.
struct IpwSlot {
  std::unique_ptr<IpwSession> session;
};
std::unique_ptr<IpwSession>& session() { return host::context().slot<IpwSlot>().session; }

// The characters of the height picture, from the untouched top to the
// workpiece's bottom ('~': no material left).
constexpr const char kLevels[] = "#%+=-:.";

void print_picture(Console& console, MKTK_model_s* model) {
  int nx = 0, ny = 0;
  double h = 0;
  MKTK_AskGrid(model, &nx, &ny, &h);
  double top_most = -1e300, bottom_most = 1e300;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      double b = 0, t = 0;
      if (!MKTK_AskColumn(model, i, j, &b, &t)) continue;
      top_most = std::max(top_most, t);
      bottom_most = std::min(bottom_most, b);
    }
  constexpr int kWidth = 60, kHeight = 30;
  const int levels = int(sizeof kLevels) - 1;
  for (int row = kHeight - 1; row >= 0; --row) {
    std::string line;
    for (int col = 0; col < kWidth; ++col) {
      const int i = std::min(nx - 1, col * nx / kWidth), j = std::min(ny - 1, row * ny / kHeight);
      double b = 0, t = 0;
      if (!MKTK_AskColumn(model, i, j, &b, &t)) {
        line += '~';
        continue;
      }
      const double span = top_most - bottom_most;
      const double depth = span > 0 ? (top_most - t) / span : 0.0;
      line += kLevels[std::clamp(int(depth * levels), 0, levels - 1)];
    }
    console.out() << "  |" << line << "|\n";
  }
  char text[160];
  std::snprintf(text, sizeof text, "ipw: %d x %d columns of %.4f mm; top %.4f, bottom %.4f; %s\n", nx, ny, h, top_most,
                bottom_most, "# untouched ... . deepest, ~ cut through");
  console.out() << text;
}

// The block as blank and part of the operation when it has no blank.
void give_blank(PARAM* operation) {
  host::PoolGuard lists("ipw lists");
  RING_header_s* list = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
  if (NCGEOM_read_camgeom_list_wo_app(operation, list, 3001) > 0) return;
  const tag_t block = host::geom::find_by_name("BLOCK");
  if (block == NULL_TAG) return;
  CAMGEOM_append_item(list, block);
  NCGEOM_write_camgeom_list_of_type(operation, list, 3001);
  NCGEOM_write_camgeom_list_of_type(operation, list, 3000);
}

void ipw(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(operands[0]) : nullptr;
  if (!operation || !CAM_is_operation(operation)) {
    console.refuse("the setup has no operation named '" + host::excerpt(operands[0]) + "'");
    return;
  }
  give_blank(operation);
  session() = std::make_unique<IpwSession>();
  IpwSession& s = *session();
  s.verify = UI_VERIFY_create(s.pool.get());
  if (!s.verify) return;
  s.handle = UI_VERIFY_create_ipw_display(s.verify, operation, 100, 1, 0, nullptr);
  if (!s.handle || !s.handle->display() || s.handle->display()->is_turning()) {
    console.refuse("no milling workpiece can be made for '" + operation->name() + "' (no blank of any size)");
    session().reset();
    return;
  }
  ZQS::PATH_entity* path = OPR_expand_path(operation, 0, 0);
  if (!path) {
    console.out() << "ipw: " << operation->name() << " has no path: the blank as it is\n";
  } else {
    // The tool starts where the path starts: its initial position, else its first point.
    double start[3] = {0, 0, 0};
    if (!PTHDSP__initial_tool_position(path, start))
      for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e))
        if (PATH_ENTITY_is_motion(path, e)) {
          PATH_ENTITY_ask_end_point(path, e, start);
          break;
        }
    std::copy(start, start + 3, UI_VERIFY_last_position(s.verify));
    UI_VERIFY_replay_ipw_display(s.verify, operation, path);
    char text[160];
    std::snprintf(text, sizeof text, "ipw: %s replayed, %zu events, largest depth of cut %.4f mm\n",
                  operation->name().c_str(), path->events().size(), UI_VERIFY_largest_cut_depth(s.verify));
    console.out() << text;
    OPR_delete_path_and_link(path);
  }
  print_picture(console, static_cast<IPWDSP_mill*>(s.handle->display())->ask_simulation());
}

const char* surface_name(int kind) {
  static const char* const names[] = {"n.a.",    "plane", "cylinder", "torus", "torus sweep",
                                      "ellipse", "sphere", "truncated cone", "cone", "uncut"};
  return kind >= 1 && kind <= 9 ? names[kind] : names[0];
}

void analyze(Console& console, const std::vector<std::string>& operands) {
  if (!session()) {
    console.refuse("'analyze' needs a workpiece: make one with 'ipw OPERATION'");
    return;
  }
  double xy[2];
  for (int k = 0; k < 2; ++k) {
    std::string problem;
    if (!host::read_typed_real(operands[std::size_t(k)], xy[k], problem)) {
      console.refuse("\"" + host::excerpt(operands[std::size_t(k)]) + "\" " + problem);
      return;
    }
  }
  MKTK_model_s* model = static_cast<IPWDSP_mill*>(session()->handle->display())->ask_simulation();
  double lower[3], upper[3];
  MKTK_AskBox(model, lower, upper);
  const double point[3] = {xy[0], xy[1], upper[2] + 1}, up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
  double top[3], bottom[3];
  MKTK_SurfaceInfo_t info;
  char text[200];
  if (!MKTK_GetPointInfo(model, point, up, top, &info) || !MKTK_GetPointInfo(model, point, down, bottom, nullptr)) {
    std::snprintf(text, sizeof text, "analyze: at %.4f, %.4f: Thickness: n.a. (no material)\n", xy[0], xy[1]);
  } else {
    std::snprintf(text, sizeof text, "analyze: at %.4f, %.4f: Thickness: %.4f mm; top %.4f; surface: %s\n", xy[0],
                  xy[1], top[2] - bottom[2], top[2], surface_name(info.kind));
  }
  console.out() << text;
}

const VerbArea kIpw("In-process workpiece",
                    {
                        {"ipw", "OPERATION",
                         "replay the operation's path into its in-process workpiece and print it as a height picture",
                         1, 1, ipw},
                        {"analyze", "X Y", "the workpiece's thickness and the surface left at the point", 2, 2,
                         analyze},
                    },
                    "  then: picture FILE.svg shows the workpiece coloured by depth\n");

}  // namespace
}  // namespace demo
