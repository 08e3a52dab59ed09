// The "Path Display Colors" dialog.
#pragma once

constexpr int CUI_kColourArraySize = 15;

// One colour per active feed (bit f of the mask) in the slot of its colour
// index, and "Set All To:". Answers 1 Back, 2 Cancel, 3 OK; only OK copies the
// edited colours back.
int cui_color_disp_opts(int colours[CUI_kColourArraySize], const int* mask);
