// Text typed into the Query Builder's query field: the input up to its first
// NUL is what the user types (lines and all), the rest is the sort sequence
// the caller hands in. The user checks the syntax, opens the Sort Order
// dialog (preset from that sequence) and takes it, then presses OK; a query
// that does not parse keeps the dialog open and the user cancels it. On OK
// the builder hands back new texts, otherwise the caller's own untouched.
#include "fuzz_common.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/expression.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "param_items/ui_qrybld.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A copy in persistent memory, as the caller of the builder keeps its texts.
char* persistent(std::string_view text) {
  auto* p = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = '\0';
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const std::string_view input = camui::fuzz::as_text(data, size);
  const std::size_t nul = input.find('\0');
  const std::string typed(input.substr(0, nul));
  const std::string_view sequence = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  host::set_part_expressions({{"p2", "4"}, {"p10", "2"}, {"depth", "p2*2"}});
  ZQS::DBC dbc({{"TOOL", "", "", {"LIBRF", "Dia"}, {"LIBRF", "Dia"}},
                {"MILLING", "TOOL", "qry:milling.png", {"Flutes"}, {"Flutes"}}});
  ZQS::PARAM op{"OP1", CAM_CLASS_PMOP_CV};
  session.ui.set("Query", typed)
      .press("Check Query Syntax")
      .press("Sort Order")
      .expect("Sort Order")
      .ok()
      .ok()
      .cancel();
  char* query = persistent("[Dia] > 5");
  char* sort = sequence.empty() ? nullptr : persistent(sequence);
  char* const query_in = query;
  char* const sort_in = sort;
  const int answer = UI_QRYBLD__create_dialog(&dbc, dbc.find_class("MILLING"), "MILLING", &op, UI_QRYBLD_SUPPORT_PARAM,
                                              UI_QRYBLD_DONT_MAKE_SPECIAL, &query, &sort);
  if (answer == MT_ANSWER_OK) {
    if (query != query_in) SM_free(query_in);
    if (sort != sort_in) SM_free(sort_in);
  } else if (query != query_in || sort != sort_in) {
    std::abort();  // Cancel hands the caller's texts back untouched
  }
  SM_free(query);
  SM_free(sort);
  return 0;
}
