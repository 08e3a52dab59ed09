/*
 * Looks up environment variables through an overlay kept in the host context, so values can be
 * changed or hidden without touching the process environment. A lookup tries the cache, then the
 * overlay, then getenv, and caches the outcome. Whatever changes the overlay must therefore also
 * erase the cached entry for that name, or the old answer would persist.
 */
#include "host/env.hpp"

#include <cstdlib>
#include <string_view>

#include "adapters.hpp"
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
    // An overlay entry holding nullopt means "unset" and hides the process variable of that name.
    value = overlay->second;
  } else if (const char* raw = std::getenv(name.c_str())) {
    value = raw;
  }
  // Absence is cached too, so a variable added to the process environment after the first lookup
  // stays unseen until the entry is erased.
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

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  auto& overlay = context().state().env_overlay;
  // Remembers whether an entry existed apart from its value, since an existing entry may itself be
  // nullopt.
  if (auto it = overlay.find(name_); it != overlay.end()) {
    had_overlay_ = true;
    previous_ = it->second;
  }
  if (value)
    env_set_overlay(name_, *value);
  else
    env_unset_overlay(name_);
}

ScopedEnv::~ScopedEnv() {
  // The context may have ended first, taking its overlay along.
  if (!has_context()) return;
  auto& state = context().state();
  if (had_overlay_)
    state.env_overlay[name_] = previous_;
  else
    state.env_overlay.erase(name_);
  state.env_cache.erase(name_);
}

}  // namespace host

int ENV_set_variable(const char* name, const char* value) {
  if (!name || !*name || std::string_view(name).find('=') != std::string_view::npos) return ENV_ERROR_BAD_NAME;
  if (value)
    host::env_set_overlay(name, value);
  else
    host::env_unset_overlay(name);
  return 0;
}

const char* ENV_translate_variable(const char* name) {
  if (!name) return nullptr;
  std::optional<std::string> value = host::env_get(name);
  if (!value) return nullptr;
  auto& texts = host::context().state().env_texts;
  // Equal texts share one stored string, so repeated translations do not grow the list.
  for (const auto& text : texts)
    if (*text == *value) return text->c_str();
  texts.push_back(std::make_unique<std::string>(*value));
  return texts.back()->c_str();
}

// With A as "x" and B unset, "$A/${B}$" becomes "x/$": an unset variable vanishes, while a "$"
// without a name is kept.
std::string ENV_expand_name(const char* text) {
  std::string out;
  if (!text) return out;
  const std::string_view in = text;
  const auto is_name_char = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  };
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '$' || i + 1 >= in.size()) {
      out += in[i];
      continue;
    }
    std::size_t start = i + 1, end = start;
    bool braced = false;
    if (in[start] == '{') {
      const std::size_t close = in.find('}', start + 1);
      if (close == std::string_view::npos) {
        out += in[i];
        continue;
      }
      braced = true;
      end = close;
      ++start;
    } else {
      while (end < in.size() && is_name_char(in[end])) ++end;
    }
    if (end == start) {
      out += in[i];
      continue;
    }
    if (const std::optional<std::string> value = host::env_get(std::string(in.substr(start, end - start))))
      out += *value;
    // The loop's ++i then steps past the closing brace or the last name character.
    i = braced ? end : end - 1;
  }
  return out;
}
