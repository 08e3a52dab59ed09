// Numbered menus of the legacy layer: the counted title and list texts as
// an older module hands them over (their lengths, count and slot width
// included, as they come), answered at the console.
// Input: five 32-bit words (title length, list count, slot width, default
// entry, flags), then the title text, a NUL, the list text, a NUL, and the
// console's steps.
#include "fuzz_common.hpp"
#include "host/legacy/menus.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string_view next_part(std::string_view& rest) {
  const auto end = rest.find('\0');
  const std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int32_t words[5];
  if (size < sizeof words) return 0;
  std::memcpy(words, data, sizeof words);
  std::string_view rest = camui::fuzz::as_text(data + sizeof words, size - sizeof words);
  const std::string_view title_text = next_part(rest);
  const std::string_view list_text = next_part(rest);
  C_MSG_PTR title;
  title.length = words[0];
  title_text.copy(title.text, sizeof title.text);
  C_LIST list;
  list.count = words[1];
  list.slot_width = words[2];
  list_text.copy(list.text, sizeof list.text);
  const int default_entry = words[3], flags = words[4];

  camui::fuzz::Session session{std::string(rest)};
  int answer = 0;
  gt101(&title, &list, &default_entry, &flags, &answer);
  if (answer < 1) std::abort();
  const int name_length = 16;
  C_MSG_PTR prompt;
  prompt.length = 4;
  std::memcpy(prompt.text, "Name", 4);
  C_MSG_PTR name;
  gt1050(&title, &list, &default_entry, &flags, &name_length, &prompt, &answer, &name);
  if (answer < 1 || name.length < 0 || name.length > name_length) std::abort();
  return 0;
}
