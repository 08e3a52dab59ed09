// Message translation as the library asks it: a text in, its translated form
// out (the text itself when the platform holds no translation of it).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

std::string translate(std::string_view text);
// The translated message with its conversions filled from `args` in order
// (the host's message filling: the message is never a printf format).
std::string translate_fill(std::string_view message, std::initializer_list<std::string_view> args);
// A label as the user sees it: without its "##NN" mnemonic prefix, translated.
std::string display_label(std::string_view label);

}  // namespace platform
