// Legacy layer routines: the work layer and the layer masks of the display
// (LAYER_MASK_WORDS ints each, host/geom/layouts.hpp), read and set by the
// older modules. Every argument goes by address.
#pragma once

#include "host/geom/layouts.hpp"

// Read: the work layer (dsp451), the visible mask (dsp454) and the
// selectable mask (dsp456).
void dsp451(int* work_layer);
void dsp454(int mask[LAYER_MASK_WORDS]);
void dsp456(int mask[LAYER_MASK_WORDS]);
// Set: the work layer (dsp461), the selectable mask (dsp466) and the
// visible mask (dsp464).
void dsp461(const int* work_layer);
void dsp466(const int mask[LAYER_MASK_WORDS]);
void dsp464(const int mask[LAYER_MASK_WORDS]);
