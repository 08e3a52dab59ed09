// Developer listings of a parameter object: its parameter set (every stored
// parameter with its source and value) and its required list (the indices
// it needs with their types and generation levels), written to the listing
// window. Errors other than an undefined parameter leave the listing
// unfinished and reach the caller with the position added.
#pragma once

#include <cstdint>

void UI_ONT__dump_param_set(std::uint32_t tag);
void UI_ONT__dump_required_list(std::uint32_t tag);
