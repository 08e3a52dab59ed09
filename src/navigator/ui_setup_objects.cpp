/*
 * Carries out the navigator's edit commands on objects: delete, adopt, approve, customize and
 * move, and takes displayed objects off the screen. Delete and adopt first refuse unsuitable
 * selections, then set an undo mark and work inside a callback boundary whose handler rolls back
 * to the mark and raises the error again. Deletion also has to clear displays, clipboard and tree
 * rows before the model update removes the objects, since these still refer to them. Customize
 * instead reports a failure in a dialog and answers cancel. Deletion, approval and its withdrawal
 * go through journalled interfaces.
 */
#include "navigator/ui_setup_objects.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/builder.hpp"
#include "host/cam/feature_process.hpp"
#include "host/cam/knowledge.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/uifw.hpp"
#include "navigator/ui_inspont_session.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_setup.hpp"
#include "navigator/ui_setup_clipboard_internal.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"
#include "tools/CamUI_ToolDisplay.hpp"

namespace {

constexpr const char* kSourceFile = "ui_setup_objects";

using clipboard::Selection;

// Looks an interface up by name and checks its type with the cast, so a missing name and a wrong
// type end in the same internal error. The return dereferences the pointer, so that error call
// must not come back.
template <class Interface>
Interface& journalled(const char* name) {
  auto* found = dynamic_cast<Interface*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
  if (!found) ERROR_internal(kSourceFile, __LINE__, std::string("the interface \"") + name + "\" is not offered");
  return *found;
}

// Every tool that is one of the objects or lies below one, depth first in
// member order; a tool below two of them is listed twice.
std::vector<PARAM*> tools_below(const std::vector<PARAM*>& objects) {
  std::vector<PARAM*> tools;
  std::vector<PARAM*> stack;
  for (PARAM* object : objects) {
    stack.assign(1, object);
    while (!stack.empty()) {
      PARAM* next = stack.back();
      stack.pop_back();
      if (CUTTER_is_tool(next)) tools.push_back(next);
      const std::vector<PARAM*> members = CAM_ask_members(next);
      // Members are pushed last to first because the stack hands back the newest entry: for
      // members A and B, B is pushed first and A is visited first, with everything below A before
      // B.
      for (auto it = members.rbegin(); it != members.rend(); ++it) stack.push_back(*it);
    }
  }
  return tools;
}

// Whether the object belongs with feature-based machining: the feature
// navigator has to follow its deletion.
bool involves_feature_geometry(const PARAM* object, const ZQS::Cam::FeatureProcessMediator* mediator) {
  // The class tests need no mediator, so they still decide when the mediator is null.
  if (CAM_is_of_class(object, CAM_CLASS_FBM_GEOM) || CAM_is_of_class(object, CAM_CLASS_MILL_ORIENT)) return true;
  return mediator && (mediator->UsesFeatureGeometry(object) || mediator->IsMadeByFeatureProcess(object));
}

// Takes the object and its members out of the clipboard; the CAM session
// stops treating any of them as its current object.
void leave_clipboard(PARAM* clipboard, PARAM* object, ZQS::Cam::CurrentObjectHolder* holder) {
  auto take_out = [&](PARAM* p) {
    CAM_clipboard_remove(clipboard, p);
    // The current object is cleared only when it is the one being taken out; a current object
    // outside the selection stays as it is.
    if (holder && holder->GetCurrentObject() == p) holder->SetCurrentObject(nullptr);
  };
  for (PARAM* member : CAM_ask_members(object)) take_out(member);
  take_out(object);
}

// The steps of the deletion that the "Delete" mark takes back when one fails.
void delete_guarded(UI_ONT_s* ont, UI_SETUP_s* record, const std::vector<PARAM*>& selected,
                    const std::vector<PARAM*>& tools, int count, const std::uint32_t* tags, int mark) {
  // Detaches each tool's display and hands it to the navigator before the tool is deleted. A tool
  // with no display, or with one of another type, is left as it is because the cast gives null.
  for (PARAM* tool : tools) {
    auto* display = dynamic_cast<ZQS::CamUI::ToolDisplay*>(CUTTER_ask_tool_display(tool));
    if (!display) continue;
    CUTTER_set_tool_display(tool, nullptr);
    UI_ONT_register_tool_display_object(display);
  }

  ZID_arssion* cam = ZID_arssion_ask_current();
  ZQS::Cam::CurrentObjectHolder* holder = cam ? cam->GetCurrentObjectHolder() : nullptr;
  const ZQS::Cam::FeatureProcessMediator* mediator = ZQS::Cam::FeatureProcessMediatorFactory::GetMediator();
  // The setup of the navigator's record comes first; the current setup stands in when the record
  // has none. The clipboard root is taken from that setup.
  SETUP* setup = record && record->setup ? record->setup : SETUP_ask_current_setup();
  PARAM* clipboard = SETUP_ask_root(setup, UI_ONT_CLIPBOARD_VIEW);
  // Worked out while the objects still exist, since the feature navigator is updated after they
  // are gone. Once one object qualifies the others are not tested.
  bool feature_geometry = false;
  for (PARAM* object : selected) {
    if (!feature_geometry) feature_geometry = involves_feature_geometry(object, mediator);
    leave_clipboard(clipboard, object, holder);
  }

  UI_ONT__remove_selected_items(ont, true);
  UI_ONT_populate_secondary_windows(ont->app, nullptr);
  ZQS::CamUI::MfNavApp* mfn = UI_CAM_ask_MFN();
  if (mfn && mfn->GetDetailsPanel()) mfn->GetDetailsPanel()->Clear();

  // The record is told about the tags of the reduced list, while the notice in the next loop goes
  // out for each selected object. Both must come before the update, as GetTag needs the object
  // alive.
  for (int i = 0; i < count; ++i) record->delete_object(tags[i]);
  for (PARAM* object : selected) PSCM_object_deleted(object->GetTag());

  auto& update = journalled<ZQS::JAM::Update>("Update");
  // AddObjectsToDelete fills in the list number, and DoUpdate then carries out that list under the
  // undo mark, so the two calls have to stay in this order.
  int list = 0;
  update.AddObjectsToDelete(count, tags, &list);
  update.DoUpdate(mark, list);

  UI_ZID_arssion_refresh_all_ont();
  // Comes after the update, so the clipboard's source view is set once the deletion has gone
  // through.
  CAM_clipboard_set_source_view(clipboard, ont->view);
  if (feature_geometry && mfn) mfn->Update();
}

// The four item lists of the customize command and its builder, deleted on
// every path out.
struct CustomizeParts {
  CAM_items_list_s* available = nullptr;
  CAM_items_list_s* defaults = nullptr;
  CAM_items_list_s* current = nullptr;
  CAM_items_list_s* current_copy = nullptr;
  ZQS::CamBuilder::CustomizeBuilder* builder = nullptr;
  ~CustomizeParts() {
    for (CAM_items_list_s* list : {available, defaults, current, current_copy}) UI_CSTD_delete_dialog_items(list);
    if (builder) OM_delete_object(builder);
  }
};

// Edit mode entered by the customize command, left on every path out.
class EditModeScope {
 public:
  void Enter(PARAM* object) {
    // The object is remembered after the call, so if entering throws, the scope has nothing to
    // leave.
    PARAM_enter_edit_mode(object);
    object_ = object;
  }
  void Leave() {
    // The pointer is cleared before the call is made, so a second Leave, such as the one from the
    // destructor, does nothing.
    if (object_) PARAM_leave_edit_mode(std::exchange(object_, nullptr));
  }
  ~EditModeScope() {
    // An exception that escaped a destructor would end the program, so none is let out. Callers
    // that want to see a failure call Leave themselves.
    try {
      Leave();
    } catch (...) {
      // Leaving cannot fail for an object this scope put into edit mode.
    }
  }

 private:
  PARAM* object_ = nullptr;
};

std::string unnamed_object_line(const PARAM* object) {
  // Two hex digits for each byte of a pointer and one place for the terminator: 17 characters with
  // 8-byte pointers.
  char pointer[2 * sizeof(void*) + 1];
  std::snprintf(pointer, sizeof pointer, "%" PRIxPTR, reinterpret_cast<std::uintptr_t>(object));
  const std::string tag = std::to_string(object->GetTag());
  // The pointer's conversion is filled like a text; the message itself is never a format.
  std::string message = platform::translate("Unnamed Object 0x%p with tag %u");
  if (std::size_t at = message.find("%p"); at != std::string::npos) message.replace(at, 2, "%s");
  // The filled text is passed as an argument to "%s", so a percent sign in it is not read as a
  // conversion, and the result is cut to the system message size.
  return UI_SETUP__bounded_message("%s", {host::fill_message(message, {pointer, tag})},
                                   UI_SETUP_kSystemMessageSize);
}

// Approve and unapprove differ in the last call alone, so they share the collecting of tags. An
// empty selection or no current setup does nothing, and the answer is 1 in each case.
int approve_selection(UI_ONT_s* ont, bool approve) {
  SETUP* setup = SETUP_ask_current_setup();
  Selection selection(ont);
  if (selection.empty() || !setup) return 1;
  std::vector<std::uint32_t> tags;
  for (PARAM* object : selection.objects()) tags.push_back(object->GetTag());
  auto& cam = journalled<ZQS::JAM::CAMSetup>("CAM.CAMSetup");
  const int count = static_cast<int>(tags.size());
  if (approve)
    cam.Approve(setup->tag(), count, tags.data());
  else
    cam.Unapprove(setup->tag(), count, tags.data());
  return 1;
}

}  // namespace

// Writes the tags to delete into the caller's array, which needs room for count entries, and
// answers how many were written. Null objects, objects the host marks as covered and repeated tags
// are left out. For tags 7, 3, 7, 9 with 3 covered, the candidates are 7, 7, 9, and the result is
// 7, 9 with the answer 2.
int UI_SETUP__deletion_list(PARAM* const objects[], int count, std::uint32_t tags[]) {
  if (count <= 0) return 0;
  // A flag array rather than std::vector<bool>: the host fills a bool array.
  std::unique_ptr<bool[]> covered(new bool[static_cast<std::size_t>(count)]());
  SETUP_is_processed_already(objects, count, covered.get());
  // The tags of the objects not covered, in the list's order; a tag listed
  // twice is written at its first place. The distinct tags are kept sorted
  // in one array with a written flag each (contiguous, two allocations
  // whatever the count), not in a hash set with a node per tag.
  int candidates = 0;
  for (int i = 0; i < count; ++i)
    if (objects[i] && !covered[static_cast<std::size_t>(i)]) tags[candidates++] = objects[i]->GetTag();
  std::vector<std::uint32_t> distinct(tags, tags + candidates);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<char> written_already(distinct.size(), 0);
  int written = 0;
  for (int i = 0; i < candidates; ++i) {
    const std::uint32_t tag = tags[i];
    // Each candidate is in the sorted array by construction, so lower_bound finds its exact place
    // and the index is valid.
    const auto at = static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), tag) - distinct.begin());
    if (std::exchange(written_already[at], 1)) continue;
    // Writing into the array being read is sound because written never runs ahead of i; an entry
    // is overwritten only after it has been read.
    tags[written++] = tag;
  }
  return written;
}

// The refusals come before anything changes and answer 1, so nothing has to be undone for them. A
// successful deletion answers UI_SETUP_kDeleted, and a failure is raised as an error once the
// model has been restored.
int UI_SETUP__edit_delete(UI_ONT_s* ont) {
  if (!ont) return 1;
  UI_SETUP_s* record = UI_ONT__setup_record(ont);
  const int view = ont->view;
  Selection selection(ont);
  if (selection.empty()) {
    UI_SETUP_no_obj_warning();
    return 1;
  }
  if (view == UI_ONT_CLIPBOARD_VIEW) {
    UI_SETUP_clipboard_warning();
    return 1;
  }
  // System objects are tested on the ring as a whole: one of them in the selection stops the
  // deletion of the others too.
  if (UI_SETUP_system_obj_warning(selection.ring())) return 1;
  if (!record) ERROR_raise(UI_ONT_ERR_INVALID_SETUP, kSourceFile, __LINE__, "Fail to delete objects");

  // Owns the tag array below, so it has to live until the guarded deletion has finished with it.
  platform::PoolGuard pool("Object deletion pool");
  const std::vector<PARAM*> selected = selection.objects();
  const int selected_count = static_cast<int>(selected.size());
  auto* tags = HOST_POOL_NEW_ARRAY(std::uint32_t, pool.get(), selected.size());
  if (!tags) ERROR_raise(UI_ONT_ERR_INVALID_SETUP, kSourceFile, __LINE__, "Fail to delete objects");
  const int count = UI_SETUP__deletion_list(selected.data(), selected_count, tags);
  // Tools are looked for in the machine tool view alone; in other views the list is empty and the
  // display step does nothing.
  const std::vector<PARAM*> tools =
      view == UI_ONT_MACHINE_TOOL_VIEW ? tools_below(selected) : std::vector<PARAM*>{};

  // The record's display lists hold pointers to objects. They are emptied here, before the
  // deletion, so that no entry is left pointing at a deleted object.
  UI_SETUP__refresh_CB(record);

  auto& session = journalled<ZQS::JAM::Session>("Session");
  int mark = 0;
  session.SetUndoMark(ZQS::JAM::Session::kVisible, "Delete", &mark);
  platform::callback_boundary(kSourceFile, __LINE__, [&] {
    delete_guarded(ont, record, selected, tools, count, tags, mark);
  }, [&](host::Error error) {
    // Undo comes first and the mark goes afterwards, as the mark is what the undo refers to.
    session.UndoToMark(mark, nullptr);
    UI_SESSION_delete_undo_mark(mark, nullptr, false);
    // The rows of the selection left the views before the failure: the
    // views show the restored model again.
    UI_ZID_arssion_refresh_all_ont();
    ERROR_raise(error.code(), kSourceFile, __LINE__, "Fail to delete objects");
  });
  return UI_SETUP_kDeleted;
}

// Checks the whole selection before it changes anything: one object without exposed parameters
// stops the adoption of all. It answers 0 once the objects are adopted and 1 when it declined.
int UI_SETUP__edit_adopt(UI_ONT_s* ont) {
  if (!ont) return 1;
  Selection selection(ont);
  if (ont->view == UI_ONT_CLIPBOARD_VIEW) {
    UI_SETUP_clipboard_warning();
    return 1;
  }
  if (selection.empty()) {
    UI_SETUP_no_obj_warning();
    return 1;
  }
  if (UI_SETUP_system_obj_warning(selection.ring())) return 1;

  const std::vector<PARAM*> selected = selection.objects();
  // The heading is already the first line, so a size above 1 further down means at least one
  // object was refused.
  std::vector<std::string> lines{platform::translate("The following items have no exposed parameters:")};
  for (PARAM* object : selected) {
    DFK_name_t* names = nullptr;
    int* types = nullptr;
    // The number of attributes is all that matters here, so both arrays are freed at once, before
    // the test that may skip to the next object.
    const int attributes = KLINK_ask_kbe_attributes_of_zq_object(object, &names, &types);
    SM_free(names);
    SM_free(types);
    if (attributes > 0) continue;
    lines.push_back(object->name().empty() ? unnamed_object_line(object) : object->name());
  }
  if (lines.size() > 1) {
    MT_message_box(MT_MESSAGE_INFORMATION, platform::translate("Unadoptable Objects"), lines, mtMsgBoxDefaultOptions());
    return 1;
  }

  const int mark = UI_ZID_arssion_set_mark(platform::translate("Adopt Object").c_str());
  platform::callback_boundary(kSourceFile, __LINE__, [&] {
    for (PARAM* object : selected) {
      // The objects are adopted one at a time, each in an array of one, but under a single mark:
      // if the third fails, the first two are undone with it.
      PARAM* one[] = {object};
      KLINK_ui_adopt_objects(1, one, "Root:");
    }
    UPDATE_do_update();
  }, [&](host::Error error) {
    UI_ZID_arssion_undo_mark(mark);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
    ERROR_raise(error.code(), kSourceFile, __LINE__, "Failed to adopt objects");
  });
  return 0;
}

int UI_SETUP__object_approve(UI_ONT_s* ont) { return approve_selection(ont, true); }
int UI_SETUP__object_unapprove(UI_ONT_s* ont) { return approve_selection(ont, false); }

// Lets the user edit the item list of a parameter dialog. The lists come from the dialog, a
// builder works on them, and on OK the custom list is stored in the object and the dialog is told
// to rebuild itself. Failures inside the boundary end as an error dialog and a cancel answer, so
// the caller sees no difference from the user cancelling.
int UI_SETUP__customize(UI_PARAM_s* dialog) {
  if (!dialog) return UIFW_ANSWER_CANCEL;
  UI_CSTD_s* head = &dialog->head;
  PARAM* object = dialog->param;
  // Declared before the edit mode scope, so it is destroyed after it: edit mode ends first, then
  // the lists and the builder are deleted. The early return below is covered as well.
  CustomizeParts parts;
  // The list function is fetched only for a parameter dialog. For any other dialog it stays null,
  // the available list stays null too, and the command ends with the error dialog.
  auto lists = UI_PARAM_is_param_dialog(head) ? UI_CSTD_entry<113>(head) : nullptr;
  if (lists) parts.available = lists(head, UI_PARAM_LIST_AVAILABLE);
  if (OPR_is_divided_piece(object) || !parts.available) {
    mtErrorDialog(platform::translate("Customize Error"), {platform::translate("Cannot customize this dialog.")});
    return UIFW_ANSWER_CANCEL;
  }

  EditModeScope edit_mode;
  return platform::callback_boundary(kSourceFile, __LINE__, [&] {
    parts.defaults = lists(head, UI_PARAM_LIST_DEFAULT);
    parts.current = lists(head, UI_PARAM_LIST_CUSTOMISED);
    // The builder receives this copy, so its work does not touch the list taken from the dialog.
    parts.current_copy = UI_CSTD_copy_dialog_items(head->pool, parts.current);
    // Edit mode is entered for an object with an empty UI class name that is not in edit mode yet.
    // One that was already in it is left alone, so the scope does not end a mode it did not begin.
    if (object && !*PARAM_ask_ui_class_name(object) && !PARAM_ask_edit_mode(object)) edit_mode.Enter(object);

    const std::string name = object ? UI_SETUP__bounded_message("%s", {object->name()}, UI_SETUP_kMessageSize) : "";
    mtStatusAreaImmediate(platform::translate("Current: ") + name);

    const char* class_name = nullptr;
    if (CAM_is_of_class(object, CAM_CLASS_GMCOP)) {
      parts.builder = ZQS::CamBuilder::CustomizeSubopsFactory::Create(object, parts.available, parts.defaults,
                                                                      parts.current_copy);
      class_name = "ZQS::CamUI::CustomizeSubops";
    } else {
      parts.builder = ZQS::CamBuilder::CustomizeBuilderFactory::Create(object, parts.available, parts.defaults,
                                                                       parts.current_copy);
      class_name = "ZQS::CamUI::Customize";
    }
    int answer = UIFW_ANSWER_CANCEL;
    // Without a builder the answer stays cancel. The OK branch below can therefore use the builder
    // without testing it again.
    if (parts.builder) {
      UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
      answer = UIFW_create_command(class_name, parts.builder, nullptr);
    }
    mtClearStatusArea();
    if (answer == UIFW_ANSWER_OK && object) {
      CAM_item_id_s* items = nullptr;
      int count = 0;
      parts.builder->AskCustomList(&items, &count);
      object->set_custom_list(items, count);
      head->rebuild_dialog = 1;
    }
    // Called here rather than left to the destructor, which swallows exceptions: a failure to
    // leave still reaches the handler and is shown to the user.
    edit_mode.Leave();
    return answer;
  }, [&](const host::Error& error) {
    mtClearStatusArea();
    edit_mode.Leave();
    mtErrorDialog(platform::translate("Abort Customization"), {ERROR_decode(error.code())});
    return UIFW_ANSWER_CANCEL;
  });
}

// Answers false for a missing argument, or when the old parent does not release the object. The
// release comes before the move, so the new parent is not involved until the old one has let go. A
// group has its members processed first.
bool UI_SETUP_edit_move(PARAM* object, PARAM* from, PARAM* to) {
  if (!object || !from || !to) return false;
  if (NCGRP_is_group(object)) SETUP_process_members(object);
  if (!NCGRP_release(from, object)) return false;
  return PARAM_move_into(object, to, 2, false);
}

// Takes down what the record shows, by kind: tools through their tool display, operations through
// their path display, other objects through PARAM_display. Both lists are emptied as a whole, so
// objects outside the current selection vanish from the screen too. A null record does nothing.
void UI_SETUP__refresh_CB(void* data) {
  auto* record = static_cast<UI_SETUP_s*>(data);
  if (!record) return;
  for (int i = 0; i < record->displayed.count(); ++i) {
    PARAM* object = record->displayed.at(i);
    if (!object) continue;
    if (CUTTER_is_tool(object)) {
      if (auto* display = dynamic_cast<ZQS::CamUI::ToolDisplay*>(CUTTER_ask_tool_display(object)))
        display->UnDisplay();
    } else if (UI_ONT__is_operation(object) || UI_ONT__is_ncoptim(object)) {
      if (auto* display = dynamic_cast<ZQS::CamUI::OntToolPathDisplay*>(OPR_ask_path_display(object)))
        display->DeleteDisplay();
    } else {
      PARAM_display(object, PARAM_DISPLAY_REMOVE);
    }
  }
  record->displayed.clear();
  for (int i = 0; i < record->path_displayed.count(); ++i) {
    PARAM* object = record->path_displayed.at(i);
    // Entries that are not operations have no path display to delete, so they are passed over here
    // and dropped by the clear below.
    if (!UI_ONT__is_operation(object) && !UI_ONT__is_ncoptim(object)) continue;
    if (auto* display = dynamic_cast<ZQS::CamUI::OntToolPathDisplay*>(OPR_ask_path_display(object)))
      display->DeleteDisplay();
  }
  record->path_displayed.clear();
  UI_SETUP__remove_2d_turn_ipw();
}

// The entities are logged for deletion first and removed together by one update. With none
// recorded, no update is started.
void UI_SETUP__remove_2d_turn_ipw(void) {
  SETUP* setup = SETUP_ask_current_setup();
  const std::uint32_t* entities = nullptr;
  const int count = SETUP_ask_2d_turn_ipw(setup, &entities);
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) UPDATE_log_entity_to_delete(entities[i]);
  // An update that is already running is not started a second time from inside; the entities then
  // stay logged for deletion.
  if (!UPDATE_is_update_in_progress()) UPDATE_do_update();
  // Resetting the count keeps the next call from logging the same entities again.
  SETUP_set_2d_turn_ipw_count(setup, 0);
}
