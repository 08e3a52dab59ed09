// Listing of drafting annotations: host/geom/annotation_info.hpp.
#include "host/geom/annotation_info.hpp"

#include <sstream>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/listing.hpp"

struct ANNOT_INFO_data_s {
  bool filled = false;
  int subtype = 0;
  std::vector<std::string> lines;
  host::geom::Vec3 origin;
};

ANNOT_INFO_data_s* ANNOT_INFO_allocate_data() { return new ANNOT_INFO_data_s; }

// A tag that doesn't resolve to a drafting entity leaves the record as it was, so content from an
// earlier fill survives.
void ANNOT_INFO_fill_from_annotation(ANNOT_INFO_data_s* data, tag_t annotation) {
  const host::geom::Entity* e = host::geom::find(annotation);
  if (!data || !e || e->type != ENTITY_DRAFTING) return;
  data->filled = true;
  data->subtype = e->subtype;
  data->origin = e->point;
  // Clearing first makes a refill replace the previous text instead of adding to it.
  data->lines.clear();
  // Splits the text at newlines: "A\nB" gives two entries, empty text gives none, and a final
  // newline adds no blank entry.
  std::istringstream text(e->text());
  for (std::string line; std::getline(text, line);) data->lines.push_back(line);
}

void ANNOT_INFO_process_to_listing_window(const ANNOT_INFO_data_s* data) {
  if (!data || !data->filled) return;
  // Any subtype other than DRAFTING_LABEL is listed as a note.
  base_ListWin_OutputString("Annotation Type", data->subtype == DRAFTING_LABEL ? "Label" : "Note");
  for (const std::string& line : data->lines) base_ListWin_OutputString("Text", line.c_str());
  base_ListWin_OutputString("Origin",
                            host::format("%.6f %.6f %.6f", data->origin.x, data->origin.y, data->origin.z).c_str());
}

void ANNOT_INFO_free_data(ANNOT_INFO_data_s* data) { delete data; }
