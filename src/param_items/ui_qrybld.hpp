// The Query Builder: a modal dialog in which the user writes the text of a
// library query over the attributes of a class of a library database, with
// a syntax check and a sort order of up to three attributes for the result.
// It hands back the query text and the sort sequence text and stores nothing
// itself. One Query Builder runs at a time.
//
// Sort sequence text: up to three entries one after another, each an
// attribute name followed by "/a," (ascending) or "/d," (descending):
// "Dia/a,LIBRF/d,". An empty text means no sort order.
#pragma once

namespace ZQS {
class DBC;
namespace OM {
class Object;
}
}  // namespace ZQS

enum UI_QRYBLD_param_e : int {
  UI_QRYBLD_SUPPORT_PARAM = 0,       // offers Param Indices and the Units choice
  UI_QRYBLD_DONT_SUPPORT_PARAM = 1,
};
enum UI_QRYBLD_special_e : int {
  UI_QRYBLD_MAKE_SPECIAL = 0,        // runs inside the toolkit's special-dialog bracket
  UI_QRYBLD_DONT_MAKE_SPECIAL = 1,
};

// Runs the Query Builder for the class of the database (the title is
// class_name, "Query Builder" when null). On entry *query and *rset_sequence
// hold the current texts or null. Answers -2 after OK, with new strings in
// persistent memory (null for an empty text) that the caller frees
// (SM_free); -3 (Cancel) or -4 (Back) leave both untouched. Any null
// argument but class_name answers -3 and changes nothing.
int UI_QRYBLD__create_dialog(ZQS::DBC* dbc, void* dbc_class, const char* class_name, ZQS::OM::Object* om_object,
                             UI_QRYBLD_param_e support_param, UI_QRYBLD_special_e special_dialog, char** query,
                             char** rset_sequence);

// The "Sort Order" dialog over the class's sortable attribute names (count of
// them) preset from the sequence (null: none). Answers the dialog's answer:
// -2 with *result a new string in persistent memory (possibly empty) that the
// caller owns; -3 or -4 with *result null.
int UI_QRYBLD__sort_order_dialog(int count, char** names, const char* sequence, char** result);
