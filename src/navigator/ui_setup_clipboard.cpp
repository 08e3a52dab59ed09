#include "navigator/ui_setup_clipboard.hpp"

#include <algorithm>
#include <exception>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/application.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_setup.hpp"
#include "navigator/ui_setup_clipboard_internal.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

constexpr const char* kPastePool = "ui_setup__edit_paste";
constexpr int kNoPasteErrorText = 641078;  // the core's text for a paste it refuses
constexpr int kPasteObjectRows = 10;

// The group kind (the CAM core's numbering) whose parent group a pasted
// instance operation is compared with, by view 0-3.
constexpr int kGroupKindOfView[] = {CAM_GROUP_KIND_PROGRAM, CAM_GROUP_KIND_METHOD, CAM_GROUP_KIND_GEOMETRY,
                                    CAM_GROUP_KIND_MACHINE};

// The placement of a paste by the handle's reason; -1 for any other reason.
int placement_of_reason(int reason) {
  switch (reason) {
    case UI_ONT_REASON_PASTE: return CAM_PLACE_INSIDE;
    case UI_ONT_REASON_PASTE + 1: return CAM_PLACE_AFTER;
    case UI_ONT_REASON_PASTE + 2: return CAM_PLACE_BEFORE;
    default: return -1;
  }
}

ZQS::JAM::SetupOperations& clipboard_setup_interface() {
  const char* name = ZQS::Cam::InspectionApplication::IsInspectionApplication() ? "CAM.InspectionSetup"
                                                                                 : "CAM.CAMSetup";
  auto* operations =
      dynamic_cast<ZQS::JAM::SetupOperations*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
  if (!operations) ERROR_internal(__FILE__, __LINE__, std::string("the interface ") + name + " is missing");
  return *operations;
}

// No selection, the clipboard view, then (where the command asks it) a
// system object: the first that fails tells the user and stops the command.
bool passes_checks(UI_ONT_s* ont, const clipboard::Selection& selection, bool system_objects) {
  if (!selection.ring() || selection.objects().empty()) {
    UI_SETUP_no_obj_warning();
    return false;
  }
  if (ont->view == UI_ONT_CLIPBOARD_VIEW) {
    UI_SETUP_clipboard_warning();
    return false;
  }
  return !(system_objects && UI_SETUP_system_obj_warning(selection.ring()));
}

int information(const std::string& title, const std::string& text) {
  return mtInformationDialog(platform::translate(title), {text});
}

// What a command does with a failure: its mark undone and forgotten, and
// the command's own text raised with the failure's code.
auto undo_and_raise(UI_ONT_s* ont, SETUP* setup, int mark, const char* text) {
  return [=](const host::Error& error) { clipboard::undo_and_raise(ont, setup, mark, text, error); };
}

// The instance operations among the selection whose other instances stay
// behind must all come from one group; otherwise "Cut Instance" names the
// first and the one from another group.
bool instances_from_one_group(const SETUP* setup, int view, const std::vector<PARAM*>& selected) {
  const std::set<const PARAM*> chosen(selected.begin(), selected.end());
  PARAM* first = nullptr;
  const PARAM* first_parent = nullptr;
  for (PARAM* object : selected) {
    if (OPR_ask_instance_count(object) < 2) continue;
    const std::vector<PARAM*> instances = OPR_ask_instances(object);
    const bool all_selected =
        std::all_of(instances.begin(), instances.end(), [&](const PARAM* i) { return chosen.count(i) != 0; });
    if (all_selected) continue;
    const PARAM* parent = setup->parent(object, view);
    if (!first) {
      first = object;
      first_parent = parent;
      continue;
    }
    if (parent == first_parent) continue;
    mtInformationDialog(platform::translate("Cut Instance"),
                        {platform::translate("Cannot cut the following instance operations from different groups:"),
                         platform::translate(""), first->name(), object->name()});
    return false;
  }
  return true;
}

}  // namespace

// ---- cut and copy ------------------------------------------------------------------

int UI_SETUP__edit_cut(UI_ONT_s* ont) {
  if (!ont) return 1;
  clipboard::Selection selection(ont);
  if (!passes_checks(ont, selection, true)) return 1;
  const int view = ont->view;
  SETUP* setup = clipboard::setup_of(ont);
  if (!setup || !clipboard::is_group_view(view)) return 1;
  PARAM* clip = setup->clipboard_root();
  // A new Cut from the menu forgets cut objects that were never pasted.
  const bool from_menu = ont->reason == UI_ONT_CB_CUT;
  if (from_menu && CAM_clipboard_has_cut_objects(clip)) CAM_clipboard_clear(clip);
  if (!instances_from_one_group(setup, view, selection.objects())) return 1;

  const int mark = UI_ZID_arssion_set_mark(platform::display_label("##47Cut").c_str());
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    if (from_menu) CAM_clipboard_clear(clip);
    const std::vector<tag_t> tags =
        clipboard::tags_of(selection.objects().data(), static_cast<int>(selection.objects().size()));
    clipboard_setup_interface().Cut(setup->tag(), view, static_cast<int>(tags.size()), tags.data());
  }, undo_and_raise(ont, setup, mark, "Fail to cut objects"));
  if (!CAM_clipboard_is_empty(clip)) UI_SETUP__enable_cut_menu(ont, false);
  UI_ONT__remove_selected_items(ont, false);
  return 1;
}

int UI_SETUP__edit_copy(UI_ONT_s* ont) {
  if (!ont) return 1;
  clipboard::Selection selection(ont);
  if (!passes_checks(ont, selection, true)) return 1;
  SETUP* setup = clipboard::setup_of(ont);
  if (!setup) return 1;
  PARAM* clip = setup->clipboard_root();
  if (CAM_clipboard_has_cut_objects(clip)) {
    information("Copy objects", platform::translate("There are un-pasted objects in Clipboard.\nPaste the objects to the "
                                                "current view\nbefore performing Copy."));
    return 1;
  }
  const int view = ont->view;
  if (!clipboard::is_group_view(view)) return 1;

  const int mark = UI_ZID_arssion_set_mark(platform::translate("Copy").c_str());
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    const std::vector<tag_t> tags =
        clipboard::tags_of(selection.objects().data(), static_cast<int>(selection.objects().size()));
    clipboard_setup_interface().Copy(setup->tag(), view, static_cast<int>(tags.size()), tags.data());
  }, undo_and_raise(ont, setup, mark, "Fail to copy objects"));
  ViewScope clipboard_view(ont, UI_ONT_CLIPBOARD_VIEW);
  UI_ONT_refresh_tree(ont, clip);
  return 1;
}

// ---- paste -------------------------------------------------------------------------

namespace {

// The objects a paste places: the copy buffer's (objects copied in another
// part) or the clipboard's members, in order, in the paste's pool.
struct PasteObjects {
  PARAM** items = nullptr;
  int count = 0;
};

PasteObjects objects_to_paste(CMEM_pool_s* pool, bool from_buffer, const PARAM* clip) {
  std::vector<PARAM*> found;
  if (from_buffer) {
    PARAM** buffer = nullptr;
    int count = 0;
    CAM_clipboard_ask_copy_buffer(&buffer, &count);
    std::unique_ptr<PARAM*, void (*)(PARAM**)> owned(buffer, [](PARAM** p) { SM_free(p); });
    for (int i = 0; i < count; ++i)
      if (buffer[i]) found.push_back(buffer[i]);
  } else {
    for (PARAM* member : CAM_ask_members(clip))
      if (member) found.push_back(member);
  }
  PasteObjects objects;
  objects.items = HOST_POOL_NEW_ARRAY(PARAM*, pool, found.size());
  if (!objects.items) return objects;
  std::copy(found.begin(), found.end(), objects.items);
  objects.count = static_cast<int>(found.size());
  return objects;
}

// Whether the receiving group lies in the object's own subtree: placing the
// object there would put it below itself.
bool into_own_subtree(const SETUP* setup, int view, const PARAM* object, const PARAM* target) {
  return target == object || setup->is_below(target, object, view);
}

// The placement check: one line per object that may not go to the target
// (objects that another object of the list holds are judged with it).
// Answers false after showing the lines or the subtree message.
bool objects_fit_target(UI_ONT_s* ont, const SETUP* setup, const PasteObjects& objects, PARAM* target) {
  const int view = ont->view;
  std::vector<std::string> lines{
      UI_SETUP__bounded_message("The following objects cannot be pasted inside %s", {target->name()},
                                UI_SETUP_kMessageSize),
      ""};
  const std::string reason = platform::translate(NCGRP_is_group(target) ? "data type is inconsistent"
                                                                    : "operation cannot contain other objects");
  // Inside an operation nothing can go: the paste test alone would judge
  // the operation's group, which the core's paste does not fill.
  const bool inside_operation = ont->reason == UI_ONT_REASON_PASTE && !NCGRP_is_group(target);
  std::unique_ptr<bool[]> covered(new bool[static_cast<std::size_t>(objects.count) + 1]());
  SETUP_is_processed_already(objects.items, objects.count, covered.get());
  bool denied = false;
  bool own_subtree = false;
  for (int i = 0; i < objects.count; ++i) {
    PARAM* object = objects.items[i];
    if (covered[static_cast<std::size_t>(i)]) continue;
    // Placing an object below itself gets its own message below, not a line.
    if (into_own_subtree(setup, view, object, target)) {
      own_subtree = true;
      continue;
    }
    if (!inside_operation && UI_SETUP_can_paste(ont, target, &object, 1)) continue;
    lines.push_back(object->name() + " -- " + reason);
    denied = true;
  }
  if (denied) {
    clipboard::show_lines(platform::translate("Paste Object"), lines);
    return false;
  }
  if (own_subtree) {
    information("Paste Object", platform::translate("Cannot paste an object into a subtree of itself."));
    return false;
  }
  return true;
}

// An NC optimisation group orders operations of one tool only.
bool tools_fit_optimisation_group(const PasteObjects& objects, const PARAM* target) {
  if (!CAM_is_of_class(target, CAM_CLASS_NCOPTIM_TRAV)) return true;
  const PARAM* first_tool = nullptr;
  for (int i = 0; i < objects.count; ++i) {
    const PARAM* tool = OPR_ask_tool(objects.items[i]);
    if (!first_tool) {
      first_tool = tool;
      continue;
    }
    if (tool == first_tool) continue;
    information("Paste Object", platform::translate("Operations with different tools can not\nbe pasted into same "
                                                "Optimization Group."));
    return false;
  }
  return true;
}

// Cut instance operations whose other instances stay behind may only go to
// the group they came from; the user may move all their instances instead.
bool instances_may_move(const PARAM* clip, const PARAM* target, int group_kind) {
  if (!CAM_clipboard_has_cut_objects(clip)) return true;
  std::vector<std::string> names;
  for (const PARAM* member : CAM_ask_members(clip)) {
    if (OPR_ask_instance_count(member) < 2 || SETUP_all_inst_cut(member)) continue;
    if (PARAM_ask_parent_group(member, group_kind) == target) continue;
    names.push_back(member->name());
  }
  if (names.empty()) return true;
  std::vector<std::string> lines{platform::translate("Instance operations are only allowed in same group."),
                                 platform::translate("All instances of following operations will be moved:\n")};
  lines.insert(lines.end(), names.begin(), names.end());
  lines.push_back(platform::translate("\nPress OK to move all instances or CANCEL to abort."));
  const std::string title = platform::translate("Paste Instance");
  const MT_BUTTONS_t buttons = MT_buttons({0, 1});
  MT_BUTTONS_t ok_cancel = buttons;
  ok_cancel.button[1].label = platform::translate("Cancel");
  ok_cancel.button[1].answer = MT_ANSWER_CANCEL;
  const int answer = lines.size() < 12
                         ? MT_message_box(MT_MESSAGE_INFORMATION, title, lines, ok_cancel)
                         : MT_message_list_dialog(title, lines, MT_MESSAGE_INFORMATION, ok_cancel, kPasteObjectRows);
  return answer == MT_ANSWER_OK;
}

}  // namespace

int UI_SETUP__edit_paste(UI_ONT_s* ont) {
  if (!ont) return 1;
  platform::PoolGuard pool(kPastePool);
  const int status = CAM_clipboard_ask_status();
  if (status == CAM_CLIPBOARD_PART_NOT_LOADED) {
    information("Paste Objects",
                platform::translate("The part containing the objects to be pasted is not loaded or could not be loaded fully"));
    return 1;
  }
  if (status == CAM_CLIPBOARD_REFUSED) {
    information("Message", ERROR_decode(kNoPasteErrorText));
    return 1;
  }
  const bool from_buffer = status == CAM_CLIPBOARD_COPY_BUFFER;
  clipboard::Selection selection(ont);
  if (!passes_checks(ont, selection, false)) return 1;
  const int view = ont->view;
  SETUP* setup = clipboard::setup_of(ont);
  if (!setup || !clipboard::is_group_view(view)) return 1;
  PARAM* root = setup->root(view);
  PARAM* clip = setup->clipboard_root();
  const PasteObjects objects = objects_to_paste(pool.get(), from_buffer, clip);

  PARAM* reference = selection.objects().front();
  PARAM* target = ont->reason == UI_ONT_REASON_PASTE ? reference : setup->parent(reference, view);
  if (!target) {
    information("Paste Object", UI_SETUP__bounded_message("No object can be pasted outside %s.", {root->name()},
                                                          UI_SETUP_kMessageSize));
    return 1;
  }
  if (!objects_fit_target(ont, setup, objects, target)) return 1;
  if (!tools_fit_optimisation_group(objects, target)) return 1;

  const int mark = UI_ZID_arssion_set_mark(platform::translate("Paste").c_str());
  // A paste that ends before it changed anything leaves no empty undo step.
  auto forget_mark = [&] {
    UNDO_ZQ_delete_mark(mark, nullptr);
    return 1;
  };
  if (!from_buffer && !instances_may_move(clip, target, kGroupKindOfView[view])) return forget_mark();
  const std::vector<tag_t> tags = clipboard::tags_of(objects.items, objects.count);
  const int placement = placement_of_reason(ont->reason);
  if (tags.empty() || placement < 0) return forget_mark();

  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    clipboard::PasteRegistration registration(ont);
    const int count = static_cast<int>(tags.size());
    // Whether the objects went in place: the interface's answer, or the
    // core's report on "setup_paste" (a core need not send it).
    bool placed = false;
    if (from_buffer || setup->is_below(objects.items[0], root, view)) {
      int pasted_count = 0;
      tag_t* pasted = nullptr;
      clipboard_setup_interface().Paste(setup->tag(), view, count, tags.data(), reference->GetTag(), placement, &pasted_count,
                              &pasted);
      SM_free(pasted);
      placed = pasted_count > 0 || registration.placed();
    } else {
      placed = clipboard::move_objects(setup->tag(), view, tags, reference->GetTag(), placement) ||
               registration.placed();
      if (placed && view == UI_ONT_PROGRAM_ORDER_VIEW)
        clipboard::check_divided_order(setup, objects.items, objects.count);
    }
    // The user declined the order question: nothing changed.
    if (!placed) return forget_mark();
    return 1;
  }, [&](const host::Error& error) {
    // The order message has been shown: the paste is taken back quietly.
    if (error.code() != UI_SETUP_kDividedOrderError)
      clipboard::undo_and_raise(ont, setup, mark, "Fail to paste objects", error);
    clipboard::undo_command(ont, setup, mark);
    return 1;
  });
}

// ---- the paste test and the callback ------------------------------------------------

bool UI_SETUP_can_paste(UI_ONT_s* ont, PARAM* target, PARAM** objects, int count) {
  if (!ont || !target || !objects || !clipboard::is_group_view(ont->view)) return false;
  const int view = ont->view;
  const SETUP* setup = clipboard::setup_of(ont);
  if (!setup) return false;
  const PARAM* group = NCGRP_is_group(target) ? target : setup->parent(target, view);
  if (!group) return false;
  const bool divided_allowed = view != UI_ONT_MACHINING_METHOD_VIEW && view != UI_ONT_GEOMETRY_VIEW;
  for (int i = 0; i < count; ++i) {
    const PARAM* object = objects[i];
    if (!object || object == target || setup->is_below(target, object, view)) return false;
    if (!setup->accepts(group, object)) return false;
    if (!divided_allowed && OPR_is_divided_piece(object)) return false;
  }
  return true;
}

void UI_SETUP_paste_cb(int /*reason*/, UI_SETUP_paste_record_s* record, void* client_data) {
  auto* ont = static_cast<UI_ONT_s*>(client_data);
  if (!record) return;
  if (record->kind == UI_SETUP_PASTE_DONE) {
    UI_ZID_arssion_refresh_all_ont();
    if (!ont) return;
    if (record->pasted && RING_count(record->pasted) > 0) {
      DSS_REFRSH_refresh_display();
      UI_ONT_select_nodes(ont, record->pasted, false);
    }
    UI_SETUP__enable_cut_menu(ont, true);
    if (record->reveal) UI_ONT_make_node_visible(ont, record->reveal);
    return;
  }
  if (record->kind != UI_SETUP_PASTE_ORDER_QUESTION) return;
  const std::string moved = record->moved_operation ? record->moved_operation->name() : std::string();
  const std::string previous = record->previous_operation ? record->previous_operation->name() : std::string();
  record->answer = MT_message_dialog(
      host::MessageKind::Warning, platform::translate("Cut Method Order Violation"),
      {UI_SETUP__bounded_message("Operation %s should not be positioned after %s \n", {moved, previous},
                                 UI_SETUP_kMessageSize),
       "", platform::translate("Are you sure want to continue ?")},
      {platform::translate("OK"), platform::translate("Cancel")});
}

// ---- menu availability ----------------------------------------------------------------

void UI_SETUP__enable_cut_menu(UI_ONT_s* ont, bool enable) {
  if (!ont) return;
  std::vector<UI_ONT_app_types_cb_t> entries{UI_ONT_CB_CUT, UI_ONT_CB_COPY};
  // The switch to the view shown stays; in the clipboard view the switches
  // are only ever enabled.
  for (int view = 0; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
    if (view == ont->view || (ont->view == UI_ONT_CLIPBOARD_VIEW && !enable)) continue;
    entries.push_back(static_cast<UI_ONT_app_types_cb_t>(UI_ONT_CB_SWITCH_TO_PROGRAM_ORDER + view));
  }
  UI_ONT_enable_menu_entry(ont, entries.data(), static_cast<int>(entries.size()), enable);
  UI_ONT_app_types_cb_t paste = UI_ONT_CB_PASTE;
  UI_ONT_enable_menu_entry(ont, &paste, 1, !enable);
}
