// The journalled interfaces through which the interface library changes a
// setup of the CAM core: "CAM.CAMSetup" (and "CAM.InspectionSetup", the same
// operations in the inspection application) cut, move, copy and paste
// objects and approve or unapprove them; "Update" deletes objects. Each is
// looked up by name (ZQS::JAM::ClassInitializer, host/journal.hpp); a call
// through the journalled lookup writes one journal line after it succeeded.
//
// Objects and setups are given by tag (a setup's tag: SETUP::tag). A call
// that names an unknown setup or object, or a change the setup refuses,
// raises host::Error (CAM_kSetupError) with a message and changes nothing.
// The changes are recorded in the undo log, so that the caller's mark takes
// them back.
#pragma once

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"
#include "host/journal.hpp"

struct RING_header_s;

// The call data of the callback list "setup_paste" (host/callback.hpp),
// which the move and paste operations call while they run.
enum UI_SETUP_paste_kind_t : int {
  UI_SETUP_PASTE_ORDER_QUESTION = 0,  // may `moved_operation` follow `previous_operation`?
  UI_SETUP_PASTE_DONE = 1,            // the objects are in place
};
struct UI_SETUP_paste_record_s {
  int kind = UI_SETUP_PASTE_DONE;
  RING_header_s* pasted = nullptr;      // kind 1: the objects placed (nodes hold PARAM*)
  PARAM* reveal = nullptr;              // kind 1: the object to show
  PARAM* moved_operation = nullptr;     // kind 0
  PARAM* previous_operation = nullptr;  // kind 0
  int answer = 0;                       // kind 0: written by a callback; MT_ANSWER_OK goes on
};

// The call data of the callback list "replay_tool_path" (host/callback.hpp),
// through which the replay operation hands the objects to the interface
// library when it has put a function on the list: the objects (nodes hold
// PARAM*) and the answer the function writes.
struct UI_SETUP_replay_record_s {
  RING_header_s* ring = nullptr;
  int result = 0;
};

namespace ZQS::JAM {

// The operations of the two setup interfaces. View kinds are the views 0 to
// 3; placements are CAM_placement_t (host/cam/setup.hpp). Operation numbers:
// "CAM.CAMSetup" cut 12, move 13, copy 14, paste 15; "CAM.InspectionSetup"
// cut 3, move 4, copy 5, paste 6; approve and unapprove follow one another.
// The tool-path operations stand in the interface in the order declared
// here: generate, replay and delete paths before cut; the divide, split,
// shortest-tool and tilt operations, then lock, after unapprove; background
// generate last.
class SetupOperations : public Interface {
 public:
  // Generates the tool paths of the objects in the foreground
  // (CAM_generate_tool_paths, host/cam/generate.hpp).
  virtual void Generate(tag_t setup, int count, const tag_t* tags);
  // Replays the objects' paths: through the functions on the callback list
  // "replay_tool_path" when there are any (the interface library shows each
  // operation in its own MCS with its tool), else the operations' paths
  // directly (OPR_replay_path); answers 0. An error of an operation passes
  // to the caller.
  virtual int Replay(tag_t setup, int count, const tag_t* tags);
  // Deletes the paths of the objects' operations (they need to be regenerated).
  virtual void DeletePaths(tag_t setup, int count, const tag_t* tags);
  // Moves the objects of the view into the clipboard (SETUP::cut).
  virtual void Cut(tag_t setup, int view, int count, const tag_t* tags);
  // Moves the objects to the reference (SETUP::place): objects of the view,
  // or cut objects waiting in the clipboard. In the program order view the
  // setup's order rule (SETUP::set_order_rule) is asked about each moved
  // operation and the operation before it; for a pair it objects to, the
  // list "setup_paste" is called with kind 0, and any answer but
  // MT_ANSWER_OK takes the move back. Once the objects are in place the
  // list is called with kind 1. Answers 0, or 1 when the move was taken back.
  virtual int Move(tag_t setup, int view, int count, const tag_t* tags, tag_t reference, int placement);
  // Puts references to the objects into the clipboard (SETUP::copy).
  virtual void Copy(tag_t setup, int view, int count, const tag_t* tags);
  // Places duplicates of the objects at the reference (SETUP::paste), with
  // the order question and the call of kind 1 as Move. `pasted_count` and
  // `pasted` (when given) receive the number of duplicates and their tags in
  // persistent memory that the caller frees (SM_free); 0 and null when the
  // paste was taken back.
  virtual void Paste(tag_t setup, int view, int count, const tag_t* tags, tag_t reference, int placement,
                     int* pasted_count, tag_t** pasted);
  // Approves or unapproves the objects (SETUP::approve, SETUP::unapprove).
  virtual void Approve(tag_t setup, int count, const tag_t* tags);
  virtual void Unapprove(tag_t setup, int count, const tag_t* tags);
  // Divide, divide by holder collision and tilt: the builder-creating
  // operation writes the builder's tag (0: no builder) and the applying one
  // answers the builder's status. Both go to the hooks of
  // host::cam::path_builder_hooks() (host/cam/path_builders.hpp); without a
  // hook there is no builder, and applying answers 1 (nothing to do).
  virtual void CreateDivideBuilder(tag_t setup, int count, const tag_t* tags, tag_t* builder);
  virtual int Divide(tag_t setup, int count, const tag_t* tags, tag_t builder);
  virtual void CreateSplitBuilder(tag_t setup, int count, const tag_t* tags, tag_t* builder);
  virtual int Split(tag_t setup, int count, const tag_t* tags, tag_t builder);
  // Records on each operation with a path the shortest tool length it needs
  // (OPR_path_s::shortest_tool_length): the depth of its lowest motion below
  // the part's top plus the clearance above it.
  virtual void ReportShortestTool(tag_t setup, int count, const tag_t* tags);
  virtual void CreateTiltBuilder(tag_t setup, int count, const tag_t* tags, tag_t* builder);
  virtual int Tilt(tag_t setup, int count, const tag_t* tags, tag_t builder);
  // Locks (true) or unlocks the paths of the operations among the objects.
  virtual void Lock(tag_t setup, int count, const tag_t* tags, bool lock);
  // Hands the objects' operations to the concurrent process manager.
  virtual void BackgroundGenerate(tag_t setup, int count, const tag_t* tags);
  // Writes the CL source file of the objects to `file`
  // (host::cam::write_cl_output, host/cam/output_manager.hpp); `name` is the
  // template entry the user chose, `units` a SETUP_part_units_e.
  virtual void OutputClsf(tag_t setup, int count, const tag_t* tags, const char* name, const char* file, int units);
  // Postprocesses the objects into the NC program `file` with the listed
  // postprocessor `name`: the entry of the latest template list read that
  // names it (ZAD_ask_template_list_of_entry). An entry no list names, or
  // one that does not resolve, is refused. `warnings` and `review` are
  // SETUP_output_warning_e and SETUP_review_tool_e (kept in the journal
  // line). With the review tool on (0) the program that
  // $ZQII_CAM_POST_REVIEW_TOOL names (an absolute path) is started with the
  // written file as its one argument (host/process.hpp) and waited for; its
  // exit status is recorded (host::cam::review_runs).
  virtual void Postprocess(tag_t setup, int count, const tag_t* tags, const char* name, const char* file, int units,
                           int warnings, int review);
  // An event-set builder for the setup (host/cam/ude_set_builder.hpp):
  // `flag` and `options` are kept in the journal line; answers the
  // builder's tag, 0 when the host offers none (host::cam::set_ude_builders).
  virtual tag_t CreateUdeSetBuilder(tag_t setup, int flag, const int* options, const void* unused);
  // A feature-teaching builder for the setup (host/cam/feature_teaching.hpp);
  // `flag` is kept in the journal line. Answers the builder's tag; an
  // unknown setup (0 among them) is refused.
  virtual tag_t CreateFeatureTeachingBuilder(tag_t setup, int flag);
  // A feature-recognition or feature-process builder for the setup
  // (host/cam/feature_recognition.hpp): answers 0 with the builder's tag in
  // `builder`, or a non-zero code (an unknown setup: CAM_kSetupError; the
  // code a test set, host::cam::refuse_feature_builders) and no builder
  // (no journal line then).
  virtual int CreateFeatureRecognitionBuilder(tag_t setup, int flag, tag_t* builder);
  virtual int CreateFeatureProcessBuilder(tag_t setup, int flag, tag_t* builder);
  // An objects-event-set builder (host/cam/ude_set_builder.hpp) for the
  // operations and features, start (event end 0) or end (1) events. An
  // unknown setup is refused; answers the builder's tag.
  virtual tag_t CreateObjectsUdeSet(tag_t setup, int operation_count, const tag_t* operations, int event_end,
                                    int feature_count, const tag_t* features);
  // Retrieves the device of the library reference (host/cam/library_db.hpp)
  // into the setup's machine: as a carrier (turret) taken from the library,
  // a member of the first head (depth first) whose carrier id is the
  // device's holder; answers 0. No such head (or a device without a
  // holder): the device goes to the machine root's members (the generic
  // list) and the answer is 1. `group` receives the new group's tag either
  // way. An unknown setup, a setup without a machine or an unknown
  // reference is refused (CAM_kSetupError) and nothing is made.
  virtual int RetrieveDevice(tag_t setup, const char* libref, tag_t* group);
  // Retrieves the tool of the library reference (host/cam/tool_library.hpp)
  // into the setup's machine: into the first free carrier pocket, else
  // into the machine root's members (the generic list) (TLIB_retrieve_tools). `group` receives the tag of the
  // group that holds it, `in_pocket` whether it went into a pocket. An
  // unknown setup, a setup without a machine or an unknown reference is
  // refused (CAM_kSetupError) and nothing is made.
  virtual void RetrieveTool(tag_t setup, const char* libref, tag_t* group, bool* in_pocket);

 protected:
  explicit SetupOperations(const char* name) : name_(name) {}

 private:
  // A path builder of a kind (host::cam::PathBuilderKind) made for, or
  // applied to, the objects, with the journal line of the operation.
  void CreatePathBuilder(int kind, const char* operation, tag_t setup, int count, const tag_t* tags,
                         tag_t* builder);
  int ApplyPathBuilder(int kind, const char* operation, tag_t setup, int count, const tag_t* tags, tag_t builder);

  const char* name_;
};

class CAMSetup : public SetupOperations {
 public:
  CAMSetup() : SetupOperations("CAM.CAMSetup") {}
};

class InspectionSetup : public SetupOperations {
 public:
  InspectionSetup() : SetupOperations("CAM.InspectionSetup") {}
  // 1: writes the inspection output of the objects, in the order given, in
  // the output format (only "DMIS") to the file of `path`
  // (host::cam::inspection_output_text, host/cam/insp_util.hpp). The file is
  // made new, readable by its owner only; a path that names a symbolic link
  // is refused. Refusals (unknown setup or object, other format, a file that
  // cannot be written) raise host::Error (CAM_kSetupError) and write nothing.
  virtual void Output(tag_t setup, int count, const tag_t* tags, const char* format, const char* path, int units);
};

// The interface "Builder": 2 destroys the builder of the tag (nothing for a
// tag that names no builder).
class Builder : public Interface {
 public:
  virtual void Destroy(tag_t builder);
  // 1: commits the builder's edits. An event-set builder writes its events
  // into its set, made (of the builder's kind) when it has none; answers
  // the object written (0 for another builder).
  virtual tag_t Commit(tag_t builder);
};

// The interface "Update": the deletion of objects of a setup in two steps.
class Update : public Interface {
 public:
  // 1: lists the objects for deletion; `list` receives the list's number.
  // System objects cannot be deleted. Objects of a setup that were deleted
  // from it already (UI_SETUP_s::delete_object) may be listed, and so may
  // machining features of the part (the features library deletes them).
  virtual void AddObjectsToDelete(int count, const tag_t* tags, int* list);
  // 6: deletes the listed objects (with everything below them; an object
  // that went with an earlier one is passed over) and updates the part. When
  // a deletion fails the model is undone to `mark` (when it is set) and the
  // error raised again. The list is used up.
  virtual void DoUpdate(int mark, int list);
};

}  // namespace ZQS::JAM

namespace host::cam {
// Host side: whether the core tells the list "setup_paste" (kind 1) that
// moved or pasted objects are in place (on at the start of a context); off,
// the move and paste operations still move and answer as before, as a core
// that does not report.
void set_paste_report(bool on);
// The review programs the postprocess started: the program, the file and
// its exit status, oldest first.
struct ReviewRun {
  std::string program;
  std::string file;
  int status = 0;
};
const std::vector<ReviewRun>& review_runs();
// Host side: whether "CAM.CAMSetup" makes event-set builders (on at the
// start of a context).
void set_ude_builders(bool on);
}  // namespace host::cam
