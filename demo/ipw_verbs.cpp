// Verbs of the in-process workpiece: `ipw OPERATION` makes the operation's
// IPW display as verification makes it (the blank: the operation's blank
// geometry, else the block of the sample, which it is then given as blank
// and part), replays the operation's path into it and prints the workpiece
// as a height picture of 60 x 30 characters whatever its grid;
// `analyze` opens the Analyze dialog on the workpiece's facet model (the
// block as part): a pick on it or a typed point with Compute shows the
// thickness, air distance and excess there. `picture FILE.svg` then shows the workpiece coloured
// by depth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_analyze.hpp"
#include "toolpath/ui_verify_utils.hpp"

namespace demo {
namespace {

// The demo's verification object and the display it made last.
struct IpwSession {
  platform::PoolGuard pool{"Verify_pool"};
  UI_VERIFY_s* verify = nullptr;
  IpwDspHandle* handle = nullptr;
  PARAM* operation = nullptr;
  tag_t facets = NULL_TAG;  // the workpiece's facet model for Analyze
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
  platform::PoolGuard lists("ipw lists");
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
    console.refuse("the setup has no operation named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  give_blank(operation);
  session() = std::make_unique<IpwSession>();
  IpwSession& s = *session();
  s.operation = operation;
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

// The Analyze dialog over the workpiece: its facet model "_IPW-n" (made at
// the first `analyze`) can be picked; the block is the part.
int analyze_pickable(tag_t object, void* client) {
  return object != NULL_TAG && object == static_cast<IpwSession*>(client)->facets;
}

void analyze_context(tag_t object, void* client, UI_VERIFY_analyze_context_s* context) {
  auto* s = static_cast<IpwSession*>(client);
  for (int k = 0; k < 16; ++k) context->transform[k] = k % 5 == 0 ? 1.0 : 0.0;
  if (object == s->facets) context->dynamic_simulation = static_cast<IPWDSP_mill*>(s->handle->display())->ask_simulation();
  const tag_t block = host::geom::find_by_name("BLOCK");
  if (block == NULL_TAG) return;
  context->part_geometry = static_cast<tag_t*>(std::malloc(sizeof(tag_t)));
  if (!context->part_geometry) return;
  context->part_geometry[0] = block;
  context->part_geometry_count = 1;
}

void analyze(Console& console, const std::vector<std::string>&) {
  if (!session()) {
    console.refuse("'analyze' needs a workpiece: make one with 'ipw OPERATION'");
    return;
  }
  IpwSession& s = *session();
  if (s.facets == NULL_TAG)
    s.facets = UI_VERIFY_create_ipw_object(s.operation, s.handle->display(), PART_ask_work_part(), 0, nullptr,
                                           nullptr, nullptr, false, 0.0);
  if (s.facets == NULL_TAG) {
    console.refuse("no facet model can be made of the workpiece");
    return;
  }
  console.out() << "analyze: pick the workpiece \"" << host::geom::find(s.facets)->name
                << "\" (pick NAME X Y Z), or type XC YC ZC and I J K and press Compute\n";
  UI_VERIFY_analyze_cb_t callbacks;
  callbacks.filter = [](tag_t object, void* client) { return analyze_pickable(object, client) != 0; };
  callbacks.filter_data = &s;
  callbacks.context = analyze_context;
  callbacks.context_data = &s;
  UI_VERIFY_analyze__create_dialog(&callbacks);
}

const VerbArea kIpw("In-process workpiece",
                    {
                        {"ipw", "OPERATION",
                         "replay the operation's path into its in-process workpiece (a dexel grid over its blank; the "
                         "sample's block when it has none) and print it as a height picture of 60 x 30 characters",
                         1, 1, ipw},
                        {"analyze", "",
                         "the Analyze dialog on the workpiece's facet model: pick _IPW-1 X Y Z, or XC YC ZC and I J K "
                         "typed, and Compute show the thickness, air distance, excess or gouge and the surface left",
                         0, 0, analyze},
                    },
                    "  then: picture FILE.svg shows the workpiece coloured by depth\n");

}  // namespace
}  // namespace demo
