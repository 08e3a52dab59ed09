// The toolkit's list box: a list and an OK hook that reads the row chosen.
#include <string>
#include <vector>

#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"

namespace {

// Reads item 0, which is where MT_list_box puts its list, and leaves the first selected row in the
// int behind client_data, or -1 when the query fails or nothing is selected.
int take_chosen_row(DLG_cb_data_s* cb, void* client_data, MT_call_data_s*) {
  auto* chosen = static_cast<int*>(client_data);
  MT_list_query_s* query = nullptr;
  *chosen = -1;
  if (mtQueryList(cb->dialog, 0, &query) == 0 && query && !query->selected.empty()) *chosen = query->selected.front();
  mtFreeListQuery(query);
  return 1;
}

}  // namespace

int MT_list_box(const std::string& title, const std::string& cue, const std::string& list_title,
                const std::vector<std::string>& rows, int* chosen) {
  int row = -1;
  MT_item_s items[2];
  MT_initialize_item(&items[0], MT_KIND_LIST, list_title.c_str());
  items[0].options = rows;
  MT_initialize_item(&items[1], MT_KIND_OK_HOOK, "");
  items[1].dialog_fn = take_chosen_row;
  items[1].dialog_client = &row;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended(cue.c_str(), title.c_str(), 2, items, &attrs);
  // The hook wrote to the local `row`, so any answer but OK leaves the caller's value alone. OK
  // with nothing selected hands back -1.
  if (answer == MT_ANSWER_OK && chosen) *chosen = row;
  return answer;
}
