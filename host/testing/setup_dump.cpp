/*
 * Walks a setup and writes its state as text that can be compared as a whole. The view trees come
 * first, each written from its root down by recursion, then the clipboard, then the objects in the
 * order the setup holds them. Attribute values are variants, and one visitor chooses the text form
 * by the type held.
 */
#include "setup_dump.hpp"

#include <sstream>
#include <type_traits>
#include <variant>

#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"

namespace host::testing {
namespace {

template <class T>
void write_list(std::ostream& out, const std::vector<T>& values) {
  out << '[';
  // The separator goes before every element but the first, so an empty list gives "[]".
  for (std::size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
  out << ']';
}

void write_value(std::ostream& out, const ZQS::AttributeValue& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out << "none";
        } else if constexpr (std::is_same_v<T, std::string>) {
          // The quotes keep an empty string, or the text none, apart from an unset value.
          out << '"' << v << '"';
        } else if constexpr (std::is_same_v<T, bool>) {
          out << (v ? "true" : "false");
        } else if constexpr (std::is_same_v<T, ZQS::Point3>) {
          out << '(' << v[0] << ", " << v[1] << ", " << v[2] << ')';
        } else if constexpr (std::is_same_v<T, ZQS::Pair>) {
          out << '(' << v[0] << ", " << v[1] << ')';
        } else if constexpr (std::is_same_v<T, std::shared_ptr<ZQS::CPARAM_subobject>>) {
          // A null pointer prints as "null", and the cast below then yields null too, so no feed
          // value is read from it.
          out << (v ? v->class_name() : "null");
          if (const auto* feed = dynamic_cast<const ZQS::CPARAM_feed_value*>(v.get()))
            out << '(' << feed->value() << ", " << feed->unit() << ')';
        } else if constexpr (std::is_same_v<T, std::vector<ZQS::Tag>> || std::is_same_v<T, std::vector<double>> ||
                             std::is_same_v<T, std::vector<int>> || std::is_same_v<T, std::vector<std::string>>) {
          write_list(out, v);
        } else {
          out << v;
        }
      },
      value);
}

// Writes the object before its members, two spaces deeper a level: depth 1 is indented by 2, its
// members by 4. The position is asked for the given view, as one object may stand in several
// views.
void write_tree(std::ostream& out, const SETUP& setup, const PARAM* object, int view, int depth) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << object->name() << '@' << setup.position(object, view)
      << (setup.expanded(object) ? " +" : "") << '\n';
  for (const PARAM* member : setup.members(object)) write_tree(out, setup, member, view, depth + 1);
}

}  // namespace

std::string dump_setup(const SETUP& setup) {
  std::ostringstream out;
  for (int view = 0; view < CAM_VIEW_COUNT; ++view) {
    out << "view " << view << ":\n";
    write_tree(out, setup, setup.root(view), view, 1);
  }
  out << "clipboard: mode " << setup.clipboard_mode() << ", from view " << setup.clipboard_source_view() << ", status "
      << setup.clipboard_status() << '\n';
  for (const PARAM* object : setup.objects()) {
    out << object->name() << " (class " << object->class_id() << ", tag " << object->GetTag() << ")";
    out << " inherits from " << (object->parent() ? object->parent()->name() : std::string("nothing"));
    out << ", status " << CAM_ask_status(object) << (setup.is_system(object) ? ", system" : "") << '\n';
    for (const auto& def : ZQS::PARAM_att_catalogue()) {
      // Attributes without an own value are skipped, so a line that appears or vanishes between
      // two dumps shows a change of inheritance even where the effective value is the same.
      if (!object->has_own(def.index)) continue;
      out << "  " << def.index << " = ";
      write_value(out, object->own_value(def.index));
      out << '\n';
    }
  }
  return out.str();
}

}  // namespace host::testing
