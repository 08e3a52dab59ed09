#include "host/cam/cycles.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"

namespace {

const bool kCyclesRegistered = [] {
  OM_register_host_class(CAM_CLASS_PATH_UD_ENTITY, "ZQS::PATH_ud_entity", "ZQS::OM::TaggedObject", nullptr,
                         ZQS::OM::size_of_class<ZQS::PATH_ud_entity>);
  return true;
}();

struct Cycles {
  ZQS::ZAD_POST post;
  std::vector<std::unique_ptr<ZQS::PATH_ud_entity>> entities;
  std::vector<host::cam::udc_update_s> updates;
  bool fail_updates = false;
};

Cycles& cycles() { return host::context().slot<Cycles>(); }

const ZQS::ZAD_POST_cycle_s* find_cycle(const ZQS::ZAD_POST* post, const std::string& name) {
  if (!post) return nullptr;
  auto it = std::find_if(post->cycles.begin(), post->cycles.end(),
                         [&name](const ZQS::ZAD_POST_cycle_s& c) { return c.name == name; });
  return it == post->cycles.end() ? nullptr : &*it;
}

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool known_type(char letter) { return std::string_view("bdiopsv").find(letter) != std::string_view::npos; }

// Reads one parameter statement (the text after "param"); answers an empty
// text, or what is wrong with it.
std::string read_param(const std::string& rest, ZQS::PATH_ude_param_s& param) {
  std::string head = rest, value;
  const auto equals = rest.find('=');
  const bool has_value = equals != std::string::npos;
  if (has_value) {
    head = rest.substr(0, equals);
    value = trim(rest.substr(equals + 1));
  }
  std::istringstream words(head);
  std::string letter, name, flag, extra;
  words >> letter >> name >> flag >> extra;
  if (letter.size() != 1) return "a parameter needs a one-letter type";
  if (name.empty()) return "a parameter needs a name";
  if (!flag.empty() && flag != "status") return "\"" + flag + "\" is neither \"status\" nor \"=\"";
  if (!extra.empty()) return "unexpected \"" + extra + "\" after the parameter";
  param.type = letter[0];
  param.label = name;
  param.optional = flag == "status";
  if (!has_value) return param.type == 'o' ? "an option parameter needs its options" : "";
  switch (param.type) {
    case 'b':
    case 'i': {
      errno = 0;
      char* end = nullptr;
      const long number = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || errno != 0 || number < -2147483647L || number > 2147483647L)
        return "\"" + value + "\" is not a whole number";
      param.int_value = static_cast<int>(number);
      return "";
    }
    case 'd': {
      errno = 0;
      char* end = nullptr;
      const double number = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || errno != 0) return "\"" + value + "\" is not a number";
      param.real_value = number;
      return "";
    }
    case 'o': {
      std::istringstream options(value);
      for (std::string option; std::getline(options, option, '|');) {
        option = trim(option);
        if (option.empty()) return "an option parameter has an empty option";
        param.options.push_back(option);
      }
      if (param.options.empty()) return "an option parameter needs its options";
      param.text = param.options.front();
      return "";
    }
    case 's':
      param.text = value;
      return "";
    case 'p':
    case 'v':
      return "a point or vector parameter takes no start value";
    default:
      return "";  // unknown letters are skipped by the caller
  }
}

}  // namespace

namespace ZQS {

PATH_ud_entity::PATH_ud_entity() {
  if (host::has_context()) {
    OM_adopt_object(this, CAM_CLASS_PATH_UD_ENTITY);
    adopted_ = true;
  }
}

PATH_ud_entity::~PATH_ud_entity() {
  if (adopted_) OM_forget_object(this);
}

PATH_ud_entity* PATH_ud_entityFactory::object(tag_t, int, bool) {
  auto& entities = cycles().entities;
  entities.push_back(std::make_unique<PATH_ud_entity>());
  PATH_ud_entity* made = entities.back().get();
  UNDO_log_action(made, [made] {
    auto& all = cycles().entities;
    all.erase(std::remove_if(all.begin(), all.end(), [made](const auto& e) { return e.get() == made; }), all.end());
  });
  return made;
}

std::unique_ptr<PATH_udc> PATH_udcFactory::cycle_from_def_file(PATH_ud_entity*, const ZAD_POST* post,
                                                               const std::string& name) {
  const ZAD_POST_cycle_s* cycle = find_cycle(post, name);
  if (!cycle) return nullptr;
  return std::make_unique<PATH_udc>(cycle->name, cycle->params);
}

}  // namespace ZQS

ZQS::ZAD_POST* ZAD_POST_ask_session_post() { return &cycles().post; }

int ZAD_POST__ask_cycle_names(const ZQS::ZAD_POST* post, std::vector<std::string>* names) {
  if (!post) return 0;
  if (names) {
    names->clear();
    for (const auto& cycle : post->cycles) names->push_back(cycle.name);
  }
  return static_cast<int>(post->cycles.size());
}

std::string ZAD_POST__ask_cycle_data(const ZQS::ZAD_POST* post, const std::string& name) {
  const ZQS::ZAD_POST_cycle_s* cycle = find_cycle(post, name);
  return cycle ? cycle->label : std::string();
}

ZQS::PATH_ud_entity* PATH_ud_entity_ask(ZQS::Tag tag) {
  if (tag == 0) return nullptr;
  return dynamic_cast<ZQS::PATH_ud_entity*>(OM_ask_object_of_tag(tag));
}

void PARAM_udc_update_param_from_vx(ZQS::PARAM* object) {
  if (cycles().fail_updates) ERROR_raise(1, __FILE__, __LINE__, "The cycle parameters could not be brought up to date");
  cycles().updates.push_back({host::cam::udc_update_s::FromVx, object ? object->GetTag() : 0});
}

void PARAM_udc_update_vx(ZQS::PARAM* object) {
  cycles().updates.push_back({host::cam::udc_update_s::ToVx, object ? object->GetTag() : 0});
}

namespace host::cam {

std::string load_cycle_definitions(const std::string& text) {
  std::vector<ZQS::ZAD_POST_cycle_s> read;
  bool open = false;
  std::istringstream lines(text);
  int number = 0;
  const auto fail = [&number](const std::string& what) {
    return "Cycle definitions, line " + std::to_string(number) + ": " + what + ".";
  };
  for (std::string line; std::getline(lines, line);) {
    ++number;
    line = trim(line);
    if (line.empty() || line.front() == '#') continue;
    const auto space = line.find_first_of(" \t");
    const std::string keyword = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : trim(line.substr(space));
    if (keyword == "cycle") {
      if (open) return fail("a cycle starts before the previous one ends");
      std::istringstream words(rest);
      ZQS::ZAD_POST_cycle_s cycle;
      words >> cycle.name;
      if (cycle.name.empty()) return fail("a cycle needs a name");
      std::getline(words, cycle.label);
      cycle.label = trim(cycle.label);
      if (cycle.label.empty()) cycle.label = cycle.name;
      for (const auto& other : read)
        if (other.name == cycle.name) return fail("cycle \"" + cycle.name + "\" is defined twice");
      read.push_back(std::move(cycle));
      open = true;
    } else if (keyword == "param") {
      if (!open) return fail("a parameter outside a cycle");
      ZQS::PATH_ude_param_s param;
      if (std::string wrong = read_param(rest, param); !wrong.empty()) return fail(wrong);
      if (known_type(param.type)) read.back().params.push_back(std::move(param));
    } else if (keyword == "end") {
      if (!open) return fail("\"end\" without a cycle");
      if (!rest.empty()) return fail("unexpected \"" + rest + "\" after \"end\"");
      open = false;
    } else {
      return fail("unknown statement \"" + keyword + "\"");
    }
  }
  if (open) {
    ++number;
    return fail("cycle \"" + read.back().name + "\" has no \"end\"");
  }
  cycles().post.cycles = std::move(read);
  return {};
}

std::string load_cycle_definition_file(const std::string& path) {
  host::FileReadProblem problem;
  const std::optional<std::string> text = host::read_whole_file(path, &problem);
  if (problem.refused()) return "Cycle definitions: \"" + path + "\" " + problem.text + ".";
  if (!text) return "Cycle definitions: cannot read \"" + path + "\".";
  return load_cycle_definitions(*text);
}

const std::vector<udc_update_s>& udc_updates() { return cycles().updates; }
void fail_cycle_updates(bool fail) { cycles().fail_updates = fail; }
int cycle_entity_count() { return static_cast<int>(cycles().entities.size()); }

}  // namespace host::cam
