/*
 * Passes the legacy layer calls straight on: queries go to the global LAYER functions and changes
 * to the host's layouts, with no state kept here.
 */
#include "host/legacy/layers.hpp"

#include "host/geom/layouts.hpp"

void dsp451(int* work_layer) { LAYER_ask_global_work(work_layer); }
void dsp454(int mask[LAYER_MASK_WORDS]) { LAYER_ask_global_visible_mask(mask); }
void dsp456(int mask[LAYER_MASK_WORDS]) { LAYER_ask_global_selectable_mask(mask); }

void dsp461(const int* work_layer) {
  if (work_layer) host::geom::set_work_layer(*work_layer);
}
void dsp466(const int mask[LAYER_MASK_WORDS]) { host::geom::set_selectable_mask(mask); }
void dsp464(const int mask[LAYER_MASK_WORDS]) { host::geom::set_visible_mask(mask); }
