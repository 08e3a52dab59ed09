// Verbs of the feature navigator's "CAM Assembly" view (open it with
// `features cam-assembly`, the sample machined twice): the view printed,
// its commands run (Update, Allocate, Apply Filter), an entry selected (the
// display-only copy that shows its path printed) or deselected, and the
// "Filters" and grouping dialogs, whose steps come from the input as any
// dialog's.
#include <string>
#include <vector>

#include "console.hpp"
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feature_operation_manager.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/toolpath.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/text.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"

namespace demo {
namespace {

// Console access to the feature navigator's CAM Assembly view: it prints the tree, runs the
// navigator's commands on it and selects or deselects rows. Each request first finds the view and
// makes it the navigator's active one, then goes by its first word to a printer, a command or a
// row gesture. Commands that report a change are followed by a fresh print of the tree, while a
// row gesture is followed by a line on the entry's display copy and whether its path is shown. The
// state lives in the navigator and its tree list, so selections and expanded rows carry over from
// one verb to the next.
ZQS::Nav::NavigatorView* cam_assembly_view(Console& console) {
  // A missing navigator and a missing view are refused alike. The refusal is already printed here,
  // so a caller that gets null just returns.
  ZQS::CamUI::MfNavApp* app = UI_CAM_ask_MFN();
  ZQS::Nav::NavigatorView* view = app ? app->FindView("CAM Assembly") : nullptr;
  if (!view) console.refuse("the feature navigator has no CAM Assembly view (open it with 'features cam-assembly')");
  return view;
}

// The view as an indented tree, every row expanded, each row's cells after '|'.
void print_cam_assembly(Console& console, ZQS::Nav::NavigatorView* view) {
  TL_tree_list* list = view->GetTreeList();
  // Parents are expanded as the walk meets them, before the next row is asked for, and they stay
  // expanded after the print.
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (TL_ask_first_child(list, row)) TL_expand_item(list, row, TL_EXPAND);
  console.out() << "=== " << view->GetColumn(0)->ask_title() << " ===\n";
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row)) {
    // A selected row at depth 2 starts with "* ", then four spaces, then its first cell.
    console.out() << (TL_ask_item_state(list, row, TL_STATE_SELECTED) ? "* " : "  ")
                  << std::string(static_cast<std::size_t>(2 * TL_ask_depth(list, row)), ' ')
                  << TL_ask_cell_text(list, row, 0);
    // Column 0 is already printed. Empty cells are dropped along with their bar, so a value's
    // place in the line does not tell its column.
    for (int c = 1; c < TL_ask_column_count(list); ++c) {
      const std::string cell = TL_ask_cell_text(list, row, c);
      if (!cell.empty()) console.out() << " | " << cell;
    }
    console.out() << "\n";
  }
}

// False covers both a command that is not available, which is refused, and one that ran but
// reported nothing done. Callers print the tree only on true.
bool run_assembly_command(Console& console, ZQS::Nav::NavigatorView* view, int id) {
  ZQS::Nav::NavigatorCommand* command = view->GetNavigator()->FindCommand(id);
  if (!command || !command->IsAvailable(view, 0)) {
    console.refuse("the command is not available");
    return false;
  }
  const bool done = command->DoExecute(view, 0);
  console.out() << command->GetCommandName() << ": " << (done ? "done" : "nothing done") << "\n";
  return done;
}

// An entry's row clicked (or ctrl-clicked off) as a user does; its display printed.
void select_entry(Console& console, ZQS::Nav::NavigatorView* view, const std::string& name, bool select) {
  view->GetNavigator()->SetActiveView(view);
  host::tl::Gestures gestures(view->GetTreeList());
  TL_item_s* row = nullptr;
  // Only the row lookup is guarded, so a UsageError thrown by the click itself is not reported as
  // a missing row.
  try {
    row = gestures.row(name);
  } catch (const host::UsageError&) {
    return console.refuse("the CAM Assembly view has no row \"" + platform::excerpt(name) + "\"");
  }
  // A ctrl-click toggles a row, so deselecting first checks that the row is selected; otherwise
  // the gesture would select it.
  if (select)
    gestures.click(row);
  else if (TL_ask_item_state(view->GetTreeList(), row, TL_STATE_SELECTED))
    gestures.ctrlClick(row);
  // The row leads to its navigator item and that to the entry; if either cast gives null, the row
  // is reported as a group. The gesture has already taken effect by then.
  auto* item = dynamic_cast<ZQS::Nav::NavigatorItem*>(TL_ask_item_data(view->GetTreeList(), row));
  auto* entry = item ? dynamic_cast<ZQS::Cam::FeatureOperationEntry*>(item->GetObject()) : nullptr;
  if (!entry) {
    console.out() << name << ": a group, no path to show\n";
    return;
  }
  // Looked up after the gesture, so the line tells what the click led to. Without a copy, both the
  // display and the path stay null, and the line reads "(none)", "no events" and "not shown"
  // instead of failing.
  PARAM* copy = CSO_ask_object_of_tag(entry->GetDisplayOperation());
  auto* display = copy ? dynamic_cast<ZQS::CamUI::OntToolPathDisplay*>(OPR_ask_path_display(copy)) : nullptr;
  const CAM_tool_path* path = copy ? OPR_ask_tool_path(copy) : nullptr;
  console.out() << name << ": path display of " << (copy ? copy->name() : std::string("(none)")) << " (a copy of "
                << entry->GetProperty(3) << " for " << entry->GetProperty(0) << ", "
                << (path ? std::to_string(path->size()) : std::string("no")) << " events) "
                << (display && display->IsShown() ? "shown" : "not shown") << "\n";
}

void assembly(Console& console, const std::vector<std::string>& operands) {
  ZQS::Nav::NavigatorView* view = cam_assembly_view(console);
  if (!view) return;
  // The user works in the view: it is the navigator's active one.
  view->GetNavigator()->SetActiveView(view);
  // A bare 'assembly' means show.
  const std::string what = operands.empty() ? "show" : operands[0];
  if (what == "show") return print_cam_assembly(console, view);
  if (what == "update") {
    if (run_assembly_command(console, view, 19622)) print_cam_assembly(console, view);
    return;
  }
  if (what == "allocate") {
    if (run_assembly_command(console, view, 19621)) print_cam_assembly(console, view);
    return;
  }
  if (what == "apply-filter") {
    if (run_assembly_command(console, view, 19625)) print_cam_assembly(console, view);
    return;
  }
  // Both words share this branch and differ only in the command: 19624 for filters, 19623 for
  // grouping.
  if (what == "filters" || what == "grouping") {
    // The dialog's steps come from the input.
    if (run_assembly_command(console, view, what == "filters" ? 19624 : 19623)) print_cam_assembly(console, view);
    return;
  }
  // The operand count is checked here because the verb table sets no upper limit; 'assembly
  // select' alone is refused before operands[1] is read. A row name has to arrive as a single
  // operand.
  if (what == "select" || what == "deselect") {
    if (operands.size() != 2) return console.refuse("'assembly " + what + "' takes one row");
    return select_entry(console, view, operands[1], what == "select");
  }
  console.refuse("'assembly' takes show, update, allocate, apply-filter, filters, grouping, select ROW or deselect ROW, "
                 "not '" + platform::excerpt(what) + "'");
}

// The minimum of 0 admits the bare verb, and Verb::kAny leaves the upper limit to the handler.
// Extra words after the other subcommands are ignored.
const VerbArea kCamAssembly(
    "CAM assembly view",
    {
        {"assembly", "[show|update|allocate|apply-filter|filters|grouping|select ROW|deselect ROW]",
         "the feature navigator's CAM Assembly view (after 'features cam-assembly'): printed, its entries rebuilt "
         "from the instances (Update), the selected entries allocated, the filter applied or removed, the Filters "
         "and grouping dialogs (their steps from the input), an entry selected (its path shown through a "
         "display-only copy) or deselected",
         0, Verb::kAny, assembly},
    },
    "  features cam-assembly machines the sample twice (two instances of the block, multiple-parts status 2)\n"
    "  and starts the navigator again with its third view; with the filter applied the Name header reads\n"
    "  \"Name (filtered)\"\n"
    "  Filters: set \"Add Filter By\" \"Feature Name\", set Value *HOLE*, press Include / press Exclude, ok;\n"
    "  grouping: tree @2, check Program, ok\n");

}  // namespace
}  // namespace demo
