#include "platform/translate.hpp"

#include "host/strings.hpp"

namespace platform {

std::string translate(std::string_view text) {
  const std::string key(text);
  const char* translated = TEXT_ask_translation(key.c_str());
  return translated ? std::string(translated) : key;
}

std::string translate_fill(std::string_view message, std::initializer_list<std::string_view> args) {
  return host::fill_message(translate(message), args);
}

namespace {

// The text of a label after its "##NN" mnemonic prefix (all of it without one).
std::string_view without_mnemonic(std::string_view label) {
  if (label.substr(0, 2) != "##") return label;
  std::size_t end = 2;
  while (end < label.size() && label[end] >= '0' && label[end] <= '9') ++end;
  return label.substr(end);
}

}  // namespace

std::string display_label(std::string_view label) { return translate(without_mnemonic(label)); }

}  // namespace platform
