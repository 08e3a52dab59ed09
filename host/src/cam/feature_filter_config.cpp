// The features library's filter queries of a feature (typed attribute
// values, feature classes, machined statuses), the navigator configuration
// of the work part with its file form, and the feature-recognition builder's
// interface.
#include "host/cam/feature_filter_config.hpp"

#include <charconv>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <variant>

#include "adapters.hpp"
#include "host/cam/features.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"

namespace {

// One per context. config and the settings inside it hold plain pointers, while the three deques
// own the objects behind them. Nothing here removes from the deques, so those pointers stay good
// until the state itself goes, even after a filter has been replaced.
struct FeatureFilterState {
  std::map<int, int> subclass_base;  // class id -> the class it derives from
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> machined;  // (feature, operation) -> status
  bool config_available = true;
  ZQS::MFM_config config;
  // The configuration objects the factories made: they live with the context.
  std::deque<std::unique_ptr<ZQS::MFM_filter_setting>> settings;
  std::deque<std::unique_ptr<ZQS::MFM_type_filter_setting>> type_settings;
  std::deque<std::unique_ptr<ZQS::MFM_filter_criterion>> criteria;
};

FeatureFilterState& feature_filter_config_state() { return host::context().slot<FeatureFilterState>(); }

// The override comes before the value and the value before the default. A source that is unset or
// of another type is passed over: with an override set as text and a value of 2.5 set as a real,
// asking for a real gives 2.5.
const ZQS::Cam::AttributeValue* attribute_current_value(const ZQS::NCFEAT* feature, const std::string& name, int type) {
  const ZQS::Cam::IAttribute* attribute = feature->FindAttribute(name);
  if (!attribute) return nullptr;
  for (const ZQS::Cam::AttributeValue* v : {attribute->GetOverride(), attribute->GetValue(), attribute->GetDefault()})
    if (v && v->set && v->type == type) return v;
  return nullptr;
}

// Both the type code and the type held by the variant must agree, since std::get throws on a
// mismatch. out may be null to ask only whether such a value exists, and it is left untouched when
// the answer is false.
template <class T>
bool read_attribute_value(const ZQS::NCFEAT* feature, const std::string& name, int type, T* out) {
  const ZQS::Cam::AttributeValue* v = attribute_current_value(feature, name, type);
  if (!v || !std::holds_alternative<T>(v->value)) return false;
  if (out) *out = std::get<T>(v->value);
  return true;
}

// The constant exists so that its initializer registers the journal interface during static
// initialization, without anyone having to call for it.
const bool kFeatureRecognitionJournalRegistered = [] {
  host::register_builtin_journal_interface("CAM.FeatureRecognitionBuilder", [] {
    return std::make_unique<ZQS::JAM::FeatureRecognitionBuilderInterface>();
  });
  return true;
}();

}  // namespace

namespace ZQS {

// This and the three functions after it pair an attribute type with its C++ type. Nothing is
// converted, so an integer attribute is not found when a double is asked for.
bool NCFEAT::ask_attribute_double_value(const std::string& name, double* value) const {
  return read_attribute_value(this, name, Cam::kAttributeReal, value);
}
bool NCFEAT::ask_attribute_integer_value(const std::string& name, int* value) const {
  return read_attribute_value(this, name, Cam::kAttributeInteger, value);
}
bool NCFEAT::ask_attribute_bool_value(const std::string& name, bool* value) const {
  return read_attribute_value(this, name, Cam::kAttributeLogical, value);
}
bool NCFEAT::ask_attribute_string_value(const std::string& name, std::string* value) const {
  return read_attribute_value(this, name, Cam::kAttributeText, value);
}

// An array parameter is only a pointer in C++, so the caller has to provide room for three
// numbers.
void MFM_filter_criterion::AskDirection(double direction[3]) const {
  for (int i = 0; i < 3; ++i) direction[i] = direction_[i];
}
void MFM_filter_criterion::SetDirection(const double direction[3]) {
  for (int i = 0; i < 3; ++i) direction_[i] = direction[i];
}

namespace {
// Drops null entries and treats a null array or a negative count as empty. write_filters goes
// through these lists without null checks and depends on this.
template <class T>
std::vector<T*> config_non_null(int count, T* const* items) {
  std::vector<T*> list;
  for (int i = 0; items && i < count; ++i)
    if (items[i]) list.push_back(items[i]);
  return list;
}
}  // namespace

// Like the other Set calls, this replaces the whole list and keeps the pointers, not copies of the
// objects.
void MFM_type_filter_setting::SetCriteria(int count, MFM_filter_criterion* const* criteria) {
  criteria_ = config_non_null(count, criteria);
}
void MFM_filter_setting::SetTypeSettings(int count, MFM_type_filter_setting* const* settings) {
  settings_ = config_non_null(count, settings);
}
void MFM_config::SetPartFilters(int count, MFM_filter_setting* const* filters) {
  part_filters_ = config_non_null(count, filters);
}
// A null filter is ignored, which keeps the list free of nulls; the same filter added twice is
// listed twice.
void MFM_config::AddPartFilter(MFM_filter_setting* filter) {
  if (filter) part_filters_.push_back(filter);
}
void MFM_config::SetGeometryHolders(int count, MFM_filter_setting* const* holders) {
  holders_ = config_non_null(count, holders);
}
void MFM_config::AddGeometryHolder(MFM_filter_setting* holder) {
  if (holder) holders_.push_back(holder);
}

// The setup is only checked for null. The new object belongs to the context's state and the caller
// gets a borrowed pointer, which stays valid as the deque grows because the object is held through
// a unique pointer. The next two factories work the same way.
MFM_filter_setting* MFM_filter_settingFactory::object(SETUP* setup) {
  if (!setup) return nullptr;
  return feature_filter_config_state().settings.emplace_back(std::make_unique<MFM_filter_setting>()).get();
}
MFM_type_filter_setting* MFM_type_filter_settingFactory::object(SETUP* setup) {
  if (!setup) return nullptr;
  return feature_filter_config_state().type_settings.emplace_back(std::make_unique<MFM_type_filter_setting>()).get();
}
MFM_filter_criterion* MFM_filter_criterionFactory::object(SETUP* setup) {
  if (!setup) return nullptr;
  return feature_filter_config_state().criteria.emplace_back(std::make_unique<MFM_filter_criterion>()).get();
}

namespace JAM {

namespace {
// The return dereferences the builder, so it depends on ERROR_raise not coming back.
FeatureRecognitionBuilder& builder_or_refuse(FeatureRecognitionBuilder* builder) {
  if (!builder) ERROR_raise(MFM_kNoBuilder, __FILE__, __LINE__, "no feature-recognition builder was given");
  return *builder;
}
}  // namespace

std::vector<std::string> FeatureRecognitionBuilderInterface::GetParametricTypes(FeatureRecognitionBuilder* builder) {
  return builder_or_refuse(builder).ParametricTypes();
}

// The builder is changed first and the journal line recorded afterwards, so a call that raises on
// a null builder leaves no line.
void FeatureRecognitionBuilderInterface::SetParametricTypes(FeatureRecognitionBuilder* builder,
                                                            const std::vector<std::string>& types) {
  builder_or_refuse(builder).SetParametricTypes(types);
  std::string line = "CAM.FeatureRecognitionBuilder.SetParametricTypes(";
  // The first type brings only its opening quote and later ones a comma as well: types A and B are
  // recorded as ("A", "B").
  for (std::size_t i = 0; i < types.size(); ++i) line += (i ? ", \"" : "\"") + types[i] + "\"";
  Record(line + ")");
}

}  // namespace JAM
}  // namespace ZQS

// ---------------------------------------------------------------------------
// Feature classes and machined statuses.

bool NCFEAT_is_of_class(const ZQS::NCFEAT* feature, int class_id) {
  if (!feature) return false;
  const auto& bases = feature_filter_config_state().subclass_base;
  int id = feature->GetFeatureClassId();
  // Climbs from the feature's own class through its bases until it meets class_id or a class
  // without a base. With B derived from A, and A from a standard class S, a B feature is of class
  // B, A and S: two entries, so at most three looks. The bound makes the loop end whatever the map
  // holds.
  for (std::size_t steps = 0; steps <= bases.size(); ++steps) {
    if (id == class_id) return true;
    auto it = bases.find(id);
    if (it == bases.end()) return false;
    id = it->second;
  }
  return false;
}

namespace host::cam {

void define_feature_subclass(int class_id, int base) {
  auto& bases = feature_filter_config_state().subclass_base;
  // A base is known if it lies in the range of standard classes or was defined here before.
  // Together with the check that class_id is new and above that range, this makes definitions go
  // base first, so no class can end up deriving from itself.
  const bool base_known = (base >= NCFEAT_standardClassId && base <= NCFEAT_faceClassId) || bases.count(base);
  if (class_id <= NCFEAT_faceClassId || bases.count(class_id) || !base_known)
    ERROR_raise(MFM_kBadStatus, __FILE__, __LINE__,
                "a feature class " + std::to_string(class_id) + " cannot derive from " + std::to_string(base));
  bases[class_id] = base;
}

// The status is filed under the feature's tag and the operation. Whether the operation really uses
// the feature is not checked here; MFM_ask_machined_status looks at that when asked.
void set_machined_status(const ZQS::NCFEAT* feature, std::uint32_t operation, int status) {
  if (!feature || status < MFM_MACHINED_STATUS_NONE || status > MFM_MACHINED_STATUS_GENERATED)
    ERROR_raise(MFM_kBadStatus, __FILE__, __LINE__, "a machined status is -1 to 2, not " + std::to_string(status));
  feature_filter_config_state().machined[{feature->GetTag(), operation}] = status;
}

// Turning this off makes MFM_ask_mfn_configuration answer null, but the filters are kept and come
// back when it is turned on again.
void set_mfn_configuration_available(bool available) { feature_filter_config_state().config_available = available; }

}  // namespace host::cam

// Returns 0 only if the operation is among those the feature names. It then gives the recorded
// status, or NOT_GENERATED if none was recorded. In other cases it returns 1 with NONE, even if a
// status was recorded for that pair. A null status pointer is allowed.
int MFM_ask_machined_status(const ZQS::NCFEAT* feature, std::uint32_t operation, MFM_machined_status_e* status) {
  MFM_machined_status_e answer = MFM_MACHINED_STATUS_NONE;
  int result = 1;
  if (feature) {
    std::vector<std::uint32_t> operations;
    feature->AskOperations(operations);
    for (std::uint32_t op : operations) {
      if (op != operation) continue;
      const auto& machined = feature_filter_config_state().machined;
      auto it = machined.find({feature->GetTag(), operation});
      answer = it == machined.end() ? MFM_MACHINED_STATUS_NOT_GENERATED : static_cast<MFM_machined_status_e>(it->second);
      result = 0;
      break;
    }
  }
  if (status) *status = answer;
  return result;
}

// Null when the configuration is switched off or there is no work part. Otherwise it points to the
// context's own object, so changes made through it are what the text functions below write out.
ZQS::MFM_config* MFM_ask_mfn_configuration() {
  FeatureFilterState& s = feature_filter_config_state();
  if (!s.config_available || PART_ask_work_part() == NULL_TAG) return nullptr;
  return &s.config;
}

// ---------------------------------------------------------------------------
// The file form: a first line "mfn_configuration 1", then lines of fields
// separated by tabs (a backslash escapes a tab, a line break and itself):
//   list part | list geometry        the list the next filters go to
//   filter NAME                      a new filter of that list
//   type NAME YES                    a new setting of the last filter (YES 0 or 1)
//   criterion NAME KIND OP REAL INT LOGICAL TAG STRING DISPLAY X Y Z
//                                    a new criterion of the last setting
// Reals are written with 17 significant digits, so they read back the same.

namespace {

// Compared with the whole first line when reading, so a file with another number after the name is
// refused.
constexpr const char* kConfigHeader = "mfn_configuration 1";

// A raw tab would split the field and a raw line break the line. The backslash is escaped as well,
// or a name holding a backslash followed by t would read back as a tab.
std::string config_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// 0.1 comes out as 0.10000000000000001. The longest text in this format is about 24 characters,
// well within the buffer.
std::string config_real_text(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// The nesting is carried by line order alone: a type line belongs to the filter line above it, and
// a criterion line to the type line above it. There are no closing lines, so the order of these
// loops is part of the format.
void write_filters(std::string& out, const std::vector<ZQS::MFM_filter_setting*>& filters) {
  for (const ZQS::MFM_filter_setting* filter : filters) {
    out += "filter\t" + config_escaped(filter->AskName()) + "\n";
    for (const ZQS::MFM_type_filter_setting* setting : filter->AskTypeSettings()) {
      out += "type\t" + config_escaped(setting->AskName()) + "\t" + (setting->AskYes() ? "1" : "0") + "\n";
      for (const ZQS::MFM_filter_criterion* c : setting->AskCriteria()) {
        double d[3];
        c->AskDirection(d);
        // parse_criterion reads these fields by position, so a field added or moved here has to
        // change there too. Counting the word as 0, the name is 1, the real value 4, the string 8,
        // the display text 9 and the direction 10 to 12.
        out += "criterion\t" + config_escaped(c->AskName()) + "\t" + std::to_string(c->AskValueKind()) + "\t" +
               std::to_string(c->AskOperator()) + "\t" + config_real_text(c->AskRealValue()) + "\t" +
               std::to_string(c->AskIntegerValue()) + "\t" + (c->AskLogicalValue() ? "1" : "0") + "\t" +
               std::to_string(c->AskObjectTag()) + "\t" + config_escaped(c->AskStringValue()) + "\t" +
               config_escaped(c->AskDisplayText()) + "\t" + config_real_text(d[0]) + "\t" + config_real_text(d[1]) + "\t" +
               config_real_text(d[2]) + "\n";
      }
    }
  }
}

// Splits a line at its unescaped tabs and undoes the escapes; false for an
// unknown escape or a backslash at the end.
bool split_fields(std::string_view line, std::vector<std::string>* fields) {
  // Starting with one empty field makes n tabs give n + 1 fields and keeps back() valid. Empty
  // fields survive, so a type line with an empty name still has its three fields.
  fields->assign(1, std::string());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields->emplace_back();
    } else if (c == '\\') {
      // Steps onto the character after the backslash, so the loop does not see it again as a
      // separator or a new escape.
      if (++i >= line.size()) return false;
      const char e = line[i];
      if (e == '\\') fields->back() += '\\';
      else if (e == 't') fields->back() += '\t';
      else if (e == 'n') fields->back() += '\n';
      else if (e == 'r') fields->back() += '\r';
      else return false;
    } else {
      fields->back() += c;
    }
  }
  return true;
}

// The number has to fill the whole text: in 12x the parser stops at the x, ptr differs from end
// and the text is refused. from_chars also refuses leading blanks, a plus sign and values out of
// range, and a minus sign for an unsigned type such as the tag.
template <class T>
bool config_whole_number(const std::string& text, T* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The general format takes both notations that %.17g can produce, such as 0.5 and 1e-05, and does
// not depend on the locale.
bool config_real_number(const std::string& text, double* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value, std::chars_format::general);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Just the two texts the writer produces are taken; value is left alone otherwise.
bool config_flag(const std::string& text, bool* value) {
  if (text != "0" && text != "1") return false;
  *value = text == "1";
  return true;
}

// A filter read from the file, kept apart until the whole text has read.
struct ReadCriterion {
  std::string name, string_value, display;
  int kind = 2, op = -1, integer = 0;
  double real = 0, direction[3] = {0, 0, 0};
  bool logical = false;
  std::uint32_t tag = 0;
};
struct ReadSetting {
  std::string name;
  bool yes = false;
  std::vector<ReadCriterion> criteria;
};
struct ReadFilter {
  std::string name;
  std::vector<ReadSetting> settings;
};

// 13 is the word criterion plus its 12 fields; checking the size first makes the indexing below
// valid. On failure c may be partly filled, so the caller has to discard it.
bool parse_criterion(const std::vector<std::string>& f, ReadCriterion* c) {
  if (f.size() != 13) return false;
  c->name = f[1];
  c->string_value = f[8];
  c->display = f[9];
  return config_whole_number(f[2], &c->kind) && config_whole_number(f[3], &c->op) && config_real_number(f[4], &c->real) &&
         config_whole_number(f[5], &c->integer) && config_flag(f[6], &c->logical) && config_whole_number(f[7], &c->tag) &&
         config_real_number(f[10], &c->direction[0]) && config_real_number(f[11], &c->direction[1]) &&
         config_real_number(f[12], &c->direction[2]);
}

// Turns one parsed filter into real objects from the inside out: criteria go into their setting,
// settings into the filter. The state's deques own the objects, and the result is not in any
// configuration until the caller puts it there.
ZQS::MFM_filter_setting* made_filter(FeatureFilterState& s, const ReadFilter& filter) {
  s.settings.emplace_back(std::make_unique<ZQS::MFM_filter_setting>());
  ZQS::MFM_filter_setting* made = s.settings.back().get();
  made->SetName(filter.name);
  std::vector<ZQS::MFM_type_filter_setting*> types;
  for (const ReadSetting& setting : filter.settings) {
    s.type_settings.emplace_back(std::make_unique<ZQS::MFM_type_filter_setting>());
    ZQS::MFM_type_filter_setting* type = s.type_settings.back().get();
    type->SetName(setting.name);
    type->SetYes(setting.yes);
    std::vector<ZQS::MFM_filter_criterion*> criteria;
    for (const ReadCriterion& c : setting.criteria) {
      s.criteria.emplace_back(std::make_unique<ZQS::MFM_filter_criterion>());
      ZQS::MFM_filter_criterion* criterion = s.criteria.back().get();
      criterion->SetName(c.name);
      criterion->SetValueKind(c.kind);
      criterion->SetOperator(c.op);
      criterion->SetRealValue(c.real);
      criterion->SetIntegerValue(c.integer);
      criterion->SetLogicalValue(c.logical);
      criterion->SetObjectTag(c.tag);
      criterion->SetStringValue(c.string_value);
      criterion->SetDisplayText(c.display);
      criterion->SetDirection(c.direction);
      criteria.push_back(criterion);
    }
    // The setter copies the pointers into a list of its own, so the local vector may go out of
    // scope.
    type->SetCriteria(static_cast<int>(criteria.size()), criteria.data());
    types.push_back(type);
  }
  made->SetTypeSettings(static_cast<int>(types.size()), types.data());
  return made;
}

}  // namespace

namespace host::cam {

// Both list lines are written even when there is nothing under them. An empty configuration gives
// three lines, and reading them back empties both lists.
std::string mfn_configuration_text() {
  const ZQS::MFM_config& config = feature_filter_config_state().config;
  std::string out = std::string(kConfigHeader) + "\n";
  out += "list\tpart\n";
  write_filters(out, config.AskPartFilters());
  out += "list\tgeometry\n";
  write_filters(out, config.AskGeometryHolders());
  return out;
}

// Works in two stages: the whole text is parsed into plain structs, and only then are objects made
// and the lists replaced. An error on any line therefore leaves the present configuration as it
// was. On success the text replaces both lists instead of adding to them.
bool mfn_configuration_from_text(std::string_view text, std::string* error) {
  std::vector<ReadFilter> lists[2];
  // -1 until the first list line; then 0 for part filters and 1 for geometry holders, which are
  // the indices into lists and later into made.
  int list = -1;
  std::vector<std::string> fields;
  std::size_t number = 0;
  // Returns false so that callers can report and leave in one statement. number is captured by
  // reference, so the message names the line being read at that moment.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (!text.empty()) {
    ++number;
    // Without a final line break find gives npos, and substr then takes all that is left, so the
    // last line may lack one.
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (number == 1) {
      // The line must match exactly. With line ends of carriage return and line feed, the carriage
      // return stays in the line and the file is refused here.
      if (line != kConfigHeader) return fail("the file does not start with \"" + std::string(kConfigHeader) + "\"");
      continue;
    }
    // Blank lines are skipped after being counted, so reported line numbers match what an editor
    // shows.
    if (line.empty()) continue;
    if (!split_fields(line, &fields)) return fail("a backslash escapes nothing known");
    const std::string& word = fields[0];
    // A list may be named more than once; filters that follow are appended to what it has already
    // gathered.
    if (word == "list" && fields.size() == 2 && (fields[1] == "part" || fields[1] == "geometry")) {
      list = fields[1] == "part" ? 0 : 1;
    } else if (word == "filter" && fields.size() == 2) {
      if (list < 0) return fail("a filter before any list");
      lists[list].push_back({fields[1], {}});
    } else if (word == "type" && fields.size() == 3) {
      bool yes = false;
      // The setting goes to the last filter of the current list. After a switch of list that is
      // the other list's last filter, and if it has none yet the line is refused.
      if (list < 0 || lists[list].empty()) return fail("a setting outside a filter");
      if (!config_flag(fields[2], &yes)) return fail("the Yes flag is 0 or 1");
      lists[list].back().settings.push_back({fields[1], yes, {}});
    } else if (word == "criterion") {
      ReadCriterion c;
      if (list < 0 || lists[list].empty() || lists[list].back().settings.empty())
        return fail("a criterion outside a setting");
      // The number of fields is checked inside parse_criterion, which is why the branch tests only
      // the word.
      if (!parse_criterion(fields, &c)) return fail("a criterion has 12 fields, numbers where numbers belong");
      lists[list].back().settings.back().criteria.push_back(std::move(c));
    } else {
      return fail("unknown line \"" + host::excerpt(word) + "\"");
    }
  }
  // No line was read at all, so the header check in the loop had no chance to refuse the text.
  if (number == 0) return fail("the file is empty");
  FeatureFilterState& s = feature_filter_config_state();
  std::vector<ZQS::MFM_filter_setting*> made[2];
  for (int i = 0; i < 2; ++i)
    for (const ReadFilter& filter : lists[i]) made[i].push_back(made_filter(s, filter));
  // Filters made earlier leave the configuration here but stay in the state's deques, so pointers
  // that callers still hold do not dangle.
  s.config.SetPartFilters(static_cast<int>(made[0].size()), made[0].data());
  s.config.SetGeometryHolders(static_cast<int>(made[1].size()), made[1].data());
  return true;
}

}  // namespace host::cam

// Returns 0 on success. A null or empty path is refused without a message, while a failed write
// has its text noted, and the host::Error becomes a return code instead of reaching the caller.
int MFM_save_configuration_with_part(const char* path) {
  if (!path || !*path) return MFM_kBadConfigurationFile;
  try {
    host::write_file_atomically(path, host::cam::mfn_configuration_text());
  } catch (const host::Error& e) {
    host::note_fail_message(MFM_kBadConfigurationFile, e.what());
    return MFM_kBadConfigurationFile;
  }
  return 0;
}

int MFM_load_configuration_of_part(const char* path) {
  host::FileReadProblem problem;
  const std::optional<std::string> text = path ? host::read_whole_file(path, &problem) : std::nullopt;
  std::string error;
  // The only way to success is the return in the else branch. Whatever comes past it has failed,
  // with error holding either the read problem or the parser's message with its line number.
  if (!text) error = problem.text;
  else if (host::cam::mfn_configuration_from_text(*text, &error)) return 0;
  host::note_fail_message(MFM_kBadConfigurationFile,
                          "The part's filters in " + std::string(path ? path : "") + " cannot be read: " + error);
  return MFM_kBadConfigurationFile;
}
