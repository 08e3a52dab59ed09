// Drilling cycles of the CAM core. The active postprocessor lists its cycles
// in a definition file: each cycle has a name, a label and an ordered list of
// typed parameters (host/cam/events.hpp's parameter record: 'b' toggle,
// 'd' real, 'i' integer, 'o' option, 'p' point, 's' text, 'v' vector, each
// with an optional status). An operation refers to its cycle through a
// user-defined path entity (tag attribute 5208) that holds the cycle
// definition made from that file.
//
// The definition file (".def") of a postprocessor or documentation template,
// one statement a line ('#' starts a comment line):
//   cycle NAME LABEL...          starts a cycle (the label is the rest of the line)
//   event NAME LABEL...          starts a user-defined event the postprocessor
//                                offers (the label may be left out)
//   category N...                the machining modes an event is meant for
//   param T NAME [status] [= VALUE]
//                                a parameter of type letter T; "status" gives it a
//                                status flag (off); VALUE is the start value, for
//                                'o' the options separated by '|' (the first is chosen)
//   end                          ends the cycle or event
//   format WORD VARIABLE D       the word format of an address: WORD followed by
//                                the Tcl variable's number with D (one digit)
//                                decimal places
//   block EVENT PART...          the block template of an output event: each part
//                                a word with a format (filled from its variable,
//                                left out when that is not set) or literal text
//   [TEXT ...]                   a bracketed block, which may run over several
//                                lines and ends where its brackets balance ("\[" and
//                                "\]" do not count); kept as written, one line
//                                (such as "[ZAD_cycle_objects SELECTED_VIEW ...]")
// A parameter of an unknown type letter is skipped.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/geom/part.hpp"
#include "host/tcl/zad_tcl.hpp"

// The object's tag attribute that holds its cycle entity.
inline constexpr int PARAM_ATT_CYCLE = 5208;
// The two notices (PARAM::notices) that accompany a change of cycle, beside
// the attribute change (code 3): the old definition was taken from the
// entity, and the entity took the new one. The core's parameter object
// reads them.
inline constexpr int PARAM_kNoticeCycleRemoved = 11;
inline constexpr int PARAM_kNoticeCycleAdded = 12;
// Class of a user-defined path entity.
inline constexpr int CAM_CLASS_PATH_UD_ENTITY = 290;

namespace ZQS {

// A cycle definition: the cycle's name and its typed parameters, read and
// set by index as an event's are.
class PATH_udc : public PATH_ude {
 public:
  using PATH_ude::PATH_ude;
};

// A user-defined path entity of a part: holds at most one cycle definition.
class PATH_ud_entity : public OM::TaggedObject {
 public:
  PATH_ud_entity();
  ~PATH_ud_entity() override;
  PATH_ud_entity(const PATH_ud_entity&) = delete;
  PATH_ud_entity& operator=(const PATH_ud_entity&) = delete;

  // The current definition; null when none.
  PATH_udc* definition() const { return definition_.get(); }
  // Takes the current definition away from the entity (null when none).
  std::unique_ptr<PATH_udc> detach_definition() { return std::move(definition_); }
  // Gives the entity a definition (the previous one, if any, is deleted).
  void set_definition(std::unique_ptr<PATH_udc> definition) { definition_ = std::move(definition); }

 private:
  std::unique_ptr<PATH_udc> definition_;
  bool adopted_ = false;
};

// The postprocessor of a CAM session: its cycles as read from its
// definition file.
struct ZAD_POST_cycle_s {
  std::string name;
  std::string label;
  std::vector<PATH_ude_param_s> params;
};
struct ZAD_POST_format_s {
  std::string word;
  std::string variable;
  int decimals = 0;
};
// A block template of an output event: its words as written and, for each,
// the place of its format in ZAD_POST::formats (kLiteral: a word put out as
// written). The places are found once, when the definition is read
// (ZAD_POST_read_definitions writes formats and blocks together), not by
// name for every block put out.
struct ZAD_POST_block_s {
  static constexpr std::size_t kLiteral = static_cast<std::size_t>(-1);
  std::vector<std::string> words;
  std::vector<std::size_t> formats;  // one for each word
};
struct ZAD_POST {
  std::vector<ZAD_POST_cycle_s> cycles;
  std::vector<ZAD_POST_ude_s> events;
  std::vector<ZAD_POST_format_s> formats;
  std::map<std::string, ZAD_POST_block_s> blocks;  // by output event
  std::vector<std::string> cycle_object_blocks;            // bracketed blocks as read
};

class PATH_ud_entityFactory {
 public:
  // A new user-defined path entity in the part (memory type 1); it lives as
  // long as the host context. Made after an undo mark, undoing to the mark
  // removes it.
  static PATH_ud_entity* object(tag_t part, int memory_type, bool persistent);
};

class PATH_udcFactory {
 public:
  // A new definition of the named cycle of the postprocessor, with the
  // file's start values; null when the postprocessor has no such cycle.
  // The entity is the one the definition is made for.
  static std::unique_ptr<PATH_udc> cycle_from_def_file(PATH_ud_entity* entity, const ZAD_POST* post,
                                                       const std::string& name);
};

}  // namespace ZQS

// The longest bracketed block of a definition file.
inline constexpr std::size_t ZAD_POST_kMaxBlockChars = 65536;
// Reads a definition text into `into` (when given). Answers "" when it was
// read, else the message that says what is wrong and where (`into` then
// stays as it was).
std::string ZAD_POST_read_definitions(const std::string& text, ZQS::ZAD_POST* into);
// The value of a format's variable as a block reads it: not set, a text, or
// a number the host set (read as its nine-decimal text would be, without
// making it).
using ZAD_POST_value_of = std::function<ZAD_TCL::Value(const ZQS::ZAD_POST_format_s&)>;
// Appends a block of the definition to `out` (a blank before it when `out`
// is not empty): each format's word with its variable's number, the other
// words as written; a word whose variable is not set or not a number is
// left out. Answers whether anything was appended.
bool ZAD_POST_append_block(std::string& out, const ZQS::ZAD_POST& post, const ZQS::ZAD_POST_block_s& block,
                           const ZAD_POST_value_of& value_of);
// The output block of an event from its template: "" when the definition
// has no block for it.
std::string ZAD_POST_format_block(const ZQS::ZAD_POST& post, const std::string& event,
                                  const ZAD_POST_value_of& value_of);

// The postprocessor of the current CAM session (always there; without a
// definition file it has no cycles).
ZQS::ZAD_POST* ZAD_POST_ask_session_post();
// The names of the postprocessor's cycles in file order; answers their count.
int ZAD_POST__ask_cycle_names(const ZQS::ZAD_POST* post, std::vector<std::string>* names);
// The label of the named cycle; empty when the postprocessor has no such cycle.
std::string ZAD_POST__ask_cycle_data(const ZQS::ZAD_POST* post, const std::string& name);

// The cycle entity of a tag; null when the tag names none.
ZQS::PATH_ud_entity* PATH_ud_entity_ask(ZQS::Tag tag);

// Bring an object's cycle parameters up to date from the knowledge language
// and back. The host records each call (host::cam::udc_updates).
void PARAM_udc_update_param_from_vx(ZQS::PARAM* object);
void PARAM_udc_update_vx(ZQS::PARAM* object);

namespace host::cam {
// Reads a cycle definition text into the session's postprocessor. Answers
// an empty text when it was read; otherwise the message that says what is
// wrong and where, and the postprocessor's cycles stay as they were.
std::string load_cycle_definitions(const std::string& text);
// Reads a cycle definition file likewise (a file that cannot be read gets
// its message too).
std::string load_cycle_definition_file(const std::string& path);

// The recorded update calls, in order.
struct udc_update_s {
  enum Kind { FromVx, ToVx } kind;
  ZQS::Tag object;
  bool operator==(const udc_update_s&) const = default;
};
const std::vector<udc_update_s>& udc_updates();
// Host side: from now on PARAM_udc_update_param_from_vx raises the host's
// error (code 1) while `fail` is true, as a broken knowledge rule would.
void fail_cycle_updates(bool fail);
// The number of cycle entities made so far in this context.
int cycle_entity_count();
}  // namespace host::cam
