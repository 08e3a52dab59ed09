/*
 * Turns the navigator's selection into a duplicate-free list of operations and hands them to the
 * CAM core as tags. Three of the commands run through run_builder_command, steered by a constant
 * BuilderCommand record: undo mark, filtering, confirmation, builder dialog, apply, status message
 * and cleanup. The builder is destroyed before the selection is released and the trees are
 * refreshed, on the error paths as well. Feed-rate optimisation works differently, opening one
 * dialog per operation and turning known error codes into messages, so that one failing operation
 * does not stop the rest. The shortest-tool command needs no builder and makes a single report
 * call.
 */
#include "navigator/ui_setup_divide.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "feature_navigator/ui_mfn_builder.hpp"
#include "framework/CamUI_CstdDataObject.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/builder.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_modify.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_setup.hpp"
#include "navigator/ui_setup_clipboard_internal.hpp"
#include "navigator/ui_setup_generate.hpp"
#include "navigator/ui_setup_toolpath.hpp"
#include "operation/ui_oper_confirm.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"
#include "platform/translate.hpp"

namespace {

constexpr const char* kSourceFile = "ui_setup_divide";
constexpr const char* kFeedsOptimizeClass = "ZQS::CamUI::FeedsOptimize";
constexpr const char* kTiltErrorTitle = "Tool Axis Tilt";

using SetupOperations = ZQS::JAM::SetupOperations;

// A cast of null gives null, so an interface that is absent and one of another type end in the
// same internal error. The return below relies on ERROR_internal not coming back, since a
// reference must not be bound to null.
template <class Interface>
Interface& journalled(const char* name) {
  auto* found = dynamic_cast<Interface*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(name));
  if (!found) ERROR_internal(kSourceFile, __LINE__, std::string("the interface \"") + name + "\" is not offered");
  return *found;
}

using clipboard::Selection;

// Keeps the order of the vector. That order matters later: report_divide counts the pieces of the
// first operation in the ring.
platform::RingPtr ring_of(const std::vector<PARAM*>& objects) {
  platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  for (PARAM* object : objects) RING_append(ring.get(), RING_KIND_OBJECT, object);
  return ring;
}

// What the setup collects for the selected objects (UI_SETUP_collect_items:
// each object's operations, in selection order); an operation the selection
// reaches twice (a program and one of its operations) is acted on once.
std::vector<PARAM*> collect_items(const std::vector<PARAM*>& selected) {
  platform::RingPtr given = ring_of(selected);
  platform::RingPtr collected(UI_SETUP_collect_items(nullptr, given.get()));
  std::vector<PARAM*> items;
  std::unordered_set<const PARAM*> seen;
  // insert().second is true only the first time a pointer is met, so the ring A, B, A gives A, B
  // and the first position wins.
  for (PARAM* item : UI_ONT__ring_objects(collected.get()))
    if (seen.insert(item).second) items.push_back(item);
  return items;
}

// The tags stand in the order of the objects, so a count and data() describe the same list to the
// core.
std::vector<std::uint32_t> tags_of(const std::vector<PARAM*>& objects) {
  std::vector<std::uint32_t> tags;
  for (const PARAM* object : objects) tags.push_back(object->GetTag());
  return tags;
}

// The generation warnings of the operations, shown by the generate
// callback as a generation shows them (kind 6).
void show_generation_warnings(const std::vector<PARAM*>& operations) {
  if (operations.empty()) return;
  // Sized in full before the loop because the ring stores the addresses of the elements; a vector
  // growing by push_back could move them and leave the ring with dangling pointers.
  std::vector<CAM_generate_entry_s> entries(operations.size());
  platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  for (std::size_t i = 0; i < operations.size(); ++i) {
    entries[i] = {static_cast<int>(i), operations[i]};
    RING_append(ring.get(), 0, &entries[i]);
  }
  UI_SETUP_generate_record_s record;
  record.kind = UI_SETUP_GENERATE_WARNINGS;
  // The record only borrows the ring; ring and entries stay owned by this function and live until
  // the callback has returned.
  record.entries = ring.get();
  bool keep = true;
  // Called directly and synchronously, with the reason number the callback would get from a real
  // generation, so no generation has to run to show the warnings.
  UI_SETUP_generate_cb(CALLBACK_ask_reason_number(CALLBACK_SETUP_GENERATE_TOOL_PATHS), &record, &keep);
}

// A builder of the core, destroyed through the journal on every path out.
class BuilderOwner {
 public:
  BuilderOwner() = default;
  // A destructor is implicitly noexcept, so an exception leaving it would end the process; that is
  // why destroy() is wrapped here but may raise when called by hand.
  ~BuilderOwner() {
    try {
      destroy();
    } catch (...) {
      // Destroying a builder this command made cannot fail; nothing to add to the error in flight.
    }
  }
  BuilderOwner(const BuilderOwner&) = delete;
  BuilderOwner& operator=(const BuilderOwner&) = delete;
  // For the create call to write its tag into. Use it only while no tag is held: a second write
  // would overwrite the first tag, and that builder would never be destroyed.
  std::uint32_t* out() { return &tag_; }
  std::uint32_t tag() const { return tag_; }
  void destroy() {
    // The tag is zeroed before the core is called, so a later destroy() or the destructor finds 0
    // and does nothing, even when this call raised.
    if (tag_) CAM_destroy_builder_by_tag(std::exchange(tag_, 0U));
  }

 private:
  std::uint32_t tag_ = 0;
};

// ---- divide, divide by holder, tilt ---------------------------------------------

enum class Road { Divide, Split, Tilt };

// Everything in which the three commands differ, so that one routine can run them all. The strings
// name the pool, the undo mark, the dialog class and its texts; confirm_type is cast to the
// confirmation's own enumeration.
struct BuilderCommand {
  Road road;
  const char* pool;
  const char* mark;
  int confirm_type;
  const char* ui_class;
  const char* title;
  const char* cue;
  // Member pointers, called on the journalled interface. create writes the builder's tag through
  // its last argument; apply takes that tag by value and answers the status that report() puts
  // into words.
  void (SetupOperations::*create)(tag_t, int, const tag_t*, tag_t*);
  int (SetupOperations::*apply)(tag_t, int, const tag_t*, tag_t);
};

constexpr BuilderCommand kDivide{Road::Divide,
                                 "PATH divide tool paths",
                                 "Divide Tool Paths",
                                 1,
                                 "ZQS::CamUI::ToolPathDivide",
                                 "Tool Path Divide",
                                 "Specify tool path divide parameters",
                                 &SetupOperations::CreateDivideBuilder,
                                 &SetupOperations::Divide};
constexpr BuilderCommand kSplit{Road::Split,
                                "Tree for split by holder collision",
                                "Split by Holder Collision",
                                3,
                                "ZQS::CamUI::ToolPathSplit",
                                "Divide by Holder",
                                "Specify tool path divide parameters",
                                &SetupOperations::CreateSplitBuilder,
                                &SetupOperations::Split};
constexpr BuilderCommand kTilt{Road::Tilt,
                               "PATH tilt tool axis ",
                               "Tilt Tool Axis",
                               2,
                               "ZQS::CamUI::ToolPathTilt",
                               "Tool Path Tilt",
                               "Specify tool path tilting parameters",
                               &SetupOperations::CreateTiltBuilder,
                               &SetupOperations::Tilt};

// Statuses 1 and 2 have texts of their own; any other status is reported as a count. The count is
// the number of divided operations of the first operation plus one: two of them give 3, none gives
// 1 and with it the singular text.
void report_divide(int status, const std::vector<PARAM*>& operations) {
  if (status == 1) return mtStatusAreaImmediate(platform::translate("No toolpath to divide"));
  if (status == 2) return mtStatusAreaImmediate(platform::translate("Toolpath divide aborted"));
  const int count =
      (operations.empty() ? 0 : static_cast<int>(OPR_ask_divided_operations(operations.front()).size())) + 1;
  if (count == 1) return mtStatusAreaImmediate(platform::translate("One divided tool path created"));
  mtStatusAreaImmediate(
      UI_SETUP__bounded_message("%d divided tool paths created", {std::to_string(count)}, UI_SETUP_kMessageSize));
}

void report_split(int status) {
  // Indexed directly by status, so slot 0 is a placeholder that must never be translated.
  static constexpr const char* kTexts[] = {nullptr,
                                           "No operation for divide by holder collision",
                                           "Operation has no tool path",
                                           "Operation has no cutter",
                                           "Cutter has no tool holder defined",
                                           "Divide by holder collision operation aborted"};
  // The range check guards both the placeholder and the end of the table: status 4 shows the
  // missing tool holder, while 0 or 6 shows nothing.
  if (status >= 1 && status <= 5) mtStatusAreaImmediate(platform::translate(kTexts[status]));
}

// passed is the number of operations handed to the core, not a number the core answers.
void report_tilt(int status, int passed) {
  if (status == 1) return mtStatusAreaImmediate(platform::translate("No toolpath to tilt"));
  if (status == 2) return mtStatusAreaImmediate(platform::translate("Toolpath tilting aborted"));
  mtStatusAreaImmediate(
      UI_SETUP__bounded_message("%d tilted tool paths created", {std::to_string(passed)}, UI_SETUP_kMessageSize));
}

void report(const BuilderCommand& command, int status, const std::vector<PARAM*>& operations) {
  // There is no default branch, so a compiler can warn when a Road is added without a report.
  switch (command.road) {
    case Road::Divide: return report_divide(status, operations);
    case Road::Split: return report_split(status);
    case Road::Tilt: return report_tilt(status, static_cast<int>(operations.size()));
  }
}

// The tilt's refusal of an operation: the lines of its error dialog, none when it may be tilted.
std::vector<std::string> tilt_refusal(PARAM* operation) {
  // The checks run in a fixed order and the first failure alone decides the text, so an operation
  // with several problems shows one at a time.
  const int motion_type = operation->ask_int(PARAM_ATT_MOTION_OUTPUT_TYPE);
  if (motion_type == 2 || motion_type == 3) return {"The NURBS or spline motions are currently not supported"};
  TOOL_mill_shape_s* made = nullptr;
  PARAM* tool = OPR_ask_tool(operation);
  // Without a tool the shape is never asked for. The shape call must succeed before made is read
  // below.
  if (!tool || CUTTER_create_mill_tool_shape(tool, &made) != 0)
    return {"The tool must be defined before generating the tool path."};
  // Copied by value so that the allocated shape can be freed at once; the returns that follow then
  // need no cleanup.
  const TOOL_mill_shape_s shape = *made;
  TOOL_delete(made);
  if (!shape.has_holder) return {"The tool for the selected operation must have a tool holder defined."};
  if (!TOOL_is_ball_mill(shape)) return {"The tool for the selected operation must be a ball mill."};
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  if (!path) return {"The selected operation must have valid toolpath.", "Generate the operation before tilting the tool axis."};
  // Planar and z-level milling count as fixed axis by their class alone; a surface contour
  // operation does so only with the fixed-axis subtype.
  const bool fixed_class = PMOP_is_planar_milling(operation) || PMOP_is_zlevel_milling(operation) ||
                           (SCOPR_is_surface_contour(operation) && OPR_ask_subtype(operation) == SCOPR_SUBTYPE_FIXED_AXIS);
  // The class says nothing about a path tilted earlier, so the axis kind of the path is asked too.
  // Both cases share one dialog, whose second line covers the earlier tilt.
  if (!fixed_class || PATH_ask_axis_kind(*path) == PATH_AXIS_TILTED)
    return {"The selected operation must have a fixed tool axis.",
            "If the tool axis has already been tilted, generate the operation before tilting the tool axis again."};
  return {};
}

// False, after its error dialog, for the first operation that cannot be tilted.
bool tilt_checks_pass(const std::vector<PARAM*>& operations) {
  // An empty list passes, so the caller still has to check for having no operations.
  for (PARAM* operation : operations) {
    std::vector<std::string> lines = tilt_refusal(operation);
    if (lines.empty()) continue;
    for (std::string& line : lines) line = platform::translate(line);
    mtErrorDialog(kTiltErrorTitle, lines);
    return false;
  }
  return true;
}

// Steps 5 and 6: confirmation, builder, dialog, apply. Answers the command's
// result: the applying operation's status, 1 when nothing was there to
// change or the core made no builder, 2 when the user declined.
int confirm_and_apply(const BuilderCommand& command, SETUP* setup, RING_header_s* kept, BuilderOwner& builder) {
  const int confirmed =
      UI_OPER_confirm_edit_toolpath(kept, static_cast<UI_OPER_confirm_toolpath_type_t>(command.confirm_type));
  // The answer -5 lets the command go on just like OK. Any other answer ends it here with 2,
  // before a builder exists.
  if (confirmed != MT_ANSWER_OK && confirmed != -5) return 2;
  // Read back from the ring after the confirmation, so the tags, the report and the warnings all
  // follow what the ring holds now rather than the list it was built from.
  const std::vector<PARAM*> operations = UI_ONT__ring_objects(kept);
  const std::vector<std::uint32_t> tags = tags_of(operations);
  const int count = static_cast<int>(tags.size());
  auto& journal = journalled<SetupOperations>("CAM.CAMSetup");
  const tag_t setup_tag = SETUP_ask_tag(setup);
  (journal.*command.create)(setup_tag, count, tags.data(), builder.out());
  // A tag still at 0 means that no builder was made, so there is no dialog to run and nothing to
  // report.
  if (!builder.tag()) return 1;
  const int answer = UI_SETUP_run_builder_dialog(builder.tag(), command.title, command.cue, command.ui_class);
  // Starts as declined: only an OK replaces it with the core's status. Closing the dialog in
  // another way therefore answers 2, which makes a tilt undo its mark.
  int result = 2;
  if (answer == UIFW_ANSWER_OK) {
    result = (journal.*command.apply)(setup_tag, count, tags.data(), builder.tag());
    report(command, result, operations);
  }
  // Destroyed by hand rather than left to the destructor, so that an error in doing so reaches the
  // caller and the builder is gone before warnings are shown.
  builder.destroy();
  if (command.road == Road::Tilt && answer == UIFW_ANSWER_OK) show_generation_warnings(operations);
  return result;
}

void finish(UI_ONT_s* ont, Selection& selection) {
  // The release comes first, so the selection is no longer held while the trees are refreshed.
  selection.release();
  UI_ONT_refresh_all_trees(ont);
}

int run_builder_command(const BuilderCommand& command, UI_ONT_s* ont) {
  platform::PoolGuard pool(command.pool);
  Selection selection(ont);
  SETUP* setup = SETUP_ask_current_setup();
  // Left before the undo mark is set, so a command with nothing to work on adds no undo step.
  if (selection.empty() || !setup) return 1;

  auto& session = journalled<ZQS::JAM::Session>("Session");
  int mark = 0;
  // A tilt sets its mark further down, after its checks, so a refused tilt leaves no mark behind.
  if (command.road != Road::Tilt) session.SetUndoMark(ZQS::JAM::Session::kVisible, command.mark, &mark);
  ABORT_clear_abort();
  std::vector<PARAM*> operations;
  // Groups and other objects are dropped. Divide also leaves out operations that are already
  // divided pieces; split and tilt accept them.
  for (PARAM* item : collect_items(selection.objects()))
    if (OPR_is_operation(item) && !(command.road == Road::Divide && OPR_is_divided_piece(item)))
      operations.push_back(item);

  if (command.road == Road::Tilt) {
    if (!tilt_checks_pass(operations)) return 1;
    session.SetUndoMark(ZQS::JAM::Session::kVisible, command.mark, &mark);
  }
  // Needed for a tilt too, because its checks pass on an empty list.
  if (operations.empty()) return 1;

  platform::RingPtr kept = ring_of(operations);
  BuilderOwner builder;
  if (command.road != Road::Tilt) {
    // The command's status is not used here: for divide and split a declined dialog and a finished
    // one end alike. On an error the builder goes first, then selection and trees are tidied, and
    // the error travels on to the caller.
    platform::callback_boundary(kSourceFile, __LINE__, [&] {
      confirm_and_apply(command, setup, kept.get(), builder);
    }, [&](host::Error error) {
      builder.destroy();
      finish(ont, selection);
      throw error;
    });
    finish(ont, selection);
    // Reached only when no error was passed on, after the trees have been refreshed.
    UPDATE_do_update_hidden();
    return 1;
  }

  // Stays 1 when an error other than a user abort interrupts the tilt, so such an error does not
  // trigger the undo below.
  int result = 1;
  platform::callback_boundary(kSourceFile, __LINE__, [&] {
    result = confirm_and_apply(command, setup, kept.get(), builder);
  }, [&](const host::Error& error) {
    // Unlike divide and split, a tilt records the error and does not raise it again; the cleanup
    // after the boundary then runs in any case.
    ERROR_note(error.file().c_str(), error.line(), error.message());
    if (error.code() == UI_kUserAbort) result = 2;
    // Guarded because an exception from here would leave the handler and skip the undo and the
    // refresh. The tag is already 0 by then, so the destructor does not try again.
    try {
      builder.destroy();
    } catch (...) {
      ERROR_note(kSourceFile, __LINE__, "The tilt builder could not be destroyed");
    }
  });
  // The value 2 covers a declined confirmation or dialog, an abort answered by the core and a user
  // abort. The model goes back to the mark first and the mark is deleted after, as the undo still
  // needs it. With any other result the mark stays for the user's own undo.
  if (result == 2) {
    session.UndoToMark(mark, nullptr);
    session.DeleteUndoMark(mark, nullptr, false);
  }
  finish(ont, selection);
  UPDATE_do_update_hidden();
  return 1;
}

// ---- feed-rate optimisation -------------------------------------------------------


// An operation's dialog object; destroying it (entry 2) deletes its pool.
class DialogObject {
 public:
  explicit DialogObject(PARAM* operation) : pool_(CMEM_private_create_pool("UI_SETUP__optimize_feedrate", 1024)) {
    dialog_ = UI_CAM_create_ui_obj(operation, pool_);
  }
  ~DialogObject() { destroy(); }
  DialogObject(const DialogObject&) = delete;
  DialogObject& operator=(const DialogObject&) = delete;
  // Prefers the object the dialog holds and falls back to the given one when there is no dialog or
  // it holds none.
  PARAM* operation(PARAM* fallback) const { return dialog_ && dialog_->param ? dialog_->param : fallback; }
  void destroy() {
    // The pool is deleted directly only when no dialog was made. With a dialog, entry 2 has
    // already deleted it, so pool_ is merely cleared; deleting it again would free it twice.
    if (dialog_) {
      // Since C++17 the called expression is evaluated before its arguments, so the entry is
      // looked up while dialog_ is still set. dialog_ is null before the entry runs, which makes a
      // second destroy() harmless.
      UI_CSTD_entry<2>(&dialog_->head)(&std::exchange(dialog_, nullptr)->head);
      pool_ = nullptr;
    }
    if (pool_) CMEM_private_delete_pool(std::exchange(pool_, nullptr));
  }

 private:
  CMEM_pool_s* pool_;
  UI_PARAM_s* dialog_ = nullptr;
};

// Both ends belong to the range: 3295000 and 3299999 are both kernel codes.
bool in_range(int code, int first, int last) { return code >= first && code <= last; }

// The working indicator of the whole optimisation: on while it runs, off
// before an error is shown and after the last operation, and off on every
// way out.
using OptimiseIndicator = std::optional<platform::WorkingIndicatorOn>;

// One operation's optimisation dialog. Errors the optimisation reports to
// the user end this operation only; any other is passed on.
void optimise_one(UI_ONT_s* ont, PARAM* operation, OptimiseIndicator& working) {
  // Declared outside the boundary so that the error handler can drop the dialog before it shows a
  // message.
  std::unique_ptr<DialogObject> dialog;
  platform::callback_boundary(kSourceFile, __LINE__, [&] {
    dialog = std::make_unique<DialogObject>(operation);
    // Runs before the command is opened, so an operation that fails the check gets its message
    // without a dialog appearing first.
    FRO_pre_check(dialog->operation(operation));
    UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
    UIFW_edit_with_undo_command(kFeedsOptimizeClass, operation);
    mtClearStatusArea();
    dialog->destroy();
    UI_ONT_refresh_all_trees(ont);
  }, [&](host::Error error) {
    // The caller's own indicator, and nothing switches it on again: after the first error it stays
    // off for the remaining operations. Resetting an empty optional does nothing.
    working.reset();
    UI_ONT_refresh_all_trees(ont);
    dialog.reset();
    const int code = error.code();
    if (code == UI_kUserAbort) return;
    // Code 3296000 shows the error dialog and 3972000, in the range below, an information dialog;
    // both return normally and the loop goes on. A code such as 3960000 fits neither and is thrown
    // again, which ends the whole command.
    if (in_range(code, UI_SETUP_kKernelCodeFirst, UI_SETUP_kKernelCodeLast)) {
      mtErrorDialog("MKTK Initialization", {ERROR_decode(code)});
      return;
    }
    if (in_range(code, UI_SETUP_kOptimiserCodeFirst, UI_SETUP_kOptimiserCodeLast)) {
      mtInformationDialog("Optimize Feed Rate", {ERROR_decode(code)});
      return;
    }
    throw error;
  });
}

}  // namespace

int UI_SETUP_run_builder_dialog(std::uint32_t builder, const char* title, const char* cue, const char* class_name) {
  // The cast also gives null for a tag whose object is not a builder, so that case is answered
  // like a missing one.
  auto* object = dynamic_cast<ZQS::CamBuilder::CamBuilder*>(OM_ask_object_of_tag(builder));
  if (!object) return MT_ANSWER_CANCEL;
  // Holds the data object through every run of the dialog and gives it up on each way out, errors
  // included; data is only a shorter name for it.
  const OM_owned_ptr<ZQS::CamUI::CstdDataObject> owner(ZQS::CamUI::CstdDataObjectFactory::Create(object));
  ZQS::CamUI::CstdDataObject* data = owner.get();
  data->SetDialogTitle(title);
  data->SetDialogCue(cue);
  data->SetHelpContext(nullptr);
  // The dialog only edits the builder. confirm_and_apply calls the core's apply itself after an OK
  // and needs the status of that call.
  data->SetCommitBuilderOnApply(false);
  int answer = MT_ANSWER_CANCEL;
  do {
    // Cleared before each run so that only a request made during this run repeats the loop; a flag
    // left set would open the dialog without end.
    data->SetRebuildDialog(false);
    UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
    answer = UIFW_edit_command(class_name, data);
  } while (data->IsRebuildDialog());
  return answer;
}

int UI_SETUP__tp_divide(UI_ONT_s* ont) { return run_builder_command(kDivide, ont); }
int UI_SETUP__tp_split(UI_ONT_s* ont) { return run_builder_command(kSplit, ont); }
int UI_SETUP__tp_tilt(UI_ONT_s* ont) { return run_builder_command(kTilt, ont); }

int UI_SETUP__optimize_feedrate(UI_ONT_s* ont) {
  OptimiseIndicator working(std::in_place);
  // The navigators' refresh after the user's undo stays off while the
  // optimisation's dialogs run their own undo.
  const UI_ZID_arssion_FileCallbacksOff refresh_off;
  std::vector<PARAM*> expanded;
  {
    // The inner block ends the selection's life before the first dialog opens; only the collected
    // pointers are needed from there on.
    Selection selection(ont);
    expanded = collect_items(selection.objects());
  }
  mtClearStatusArea();
  mtStatusAreaImmediate(platform::translate("Optimize Feedrate"));
  // Works from the last collected object to the first: A, B, C are handled as C, B, A. Objects
  // that are not operations, or that may not be optimised, are passed over.
  for (auto it = expanded.rbegin(); it != expanded.rend(); ++it)
    if (OPR_is_operation(*it) && FRO_isFeedrateOptimzationAllowed(*it)) optimise_one(ont, *it, working);
  // Has no effect if an error has already turned the indicator off. With an empty list the
  // optional's destructor does it on return.
  if (!expanded.empty()) working.reset();
  mtClearStatusArea();
  return 1;
}

int UI_SETUP__tp_min_tool_len(UI_ONT_s* ont) {
  platform::PoolGuard pool("UI_SETUP__tp_min_tool_len pool");
  Selection selection(ont);
  SETUP* setup = SETUP_ask_current_setup();
  if (selection.empty() || !setup) return 1;
  // Sets no undo mark and asks for no confirmation, unlike the commands that go through
  // run_builder_command.
  ABORT_clear_abort();
  std::vector<PARAM*> operations;
  for (PARAM* item : collect_items(selection.objects()))
    if (OPR_is_operation(item)) operations.push_back(item);
  const std::vector<std::uint32_t> tags = tags_of(operations);
  journalled<SetupOperations>("CAM.CAMSetup")
      .ReportShortestTool(SETUP_ask_tag(setup), static_cast<int>(tags.size()), tags.data());
  // Only the rows of the reported operations are refreshed, not whole trees.
  for (PARAM* operation : operations) UI_ONT_refresh_node(ont, operation);
  return 1;
}
