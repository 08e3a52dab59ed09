#include "tools/ui_ncmct_retrieve.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/ask_ahead.hpp"
#include "host/cam/application.hpp"
#include "host/cam/custom_dialog_part.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/env.hpp"
#include "host/journal.hpp"
#include "host/numbering.hpp"
#include "host/om/object_model.hpp"
#include "host/geom/math.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"
#include "tools/ui_holder_lib.hpp"
#include "host/cam/tool_export.hpp"
#include "host/cam/tool_library.hpp"
#include "host/parts.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"

namespace {

constexpr const char* kResultPrompt = "Select one or more tools to retrieve";
constexpr const char* kUnplacedHeader =
    "The following tools were not placed in pockets because there\n"
    "were no pockets available or the holding systems did not match:";

bool is_machine_group(const PARAM* object) {
  return NCMCT_is_machine(object) || NCMCT_is_head(object) || NCMCT_is_turret(object) || NCMCT_is_pocket(object);
}

// The group the navigator selection names; the machine root without one.
PARAM* target_group(PARAM* machine_root, PARAM* selected) {
  if (is_machine_group(selected)) return selected;
  if (CUTTER_is_tool(selected) || CUTTER_is_tool_assembly(selected)) {
    if (PARAM* parent = CAM_ask_parent_in_view(selected, CAM_VIEW_MACHINE)) return parent;
  }
  return machine_root;
}

}  // namespace

namespace {

constexpr std::size_t kCellLimit = 39;

bool is_any_tool(const PARAM* object) { return CUTTER_is_tool(object) || CUTTER_is_tool_assembly(object); }

bool is_preloaded(const PARAM* tool) { return tool->ask_int(PARAM_ATT_TOOL_PRELOADED) != 0; }

// Strings numbered as they are met, found again through one flat table (a
// look-up reads a slot and the string's entry, not a bucket and a node).
struct NumberedStrings {
  std::vector<std::string> strings;  // by number
  host::Numbering number_of;

  // The string's number, a new one when it is met first.
  int place_of(std::string text) {
    const int fresh = static_cast<int>(strings.size());
    const int place = number_of.number(std::hash<std::string>{}(text), fresh, [&](int n) {
      return strings[static_cast<std::size_t>(n)] == text;
    });
    if (place == fresh) strings.push_back(std::move(text));
    return place;
  }
  // The string's number; -1 when it was not met.
  int find(const std::string& text) const {
    return number_of.find(std::hash<std::string>{}(text),
                          [&](int n) { return strings[static_cast<std::size_t>(n)] == text; });
  }
};

// A tool met in a pocket by the walk of the machine: its pocket's id,
// whether it is preloaded, and the carrier entered last before it (its
// entry's number, from 1; 0 when no carrier was entered yet).
struct PocketHit {
  int carrier_entry = 0;
  bool preloaded = false;
  std::string pocket_id;
};

// Everything the table needs from the machine, found in one walk: the hits
// in pockets and the generic tools' preloaded flags, each reference's in
// walk order in one run of a flat array, the runs found by the reference's
// number. A hit names its carrier by its entry, so the carriers' ids are
// read and kept once each.
struct MachineIndex {
  struct Runs {
    int first_hit = 0, hits = 0;          // in `pocket_hits`
    int first_generic = 0, generics = 0;  // in `generic_preloaded`
  };
  NumberedStrings references;
  std::vector<Runs> runs;  // by the reference's number
  std::vector<std::string> carrier_ids;  // by carrier entry - 1
  std::vector<PocketHit> pocket_hits;
  std::vector<bool> generic_preloaded;
  // Every (carrier id, pocket id) of a pocket below a carrier: a preload
  // entry of such a pocket is not listed.
  NumberedStrings held_pockets;
};

// Items met in walk order, each with its reference's place, laid out in runs
// by place, walk order kept within each run; `run` sets a reference's run.
template <class Item, class SetRun>
std::vector<Item> index_in_runs(std::vector<std::pair<int, Item>>& met, std::size_t places, SetRun run) {
  std::vector<int> start(places + 1, 0);
  for (const auto& entry : met) ++start[static_cast<std::size_t>(entry.first) + 1];
  for (std::size_t p = 0; p < places; ++p) start[p + 1] += start[p];
  for (std::size_t p = 0; p < places; ++p) run(p, start[p], start[p + 1]);
  std::vector<Item> items(met.size());
  for (auto& entry : met) {
    int& next = start[static_cast<std::size_t>(entry.first)];
    items[static_cast<std::size_t>(next++)] = std::move(entry.second);
  }
  return items;
}

std::string pocket_key(const std::string& carrier_id, const std::string& pocket_id) {
  return carrier_id + '\n' + pocket_id;
}

// The walk reads a tool (its class, library reference and preloaded flag)
// in the root's generic list as it reaches it, and a pocket's tools when it
// reaches the pocket; they lie anywhere in the setup. A tool among the
// members is asked for once its class has come with the lines SETUP_ask_ahead
// asked for before; a pocket's tools while the walk is a few members before
// the pocket, once the pocket's node has come.
void ask_tools_ahead(const std::vector<PARAM*>& members, std::size_t at) {
  constexpr std::size_t kToolsAsked = 4;  // a pocket holds one tool, seldom more
  const auto ask_tool = [](const PARAM* tool) {
    host::ask_line_ahead(reinterpret_cast<const std::byte*>(tool) + 64);  // its own attribute values
    host::ask_line_ahead(&tool->library_reference);
  };
  if (const PARAM* coming = at + 4 < members.size() ? members[at + 4] : nullptr) {
    if (is_any_tool(coming))
      ask_tool(coming);
    else
      host::ask_line_ahead(CAM_ask_members(coming).data());
  }
  if (at + 2 >= members.size() || !members[at + 2]) return;
  const std::vector<PARAM*>& tools = CAM_ask_members(members[at + 2]);
  for (std::size_t t = 0; t < tools.size() && t < kToolsAsked; ++t) {
    if (!tools[t]) continue;
    host::ask_line_ahead(tools[t]);
    ask_tool(tools[t]);
  }
}

MachineIndex index_machine(const PARAM* root) {
  MachineIndex index;
  if (!root) return index;
  std::vector<std::pair<int, PocketHit>> hits;  // by the reference's place, in walk order
  std::vector<std::pair<int, bool>> generics;   // the same, with the tool's preloaded flag
  // Depth first, members in order; an explicit stack of the groups being
  // walked keeps deep machines off the call stack. The members of a group
  // lie anywhere in the setup, so each step asks for the ones ahead of it
  // (their class, attribute values and members are what the walk reads).
  struct Group {
    const std::vector<PARAM*>* members;
    std::size_t next;
  };
  std::vector<Group> walking{{&CAM_ask_members(root), 0}};
  while (!walking.empty()) {
    Group& group = walking.back();
    const std::vector<PARAM*>& members = *group.members;
    if (group.next == members.size()) {
      walking.pop_back();
      continue;
    }
    const std::size_t at = group.next++;
    SETUP_ask_ahead(members.data(), members.size(), at, SETUP_READS_ALL);
    ask_tools_ahead(members, at);
    const PARAM* object = members[at];
    if (is_any_tool(object)) {
      // Tools are read from their pocket, or here in the root's generic list.
      if (walking.size() > 1) continue;
      std::string libref = CUTTER_ask_library_reference(object);
      if (!libref.empty()) generics.emplace_back(index.references.place_of(std::move(libref)), is_preloaded(object));
      continue;
    }
    if (NCMCT_is_turret(object)) index.carrier_ids.push_back(object->ask_string(PARAM_ATT_CARRIER));
    if (NCMCT_is_pocket(object)) {
      const int carrier_entry = static_cast<int>(index.carrier_ids.size());
      const std::string pocket_id = object->ask_string(PARAM_ATT_POCKET_ID);
      if (carrier_entry != 0) index.held_pockets.place_of(pocket_key(index.carrier_ids.back(), pocket_id));
      for (const PARAM* member : CAM_ask_members(object)) {
        if (!is_any_tool(member)) continue;
        std::string libref = CUTTER_ask_library_reference(member);
        if (libref.empty()) continue;
        hits.emplace_back(index.references.place_of(std::move(libref)),
                          PocketHit{carrier_entry, is_preloaded(member), pocket_id});
      }
    }
    walking.push_back({&CAM_ask_members(object), 0});
  }
  const std::size_t places = index.references.strings.size();
  index.runs.resize(places);
  index.pocket_hits = index_in_runs(hits, places, [&](std::size_t p, int first, int end) {
    index.runs[p].first_hit = first;
    index.runs[p].hits = end - first;
  });
  index.generic_preloaded = index_in_runs(generics, places, [&](std::size_t p, int first, int end) {
    index.runs[p].first_generic = first;
    index.runs[p].generics = end - first;
  });
  return index;
}

struct PostDestroyer {
  void operator()(NCMCT_post_s* post) const {
    if (post) post->destroy();
  }
};

}  // namespace

ui_lib_table_s* ncmct_fill_location_table(PARAM* root, const std::vector<std::string>& librefs, UI_LIB_pool_s* pool) {
  ui_lib_table_s* table = UI_LIB_alloc_table(pool, static_cast<int>(librefs.size()), 2);
  if (!table) return nullptr;
  UI_LIB_write_string_to_table(table, -1, 0, platform::translate("Pocket Id"));
  UI_LIB_write_string_to_table(table, -1, 1, platform::translate("Carrier Id"));
  std::unique_ptr<NCMCT_post_s, PostDestroyer> post;
  if (!librefs.empty() && root && root->ask_int(PARAM_ATT_NO_POST_PRELOADS) == 0)
    post.reset(NCMCT_create_post_from_machine(root));
  const MachineIndex index = index_machine(root);
  const std::string preloaded = platform::translate_fill("(%s)", {platform::translate("preloaded")});
  const std::string generic = platform::translate("generic");
  const std::string tool_preloaded = "(" + platform::translate("preloaded") + ")";
  const auto append = [](std::string& cell, std::string_view text) { NCMCT_append_string(cell, text, kCellLimit); };
  for (std::size_t row = 0; row < librefs.size(); ++row) {
    const std::string& libref = librefs[row];
    std::string pocket_cell;
    std::string carrier_cell;
    // 1. Pockets of the machine: a carrier's first hit opens a group.
    const int place = index.references.find(libref);
    const MachineIndex::Runs* found = place < 0 ? nullptr : &index.runs[static_cast<std::size_t>(place)];
    if (found) {
      int last_entry = 0;
      const auto first = index.pocket_hits.begin() + found->first_hit;
      for (const PocketHit& hit : std::span(first, first + found->hits)) {
        const bool new_carrier = hit.carrier_entry != 0 && hit.carrier_entry != last_entry;
        if (new_carrier) {
          if (!carrier_cell.empty()) {
            append(carrier_cell, " / ");
            append(pocket_cell, " / ");
          }
          append(carrier_cell, index.carrier_ids[static_cast<std::size_t>(hit.carrier_entry) - 1]);
          append(pocket_cell, hit.pocket_id);
        } else {
          append(pocket_cell, ", ");
          append(pocket_cell, hit.pocket_id);
        }
        append(pocket_cell, " ");
        if (hit.preloaded) append(pocket_cell, tool_preloaded);
        last_entry = hit.carrier_entry;
      }
    }
    // 2. Preloads of the postprocessor that the machine does not hold.
    if (post) {
      bool group = false;
      std::string carrier_id;
      std::string pocket_id;
      for (int n = 1; NCMCT_search_libref_in_post(post.get(), libref, n, &carrier_id, &pocket_id, nullptr); ++n) {
        // The machine's own pockets were found in the walk above (what
        // NCMCT_find_tur_pckt_by_id answers, without a walk per entry).
        if (index.held_pockets.find(pocket_key(carrier_id, pocket_id)) >= 0) continue;
        if (!carrier_id.empty()) group = true;
        if (group) {
          if (!carrier_cell.empty()) {
            append(carrier_cell, " / ");
            append(pocket_cell, " / ");
          }
          append(carrier_cell, "[" + carrier_id + "]");
        } else {
          append(pocket_cell, ", ");
        }
        append(pocket_cell, "[" + pocket_id + " " + preloaded + "]");
      }
    }
    // 3. Tools in the generic list of the machine root.
    if (found) {
      for (int g = found->first_generic; g < found->first_generic + found->generics; ++g) {
        if (!carrier_cell.empty()) append(carrier_cell, " / ");
        append(carrier_cell, generic);
        append(carrier_cell, " ");
        if (index.generic_preloaded[static_cast<std::size_t>(g)]) append(carrier_cell, tool_preloaded);
      }
    }
    UI_LIB_write_string_to_table(table, static_cast<int>(row), 0, pocket_cell);
    UI_LIB_write_string_to_table(table, static_cast<int>(row), 1, carrier_cell);
  }
  return table;
}

void ncmct_clear_preview(ncmct_preview_s* preview) {
  if (!preview) return;
  if (preview->display) {
    preview->display->UnDisplay();
    ZQS::CamUI::DeleteDisplayObject(preview->display);
    preview->display = nullptr;
  }
  if (preview->tool) {
    if (SETUP* setup = preview->tool->setup(); setup && setup->holds(preview->tool)) setup->remove(preview->tool);
    preview->tool = nullptr;
  }
  preview->libref.clear();
}

void ncmct_preview_tool(const std::string& libref, void* client_data) {
  auto* preview = static_cast<ncmct_preview_s*>(client_data);
  if (!preview) return;
  // The reference is compared whole: two references alike in their first
  // characters are different tools.
  if (libref != preview->libref) {
    ncmct_clear_preview(preview);
    preview->libref = libref;
    try {
      preview->tool = NCMCT_retrieve_tool(preview->machine_root, libref);
    } catch (const host::Error&) {
      preview->tool = nullptr;  // nothing to preview; the dialog goes on
    }
    if (!preview->tool || !CUTTER_is_tool(preview->tool)) return;  // assembly tools have no preview
    double origin[3] = {0.0, 0.0, 0.0};
    double matrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    WCS_ask_origin(origin);
    WCS_ask_matrix(matrix);
    const ZQS::Math::Point3 position{origin[0], origin[1], origin[2]};
    const ZQS::Math::Vector3 axis{matrix[6], matrix[7], matrix[8]};
    preview->display = ZQS::CamUI::ToolDisplayFactory::Create(preview->tool, 6);
    preview->display->Display(&position, &axis);
  }
  if (preview->display) preview->display->Display();
}

std::vector<std::string> ncmct_tool_search_dialogs(const char* class_name) {
  enum class Step { klass, search, result };
  Step step = Step::klass;
  std::string chosen_class;
  TLIB_criteria_s criteria;
  criteria.unit_filter = ui_lib_part_unit_filter();  // the search keeps it; the dialog does not show it
  std::vector<std::string> found;
  // The location columns always describe the machine of the current setup.
  PARAM* machine_root = NCMCT_find_in_current_setup();
  while (true) {
    switch (step) {
      case Step::klass: {
        if (class_name) {
          // A class the library does not have counts as a cancelled class dialog.
          const std::vector<std::string> classes = TLIB_ask_classes();
          if (std::find(classes.begin(), classes.end(), class_name) == classes.end()) return {};
          chosen_class = class_name;
        } else {
          platform::HelpContextGuard help("UI_CAM_LIB_TOOL_CLASS");
          if (TLIB_class_dialog(&chosen_class) != MT_ANSWER_OK) return {};
        }
        step = Step::search;
        break;
      }
      case Step::search: {
        int answer = 0;
        {
          platform::HelpContextGuard help("UI_CAM_LIB_TOOL_SEARCH");
          answer = TLIB_search_dialog(chosen_class, &criteria);
        }
        if (answer == MT_ANSWER_CANCEL) return {};
        if (answer != MT_ANSWER_OK) {
          if (answer == MT_ANSWER_BACK && class_name) return {};  // no class dialog to go back to
          step = Step::klass;
          break;
        }
        found = TLIB_search(chosen_class, criteria);
        step = Step::result;
        break;
      }
      case Step::result: {
        LIB_result_s rows;
        for (const std::string& libref : found) {
          const TLIB_record_s* record = TLIB_find_record(libref);
          if (record && !record->description.empty())
            rows.rows.push_back({libref, record->description});
          else
            rows.rows.push_back({libref});
        }
        std::vector<int> chosen_rows;
        int answer = 0;
        {
          UI_LIB_pool_s pool("NCMCT_tool_search");
          ncmct_preview_s preview;
          preview.machine_root = machine_root;
          UI_LIB_search_res_data_s data;
          data.result = &rows;
          data.librefs = found;
          data.prompt = platform::translate(kResultPrompt);
          data.list_label = "Tools";
          data.multiple = true;
          data.preview = ncmct_preview_tool;
          data.preview_client = &preview;
          data.extra = ncmct_fill_location_table(machine_root, found, &pool);
          struct ClearPreview {
            ncmct_preview_s* preview;
            ~ClearPreview() { ncmct_clear_preview(preview); }
          } clear{&preview};
          platform::HelpContextGuard help("UI_CAM_LIB_TOOL_RESULT");
          answer = UI_LIB_search_res_dialog(data, &chosen_rows);
        }
        if (answer == MT_ANSWER_OK) {
          std::vector<std::string> chosen;
          for (int row : chosen_rows) chosen.push_back(found[static_cast<std::size_t>(row)]);
          return chosen;
        }
        if (answer == MT_ANSWER_CANCEL) return {};
        step = Step::search;
        break;
      }
    }
  }
}

void ncmct_warn_pocket_mismatch(const std::string& libref) {
  // Filled whole, whatever the reference's length.
  mtWarningDialog(platform::translate("Tool Mounting"),
                  {platform::translate_fill("The holding systems of the tool %s\nand the selected pocket do not match.\n"
                                        "The tool cannot be mounted and will be\nput to the generic list.",
                                        {libref})});
}

void ncmct_report_unplaced_tools(const std::vector<std::string>& librefs) {
  if (librefs.empty()) return;
  std::vector<std::string> lines;
  lines.reserve(librefs.size() + 1);
  lines.push_back(kUnplacedHeader);  // the header is not translated
  lines.insert(lines.end(), librefs.begin(), librefs.end());
  mtInformationDialog(platform::translate("Tool Mounting"), lines);
}

bool ncmct_mount_in_pocket(const std::string& libref, PARAM* machine_root, PARAM* pocket, PARAM** group) {
  PARAM* tool = NCMCT_retrieve_tool(machine_root, libref);
  if (!tool) return false;
  if (NCMCT_check_pocket_for_tool(pocket, tool, 0, 0, 0, 0.0) > 0) {
    NCMCT_mount_tool_to_pocket(pocket, tool, 0.0, 0);
    if (group) *group = pocket;
    return true;
  }
  NCMCT_mount_tool_to_generic(tool, 0.0);
  if (group) *group = machine_root;
  return false;
}

namespace {

ZQS::JAM::SetupOperations* setup_interface() {
  const char* name =
      ZQS::Cam::InspectionApplication::IsInspectionApplication() ? "CAM.InspectionSetup" : "CAM.CAMSetup";
  return dynamic_cast<ZQS::JAM::SetupOperations*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
}

// What one retrieval takes for the time of its dialogs and mounting: the
// tool library set as the core's assembly library and the custom dialog
// part when this retrieval loaded it; given back once, whatever happens.
class RetrievalSession {
 public:
  explicit RetrievalSession(ZQS::DBC* library) : library_(library) { CUTTER_assm_lib_set_dbc(library_); }
  ~RetrievalSession() { end(); }
  RetrievalSession(const RetrievalSession&) = delete;
  RetrievalSession& operator=(const RetrievalSession&) = delete;
  void load_custom_dialog_part() {
    bool loaded_here = false;
    const tag_t part = CAM_load_custom_dialog_part(&loaded_here);
    if (loaded_here) custom_part_ = part;
  }
  void end() {
    if (ended_) return;
    ended_ = true;
    CUTTER_clear_vars(library_);
    if (custom_part_ != NULL_TAG) PART_unload(custom_part_, false, 1, nullptr);
  }

 private:
  ZQS::DBC* library_;
  tag_t custom_part_ = NULL_TAG;
  bool ended_ = false;
};

// Retrieves each tool through the setup's journalled interface, which
// mounts it in a free pocket or the generic list; those not placed are
// reported in one box. `result` follows the group of the last tool
// retrieved (kept when a retrieval fails midway).
void retrieve_into_setup(const std::vector<std::string>& chosen, PARAM*& result) {
  SETUP* setup = SETUP_ask_current_setup();
  ZQS::JAM::SetupOperations* operations = setup_interface();
  if (!setup || !operations) return;
  const tag_t setup_tag = SETUP_ask_tag(setup);
  std::vector<std::string> unplaced;
  for (const std::string& libref : chosen) {
    tag_t group = 0;
    bool in_pocket = false;
    operations->RetrieveTool(setup_tag, libref.c_str(), &group, &in_pocket);
    if (auto* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(group))) result = object;
    if (!in_pocket) unplaced.push_back(libref);
  }
  ncmct_report_unplaced_tools(unplaced);
}

PARAM* ncmct_retrieve_from_library(PARAM* machine_root, PARAM* selected, const char* class_name) {
  PARAM* group = target_group(machine_root, selected);
  PARAM* result = nullptr;
  RetrievalSession session(ZID_arssion_ask_tool_database(ZID_arssion_ask_current()));
  return platform::callback_boundary(__FILE__, __LINE__, [&]() -> PARAM* {
    const std::vector<std::string> chosen = ncmct_tool_search_dialogs(class_name);
    if (chosen.empty()) return nullptr;
    session.load_custom_dialog_part();
    if (NCMCT_is_pocket(group)) {
      // Each tool is tried against the same pocket, in the order chosen.
      PARAM* root = machine_root ? machine_root : group->setup()->machine_root();
      for (const std::string& libref : chosen) {
        if (!ncmct_mount_in_pocket(libref, root, group, &result)) ncmct_warn_pocket_mismatch(libref);
      }
      return result;
    }
    retrieve_into_setup(chosen, result);
    return result;
  }, [&](const host::Error& error) {
    session.end();  // before the box: the library and the part are given back first
    mtErrorDialog(platform::translate("Error when retrieving tools"), {ERROR_decode(error.code())});
    return result;  // the group retrieved so far
  });
}

}  // namespace

PARAM* UI_NCMCT_retrieve_tools(PARAM* machine_root, PARAM* selected) {
  return ncmct_retrieve_from_library(machine_root, selected, nullptr);
}

PARAM* UI_NCMCT_retrieve_tools_no_class_selection(PARAM* machine_root, PARAM* selected, const char* class_name) {
  if (!class_name) return nullptr;
  return ncmct_retrieve_from_library(machine_root, selected, class_name);
}

// ---- devices ------------------------------------------------------------------

bool ncmct_device_query_dialog_wanted() {
  const char* value = ENV_translate_variable("ZQII_CAM_DEVICE_QUERY_DIALOG");
  if (!value) return false;
  const std::string text = value;
  if (text == "1") return true;
  if (text.size() < 3) return false;
  std::string first = text.substr(0, 3);
  for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return first == "YES";
}

namespace {

// Every record of the class, as the class dialog's own result set.
void class_result_set(ZQS::DBC* library, ZQS::DBC_class_s* cls, LIB_result_s* rows, std::vector<std::string>* librefs) {
  rows->rows.clear();
  librefs->clear();
  for (const ZQS::DBC_record_s& record : library->run_query(cls, "", "")) {
    const auto ref = record.values.find("LIBRF");
    const auto des = record.values.find("Des");
    const std::string libref = ref == record.values.end() ? std::string() : ref->second;
    if (des != record.values.end() && !des->second.empty())
      rows->rows.push_back({libref, des->second});
    else
      rows->rows.push_back({libref});
    librefs->push_back(libref);
  }
}

}  // namespace

std::vector<std::string> ncmct_device_search_dialogs(ZQS::DBC* library) {
  if (!library) return {};
  const bool search_wanted = ncmct_device_query_dialog_wanted();
  enum class Step { klass, search, result };
  Step step = Step::klass;
  UI_LIB_class_sel_data_s class_data;
  class_data.dbc = library;
  class_data.option = 1;  // the device library
  UI_LIB_search_crit_data_s search;
  search.dbc = library;
  search.unit_filter = -1;  // devices are not filtered by units
  while (true) {
    switch (step) {
      case Step::klass: {
        int answer = 0;
        {
          platform::HelpContextGuard help("UI_CAM_LIB_DEVICE_CLASS");
          answer = UI_LIB_class_sel_dialog(&class_data);
        }
        if (answer != MT_ANSWER_OK || !class_data.selected) return {};
        search.selected = class_data.selected;
        if (search_wanted) {
          step = Step::search;
        } else {
          class_result_set(library, class_data.selected, &search.result, &search.librefs);
          step = Step::result;
        }
        break;
      }
      case Step::search: {
        if (!search_wanted) {  // the class dialog stands for the search
          step = Step::klass;
          break;
        }
        int answer = 0;
        {
          platform::HelpContextGuard help("UI_CAM_LIB_DEVICE_SEARCH");
          answer = UI_LIB_search_crit_dialog(&search);
        }
        if (answer == MT_ANSWER_CANCEL) return {};
        step = answer == MT_ANSWER_OK ? Step::result : Step::klass;
        break;
      }
      case Step::result: {
        UI_LIB_search_res_data_s data;
        data.result = &search.result;
        data.librefs = search.librefs;
        data.prompt = platform::translate("Select device to retrieve");
        data.multiple = true;
        std::vector<int> rows;
        int answer = 0;
        {
          platform::HelpContextGuard help("UI_CAM_LIB_DEVICE_RESULT");
          answer = UI_LIB_search_res_dialog(data, &rows);
        }
        if (answer == MT_ANSWER_OK) {
          std::vector<std::string> chosen;
          for (int row : rows) chosen.push_back(search.librefs[static_cast<std::size_t>(row)]);
          return chosen;
        }
        if (answer == MT_ANSWER_CANCEL) return {};
        step = Step::search;
        break;
      }
    }
  }
}

PARAM* UI_NCMCT_retrieve_devices(PARAM* /*machine_root*/) {
  PARAM* result = nullptr;
  return platform::callback_boundary(__FILE__, __LINE__, [&]() -> PARAM* {
    const std::vector<std::string> chosen =
        ncmct_device_search_dialogs(ZID_arssion_ask_device_database(ZID_arssion_ask_current()));
    if (chosen.empty()) return nullptr;
    SETUP* setup = SETUP_ask_current_setup();
    ZQS::JAM::SetupOperations* operations = setup_interface();
    if (!setup || !operations) return nullptr;
    const tag_t setup_tag = SETUP_ask_tag(setup);
    tag_t group = 0;  // cleared once: a device the core makes nothing for keeps the last one
    for (const std::string& libref : chosen) {
      const int status = operations->RetrieveDevice(setup_tag, libref.c_str(), &group);
      if (group != 0)
        if (auto* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(group))) result = object;
      if (status != 0)
        mtErrorDialog(platform::translate("Retrieve Device"),
                      {platform::translate_fill("No suitable device holder found for device %s.\nThe device cannot be "
                                            "mounted, and will be put\nto the generic list.",
                                            {libref})});
    }
    return result;
  }, [&](const host::Error& error) {
    mtErrorDialog(platform::translate("Retrieve Device"), {ERROR_decode(error.code())});
    return result;  // the device retrieved so far
  });
}
