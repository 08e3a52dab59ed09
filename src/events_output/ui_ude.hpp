// Editing the user-defined events (post commands) of an object: the event
// list editor over an event set and the retrieval of a set from another
// operation. Kinds of set: 1 start of path, 2 end of path.
#pragma once

#include "host/cam/param_fwd.hpp"

// Edits the event set of the kind for the machining mode, creating an empty
// set first when *set is 0. The user adds events that the active
// postprocessor offers for the mode and deletes events; Cancel or Back
// restores the set as it was. Runs inside an undo mark of its own: a set made
// here and left empty is taken back. After OK, every object whose attribute
// holds the set gets that attribute's state 3 (what it refers to changed).
// Answers the number of events the set holds afterwards; when it is 0, *set
// is 0 on return (an existing set stays in the part). Without an active
// postprocessor no dialog opens and 0 is answered, *set naming the set (made
// when it was 0).
int UI_edit_udes(int mode, int which, unsigned* set);
// As UI_edit_udes, for the set of an operation.
int UI_edit_oper_start_udes(int mode, int which, unsigned* set, ZQS::PARAM* operation);

// "Post Command Reinitialization": asks for a template operation (template
// type and subtype) or an operation of the part (of a matching machining
// mode, the object itself left out) and sets *set to a copy of its set of
// the kind (0 when it has none) and *on to 1 when a set was copied, else 0.
// When the object is an operation and the source defines "Output Load Tool",
// that flag is copied too. The set *set named before is left alone. Answers
// false when the user cancelled or chose nothing (nothing changed), true
// otherwise.
bool UI_retrieve_udes(ZQS::PARAM* object, int mode, int which, unsigned* set, int* on);
