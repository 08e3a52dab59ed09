// The "Tool Class Query" item (4130): a parameter object names the class of
// the tool library in which its tool is searched (its class text: the
// names of the class's ancestors, each followed by ";", then the class's own
// name, at most 143 characters) and a query over that class's attributes,
// kept as a query object by the object. Two buttons: "Class" chooses the
// class, "Query" opens the Query Builder for it.
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"

// The size of the class text buffers the functions below fill.
inline constexpr int UI_PARAM_kClassTextSize = 144;

// Copies the object's class text into class_text (UI_PARAM_kClassTextSize
// characters); true when it is not empty.
bool UI_PARAM_is_class_specified(ZQS::PARAM* param, char* class_text);
// Lets the user choose the class in the library's class selection and stores
// it; choosing another class removes the object's query. class_text receives
// the stored class text; true when it is not empty. A class text that would
// be longer than 143 characters is refused with a message and the stored
// class kept.
bool UI_PARAM_class_dialog(ZQS::PARAM* param, char* class_text);
// Edits the object's query over the class in the Query Builder and stores
// it: a new query object, the changed text and sort sequence, or none when
// the text was emptied. Cancel or Back changes nothing.
void UI_PARAM_query_dialog(ZQS::PARAM* param, char* class_text);

void* UI_PARAM__cre_tool_class_query(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_tool_class_query(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_tool_class_query(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
