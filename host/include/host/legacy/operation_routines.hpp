// The routines of the older, menu-driven operation modules that the legacy
// operation menu calls around its Accept and Generate steps. Each works on
// the operation of the current edit block (edblkp().object) and the common
// blocks, and each call is recorded by name (with the operation's tag and
// its arguments) for the host's log.
//
// Storing copies the blocks into the operation: the legacy type of campe
// and the parameters of globap are kept per operation (stored_blocks);
// umd005 stores the display options the menu has written back.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/text.hpp"

// The pre-generation check: `code` 0 when the operation may be generated,
// otherwise the check's code and its message.
void uma000(int* code, C_MSG_PTR* message);
// Prepares the generation of the operation.
void umb000();
// Stores the parameters of a new operation (planning).
void umd000();
// Stores the parameters of an edited operation; `flag` 1 stores them all.
void umd002(const int* flag);
// Stores the display options of the operation.
void umd005();
// Completes the operation's record with its block and a motion word of mdcmt.
void um0253(const tag_t* operation, const int* motion_word);
// The finishing step of the lathe thread operations (legacy type 450).
void prd30();
// Refreshes the tool display.
void tldsp1();

namespace host::legacy {

// What a store left with the operation.
struct StoredBlocks {
  int stores = 0;          // how often umd000 or umd002 stored
  int operation_type = 0;  // campe's legacy type at the last store
  globap_s parameters;     // globap at the last store
};
// The blocks stored for the operation's tag (zeros when none were stored).
StoredBlocks stored_blocks(tag_t operation);

// Host side: the next pre-generation checks answer this code and message (0 passes).
void set_pre_generation_check(int code, const std::string& message);
// The calls made in this context, oldest first: "uma000 <tag> <code>",
// "umb000 <tag>", "umd000 <tag>", "umd002 <tag> <flag>", "umd005 <tag>",
// "um0253 <tag> <word>", "prd30 <tag>", "tldsp1".
const std::vector<std::string>& operation_routine_calls();

}  // namespace host::legacy
