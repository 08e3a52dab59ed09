#include "host/env.hpp"

#include <cstdlib>

#include "context_state.hpp"
#include "host/context.hpp"

namespace host {

std::optional<std::string> env_get(const std::string& name) {
  auto& state = context().state();
  auto cached = state.env_cache.find(name);
  if (cached != state.env_cache.end()) return cached->second;
  std::optional<std::string> value;
  auto overlay = state.env_overlay.find(name);
  if (overlay != state.env_overlay.end()) {
    value = overlay->second;
  } else if (const char* raw = std::getenv(name.c_str())) {
    value = raw;
  }
  state.env_cache.emplace(name, value);
  return value;
}

void env_set_overlay(const std::string& name, const std::string& value) {
  auto& state = context().state();
  state.env_overlay[name] = value;
  state.env_cache.erase(name);
}

void env_unset_overlay(const std::string& name) {
  auto& state = context().state();
  state.env_overlay[name] = std::nullopt;
  state.env_cache.erase(name);
}

}  // namespace host

const char* ENV_translate_variable(const char* name) {
  if (!name) return nullptr;
  std::optional<std::string> value = host::env_get(name);
  if (!value) return nullptr;
  auto& texts = host::context().state().env_texts;
  for (const auto& text : texts)
    if (*text == *value) return text->c_str();
  texts.push_back(std::make_unique<std::string>(*value));
  return texts.back()->c_str();
}
