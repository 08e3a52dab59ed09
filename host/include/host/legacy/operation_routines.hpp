// The routines of the older, menu-driven operation modules that the legacy
// operation menu calls around its Accept and Generate steps. Each works on
// the operation of the current edit block (edblkp().object) and the common
// blocks, and each call is recorded by name (with the operation's tag and
// its arguments) for the host's log.
//
// What they leave is kept per operation tag (stored_blocks): storing copies
// the legacy type of campe and the parameters of globap; umd005 copies the
// operation's tool and path display settings as the menu wrote them back;
// umb000 counts the generations prepared, um0253 the completions (with the
// motion word), prd30 the thread finishes. tldsp1 counts the refreshes of
// the tool display.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/text.hpp"

// The pre-generation check: `code` 0 when the operation may be generated,
// otherwise the check's code and its message. An edit block that holds no
// operation (no tag, or a group or another object) fails the check with
// LEGACY_CHECK_NO_OPERATION and "No Operation to Generate".
void uma000(int* code, C_MSG_PTR* message);
inline constexpr int LEGACY_CHECK_NO_OPERATION = 1229;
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

// What the routines left with the operation.
struct StoredBlocks {
  int stores = 0;          // how often umd000 or umd002 stored
  int operation_type = 0;  // campe's legacy type at the last store
  globap_s parameters;     // globap at the last store
  // umd005: how often, and the display settings it found at the last store.
  int display_stores = 0;
  int tool_display = 0;
  int tool_display_frequency = 0;
  int path_display = 0;
  int display_speed = 0;
  int prepared = 0;         // umb000: generations prepared
  int completions = 0;      // um0253: records completed
  int motion_word = 0;      // um0253's motion word at the last completion
  int thread_finishes = 0;  // prd30
};
// What the routines left for the operation's tag (zeros when nothing).
StoredBlocks stored_blocks(tag_t operation);
// How often tldsp1 refreshed the tool display in this context.
int tool_display_refreshes();

// Host side: the next pre-generation checks answer this code and message (0 passes).
void set_pre_generation_check(int code, const std::string& message);
// The calls made in this context, oldest first: "uma000 <tag> <code>",
// "umb000 <tag>", "umd000 <tag>", "umd002 <tag> <flag>", "umd005 <tag>",
// "um0253 <tag> <word>", "prd30 <tag>", "tldsp1".
const std::vector<std::string>& operation_routine_calls();

}  // namespace host::legacy
