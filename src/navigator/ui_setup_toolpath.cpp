/*
 * Carries out the tool path commands on the navigator's selection (replay, delete, lock, unload,
 * swept volume) and serves the callbacks that replay, list and delete paths. Most routes expand
 * groups into a ring of collected objects, some drop the suppressed ones, and then act on the
 * operations or programs found. Replay, delete and lock started from the navigator go through the
 * journalled setup interface with tags, while the callbacks work on object rings directly. Host
 * errors are mostly caught at a callback boundary and turned into a message, and the file's list
 * dialogs share one helper.
 */
#include "navigator/ui_setup_toolpath.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "events_output/ui_zad_output.hpp"
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/swept_volume.hpp"
#include "host/cam/toolpath.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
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
#include "platform/ring.hpp"
#include "platform/translate.hpp"

namespace {

constexpr int kListRows = 10;
// Up to this many lines (names in the replay's list) show in a plain message box.
constexpr int kPlainBoxLines = 9;
// Compared with the number of names alone, before the two heading lines are added.
constexpr int kPlainBoxNames = 9;
constexpr std::size_t kErrorMessageSize = 2048;
// Collecting and removing suppressed objects are both given this same mode.
constexpr int kCollectMode = 0;

using clipboard::Selection;

// Only a caller that passes true can get the inspection interface, and then only while the
// inspection application is active. The cast gives null for a missing or different interface; the
// dereference below relies on ERROR_internal raising and not returning.
ZQS::JAM::SetupOperations& setup_interface(bool inspection_aware) {
  const char* name = inspection_aware && ZQS::Cam::InspectionApplication::IsInspectionApplication()
                         ? "CAM.InspectionSetup"
                         : "CAM.CAMSetup";
  auto* operations =
      dynamic_cast<ZQS::JAM::SetupOperations*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
  if (!operations) ERROR_internal(__FILE__, __LINE__, std::string("the interface ") + name + " is missing");
  return *operations;
}

// The ring's objects, nodes without one left out.
std::vector<PARAM*> objects_of(const RING_header_s* ring) {
  std::vector<PARAM*> out = UI_ONT__ring_objects(ring);
  std::erase(out, nullptr);
  return out;
}

// Replay, unload and listing also accept optimized programs, which are not operations. Code that
// needs operation data must test OPR_is_operation itself.
bool is_path_owner(const PARAM* object) { return OPR_is_operation(object) || NCOPTIM_is_program(object); }

// What the setup collects for each object of the ring (suppressed objects
// included), appended to `into`.
void collect_into(RING_header_s* into, const RING_header_s* ring) {
  int left = ring ? ring->count : 0;
  for (RING_node_s* node = ring ? ring->first : nullptr; node && left > 0; node = node->next, --left)
    SETUP_collect(static_cast<PARAM*>(node->app_data), into, kCollectMode);
}

// Changes the ring in place, so count it afterwards: a selection of suppressed objects alone can
// leave it empty.
void remove_suppressed(RING_header_s* ring) { SETUP_remove_suppressed(ring, kCollectMode); }

std::vector<tag_t> tags_of(const std::vector<PARAM*>& objects) {
  return clipboard::tags_of(objects.data(), static_cast<int>(objects.size()));
}

std::string name_line(const PARAM* object) {
  return UI_SETUP__bounded_message("%s", {object->name()}, UI_SETUP_kListNameSize);
}

std::string error_message_line(int code) {
  return UI_SETUP__bounded_message("Error Message: %s", {ERROR_decode(code)}, kErrorMessageSize);
}

// A list of lines with OK alone, or OK and Cancel: a plain warning box, or
// the message-list dialog with ten rows when the list is long.
int show_list(const std::string& title, const std::vector<std::string>& lines, bool cancel, bool long_list) {
  const MT_BUTTONS_t buttons = cancel ? MT_buttons({0, 2}) : MT_buttons({0});
  if (long_list)
    return MT_message_list_dialog(title, lines, MT_MESSAGE_WARNING, buttons, kListRows);
  return MT_message_box(MT_MESSAGE_WARNING, title, lines, buttons);
}

// The error_code overload keeps a missing or locked file from throwing; the outcome is
// deliberately dropped.
void remove_file(const std::string& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

// An object that is not an operation is replayed without any tool or coordinate system setup. The
// working indicator lasts until the function returns, on both paths.
void replay_one(PARAM* object) {
  if (CP_ask_if_clsf_replay_refresh()) DSS_REFRSH_refresh_display();
  platform::WorkingIndicatorOn working;
  if (!OPR_is_operation(object)) {
    OPR_replay_path(object);
    return;
  }
  // The operation is shown in its own machine coordinate system, with its
  // solid tool moving along the path.
  PARAM* tool = OPR_ask_tool(object);
  // The coordinate system and the solid tool are prepared before the replay that draws with them.
  // An operation that defines no MCS passes NULL_TAG.
  MCS_update(object->defines(PARAM_ATT_MCS) ? object->ask_tag(PARAM_ATT_MCS) : NULL_TAG);
  MCS_default_display();
  CUTTER_solid_init_for_display(tool);
  OPR_replay_path(object);
  CUTTER_solid_register_refresh_cb(tool);
}

}  // namespace

// With a pool in the record the ring lives as long as that pool. Without a record or pool it is a
// free-standing ring, which the caller has to release, as the RingPtr holders in this file do.
// Suppressed objects stay in the result.
RING_header_s* UI_SETUP_collect_items(UI_SETUP_s* record, RING_header_s* ring) {
  CMEM_pool_s* pool = record ? record->pool : nullptr;
  RING_header_s* items =
      pool ? RING_create_in_pool_private(pool, __FILE__, __LINE__) : RING_create_private(__FILE__, __LINE__);
  collect_into(items, ring);
  return items;
}

// Hands over the selected objects themselves, unexpanded, by tag. It returns 0 without a
// navigator, a setup or a selection.
int UI_SETUP__path_replay(UI_ONT_s* ont) {
  if (!ont) return 0;
  SETUP* setup = SETUP_ask_current_setup();
  Selection selection(ont);
  if (!selection.ring() || selection.objects().empty() || !setup) return 0;
  const std::vector<tag_t> tags = tags_of(selection.objects());
  const int answer = setup_interface(false).Replay(setup->tag(), static_cast<int>(tags.size()), tags.data());
  // Swaps the interface's 0 and 1 for this command's answer: 0 becomes 1, 1 becomes 0, and another
  // code such as 5 passes through unchanged.
  return answer == 0 ? 1 : answer == 1 ? 0 : answer;
}

int UI_SETUP_path_replay(UI_ONT_s* ont, RING_header_s* ring) {
  if (!ont || !ring) return 0;
  return UI_SETUP_replay_objects(ring);
}

// Returns 1 on every path, even after an error, so the answer does not tell whether something was
// replayed. The collected ring lives in the local pool and ends with it.
int UI_SETUP_replay_objects(RING_header_s* ring) {
  platform::PoolGuard pool("replay tool paths");
  if (!SETUP_ask_current_setup()) return 1;
  RING_header_s* items = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  collect_into(items, ring);
  remove_suppressed(items);
  if (RING_count(items) == 0) {
    UI_SETUP_no_obj_warning();
    return 1;
  }

  // Remembers which object is being replayed so that the error handler can name it in the title.
  // The first error ends the replay of the remaining objects and also skips the list of operations
  // without a path.
  PARAM* current = nullptr;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    for (PARAM* object : objects_of(items)) {
      if (!is_path_owner(object)) continue;
      current = object;
      replay_one(object);
    }
    // Cleared before the list is built, so an error from there on is not blamed on the last
    // replayed object.
    current = nullptr;
    std::vector<std::string> lines;
    for (PARAM* object : objects_of(items))
      if (OPR_is_operation(object) && !OPR_has_path(object)) lines.push_back(name_line(object));
    if (!lines.empty()) {
      // Decided before the headings go in: 9 names make 11 lines and still use the plain box, 10
      // names use the list dialog.
      const bool long_list = static_cast<int>(lines.size()) > kPlainBoxNames;
      lines.insert(lines.begin(), {platform::translate("The following operations do not have a tool path:"), ""});
      show_list(platform::translate("Replay path of operation"), lines, false, long_list);
    }
  }, [&](const host::Error& error) {
    const std::string title = platform::translate("Operation") + "  " + (current ? current->name() : std::string());
    mtWarningDialog(title, {ERROR_decode(error.code())});
  });
  // Stands outside the boundary, so it also runs after a replay that failed and was reported.
  UPDATE_do_update_hidden();
  return 1;
}

// Prefers the setup of the navigator's own record and falls back to the current one. The expanded
// ring serves only to find out whether anything unsuppressed lies in the selection; the deletion
// itself receives the tags of the selected objects. The return value is 1 in each case.
int UI_SETUP__path_delete(UI_ONT_s* ont) {
  if (!ont) return 1;
  auto* record = static_cast<UI_SETUP_s*>(ont->client_data);
  SETUP* setup = record && record->setup ? record->setup : SETUP_ask_current_setup();
  Selection selection(ont);
  platform::RingPtr expanded(RING_create_private(__FILE__, __LINE__));
  collect_into(expanded.get(), selection.ring());
  remove_suppressed(expanded.get());
  if (RING_count(expanded.get()) == 0 || !setup) {
    UI_SETUP_no_obj_warning();
    return 1;
  }
  if (!selection.objects().empty()) {
    platform::PoolGuard pool("Path delete");
    const std::vector<tag_t> tags = tags_of(selection.objects());
    DSS_REFRSH_refresh_display();
    setup_interface(false).DeletePaths(setup->tag(), static_cast<int>(tags.size()), tags.data());
  }
  // The feature navigator is brought up to date even when no tags were handed over, provided it
  // exists.
  if (ZQS::CamUI::MfNavApp* mfn = UI_CAM_ask_MFN()) mfn->Update();
  return 1;
}

// Toggles the lock only when the collected operations that have a path agree on their state.
// Suppressed objects are not removed here, so they count too.
int UI_SETUP__path_lock(UI_ONT_s* ont) {
  if (!ont) return 1;
  SETUP* setup = SETUP_ask_current_setup();
  Selection selection(ont);
  if (!setup) return 1;
  platform::RingPtr expanded(RING_create_private(__FILE__, __LINE__));
  collect_into(expanded.get(), selection.ring());
  const std::vector<PARAM*> objects = objects_of(expanded.get());
  int locked = 0;
  int unlocked = 0;
  for (PARAM* object : objects) {
    if (!OPR_is_operation(object) || !OPR_has_path(object)) continue;
    ++(OPR_is_path_locked(object) ? locked : unlocked);
  }
  // Mixed states, or nothing with a path: nothing to toggle.
  if ((locked > 0) == (unlocked > 0)) return 1;
  const std::vector<tag_t> tags = tags_of(objects);
  setup_interface(true).Lock(setup->tag(), static_cast<int>(tags.size()), tags.data(), unlocked > 0);
  return 1;
}

// Answers true only for OK, except that two null rings count as agreed without a dialog. An empty
// ring adds neither its heading nor its blank lines.
bool UI_SETUP_two_list_dialog(RING_header_s* ring_a, RING_header_s* ring_b, const char* title, int count_a,
                              const char* const* header_a, int count_b, const char* const* header_b) {
  if (!ring_a && !ring_b) return true;
  std::vector<std::string> lines;
  auto section = [&](RING_header_s* ring, int count, const char* const* header) {
    if (RING_count(ring) == 0) return;
    for (int i = 0; header && i < count; ++i) lines.push_back(platform::translate(header[i] ? header[i] : ""));
    lines.emplace_back();
    for (PARAM* object : objects_of(ring)) lines.push_back(name_line(object));
    lines.emplace_back();
  };
  section(ring_a, count_a, header_a);
  section(ring_b, count_b, header_b);
  // Headings and blank lines count here, unlike in the replay list. One section with one heading
  // and 6 names makes 1 + 1 + 6 + 1 = 9 lines and stays in the plain box; a seventh name moves it
  // to the list dialog.
  const bool long_list = static_cast<int>(lines.size()) > kPlainBoxLines;
  return show_list(title ? platform::translate(title) : std::string(), lines, true, long_list) == MT_ANSWER_OK;
}

// Sorts the collected path owners into those with and without a path, asks once about both, and
// unloads the first group after OK. It returns 1 also when the user cancels or an error was
// reported.
int UI_SETUP__path_unload(UI_ONT_s* ont) {
  if (!ont) return 1;
  platform::RingPtr expanded(RING_create_private(__FILE__, __LINE__));
  {
    // The inner scope ends the selection before any dialog opens or path is unloaded; from here on
    // only the expanded ring is used.
    Selection selection(ont);
    collect_into(expanded.get(), selection.ring());
  }
  remove_suppressed(expanded.get());
  if (RING_count(expanded.get()) == 0) {
    UI_SETUP_no_obj_warning();
    return 1;
  }
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    platform::RingPtr with_path(RING_create_private(__FILE__, __LINE__));
    platform::RingPtr without_path(RING_create_private(__FILE__, __LINE__));
    for (PARAM* object : objects_of(expanded.get())) {
      if (!is_path_owner(object)) continue;
      RING_append(OPR_has_path(object) ? with_path.get() : without_path.get(), RING_KIND_OBJECT, object);
    }
    // Nothing collected owns a path, so there is nothing to ask. This return, like the one after
    // the dialog, leaves only the lambda.
    if (RING_count(with_path.get()) + RING_count(without_path.get()) == 0) return;
    const char* header_a[] = {"The following tool paths will be unloaded:"};
    const char* header_b[] = {"The following operation(s) have no tool path:"};
    if (!UI_SETUP_two_list_dialog(with_path.get(), without_path.get(), "Unload tool paths", 1, header_a, 1,
                                  header_b))
      return;
    // An error stops the loop and goes to the handler; paths unloaded before it stay unloaded.
    for (PARAM* object : objects_of(with_path.get())) OPR_unload_path(object);
  }, [](const host::Error& error) {
    mtErrorDialog(platform::translate("Unloading Tool Path"), {error_message_line(error.code())});
  });
  return 1;
}

// Returns 1 when the volumes were updated and 0 for a null navigator or a failure that was undone.
int UI_SETUP__path_calculate_swept_volume(UI_ONT_s* ont) {
  if (!ont) return 0;
  constexpr const char* kSweptVolumeMark = "Calculate Swept Volume";
  auto* session =
      dynamic_cast<ZQS::JAM::Session*>(ZQS::JAM::ClassInitializer::GetUnjournalledInterface("Session"));
  if (!session) ERROR_internal(__FILE__, __LINE__, "the interface Session is missing");
  int mark = 0;
  // The mark is set before the guarded work begins, so the handler further down can count on a
  // valid mark to return to. A failure here is raised again as a coded error instead of being
  // shown.
  try {
    session->SetUndoMark(ZQS::JAM::Session::kVisible, kSweptVolumeMark, &mark);
  } catch (const host::Error& error) {
    ERROR_raise(error.code(), __FILE__, __LINE__, ERROR_ask_fail_message(error.code()));
  }

  Selection selection(ont);
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    for (PARAM* object : selection.objects()) {
      if (!OPR_is_operation(object)) continue;
      // An operation that already has a volume gets it logged for update, so no second one is
      // created. The logged volumes are dealt with by the single update after the loop.
      if (ZQS::Cam::ToolPathVolume* volume = OPR_GetToolPathVolume(object))
        UPDATE_log_entity_to_update(volume->tag());
      else
        ZQS::Cam::ToolPathVolume::Create(object);
    }
    UPDATE_do_update();
    return 1;
  }, [&](const host::Error& error) {
    mtErrorDialog(platform::translate(kSweptVolumeMark), {error_message_line(error.code())});
    // Undoing comes first because it needs the mark, which is deleted afterwards. After a success
    // the visible mark stays, so the user can undo the calculation.
    session->UndoToMark(mark, kSweptVolumeMark);
    session->DeleteUndoMark(mark, kSweptVolumeMark, false);
    return 0;
  });
}

void UI_SETUP_replay_tool_path_cb(int, UI_SETUP_replay_record_s* record, void*) {
  if (record) record->result = UI_SETUP_replay_objects(record->ring);
}

// Writes the listings of the objects into one temporary file, shows that file, then removes it.
void UI_SETUP_list_tool_path_cb(int, UI_SETUP_list_path_record_s* record, void*) {
  std::string header;
  std::string trailer;
  CAM_ask_listing_texts(&header, &trailer);
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  const std::string file = CAM_ask_tmp_out_file();
  // Clears away a file left under this name, so that old text cannot appear in the new listing.
  remove_file(file);
  platform::PoolGuard pool("Path Listing");
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    RING_header_s* given = record ? record->objects : nullptr;
    // In the program order view the objects are listed just as given. In another view, or without
    // a navigator, they are expanded first and only operations and programs are listed.
    if (!ont || ont->view != UI_ONT_PROGRAM_ORDER_VIEW) {
      RING_header_s* items = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
      collect_into(items, given);
      for (PARAM* object : objects_of(items))
        if (is_path_owner(object)) SETUP_list_tool_path(object, header, trailer, file);
    } else {
      for (PARAM* object : objects_of(given)) SETUP_list_tool_path(object, header, trailer, file);
    }
  }, [&](host::Error error) {
    UI_CAM_show_error_lines("List Tool Path", error, UI_SETUP_kMessageSize - 1, kErrorMessageSize - 1);
  });
  // Runs after the boundary, so whatever was written before an error is still handed to the
  // listing. The file may be removed only after this call.
  UI_ZAD_output_to_ld(file.c_str());
  remove_file(file);
}

// Serves the steps of a path deletion run elsewhere: the question, whose reply goes into the
// record's answer, the error message and the node refresh. The refresh needs both a navigator and
// an object in the record; an unknown kind is ignored.
void UI_SETUP_delete_tool_path_cb(int, UI_SETUP_delete_path_record_s* record, void*) {
  if (!record) return;
  switch (record->kind) {
    case UI_SETUP_DELETE_PATH_CONFIRM:
      record->answer = UI_SETUP_two_list_dialog(record->ring_a, record->ring_b, record->title, record->count_a,
                                                record->header_a, record->count_b, record->header_b);
      break;
    case UI_SETUP_DELETE_PATH_ERROR:
      mtErrorDialog(platform::translate("Delete Tool Path"), {error_message_line(record->code)});
      break;
    case UI_SETUP_DELETE_PATH_REFRESH:
      if (UI_ONT_s* ont = UI_CAM_ask_navigation(); ont && record->object) UI_ONT_refresh_node(ont, record->object);
      break;
    default:
      break;
  }
}
