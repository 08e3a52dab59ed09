// Verbs of the part navigator's folder of in-process workpieces: the
// navigator of the work part with the IPW rules, in the manufacturing
// application; the sample's IPW of WORKPIECE (CAVITY_MILL without a record,
// FLOOR_FINISH's machining-operation record with its feature set, DRILLING's
// two records). The tree is printed fully expanded, each node with its
// icon; leaving manufacturing removes the folder, returning restores it.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/part.hpp"
#include "host/partnav.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "sample_setup.hpp"
#include "toolpath/CamUI_IpwNode.hpp"

namespace demo {
namespace {

// Keeps one part navigator alive between commands and prints its node tree, or the menu of its
// folder, to the console. The verb checks its operand, has the navigator opened on first use,
// switches the application for leave or return, then prints. The navigator, the rules registered
// with it and the sample flag sit in one shared state, which the open step fills and the close
// function, handed to the verb area at the bottom, empties. The printing functions dereference the
// navigator without a check, so they may run only after a successful open.
struct PartnavState {
  ZQS::CamUI::IpwRules* rules = nullptr;
  std::unique_ptr<ZQS::PARTNAV_nav> navigator;
  bool sample_added = false;
};
PartnavState& partnav_state() {
  static PartnavState state;
  return state;
}

void partnav_close() {
  PartnavState& s = partnav_state();
  // The navigator goes first because the rules were registered with it; deleting them earlier
  // could leave it with a dangling pointer during its own destruction.
  s.navigator.reset();
  if (s.rules) OM_delete_object(s.rules);
  s.rules = nullptr;
  // With the flag cleared, the next open adds the sample's IPW again.
  s.sample_added = false;
}

void partnav_print(Console& console, ZQS::PARTNAV_node* node, int depth) {
  ZQS::PARTNAV_nav& nav = *partnav_state().navigator;
  char* name = node->ask_name_label();
  std::ostream& out = console.out();
  // A root at depth 0 is indented by 2 spaces, its children by 4, their children by 6. The label
  // is released with SM_free only after it has been streamed; a null label prints the substitute
  // text.
  out << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') << (name ? name : "(feature record)");
  SM_free(name);
  if (!node->ask_icon().empty()) out << "  [" << node->ask_icon() << "]";
  out << "\n";
  for (ZQS::PARTNAV_node* child : nav.expand(node)) partnav_print(console, child, depth + 1);
}

void partnav_show(Console& console) {
  ZQS::PARTNAV_nav& nav = *partnav_state().navigator;
  console.out() << "part navigator (" << (nav.ask_application() == APP_MANUFACTURING ? "manufacturing" : "modeling")
                << "): " << nav.root_nodes().size() << " root node(s)\n";
  for (ZQS::PARTNAV_node* root : nav.root_nodes()) partnav_print(console, root, 0);
}

// The navigator of the work part in manufacturing, with the sample's IPW.
bool partnav_open(Console& console) {
  PartnavState& s = partnav_state();
  // An open navigator is reused as it stands, so the application set by an earlier leave or return
  // still holds.
  if (s.navigator) return true;
  SETUP* setup = SETUP_ask_current_setup();
  host::testing::SampleObjects objects;
  if (setup) {
    objects.workpiece = setup->find("WORKPIECE");
    objects.floor_finish = setup->find("FLOOR_FINISH");
    objects.drilling = setup->find("DRILLING");
  }
  // This check comes before the state is touched, so a refused open leaves nothing half built and
  // can be tried again.
  if (!objects.workpiece || !objects.floor_finish || !objects.drilling) {
    console.refuse("the setup is not the sample's");
    return false;
  }
  // An existing work part is kept. One must be set by now, since the navigator below is built on
  // its tag.
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("sample_block.prt");
  if (!s.sample_added) host::testing::add_sample_ipw(objects);
  s.sample_added = true;
  s.rules = ZQS::CamUI::IpwRulesFactory::object();
  s.navigator = std::make_unique<ZQS::PARTNAV_nav>(PART_ask_part_object(PART_ask_work_part())->GetTag());
  s.navigator->register_rules(s.rules);
  s.navigator->change_application(APP_MANUFACTURING);
  return true;
}

void partnav_menu(Console& console) {
  ZQS::PARTNAV_nav& nav = *partnav_state().navigator;
  ZQS::PARTNAV_node* folder = partnav_state().rules->ask_root_node(&nav, nullptr);
  if (!folder) return console.refuse("the navigator shows no folder of in-process workpieces");
  console.out() << "folder menu:";
  // The menu array carries no count: the entry of type TL_MENU_END closes it and is not printed
  // itself.
  for (const TL_menu_entry_s* e = folder->GetContextMenu(nullptr, {}, {}); e->type != TL_MENU_END; ++e)
    console.out() << " " << e->label << ((e->flags & TL_MENU_INSENSITIVE) ? " (greyed)" : "");
  console.out() << "\n";
}

void partnav(Console& console, const std::vector<std::string>& operands) {
  const std::string what = operands.empty() ? "show" : operands[0];
  if (what != "show" && what != "leave" && what != "return" && what != "menu")
    return console.refuse("partnav takes show, leave, return or menu, not '" + platform::excerpt(what) + "'");
  if (!partnav_open(console)) return;
  ZQS::PARTNAV_nav& nav = *partnav_state().navigator;
  // Opening puts a new navigator in manufacturing, so a first command of leave opens it there and
  // switches it here. Leave and return then go on to the printing, which shows the tree after the
  // switch.
  if (what == "leave") nav.change_application(APP_MODELING);
  if (what == "return") nav.change_application(APP_MANUFACTURING);
  if (what == "menu") return partnav_menu(console);
  partnav_show(console);
}

const VerbArea kPartnav("Part navigator",
                        {
                            {"partnav", "[show | leave | return | menu]",
                             "print the part navigator's folder \"In-Process Workpieces\" expanded (the IPWs of the "
                             "setup's milling groups, the operations or machining-operation records under each, the "
                             "records' feature-set members, with icons); leave or return to manufacturing first (the "
                             "folder shows while manufacturing is active); menu: the folder's menu",
                             0, 1, partnav},
                        },
                        "", nullptr, partnav_close);

}  // namespace
}  // namespace demo
