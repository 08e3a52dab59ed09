// Bitmaps the toolkit knows by name.
#pragma once

bool MT_ask_if_bitmap_exist(const char* name);
void MT_add_bitmap(const char* name);  // host side
