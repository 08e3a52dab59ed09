/*
 * Both the message filling and the label display go through translate, so they share its fallback;
 * a label loses its prefix first, and the lookup key never contains it.
 */
#include "platform/translate.hpp"

#include "host/strings.hpp"
#include "textkit/mnemonic.hpp"

namespace platform {

std::string translate(std::string_view text) {
  // The lookup needs a terminated C string, which a view does not promise.
  const std::string key(text);
  const char* translated = TEXT_ask_translation(key.c_str());
  return translated ? std::string(translated) : key;
}

std::string translate_fill(std::string_view message, std::initializer_list<std::string_view> args) {
  return host::fill_message(translate(message), args);
}

std::string display_label(std::string_view label) { return translate(textkit::split_mnemonic(label).text); }

}  // namespace platform
