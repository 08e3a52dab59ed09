// Operations of the CAM core as the interface library meets them before an
// edit: whether their type is available in this release, instances (and the
// preferences that unlink and generate them), and how a user-defined
// operation judges an error of its user exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"

// Whether the object is an operation: its class derives from the operation
// class (every operation class, inspection and turning operations included).
bool OPR_is_operation(const PARAM* object);
// An operation's reference tool (a tool of the setup): null when it has none
// and for objects that are not operations. Setting null clears it; the
// change is recorded in the undo log.
PARAM* OPR_ask_reference_tool(const PARAM* operation);
void OPR_set_reference_tool(PARAM* operation, PARAM* tool);
constexpr int PARAM_ATT_REFERENCE_TOOL = 6119;
// Whether the operation reports itself as a type not available in this release.
bool OPR_ask_unavailable(const PARAM* operation);
void OPR_set_unavailable(PARAM* operation, bool unavailable);  // host side

// Instances: operations linked so that they share their parameters, each
// with a place, a tool and a tool path of its own. A change of a shared
// parameter of an instance sets its pending-instance-update flag; updating
// the instances copies its shared parameters to the others. Links, unlinks,
// the flag and the copied values are recorded in the undo log.
// The number of instances: 0 for null and for objects that are not
// operations, 1 for an operation without other instances.
int OPR_ask_instance_count(const PARAM* operation);
// The instances in the order they were linked, the operation among them;
// empty for null and for objects that are not operations.
std::vector<PARAM*> OPR_ask_instances(const PARAM* operation);
// Host side: links the operations as instances of one another (with the
// instances each already has). Refuses (CAM_kInstanceError) anything that is
// not an operation, and fewer than two operations; links nothing then.
void OPR_link_instances(const std::vector<PARAM*>& operations);
// Unlinks the operation from the other instances of its operation; an
// operation without other instances stays as it is.
void OPR_unlink_instance(PARAM* operation);
int OPR_ask_unlink_count(const PARAM* operation);  // host side, for the record
// The pending-instance-update flag.
bool OPR_ask_instance_update_pending(const PARAM* operation);
void OPR_set_instance_update_pending(PARAM* operation, bool pending);
// Copies the operation's shared parameters (its own values, and which it
// inherits) to its other instances; answers the number of instances
// updated. The flag is left as it is.
int OPR_update_instances(PARAM* operation);
// Whether an attribute is shared between instances (path values, lock
// facts, divided tool paths, events and the tool are each instance's own).
bool OPR_is_shared_parameter(int index);
// Called by the parameter object when one of its attributes changed.
void OPR_note_parameter_changed(PARAM* operation, int index);
// Whether every instance of the operation waits in the clipboard as cut
// (in the clipboard, or below an object that is); false while no cut
// objects wait.
bool SETUP_all_inst_cut(const PARAM* operation);
constexpr int CAM_kInstanceError = 1100030;

// CAM preference: generate (update) the other instances of an edited operation.
int CP_ask_if_generate_instance();
void CP_set_if_generate_instance(int on);

// CAM preference: unlink an instance operation when it is edited.
int CP_ask_if_unlink_instance();
void CP_set_if_unlink_instance(int on);

// Whether an error of the given code, raised by the operation's user exit,
// ends the operation's dialog (otherwise the dialog goes on).
bool UDOP_ask_error_ends_dialog(const PARAM* operation, int code);
void UDOP_set_error_ends_dialog(PARAM* operation, int code);  // host side

// Machining data (feeds and speeds) set automatically when an operation is
// made or moves: the CAM preference (1 on), and what the core knows of an
// operation's machining data: why it could not be set ("" when it was).
int CP_ask_autoset_machining_data();
void CP_set_autoset_machining_data(int on);
std::string OPR_ask_mach_data_error(const PARAM* operation);
void OPR_set_mach_data_error(PARAM* operation, std::string reason);  // host side
// Reports the operation's machining-data state: when its machining data
// could not be set, a warning titled "Set Machining Data" names the
// operation and the reason. Answers whether it reported.
bool OPR_report_set_mach_data_error(const PARAM* operation);

// The new-operation user exit: after the core made an operation it runs the
// user function "wjnopr" of the user library (null or "" for none) with the
// operation's name, and tells the callback list "operation_creation_data"
// (when it exists) the exit's answer and status in this call data. The
// answer is what the function set (-1 undo the operation, 0 open its
// dialog, 1 keep it without a dialog); without library it is 0, and when
// the function could not run (WJEXIT_ results, host/loader.hpp) 0 with
// that result as the status. Answers the answer.
// When the interface's exit runner (OPR_run_wjnopr of the library) made
// the record, it also carries the operation's tag and name (in: the new
// operation; out: the operation that stands for it afterwards) and the
// status word is the user-created flag.
struct OPR_creation_call_data_s {
  int user_exit_answer = 0;
  int user_exit_status = 0;
  std::uint32_t tag = 0;
  char name[133] = {};  // at most 132 characters, terminated
};
int OPR_run_wjnopr(PARAM* operation, const char* library);

// Attributes the CAM core attaches to an object's tag while it works with
// the object (titled text values, for the core's output), apart from the
// user's own attributes of the part (ES_, host/geom/part.hpp), which stay.
// Host side: sets one (a new value for a title already set).
void CAM_set_attr(std::uint32_t tag, const std::string& title, const std::string& value);
int CAM_ask_attr_count(std::uint32_t tag);
// The value of a title; false when the tag has no attribute of that title.
bool CAM_ask_attr(std::uint32_t tag, const std::string& title, std::string* value);
// Removes every attribute the core attached to the tag (recorded in the undo log).
void CAM_remove_all_attr(std::uint32_t tag);

// The conversion of operation parameters that this release no longer
// supports: whether the operation's parameters were converted already (so
// that the conversion check is not wanted), and whether the core's
// curve-offset cutting is enabled (then nothing needs converting).
// The parameters concerned: a surface-contour operation's drive method
// kind (100 area milling) and its area cut pattern (24, 25 and 26 are no
// longer supported without curve-offset cutting; 4 is Follow Periphery).
constexpr int PARAM_ATT_DRIVE_METHOD_KIND = 291;
constexpr int PARAM_ATT_AREA_CUT_PATTERN = 1713;
constexpr int CAM_DRIVE_METHOD_AREA = 100;
constexpr int CAM_CUT_PATTERN_FOLLOW_PERIPHERY = 4;
bool OPR_ask_parameters_converted(const PARAM* operation);
void OPR_set_parameters_converted(PARAM* operation, bool converted);  // host side
bool CAM_ask_curve_offset_cutting();
void CAM_set_curve_offset_cutting(bool enabled);  // host side

// The message text of an error code (translated): the text the host set
// for it, else the text the decoder registered for its range gives, else
// "Error %d".
std::string ERROR_decode(int code);
void ERROR_set_code_text(int code, std::string text);  // host side

// Decoders: a library that raises errors of its own registers a function
// that gives the texts of its range of codes (count codes from the first);
// ERROR_decode asks it for the codes of that range (null: it has no text).
// Registrations are process-wide, like the libraries that make them; a
// library withdraws its registration before it is unloaded.
using ERROR_decoder_fn_t = const char* (*)(int code);
// Answers 0; or ERROR_kDecoderRefused, registering nothing, for a null
// function, a count below 1, a range past the largest code, or a range that
// overlaps one registered already.
constexpr int ERROR_kDecoderRefused = -1;
int ERROR_register_decoder_fn(int first_code, int count, ERROR_decoder_fn_t decoder);
// Withdraws the registration of the range that starts at the code (nothing
// when there is none).
void ERROR_unregister_decoder_fn(int first_code);
// The text of a code in a table of records with the members `code` and
// `text` (count records); null when the table has no record of the code.
template <class Entry>
const char* ERROR_decode_in_table(int code, const Entry* table, int count) {
  for (int i = 0; table && i < count; ++i)
    if (table[i].code == code) return table[i].text;
  return nullptr;
}
namespace host {
// The calls of ERROR_register_decoder_fn made in this process, refused ones
// included (for the record: a library registers its table once).
int decoder_registration_calls();
}  // namespace host

// Reconverts an operation's parameters to the core's current form; each
// call is recorded.
void KQY5_cam_reconvert_opr(PARAM* operation);
// The operation's tool axis (unit, absolute). An operation has +Z until it
// is given another; a zero axis stands for none.
void OPR_ask_tool_axis(const PARAM* operation, double axis[3]);
// The operation's machine coordinate system as a matrix (rows XM, YM, ZM);
// false, and nothing written, when no MCS governs it.
bool OPR_ask_msys(const PARAM* operation, double matrix[9]);
// The same with the MCS's origin (absolute).
bool OPR_ask_msys(const PARAM* operation, double origin[3], double matrix[9]);
namespace host {
void set_tool_axis(const PARAM* operation, const double axis[3]);
// The operations reconverted so far in this context, oldest first.
const std::vector<std::uint32_t>& reconverted_operations();
}  // namespace host


// What an operation's dialog asks of the operation while it edits it.
struct RING_header_s;
// Regenerates the tool paths of the operation's instances (recorded).
void OPR_regenerate_instances(PARAM* operation);
// Path-status update of the operation: code 2 (CAM_STATUS_REGENERATE) marks
// its path as needing regeneration. Sets the edit status and is recorded.
void OPR_update_path_status(PARAM* operation, int code);
// The operation's error handler: whether the error of the code is one the
// operation handles (the caller then reports it and goes on). Every call is
// recorded; no code is handled until the host says so.
bool OPR_handle_error(PARAM* operation, int code);
// A display request to the operation or a group: 3 after a display refresh,
// 2 to highlight it for a while. Recorded; raises the host error the host
// set for the object (host::cam::fail_display_requests), if any.
void OPR_display_request(PARAM* object, int code);
// Adds the operation's replay filters to a motion-filter list (recorded).
void OPR_add_replay_filters(PARAM* operation, RING_header_s* list);
// The operation accepts its generated path (the path-accept operation with
// its mode, 2 after generation in a dialog); recorded.
void OPR_accept_path(PARAM* operation, int mode);
// What the menu-driven suboperation session asks of its operation, each
// recorded: prepare the path before it is written from the suboperations
// ("prepare path"), end the generation ("end generation", with its code),
// draw the path again ("redisplay"), and mark every instance for update
// ("update all instances", with the update kind).
void OPR_prepare_path(PARAM* operation);
void OPR_end_generation(PARAM* operation, int code);
void OPR_redisplay_path(PARAM* operation);
void OPR_set_update_to_all_inst(PARAM* operation, int kind);
// The core's set-tool operation: the operation takes the tool (its parent in
// the machine tool view becomes the tool, through its setup; the same tool
// again changes no place). Recorded ("set tool", code 0), also when the tool
// is the one it has.
void OPR_set_tool(PARAM* operation, PARAM* tool);
// The CAM core stores the machine data of an edited boundary list into the
// operation when the operation's boundaries of the geometry index
// (3003-3006) are inherited from the boundary manager: the custom data of
// every boundary item of the list and of each of its members, in list order,
// replaces what was stored for that index. Recorded ("save inherited machine
// data", the index) whether stored or not; `data` is the core's further data
// (none here).
void OPR_CGAP_save_machine_data_if_inherit_bnds(PARAM* operation, const RING_header_s* list, int geometry_index,
                                                void* data);
// The planar-milling operation's update of its geometry of an index
// (recorded: "geometry update", the index).
void PMOP_update_geometry_of_type(PARAM* operation, int geometry_index);
namespace host::cam {
// What the save above kept of a boundary or a member.
struct SavedCamData {
  int stock_on = 0;
  double stock = 0.0;
  int feed_on = 0;
  double feed_rate = 0.0;
  int feed_unit = 0;
  int tool_position = 0;
  int start_on = 0;
  std::uint32_t start_set = 0;
  int end_on = 0;
  std::uint32_t end_set = 0;
};
struct SavedBoundaryCamData {
  SavedCamData boundary;
  std::vector<SavedCamData> members;
};
// The data saved for the operation's geometry index; null when none was.
const std::vector<SavedBoundaryCamData>* saved_inherited_machine_data(const PARAM* operation, int geometry_index);
// Host side: whether the operation's boundaries of the index are inherited
// (they are unless said otherwise).
void set_boundaries_inherited(const PARAM* operation, int geometry_index, bool inherited);
}  // namespace host::cam
namespace host::cam {
struct OperationCall {
  std::uint32_t tag = 0;
  // "regenerate instances", "path status", "handle error", "display", "replay filters", "accept", "set tool"
  std::string what;
  int code = 0;
};
// The calls above, oldest first.
const std::vector<OperationCall>& operation_calls();
void clear_operation_calls();
// Host side: the error codes the operation's handler accepts (the one
// record every caller of OPR_handle_error sees).
void set_handled_error(PARAM* operation, int code);
// The codes the operation's handler has been shown, oldest first.
std::vector<int> handled_error_calls(const PARAM* operation);
// Host side: display requests to the object raise host::Error with the code
// (0 stops that).
void fail_display_requests(PARAM* object, int code);
}  // namespace host::cam

// Whether the operation offers its analysis tools (an operation query of
// the CAM core; off until the host sets it).
bool OPR_ask_analysis_available(const PARAM* operation);
void OPR_set_analysis_available(PARAM* operation, bool available);  // host side
