// "Post Command Reinitialization": the dialog that asks for the source of a
// copy of an event set (a template operation by type and subtype, or an
// operation of the part), and the look-ups of the chosen source.
#pragma once

#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"

struct UI_UDE_reinit_source_s {
  std::string type;  // the template type's name; empty for an operation
  std::string name;  // the subtype's or the operation's name
  bool from_template = false;
  // The operation's name was longer than the list shows: the cut name
  // names no operation.
  bool name_cut = false;
};

// Runs the dialog for the receiving object (may be null), the machining
// mode and the kind of set; true when the user accepted a source.
bool UI_UDE_reinit_dialog(const ZQS::PARAM* receiver, int mode, int kind, const char* title, const char* cue,
                          UI_UDE_reinit_source_s* source);

// The operations the dialog offers, depth first under the setup's task root
// and its null group: every operation that passes the filter for the mode
// and kind, the receiver left out.
std::vector<ZQS::PARAM*> UI_UDE_reinit_operations(const ZQS::PARAM* receiver, int mode, int kind);
// Whether an operation, or a template subtype of that type number, may be
// the source for the mode and kind.
bool UI_UDE_reinit_operation_passes(const ZQS::PARAM* operation, int mode, int kind);
bool UI_UDE_reinit_subtype_passes(int type_number, int mode, int kind);

// The template operation of the type and subtype names; a missing one
// raises the internal error "Fail to find template operation type - %s,
// subtype- %s".
ZQS::PARAM* UI_UDE_reinit_template_operation(const std::string& type, const std::string& subtype);
// The first operation of the work part bearing the name; null when none.
ZQS::PARAM* UI_UDE_reinit_named_operation(const std::string& name);
