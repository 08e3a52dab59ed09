// Verbs of NC optimisation groups: a traverse-optimisation group made in the
// program order over some of the setup's operations, its dialog with the
// Tool Path Action row (generate, reject, replay, verify, list), and its
// "Optimization Group" dialog, whose Apply optimises the traverse moves.
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_cstd.hpp"
#include "host/cam/ncoptim.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "operation/ui_ncoptim.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

using ZQS::PARAM;

// Finds a group by name and insists on the traverse-optimisation class, since the callers hand the
// result to functions made for that class. A missing setup, an unknown name and an object of
// another class share one refusal.
PARAM* group_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(name) : nullptr;
  if (!object || !CAM_is_of_class(object, CAM_CLASS_NCOPTIM_TRAV)) {
    console.refuse("the setup has no traverse optimisation group named '" + platform::excerpt(name) + "'");
    return nullptr;
  }
  return object;
}

// Reads everything from the group and its record, not from a dialog, so it can run after the
// dialog is deleted. The counts are the record's totals, not those of the last command alone.
void report(Console& console, PARAM* group) {
  const host::cam::NcoptimRecord& r = host::cam::ncoptim_record(group);
  console.out() << group->name() << ": " << (NCOPTIM_has_path(group) ? "path" : "no path") << ", status "
                << NCOPTIM_ask_status(group) << ", generated " << r.generations << ", replayed " << r.outputs
                << ", listed " << r.listings << ", optimised " << NCOPTIM_trav_ask_optimise_runs(group) << "\n";
}

// A new traverse-optimisation group in the program order, the operations
// moved into it.
void optimise_group(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup) {
    console.refuse("no setup is open");
    return;
  }
  if (setup->find(operands[0])) {
    console.refuse("the setup has an object named '" + platform::excerpt(operands[0]) + "' already");
    return;
  }
  // Every operation is looked up before the group is created, so one wrong name among several
  // leaves the setup unchanged.
  std::vector<PARAM*> members;
  for (std::size_t i = 1; i < operands.size(); ++i) {
    PARAM* operation = setup->find(operands[i]);
    if (!operation || !OPR_is_operation(operation)) {
      console.refuse("the setup has no operation named '" + platform::excerpt(operands[i]) + "'");
      return;
    }
    members.push_back(operation);
  }
  // The new group goes under the program-order parent of the first operation named, which must be
  // asked before the moves below change that parent. members is not empty here, because the verb
  // requires a name and at least one operation.
  PARAM* parent = setup->parent(members.front(), CAM_VIEW_PROGRAM);
  PARAM* group = setup->create_group(CAM_CLASS_NCOPTIM_TRAV, operands[0], parent);
  for (PARAM* operation : members) setup->move(operation, CAM_VIEW_PROGRAM, group);
  console.out() << group->name() << ": traverse optimisation group of " << members.size() << " operation(s)\n";
}

// Runs a dialog object of the group, deleted with its pool afterwards.
template <class Run>
void with_dialog(PARAM* group, Run run) {
  // The dialog lives in a pool of its own and is valid only while `run` executes; the callback
  // must not keep the head it is given.
  CMEM_pool_s* pool = CMEM_private_create_pool("ncoptim demo", 1024);
  UI_NCOPTIM_TRAV_s* dialog = UI_NCOPTIM_TRAV_create(pool, group);
  // Deleting from a destructor means the dialog's delete entry is also called when `run` leaves by
  // an exception, such as one thrown from a dialog step.
  struct Deleted {
    UI_NCOPTIM_TRAV_s* dialog;
    ~Deleted() { UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head); }
  } deleted{dialog};
  run(&dialog->param.head);
}

void ncoptim(Console& console, const std::vector<std::string>& operands) {
  PARAM* group = group_named(console, operands[0]);
  if (!group) return;
  with_dialog(group, [&](UI_CSTD_s* head) {
    // The item and the title are locals that outlive the call below; title in particular must stay
    // a named string, since the call gets a pointer into it.
    CAM_item_id_s item;
    UI_CSTD_set_item_id(&item, UI_PARAM_ITEM_PATH_ACTIONS, "Tool Path Action");
    const std::string title = "Optimize Traverse - " + group->name();
    UI_CSTD_entry<50>(head)(head, &item, 1, nullptr, title.c_str(), "Generate the optimised path", nullptr);
  });
  // Printed once with_dialog has returned, so the figures include whatever the dialog did up to
  // its deletion.
  report(console, group);
}

void optimization_group(Console& console, const std::vector<std::string>& operands) {
  PARAM* group = group_named(console, operands[0]);
  if (!group) return;
  with_dialog(group, [&](UI_CSTD_s* head) {
    // The descriptor holds its operations under a general function type, so the entry is cast back
    // to the run type before the call. Index and type belong together: changing one without the
    // other would call a function with the wrong signature.
    const int answer = reinterpret_cast<UI_NCOPTIM_TRAV_run_fn>(head->descriptor[127].operation)(head);
    console.out() << "Optimization Group: answer " << answer << "\n";
  });
  report(console, group);
}

// The minimum of 2 for optimise-group is what guarantees at least one operation after the name;
// optimise_group relies on it when it takes the first member.
const VerbArea kNcoptim(
    "NC optimisation",
    {
        {"optimise-group", "NAME OPERATION...",
         "make a traverse optimisation group in the program order holding the operations", 2, Verb::kAny,
         optimise_group},
        {"ncoptim", "GROUP", "open the group's Tool Path Action row (Generate, Reject, Replay, Verify, List)", 1, 1,
         ncoptim},
        {"optimization-group", "GROUP", "open the group's Optimization Group dialog; Apply optimises", 1, 1,
         optimization_group},
    },
    "  the Tool Path Action row takes set @0 Generate (Reject, Replay, Verify, List); after each verb the group's\n"
    "  path, status and counts of generations, replays, listings and optimisations are printed\n");

}  // namespace
}  // namespace demo
