// Saved feature filters in the user's registry: one text value per filter,
// "name|setting$Yes$criterion...|setting$No...", criteria as fields
// separated by "*". The characters "*", "|", "$" and the backslash inside a
// name, value or display text are written behind a backslash, so that a
// pattern such as "POCKET*" comes back whole; text without them is written
// as it is.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <strings.h>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_filter.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "host/strings.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/text.hpp"

namespace {

constexpr char kEscape = '\\';
// The backslash belongs to the set as well: a name ending in one would otherwise escape the
// separator written behind it.
constexpr std::string_view kSpecial = "*|$\\";

// Puts a backslash before each special character, so A*B|C becomes A\*B\|C. Names, texts and
// display texts have to pass through here before they are joined with separators, or the reader
// would split them in the wrong place.
std::string registry_escaped(const std::string& text) {
  if (text.find_first_of(kSpecial) == std::string::npos) return text;
  std::string out;
  for (char c : text) {
    if (kSpecial.find(c) != std::string_view::npos) out += kEscape;
    out += c;
  }
  return out;
}

// Drops a backslash and takes the character behind it as it stands, whichever it is. A single
// backslash at the very end has nothing to escape and is kept.
std::string registry_unescaped(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == kEscape && i + 1 < raw.size()) ++i;
    out += raw[i];
  }
  return out;
}

// The position of the next `separator` at or after `from` that no backslash
// escapes; npos when none.
std::size_t next_unescaped(std::string_view text, std::size_t from, char separator) {
  // The search stops at backslashes too, because an escape has to be seen before the character it
  // protects.
  const char set[3] = {kEscape, separator, '\0'};
  // A step of two passes the backslash together with its character. In \\* the search stops at 0,
  // goes on at 2 and finds the star there, since the first backslash escapes the second and not
  // the star.
  for (std::size_t at = TEXT_first_in_set(text, from, set); at != std::string_view::npos;
       at = TEXT_first_in_set(text, at + 2, set))
    if (text[at] == separator) return at;
  return std::string_view::npos;
}

// Positions of every unescaped `separator`.
std::vector<std::size_t> separators_of(std::string_view text, char separator) {
  std::vector<std::size_t> at;
  for (std::size_t p = next_unescaped(text, 0, separator); p != std::string_view::npos;
       p = next_unescaped(text, p + 1, separator))
    at.push_back(p);
  return at;
}

// The shortest text that reads back as the same double.
std::string registry_real(double value) {
  // The shortest form of a double needs far fewer than 64 characters, and to_chars ignores the
  // locale, so the decimal sign is a point in every session.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Builds name*code*operator*value*display. An integer criterion DEPTH with operator 2, value 5 and
// display text "5 mm" gives DEPTH*2*2*5*5 mm. A direction has three value fields, hence six stars
// instead of four; parse_criterion counts on these numbers.
std::string criterion_item(const UI_MFM_filter_criterion_t& c, bool direction) {
  const std::string head = registry_escaped(c.name) + "*";
  const std::string op = "*" + std::to_string(c.operator_index) + "*";
  const std::string display = "*" + registry_escaped(c.display_text);
  if (direction)
    return head + "0" + op + registry_real(c.direction[0]) + "*" + registry_real(c.direction[1]) + "*" +
           registry_real(c.direction[2]) + display;
  switch (c.value_kind) {
    case UI_MFM_VALUE_INTEGER: return head + "2" + op + std::to_string(c.integer_value) + display;
    case UI_MFM_VALUE_REAL: return head + "3" + op + registry_real(c.real_value) + display;
    case UI_MFM_VALUE_TEXT: return head + "4" + op + registry_escaped(c.string_value) + display;
    case UI_MFM_VALUE_LOGICAL: return head + "1" + op + (c.logical_value ? "True" : "False") + display;
    // A kind without a stored form gives an empty item. The caller still writes its "$", and
    // parse_criterion passes over the empty piece without a message.
    default: return {};
  }
}

// The codes are the digits criterion_item writes, so both functions must change together. An
// unknown code becomes a direction, which parse_criterion, outside the direction setting, reports
// as a value of an unknown kind.
int kind_of_code(int code) {
  switch (code) {
    case 0: return UI_MFM_VALUE_DIRECTION;
    case 1: return UI_MFM_VALUE_LOGICAL;
    case 2: return UI_MFM_VALUE_INTEGER;
    case 3: return UI_MFM_VALUE_REAL;
    case 4: return UI_MFM_VALUE_TEXT;
    default: return UI_MFM_VALUE_DIRECTION;
  }
}

// Collects messages for the caller; with a null list they are dropped and parsing goes on the same
// way.
struct Problems {
  std::vector<std::string>* list;
  void add(std::string text) const {
    if (list) list->push_back(std::move(text));
  }
};

// One criterion text of a setting: appended unless it has no "*".
void parse_criterion(std::string_view text, UI_MFM_filter_setting_t& setting, const Problems& problems) {
  const std::vector<std::size_t> star = separators_of(text, '*');
  if (star.empty()) {
    if (!text.empty())
      problems.add("a criterion of \"" + platform::excerpt(setting.name) + "\" without \"*\" was skipped");
    return;
  }
  UI_MFM_filter_criterion_t c;
  // Splitting works on the raw text and unescaping comes last, piece by piece. Done earlier, an
  // escaped star would look like a separator.
  c.name = registry_unescaped(text.substr(0, star[0]));
  // The raw text between star i and star i + 1, so star i + 1 must exist; the size checks below
  // guarantee that before each call. Text taken from here still has to be unescaped.
  auto field = [&](std::size_t i) { return text.substr(star[i] + 1, star[i + 1] - star[i] - 1); };
  // Everything behind star i up to the end, further stars included, which suits the display text
  // as the last field.
  auto rest = [&](std::size_t i) { return registry_unescaped(text.substr(star[i] + 1)); };
  if (star.size() >= 2) {
    int code = -1;
    if (!TEXT_atoi(field(0), &code))
      problems.add("criterion \"" + platform::excerpt(c.name) + "\": the type code \"" + platform::excerpt(field(0)) +
                   "\" is no number");
    c.value_kind = kind_of_code(code);
  }
  if (star.size() >= 3) {
    // An unreadable operator is reported and set to none, but the criterion itself is kept.
    if (!TEXT_atoi(field(1), &c.operator_index)) {
      problems.add("criterion \"" + platform::excerpt(c.name) + "\": the operator \"" + platform::excerpt(field(1)) +
                   "\" is no number");
      c.operator_index = UI_MFM_OPERATOR_NONE;
    }
    // The setting's name decides on the direction layout here, not the stored type code, just as
    // in UI_MFM_registry_filter_text.
    if (setting.name == UI_MFM_kDirection) {
      // In name*0*operator*x*y*z*display the components are fields 2 to 4 and the display text
      // follows star 5. With fewer stars everything behind the operator is taken as display text.
      if (star.size() >= 6) {
        double d[3] = {0, 0, 0};
        bool read = true;
        // The conversion stands before "&& read" so that each component is still read after an
        // earlier one has failed.
        for (std::size_t i = 0; i < 3; ++i) read = TEXT_atof(field(2 + i), &d[i]) && read;
        if (read) {
          const double origin[3] = {0, 0, 0};
          // The stored text holds only the three numbers, so the direction object is created anew
          // on each read, from the zero origin. It is made only when all three could be read;
          // otherwise the criterion keeps its initial tag and direction.
          c.object_tag = DIRR_create_doubles(NULL_TAG, origin, d, 0);
          std::copy(d, d + 3, c.direction);
        } else {
          problems.add("criterion \"" + platform::excerpt(c.name) + "\": a direction component is no number");
        }
        c.display_text = rest(5);
      } else {
        c.display_text = rest(2);
      }
    } else if (star.size() >= 4) {
      const std::string_view value = field(2);
      bool read = true;
      switch (c.value_kind) {
        case UI_MFM_VALUE_INTEGER: read = TEXT_atoi(value, &c.integer_value); break;
        case UI_MFM_VALUE_REAL: read = TEXT_atof(value, &c.real_value); break;
        case UI_MFM_VALUE_TEXT: c.string_value = registry_unescaped(value); break;
        // Only the exact text "True" counts as true; anything else reads as false without a
        // message.
        case UI_MFM_VALUE_LOGICAL: c.logical_value = value == "True"; break;
        default: problems.add("criterion \"" + platform::excerpt(c.name) + "\": a value of an unknown kind was passed over");
      }
      if (!read)
        problems.add("criterion \"" + platform::excerpt(c.name) + "\": the value \"" + platform::excerpt(value) +
                     "\" is no number");
      c.display_text = rest(3);
    } else {
      // With exactly three stars there is no value field, and the text behind the operator is the
      // display text.
      c.display_text = rest(2);
    }
  }
  // A criterion with an unreadable field is still appended, so the number of criteria in the
  // setting does not shrink because of a bad value.
  setting.criteria.push_back(std::move(c));
}

std::string filter_value_name(int index) { return "filter_" + std::to_string(index); }

// The stored filter values with an index below the count, in index order:
// only the values the key holds are read, however large the count.
std::vector<std::pair<int, std::string>> stored_filter_values() {
  std::vector<std::pair<int, std::string>> values;
  int count = -1;
  if (REG_ask_int(UI_MFM_kFiltersKey, "Num_filters", -1, &count) != 0 || count < 1) return values;
  std::vector<std::string> names;
  REG_ask_value_names(UI_MFM_kFiltersKey, &names);
  // Sorted by number and not by name, so that filter_2 comes before filter_10.
  std::map<int, std::string> by_index;
  for (const std::string& name : names) {
    // The length check also guarantees at least one character behind the prefix, which
    // digits.front() needs.
    if (name.size() <= 7 || strncasecmp(name.c_str(), "filter_", 7) != 0) continue;
    const std::string_view digits = std::string_view(name).substr(7);
    int index = -1;
    // Values numbered at or above the count can be left from a longer list:
    // UI_MFM_write_registry_filters overwrites values but removes none. With a count of 3,
    // filter_3 is passed over.
    if (digits.front() == '+' || digits.front() == '-' || !TEXT_atoi(digits, &index) || index >= count) continue;
    if (filter_value_name(index).size() != name.size()) continue;  // "filter_01" is not filter 1
    // If two names differ only in case, the first one listed is kept.
    by_index.emplace(index, name);
  }
  for (const auto& [index, name] : by_index) {
    std::string text;
    // An unreadable or empty value is skipped while the others keep their own index, so log
    // messages name the right value.
    if (REG_ask_binary_string(UI_MFM_kFiltersKey, name, "", &text) != 0 || text.empty()) continue;
    values.emplace_back(index, std::move(text));
  }
  return values;
}

void log_problems(int index, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems)
    ERROR_lprintf("Machining Feature Navigator filter_%d in the registry: %s", index, problem.c_str());
}

// The pool belongs to the dialog data; without that data there is none, and the stored filters are
// not read.
CMEM_pool_s* record_pool(ZQS::CamUI::MfNavApp* navigator) {
  UI_MFM_data_t* data = navigator->GetDialogData();
  return data ? data->pool : nullptr;
}

}  // namespace

std::string UI_MFM_registry_filter_text(const UI_MFM_registry_filter_t& filter) {
  std::string text = registry_escaped(filter.name);
  for (const UI_MFM_filter_setting_t& setting : filter.filter_settings) {
    text += "|" + registry_escaped(setting.name) + "$" + (setting.enabled ? "Yes" : "No");
    // A geometry setting is stored with its name and switch only, so it comes back without
    // criteria.
    if (setting.name == UI_MFM_kGeometry) continue;
    for (const UI_MFM_filter_criterion_t& c : setting.criteria)
      text += "$" + criterion_item(c, setting.name == UI_MFM_kDirection);
  }
  return text;
}

bool UI_MFM_registry_filter_to_text(const UI_MFM_registry_filter_t& filter, const std::string& value_name) {
  HOST_ASSERT_TEXT(!filter.filter_settings.empty(), "!this->filter_settings.empty()");
  const std::string text = UI_MFM_registry_filter_text(filter);
  HOST_ASSERT_TEXT(!text.empty(), "!strData.empty()");
  return REG_store_binary_string(UI_MFM_kFiltersKey, value_name, text) == 0;
}

// A value that cannot be stored is logged and the loop goes on with the next one; the count
// written before is not lowered for it.
void UI_MFM_write_registry_filters(const std::vector<UI_MFM_registry_filter_t>& filters, int current) {
  REG_store_int(UI_MFM_kFiltersKey, "num_filters", static_cast<int>(filters.size()));
  REG_store_int(UI_MFM_kFiltersKey, "cur_filter_index", current);
  for (std::size_t i = 0; i < filters.size(); ++i)
    if (!UI_MFM_registry_filter_to_text(filters[i], filter_value_name(static_cast<int>(i))))
      ERROR_lprintf("%s", UI_MFM_kWriteFailed);
}

// The record is allocated in the given pool and must be freed there by the caller, as
// for_each_stored_filter does. Null comes back only for an empty text or a failed allocation;
// damaged parts are reported and skipped.
UI_MFM_registry_filter_t* UI_MFM_registry_filter_from_text(CMEM_pool_s* pool, const std::string& text,
                                                           std::vector<std::string>* problem_list) {
  if (text.empty()) return nullptr;
  auto* filter = host::pool_new<UI_MFM_registry_filter_t>(pool, __FILE__, __LINE__);
  if (!filter) return nullptr;
  const Problems problems{problem_list};
  const std::string_view all = text;
  filter->saved_type = UI_MFM_FILTER_SAVED_REGISTRY;
  // Without a bar the position is npos, so the whole text becomes the name and the filter has no
  // settings.
  std::size_t bar = next_unescaped(all, 0, '|');
  filter->name = registry_unescaped(all.substr(0, bar));
  while (bar != std::string_view::npos) {
    const std::size_t next = next_unescaped(all, bar + 1, '|');
    const std::string_view segment =
        all.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1);
    // Has to move on before the check below, since its "continue" would otherwise meet the same
    // segment again without end.
    bar = next;
    const std::size_t dollar = next_unescaped(segment, 0, '$');
    if (dollar == std::string_view::npos) {
      problems.add("a setting without \"$\" (\"" + platform::excerpt(segment) + "\") was skipped");
      continue;
    }
    // The reference stays valid for this segment only; the next emplace_back may move the
    // settings.
    UI_MFM_filter_setting_t& setting = filter->filter_settings.emplace_back();
    setting.name = registry_unescaped(segment.substr(0, dollar));
    std::size_t end = next_unescaped(segment, dollar + 1, '$');
    setting.enabled = registry_unescaped(segment.substr(dollar + 1, end == std::string_view::npos
                                                                         ? std::string_view::npos
                                                                         : end - dollar - 1)) == "Yes";
    // Each round takes the text between two "$" signs. In Type$Yes$a*4*1*x*x$b*4*1*y*y the first
    // round gets a*4*1*x*x, the second the rest, after which end is npos and the loop stops.
    while (end != std::string_view::npos) {
      const std::size_t from = end + 1;
      end = next_unescaped(segment, from, '$');
      parse_criterion(segment.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from),
                      setting, problems);
    }
  }
  return filter;
}

namespace {

// Reads each stored filter value into a record of the navigator's pool, logs
// what of it could not be read, and hands every record read to `use` before
// freeing it again.
template <class Use>
void for_each_stored_filter(ZQS::CamUI::MfNavApp* navigator, Use use) {
  if (!navigator) return;
  CMEM_pool_s* pool = record_pool(navigator);
  if (!pool) return;
  for (const auto& [index, text] : stored_filter_values()) {
    std::vector<std::string> problems;
    UI_MFM_registry_filter_t* record = UI_MFM_registry_filter_from_text(pool, text, &problems);
    log_problems(index, problems);
    if (!record) continue;
    // The record is freed right after this call, so `use` must not hold on to it or to a pointer
    // into it.
    use(*record);
    CMEM_private_free_in_pool(pool, record);
  }
}

}  // namespace

void UI_MFM_load_registry_filters(ZQS::CamUI::MfNavApp* navigator) {
  for_each_stored_filter(navigator, [navigator](const UI_MFM_registry_filter_t& record) {
    navigator->AddFilter(ZQS::CamUI::MfNavRegistryFilterFactory::Create(&record));
  });
}

void UI_MFM_update_registry_filters(ZQS::CamUI::MfNavApp* navigator) {
  for_each_stored_filter(navigator, [navigator](const UI_MFM_registry_filter_t& record) {
    // Only a filter that the navigator already has under this name, and that is a registry filter,
    // gets the stored state; stored filters it does not know are not added. It is handed a copy of
    // its own because the pool record is freed afterwards.
    if (auto* filter = dynamic_cast<ZQS::CamUI::MfNavRegistryFilter*>(navigator->FindFilter(record.name.c_str())))
      filter->SetRegistryFilter(new UI_MFM_registry_filter_t(record));
  });
}
