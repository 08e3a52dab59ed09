// The largest event blocks that deleted tool paths leave for the paths made
// next (a path generated again takes them instead of fresh memory).
#pragma once

#include <cstddef>

// Gives those blocks back to the system: work that made and dropped one path
// after another (expanded copies of many operations' paths) calls it when it
// is done, so that what it leaves held is its result, not the copies' memory.
void PATH_release_spare_blocks();
// The bytes of the blocks kept now.
std::size_t PATH_spare_block_bytes();
