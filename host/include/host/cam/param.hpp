// Parameter objects of the CAM core (PARAM): operations, groups, tools and
// methods, each holding typed attributes by index. An attribute the object
// does not hold itself is inherited from its parent group when the catalogue
// says it can be; otherwise it takes the catalogue's default. Changes are
// recorded in the undo log (host/cam/undo.hpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "host/cam/items_list.hpp"
#include "host/cam/path_state.hpp"
#include "host/om/index_map.hpp"
#include "host/om/small_index_map.hpp"
#include "host/om/object_model.hpp"
#include "host/recent_records.hpp"

struct SETUP;                // a setup of the CAM core (host/cam/setup.hpp)
struct CAM_setup_node_s;     // an object's place in its setup (host/cam/setup.hpp)

namespace ZQS {

class PARAM;

// Attribute types of the catalogue.
enum PARAM_att_type_t : int {
  PARAM_ATT_NONE = 0,
  PARAM_ATT_INT = 1,
  PARAM_ATT_REAL = 2,
  PARAM_ATT_LENGTH = 3,   // a real in part units
  PARAM_ATT_LOGICAL = 4,
  PARAM_ATT_TAG = 5,
  PARAM_ATT_STRING = 6,
  PARAM_ATT_TAG_LIST = 7,
  PARAM_ATT_SUBOBJECT = 8,
  PARAM_ATT_POINT = 9,      // three doubles: points and vectors
  PARAM_ATT_REAL_LIST = 10,
  PARAM_ATT_INT_LIST = 11,
  PARAM_ATT_PAIR = 12,  // two doubles
  PARAM_ATT_STRING_LIST = 13,  // texts (names)
};

// Where an object's value of an attribute comes from. 0 and 1 are the
// object's own states; 2 and 3 are what parameter items test for.
enum PARAM_att_state_t : int {
  PARAM_STATE_OWN = 0,          // the object holds a value of its own
  PARAM_STATE_OWN_DEFAULT = 1,  // the object holds none and cannot inherit one: the catalogue default
  PARAM_STATE_NOT_DEFINED = 2,  // the object's class does not define the attribute
  PARAM_STATE_INHERITED = 3,    // the value comes from a parent group (or, through it, the default)
};

// Sub-objects: values shared between a group and the objects that inherit
// from it; an object that changes one first takes a copy of its own.
class CPARAM_subobject {
 public:
  virtual ~CPARAM_subobject() = default;
  virtual const char* class_name() const = 0;
  virtual std::shared_ptr<CPARAM_subobject> dup() const = 0;
};

// The feed of one feed index: its rate, its unit and the colour its moves
// are drawn in.
class CPARAM_feed_value : public CPARAM_subobject {
 public:
  CPARAM_feed_value(double value = 0.0, int unit = 0, int colour = 0) : value_(value), unit_(unit), colour_(colour) {}
  const char* class_name() const override { return "CPARAM_feed_value"; }
  std::shared_ptr<CPARAM_subobject> dup() const override { return std::make_shared<CPARAM_feed_value>(*this); }
  double value() const { return value_; }
  int unit() const { return unit_; }
  int colour() const { return colour_; }
  void set_value(double v) { value_ = v; }
  void set_unit(int u) { unit_ = u; }
  void set_colour(int c) { colour_ = c; }

 private:
  double value_;
  int unit_;
  int colour_;
};

struct CPARAM_feed_valueFactory {
  static std::shared_ptr<CPARAM_feed_value> dup(const CPARAM_feed_value& feed) {
    return std::make_shared<CPARAM_feed_value>(feed);
  }
  // The core's one shared feed value (rate 0, no unit, no colour): every
  // call answers the same object.
  static std::shared_ptr<CPARAM_feed_value> object() {
    static const std::shared_ptr<CPARAM_feed_value> shared = std::make_shared<CPARAM_feed_value>();
    return shared;
  }
};

// A display-path setting: held in the core's point record, never written by dialogs.
class CPARAM_disp_path_c : public CPARAM_subobject {
 public:
  explicit CPARAM_disp_path_c(int mchpnt = 0) : mchpnt_(mchpnt) {}
  const char* class_name() const override { return "CPARAM_disp_path_c"; }
  std::shared_ptr<CPARAM_subobject> dup() const override { return std::make_shared<CPARAM_disp_path_c>(*this); }
  int mchpnt() const { return mchpnt_; }

 private:
  int mchpnt_;
};

using Tag = std::uint32_t;
using Point3 = std::array<double, 3>;
using Pair = std::array<double, 2>;
using AttributeValue = std::variant<std::monostate, int, double, bool, Tag, std::string, std::vector<Tag>,
                                    std::shared_ptr<CPARAM_subobject>, Point3, std::vector<double>,
                                    std::vector<int>, Pair, std::vector<std::string>>;

// A change notice the object was given (PARAM::notify_change).
struct PARAM_notice_s {
  int code;  // 3: an attribute changed
  int index;
  bool operator==(const PARAM_notice_s&) const = default;
};
constexpr int PARAM_kNoticeAttributeChanged = 3;

// One row of the attribute catalogue.
struct PARAM_att_def_s {
  int index;
  const char* name;  // also the attribute's knowledge-language name
  PARAM_att_type_t type;
  bool can_inherit;
  AttributeValue (*default_value)();
};

// The catalogue row of an index; null for an unknown index.
const PARAM_att_def_s* PARAM_find_att_def(int index);
const std::vector<PARAM_att_def_s>& PARAM_att_catalogue();
// Rows added to the catalogue at run time (a test or benchmark that needs
// more attributes than the fixed catalogue has); the name is copied. An index
// the catalogue knows already is left as it is. Found by PARAM_find_att_def
// and listed among the inheritable attributes, not in PARAM_att_catalogue.
void PARAM_add_att_def(const PARAM_att_def_s& def);
const std::vector<const PARAM_att_def_s*>& PARAM_added_att_defs();

// One parameter component of an object: the indexes of its attributes, or a
// tool whose own listing gives them (the fourth component of an operation).
struct PARAM_component_s {
  std::vector<int> indexes;
  PARAM* tool = nullptr;
};

// An own value of a narrow type (an int, a real, a logical) in twelve bytes:
// its bits and which of the three it is. An object's first few such values
// lie on its own lines (PARAM_own_values), where the wide form of a value
// (AttributeValue, forty bytes) kept them in a block of their own.
class PARAM_narrow_value {
 public:
  // The narrow form of a value; none for a value of another type.
  static std::optional<PARAM_narrow_value> of(const AttributeValue& value) {
    PARAM_narrow_value narrow;
    if (const int* i = std::get_if<int>(&value))
      narrow.put(*i, kInt);
    else if (const double* d = std::get_if<double>(&value))
      narrow.put(*d, kReal);
    else if (const bool* b = std::get_if<bool>(&value))
      narrow.put(*b, kLogical);
    else
      return std::nullopt;
    return narrow;
  }
  // The value if it is of type T (int, double or bool); none otherwise.
  template <class T>
  std::optional<T> get() const {
    if (kind_ != kind_of<T>()) return std::nullopt;
    T value;
    std::memcpy(&value, bits_, sizeof(T));
    return value;
  }
  AttributeValue value() const {
    switch (kind_) {
      case kInt:
        return *get<int>();
      case kReal:
        return *get<double>();
      default:
        return *get<bool>();
    }
  }

 private:
  enum Kind : std::uint8_t { kInt, kReal, kLogical };
  template <class T>
  static constexpr Kind kind_of() {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, double> || std::is_same_v<T, bool>);
    return std::is_same_v<T, int> ? kInt : std::is_same_v<T, double> ? kReal : kLogical;
  }
  template <class T>
  void put(T value, Kind kind) {
    static_assert(sizeof(T) <= sizeof(bits_));
    std::memcpy(bits_, &value, sizeof(T));
    kind_ = kind;
  }

  // Words, not a double: the value needs no eight-byte place, so that four
  // of them and their indexes fit beside the object's other own values.
  std::uint32_t bits_[2] = {};
  Kind kind_ = kInt;
};

// An object's own attribute values by index, each kept in one of three maps
// by its type: tags, narrow values (ints, reals, logicals) and wide ones
// (texts, lists, points, sub-objects). The first few tags and narrow values
// lie in the object itself: a walk over thousands of objects that asks each
// for its tool, its times or whether it holds an attribute reads them from
// the object's own lines, not from a block of its own per object (a cache
// miss each). Readers of the references of every object of a setup walk the
// tags alone. Every write goes through here, so an index is in one map only.
class PARAM_own_values {
 public:
  bool contains(int index) const { return tags_.find(index) || narrow_.find(index) || wide_.count(index) != 0; }
  // The own value of the index; monostate when the object holds none.
  AttributeValue value(int index) const { return find(index).value_or(AttributeValue{}); }
  // The own value of the index; none when the object holds none.
  std::optional<AttributeValue> find(int index) const {
    if (const Tag* tag = tags_.find(index)) return *tag;
    if (const PARAM_narrow_value* narrow = narrow_.find(index)) return narrow->value();
    const auto wide = wide_.find(index);
    if (wide == wide_.end()) return std::nullopt;
    return wide->second;
  }
  // The maps one by one, for readers that want one type without building an
  // AttributeValue (null when the object holds no such value of the index).
  const Tag* tag(int index) const { return tags_.find(index); }
  const PARAM_narrow_value* narrow(int index) const { return narrow_.find(index); }
  const AttributeValue* wide(int index) const {
    const auto found = wide_.find(index);
    return found == wide_.end() ? nullptr : &found->second;
  }
  // The indexes held, ascending.
  std::vector<int> indexes() const {
    std::vector<int> out;
    out.reserve(wide_.size() + 4);
    tags_.for_each([&out](int index, Tag) { out.push_back(index); });
    narrow_.for_each([&out](int index, const PARAM_narrow_value&) { out.push_back(index); });
    for (const auto& entry : wide_) out.push_back(entry.first);
    std::sort(out.begin(), out.end());
    return out;
  }
  void assign(int index, AttributeValue value) {
    // Stored first, then dropped from the other maps: should storing fail
    // for want of memory, the object keeps the value it had.
    if (const Tag* tag = std::get_if<Tag>(&value)) {
      tags_.set(index, *tag);
      narrow_.erase(index);
      wide_.erase(index);
    } else if (const auto narrow = PARAM_narrow_value::of(value)) {
      narrow_.set(index, *narrow);
      tags_.erase(index);
      wide_.erase(index);
    } else {
      wide_[index] = std::move(value);
      tags_.erase(index);
      narrow_.erase(index);
    }
  }
  std::size_t erase(int index) {
    if (!contains(index)) return 0;
    tags_.erase(index);
    narrow_.erase(index);
    wide_.erase(index);
    return 1;
  }
  // The tag values alone, ascending by index.
  const host::SmallIndexMap<Tag, 3>& tags() const { return tags_; }
  // Where the tag values lie (null for none), for a walk to ask memory for
  // them ahead (PARAM::own_tags_block).
  const void* tags_block() const { return tags_.first(); }

 private:
  host::IndexMap<AttributeValue> wide_;
  // The few tags an object owns (its tool, its coordinate system, an event
  // set or two) and its first narrow values (an operation's times) lie in
  // the object itself, on the two lines that start with the wide map.
  host::SmallIndexMap<Tag, 3> tags_;
  host::SmallIndexMap<PARAM_narrow_value, 4> narrow_;
};

// A parameter object is an object-model object. Objects made by the object
// factory (PARAM_create) are owned by it; objects constructed directly (the
// CAM core's own sample objects) are given a tag by their constructor so that
// references and tag look-ups find them, and are forgotten when destroyed.
class PARAM : public OM::TaggedObject {
  // First, beside the tag: what every walk of a setup reads of each object
  // (its place in the setup, its class, its name, its own attribute values,
  // its generation state), so that a walk over thousands of objects meets a
  // few cache lines of each, not one line here and others hundreds of bytes
  // further on. The first line holds the place, the class and the name's
  // length and characters (the class before the name: most walks ask the
  // class, fewer read a name of more than eight characters); the second the
  // parent and the generation state (held here, not in a block of its own
  // that a walk would read besides); the third, which the memory brings in
  // with the second for an object the setup built, and the fourth the own
  // values: the wide ones' map, the own tags and the first narrow values.
  friend struct ::SETUP;
  CAM_setup_node_s* setup_node_ = nullptr;
  SETUP* setup_ = nullptr;
  std::uint16_t class_id_;
  // Set by the setup once the object is a group or has been given a member:
  // until then its members are known to be none without reading its node
  // (a walk of every object asks each operation for its members).
  bool may_hold_members_ = false;
  bool has_path_state_ = false;  // path_ holds a state: generated or edited
  std::string name_;
  PARAM* parent_;
  OPR_path_s path_;
  PARAM_own_values own_;  // by index

 public:
  PARAM();  // for the object factory
  PARAM(std::string name, std::uint16_t class_id, PARAM* parent = nullptr);
  ~PARAM() override;
  PARAM(const PARAM&) = delete;
  PARAM& operator=(const PARAM&) = delete;

  const std::string& name() const { return name_; }
  // Renaming is recorded in the undo log.
  void set_name(std::string name);
  std::uint16_t class_id() const { return class_id_; }
  void set_class_id(std::uint16_t class_id) { class_id_ = class_id; }
  PARAM* parent() const { return parent_; }
  void set_parent(PARAM* parent) { parent_ = parent; }

  // Attribute queries.
  PARAM_att_type_t ask_att_type(int index) const;
  virtual bool can_inherit(int index) const;
  bool has_own(int index) const { return own_.contains(index); }
  // Whether the object's class defines the attribute (every catalogue
  // attribute unless the class says otherwise: PARAM_class_set_undefined).
  bool defines(int index) const;
  // Whether the object has a value of the attribute other than the catalogue
  // default: its own, or one it inherits from an ancestor that holds it.
  bool has_attribute(int index) const {
    return defines(index) && (has_own(index) || ask_inheritance_source(index) != nullptr);
  }
  // The one state query: own, own default, not defined or inherited.
  PARAM_att_state_t ask_state(int index) const;
  // The object whose own value this one inherits; null when it comes from the
  // catalogue default or the attribute cannot be inherited.
  PARAM* ask_inheritance_source(int index) const;
  // Makes the attribute inherited again (its own value is dropped).
  void remove_own(int index);

  // Typed getters give the effective value; setters make the value the object's
  // own, except that writing the value an inherited attribute already has
  // changes nothing (it stays inherited). A getter of the wrong type raises
  // host::Error.
  int ask_int(int index) const;
  // Real and length attributes alike give the value as stored, lengths in the
  // part's units: a row that reads a length with ask_real and writes it with
  // set_length (or the other way) never rescales it.
  double ask_real(int index) const;
  double ask_length(int index) const;  // length attributes only
  bool ask_logical(int index) const;
  Tag ask_tag(int index) const;
  std::string ask_string(int index) const;
  std::vector<Tag> ask_tag_list(int index) const;
  std::shared_ptr<CPARAM_subobject> ask_subobject(int index) const;
  Point3 ask_point(int index) const;
  std::vector<double> ask_real_list(int index) const;
  std::vector<int> ask_int_list(int index) const;
  Pair ask_pair(int index) const;
  std::vector<std::string> ask_string_list(int index) const;
  void set_int(int index, int value);
  void set_real(int index, double value);  // real and length attributes
  void set_length(int index, double value);  // length attributes only
  void set_logical(int index, bool value);
  void set_tag(int index, Tag value);
  void set_string(int index, std::string value);
  void set_tag_list(int index, std::vector<Tag> value);
  void set_subobject(int index, std::shared_ptr<CPARAM_subobject> value);
  void set_point(int index, Point3 value);
  void set_real_list(int index, std::vector<double> value);
  void set_int_list(int index, std::vector<int> value);
  void set_pair(int index, Pair value);
  void set_string_list(int index, std::vector<std::string> value);
  // Appends to a tag-list attribute (the object's own list from then on);
  // nothing for a count of 0. Recorded in the undo log.
  void append_tags(int index, int count, const Tag* tags);
  // Tells the object that one of its attributes changed (code 3). The object
  // keeps the newest notices (kKeptNotices), in order, for the host to read:
  // every accepted edit of a shared set tells each object that refers to it,
  // so keeping all of them would grow an object's memory with every edit of
  // the session.
  static constexpr std::size_t kKeptNotices = 64;
  void notify_change(int code, int index) { notices_.push_back({code, index}); }
  const std::vector<PARAM_notice_s>& notices() const { return notices_.kept(); }
  bool is_feed_inherited(int index) const { return !has_own(index); }

  // Knowledge-language attributes defined on this object.
  bool has_kbe_attribute(const std::string& name) const { return kbe_.count(name) != 0; }
  void add_kbe_attribute(const std::string& name) { kbe_.insert(name); }
  const std::set<std::string>& kbe_attributes() const { return kbe_; }

  // Dialog-related queries of the object.
  virtual const char* ask_builder_dialog_class() const {
    return builder_dialog_.empty() ? nullptr : builder_dialog_.c_str();
  }
  void set_builder_dialog_class(std::string name) { builder_dialog_ = std::move(name); }
  virtual void notify_after_edit() { ++after_edit_notifications_; }
  // The item list the user customised for the object's dialog (empty: none).
  // Setting it is recorded in the undo log.
  const std::vector<CAM_item_id_s>& custom_list() const { return custom_list_; }
  void set_custom_list(const CAM_item_id_s* items, int count);
  int after_edit_notifications() const { return after_edit_notifications_; }
  bool has_suppressed_geometry() const { return suppressed_geometry_; }
  void set_suppressed_geometry(bool on) { suppressed_geometry_ = on; }
  void remove_suppressed_geometry() { suppressed_geometry_ = false; }
  // Edit mode: the core's state of an object while a dialog edits it. Not
  // recorded in the undo log. Entering it twice, or leaving it when not in
  // it, raises host::Error (CAM_kEditModeError) and changes nothing.
  bool in_edit_mode() const { return edit_mode_; }
  void enter_edit_mode();
  void leave_edit_mode();
  int edit_mode_entries() const { return edit_mode_entries_; }  // host side, for the record
  // The title and help context of the object's dialog ("" for none).
  std::string dialog_title;
  std::string help_context;
  // Associated object number 5 and its kind (-1 when there is none).
  int ask_associated_kind() const { return associated_kind_; }
  void set_associated_kind(int kind) { associated_kind_ = kind; }

  // Facts that class-based choices of the dialogs read (tool type, operation
  // subtype, drive method, turret kind, builder data, user exit).
  int tool_type = 0;
  int tool_subtype = 0;
  int subtype = 0;
  int entity_subtype = 0;
  bool has_drive_method = false;
  bool drive_method_qualifies = false;
  int drive_method_type = 0;
  int surface_contour_method = 0;  // surface-contour operations: the cut method
  std::string turret_kind;
  int machining_mode = 0;  // method groups: 1 mill, 2 lathe, 3 drill, 5 turning
  int profile_kind = 0;    // planar milling: PARAM_PROFILE_* (host/cam/object_ids.hpp)
  int wire_cut_type = 0;   // wire-EDM operations: 0 to 3 (host/cam/wire_edm.hpp)
  std::string description;      // what the object is, in words (tools: the tool's description)
  bool synchronized = false;    // program groups synchronized with programs of other channels
  bool library_object = false;  // turrets, pockets and tools taken from a library
  std::string library_reference;  // tools taken from a library: the record's reference
  // Displays that the interface library made for the object and keeps with
  // it (the library owns them): a tool's tool display, an operation's (or NC
  // optimisation program's) tool-path display.
  OM::Object* tool_display = nullptr;
  OM::Object* path_display = nullptr;
  bool suppress_display = false;
  int active_feeds_mask = 0x7FF;  // bit f: feed index f is active
  bool builder_data_loaded = false;
  void (*user_exit)(PARAM*) = nullptr;
  int user_exit_runs = 0;
  // Parameter components (PARAM_ask_components answers one component of
  // every catalogue attribute when none are given).
  std::vector<PARAM_component_s> components;

  // The setup that holds the object (host/cam/setup.hpp); null for none.
  SETUP* setup() const { return setup_; }
  // The operation's generation state (host/cam/path.hpp keeps it).
  // Null until the object was generated or edited.
  const OPR_path_s* path_state() const { return has_path_state_ ? &path_ : nullptr; }
  OPR_path_s& path_state_for_edit();

  // The copy hook of classes that keep data of their own besides the
  // attributes (the inspection library's operations): a duplicate made by a
  // paste (SETUP::paste) takes the original's data through it. `from` is an
  // object of the same class.
  virtual void copy_class_data(const PARAM& from) { static_cast<void>(from); }

  // The indexes of the attributes the object holds values of its own, ascending.
  std::vector<int> own_indexes() const;
  // Calls visit(index, tag) for each tag attribute the object holds a value
  // of its own of, ascending by index: one pass over its own tag values (kept
  // apart from the wide ones), for readers of every object of a setup (no
  // list made, nothing looked up).
  template <class Visit>
  void for_each_own_tag(Visit&& visit) const {
    own_.tags().for_each(visit);
  }
  // For a walk that reads the objects of a list in order, their own tags
  // first and then a change notice for some of them: the lines of the object
  // such a walk reads beyond its first two (which SETUP_ask_ahead asks
  // for), for the walk to ask memory for a few objects ahead. The line that
  // holds its notices lies at a fixed place; the block of its own tag values
  // is found on its second line and the place of its next notice on the
  // notices' line, so they are asked for once those lines are at hand (null
  // when there is nothing to ask for).
  const void* notices_line() const { return &notices_; }
  const void* own_tags_block() const { return own_.tags_block(); }
  // Where the object's next notice goes (null when keeping it takes new
  // memory); found on the notices' line.
  const void* next_notice_place() const { return notices_.next_place(); }
  // Makes the object hold what `source` holds of an attribute: its own value
  // (or none, so that the attribute is inherited again). Recorded in the undo log.
  void copy_own_value(const PARAM& source, int index);

  // Raw access for the undo log: the own value, or monostate when none.
  AttributeValue own_value(int index) const;
  void restore_own_value(int index, const AttributeValue& value);

 private:
  AttributeValue effective(int index) const;
  // The effective value of a narrow type or a tag, read where it lies
  // (effective() with the type check, without building an AttributeValue).
  template <class T>
  T ask_typed(int index) const;
  void store(int index, AttributeValue value, PARAM_att_type_t expected);

  std::set<std::string> kbe_;
  std::string builder_dialog_;
  std::vector<CAM_item_id_s> custom_list_;
  host::RecentRecords<PARAM_notice_s> notices_{kKeptNotices};
  int after_edit_notifications_ = 0;
  bool edit_mode_ = false;
  int edit_mode_entries_ = 0;
  bool suppressed_geometry_ = false;
  int associated_kind_ = -1;
  bool adopted_ = false;
};

}  // namespace ZQS

// What a class defines: by default every catalogue attribute; a class (and
// every class derived from it) that has no such attribute says so here. Kept
// in the host context; the sample classes and tests set it.
void PARAM_class_set_undefined(int class_id, int index);
bool PARAM_class_defines(int class_id, int index);

// CAM core spellings.
ZQS::PARAM_att_type_t PARAM_ask_att_by_index(const ZQS::PARAM* param, int index);
const char* PARAM_ask_kbe_name_of_index(int index);
bool CAM_KBE_ask_attr_exists(const ZQS::PARAM* param, const char* name);
// Edit mode (false for null), and entering and leaving it (see PARAM).
constexpr int CAM_kEditModeError = 1100032;
bool PARAM_ask_edit_mode(const ZQS::PARAM* param);
void PARAM_enter_edit_mode(ZQS::PARAM* param);
void PARAM_leave_edit_mode(ZQS::PARAM* param);
// The object's dialog title and help context; "" for none and for null.
std::string PARAM_ask_dialog_title(const ZQS::PARAM* param);
std::string PARAM_ask_help_context(const ZQS::PARAM* param);

