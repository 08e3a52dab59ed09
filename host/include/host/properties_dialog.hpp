// The platform's properties dialog ("ZQS::KarvelUI::Properties"): run
// through the interface framework (UIFW_create_command) on a data object
// that names the objects by tag. With one object the dialog shows its name
// and description for editing; OK applies them (the rename is recorded in
// the undo log).
// A name the core does not accept, or one another object has, is refused
// with the dialog's error message and nothing changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/om/object_model.hpp"
#include "host/uifw.hpp"

// The interface class of the dialog.
inline constexpr const char* KARVEL_kPropertiesClass = "ZQS::KarvelUI::Properties";

namespace ZQS::Karvel {

class PropertiesDialogData : public OM::TaggedObject, public UIFW::IBuilderCommit {
 public:
  // The objects by tag; with exactly one parameter object the name and
  // description start as its own.
  explicit PropertiesDialogData(std::vector<std::uint32_t> tags);

  const std::vector<std::uint32_t>& GetObjects() const { return tags_; }
  // What the user types into the dialog.
  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetDescription() const { return description_; }
  void SetDescription(std::string description) { description_ = std::move(description); }

  // Applies the name and description to the one object: 0 when applied (or
  // nothing to apply), 1 when refused.
  int Commit() override;

 private:
  std::vector<std::uint32_t> tags_;
  std::string name_;
  std::string description_;
};

}  // namespace ZQS::Karvel
