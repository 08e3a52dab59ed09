// The mutable state of the host stand-ins, owned by the installed context.
#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct CMEM_pool_s;

namespace host {

struct ContextState {
  std::set<std::string> debug_flags;
  unsigned int next_tag = 1;
  std::vector<std::string> log;
  std::set<CMEM_pool_s*> pools;                       // pools alive in this context
  CMEM_pool_s* persistent = nullptr;                  // single blocks (made on first use)
  bool fail_next_allocation = false;                  // fault injection for tests
  std::vector<std::string> help_stack;
  std::map<std::string, std::optional<std::string>> env_overlay;
  std::map<std::string, std::optional<std::string>> env_cache;
  // Texts handed out by ENV_translate_variable: kept for the life of the
  // context, so a pointer stays valid when the overlay changes later.
  std::vector<std::unique_ptr<std::string>> env_texts;
  std::map<std::string, int> customer_defaults;
  std::map<std::string, double> customer_default_reals;
  std::map<std::string, std::string> translations;
  // State of host modules that keep their own per-context record.
  // Each holds its object with the function that frees it.
  using Slot = std::unique_ptr<void, void (*)(void*)>;
  // (The context indexes them by the type's slot number, so that finding
  // one costs an index, not a search of type names.)
  std::map<std::type_index, Slot> slots;
};

}  // namespace host
