/*
 * Copies the event set of one pass from a template or another operation, as chosen in the
 * reinitialization dialog. The source's records are searched by kind, selector and pass, and the
 * matching set is duplicated, so the caller gets a copy and not the source's own set. The return
 * value tells whether a source was chosen and processed; whether a set was copied is told by
 * `found`. The template path runs under an undo mark, the operation path does not.
 */
#include "events_output/we_ude_retrieve_post.hpp"

#include <array>

#include "events_output/ui_ude_reinit.hpp"
#include "host/cam/events.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"

namespace {

constexpr int kWireEdmMode = 4;

// The per-pass set of the source whose record matches the selector and
// the pass; 0 when none does. A source that keeps its sets in attribute
// 1600 has no per-pass records to walk and finds none.
ZQS::Tag pass_set_of(const ZQS::PARAM* source, int kind, int selector, int pass) {
  if (source->ask_state(PARAM_ATT_START_EVENTS) != ZQS::PARAM_STATE_NOT_DEFINED &&
      UDE_set_ask(source->ask_tag(PARAM_ATT_START_EVENTS)))
    return 0;
  std::array<int, 2> codes{};
  RM__record_type_codes(RM_PASS_EVENT_SETS, codes.data());
  const unsigned data = OPR_ask_data(source);
  const int records = rm503(&data, &codes[0]);
  // Records are numbered from 1, and the first match wins.
  for (int i = 1; i <= records; ++i) {
    const int which = 1;
    const unsigned set = rm407(&data, &codes[0], &i, &which);
    if (set == 0) continue;
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(set, &type, &subtype);
    if (subtype != kind) continue;
    const int field = 6, count = 3;
    std::array<int, 3> values{};
    // Reads three values starting at field 6; the first is compared with the selector and the
    // third with the pass.
    rm422(&data, &codes[0], &i, &field, &count, values.data());
    if (values[0] == selector && values[2] == pass) return set;
  }
  return 0;
}

void copy_per_pass(const ZQS::PARAM* source, int kind, unsigned* set, int* found, int selector, int pass) {
  if (!source) ERROR_internal(__FILE__, __LINE__, "No operation");
  const ZQS::Tag from = pass_set_of(source, kind, selector, pass);
  const ZQS::Tag copy = from ? UDE_set_dup(from, kind) : 0;
  // Both outputs are optional. Without a match the set is 0 and found is 0, which is not an error.
  if (set) *set = copy;
  if (found) *found = copy != 0 ? 1 : 0;
}

}  // namespace

int we_ude_retrieve_post(ZQS::PARAM* operation, int kind, unsigned* set, int* found, int selector, int, int pass) {
  UI_UDE_reinit_source_s source;
  if (!UI_UDE_reinit_dialog(operation, kWireEdmMode, kind, "Post Command Reinitialization",
                            "Specify template or operation use for reinit", &source))
    return 0;
  if (!source.from_template) {
    // A cut name is not looked up, as it could match a different operation; the null source raises
    // "No operation" instead.
    copy_per_pass(source.name_cut ? nullptr : UI_UDE_reinit_named_operation(source.name), kind, set, found, selector,
                  pass);
    return 1;
  }
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, nullptr);
  if (mark == UNDO_kNoMark) return 0;
  try {
    copy_per_pass(UI_UDE_reinit_template_operation(source.type, source.name), kind, set, found, selector, pass);
  } catch (...) {
    // Undoes what was done since the mark before passing the error on. On success only the mark is
    // deleted, so the copied set stays.
    UNDO_ZQ_undo_to_mark(mark, nullptr);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
    throw;
  }
  UNDO_ZQ_delete_to_mark(mark, nullptr);
  return 1;
}
