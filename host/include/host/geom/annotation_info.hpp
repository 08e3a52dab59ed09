// The listing of a drafting annotation (note or label): a data record the
// annotation object fills with what it shows, written to the listing window.
#pragma once

using tag_t = unsigned int;

struct ANNOT_INFO_data_s;

ANNOT_INFO_data_s* ANNOT_INFO_allocate_data();
// The annotation object of `annotation` fills the record: its kind, its text
// lines and where it stands. Nothing for a tag that names no annotation.
void ANNOT_INFO_fill_from_annotation(ANNOT_INFO_data_s* data, tag_t annotation);
// Lines "Annotation Type", "Text" (one per text line) and "Origin" in the listing window.
void ANNOT_INFO_process_to_listing_window(const ANNOT_INFO_data_s* data);
void ANNOT_INFO_free_data(ANNOT_INFO_data_s* data);
