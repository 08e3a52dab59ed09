// The part navigator's bases, as far as a library's object-model classes
// derive from them: the rules object that adds a folder of its own to the
// navigator, the folder's root node, the node of one object, and the root
// object a rules object hands its folder. The navigator initialises a rules
// object with init_object() and a node with init_object(tag) of the object
// it stands for; each records what it was given.
#pragma once

#include <cstdint>

#include "host/om/object_model.hpp"

// Host class ids of the part navigator's bases.
constexpr int OM_CLASS_PARTNAV_RULES = 352;
constexpr int OM_CLASS_PARTNAV_NODE = 353;
constexpr int OM_CLASS_PARTNAV_ROOT_NODE = 354;
constexpr int OM_CLASS_PN_ROOT_OBJECT = 355;

namespace ZQS {

class PARTNAV_rules : public OM::MethodicObject {
 public:
  void init_object() { ++init_calls_; }
  // How often init_object ran.
  int ask_init_calls() const { return init_calls_; }

 private:
  int init_calls_ = 0;
};

class PARTNAV_node : public OM::MethodicObject {
 public:
  void init_object(std::uint32_t tag) {
    ++init_calls_;
    object_tag_ = tag;
  }
  // The tag of the object the node stands for (the last init_object's).
  std::uint32_t ask_object_tag() const { return object_tag_; }
  int ask_init_calls() const { return init_calls_; }

 private:
  int init_calls_ = 0;
  std::uint32_t object_tag_ = 0;
};

class PARTNAV_root_node : public PARTNAV_node {};

class PN_root_object : public OM::MethodicObject {};

}  // namespace ZQS
