/*
 * Writes a readable report on CAM objects to the listing window. The journal call records itself,
 * opens the window, tries each tag as a parameter object and then as a feature, falls back to the
 * bare number, and closes the window at the end. A parameter object is reported by identity,
 * parent groups and own parameters, whose values a visitor turns into text according to their
 * type.
 */
#include "host/cam/information.hpp"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "adapters.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/listing.hpp"

namespace {

using ZQS::PARAM;

// The views an object has a group in, with the label the listing gives it.
struct ViewLabel {
  int view;
  const char* label;
};
// The order here is the order of the lines in the listing. A view in which the object has no
// parent group gets no line.
constexpr ViewLabel kViews[] = {
    {CAM_VIEW_PROGRAM, "Program"},
    {CAM_VIEW_MACHINE, "Tool"},
    {CAM_VIEW_GEOMETRY, "Geometry"},
    {CAM_VIEW_METHOD, "Method"},
};

std::string real_text(double value) { return host::format("%.6f", value); }

// A tag by the name of the object it names; other tags by their number.
std::string tag_text(ZQS::Tag tag) {
  if (const PARAM* object = CSO_ask_object_of_tag(tag)) return object->name();
  return std::to_string(tag);
}

// Takes a function or a lambda as the converter. An empty vector gives empty text, and the
// integers 1 and 2 give "1, 2".
template <class T, class F>
std::string joined(const std::vector<T>& values, F text) {
  std::string out;
  for (const T& value : values) {
    if (!out.empty()) out += ", ";
    out += text(value);
  }
  return out;
}

// Types are matched exactly at compile time, so a bool cannot slip into the int branch. The last
// branch takes every type not named above it and joins its elements as integers, so a new kind of
// value usually needs a branch of its own.
std::string value_text(const ZQS::AttributeValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "";
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "Yes" : "No";
        } else if constexpr (std::is_same_v<V, int>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<V, double>) {
          return real_text(v);
        } else if constexpr (std::is_same_v<V, ZQS::Tag>) {
          return tag_text(v);
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, std::vector<ZQS::Tag>>) {
          return joined(v, tag_text);
        } else if constexpr (std::is_same_v<V, std::shared_ptr<ZQS::CPARAM_subobject>>) {
          // An empty pointer gives empty text. A feed value is shown as its number, and other
          // subobjects only by class name.
          if (!v) return "";
          if (const auto* feed = dynamic_cast<const ZQS::CPARAM_feed_value*>(v.get())) return real_text(feed->value());
          return v->class_name();
        } else if constexpr (std::is_same_v<V, ZQS::Point3> || std::is_same_v<V, ZQS::Pair>) {
          // joined() accepts only vectors, so the fixed-size coordinates are copied into one
          // first.
          return joined(std::vector<double>(v.begin(), v.end()), real_text);
        } else if constexpr (std::is_same_v<V, std::vector<double>>) {
          return joined(v, real_text);
        } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
          return joined(v, [](const std::string& text) { return text; });
        } else {
          return joined(v, [](int i) { return std::to_string(i); });
        }
      },
      value);
}

}  // namespace

void PARAM_list_information(const PARAM* object) {
  if (!object) return;
  base_ListWin_OutputSeparator();
  base_ListWin_OutputString("Name", object->name().c_str());
  // The lookup can give null, in which case the Class line is still written, with an empty value.
  const char* class_name = OM_ask_class_name(object->class_id());
  base_ListWin_OutputString("Class", class_name ? class_name : "");
  base_ListWin_OutputInteger("Tag", static_cast<int>(object->GetTag()));
  if (!object->description.empty()) base_ListWin_OutputString("Description", object->description.c_str());
  for (const ViewLabel& v : kViews)
    if (const PARAM* group = CAM_ask_parent_in_view(object, v.view)) base_ListWin_OutputString(v.label, group->name().c_str());
  const std::vector<int> indexes = object->own_indexes();
  base_ListWin_OutputInteger("Parameters", static_cast<int>(indexes.size()));
  for (int index : indexes) {
    // An index without a definition is still listed under its number, so index 57 would get the
    // label "  57".
    const ZQS::PARAM_att_def_s* def = ZQS::PARAM_find_att_def(index);
    const std::string label = "  " + (def ? std::string(def->name) : std::to_string(index));
    base_ListWin_OutputString(label.c_str(), value_text(object->own_value(index)).c_str());
  }
}


#include "host/cam/features.hpp"

namespace {
// The variable exists for the side effect of its initializer, which registers the interface during
// static initialization. The factory makes a new object on each call.
const bool kInformationRegistered =
    host::register_builtin_journal_interface("Information", [] { return std::make_unique<ZQS::JAM::Information>(); });
}  // namespace

namespace ZQS::JAM {

void Information::DisplayObjectsInformation(int count, const std::uint32_t* tags) {
  std::string line = "Information.DisplayObjectsInformation(" + std::to_string(count);
  // The first tag follows a comma and later ones a space: tags 5 and 7 give "(2, 5 7)". The line
  // is recorded before the arguments are tested, so a call with nothing to show is journaled too.
  for (int i = 0; i < count && tags; ++i) line += (i ? " " : ", ") + std::to_string(tags[i]);
  Record(line + ")");
  if (count <= 0 || !tags) return;
  BASE_LISTWIN_open_device();
  for (int i = 0; i < count; ++i) {
    if (const PARAM* object = CSO_ask_object_of_tag(tags[i])) {
      PARAM_list_information(object);
    } else if (const ZQS::NCFEAT* feature = MFM_ask_feature(tags[i])) {
      base_ListWin_OutputString("Feature", feature->GetName().c_str());
      base_ListWin_OutputString("Type", feature->GetTypeName().c_str());
    } else {
      base_ListWin_OutputInteger("Object", static_cast<int>(tags[i]));
    }
    base_ListWin_OutputSeparator();
  }
  BASE_LISTWIN_close_device();
}

}  // namespace ZQS::JAM
