// The tool-path display of an operation (or of an NC optimisation program)
// that the operation navigator shows when the operation is selected. This is
// the least the navigator relies on: the path is shown and taken away again;
// the full display (path index, expanded path, temporary display of turning
// and wire-EDM paths, the coordinate system) replaces it.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/om/object_model.hpp"

namespace ZQS::CamUI {

class OntToolPathDisplay : public ZQS::OM::TaggedObject {
 public:
  OntToolPathDisplay() = default;
  OntToolPathDisplay(const OntToolPathDisplay&) = delete;
  OntToolPathDisplay& operator=(const OntToolPathDisplay&) = delete;

  void InitCreate(ZQS::PARAM* operation);
  ZQS::PARAM* GetOprObject() const;
  // Shows the operation's tool path; nothing without an operation.
  virtual void DoDisplay();
  // Takes the path off the screen.
  virtual void DeleteDisplay();
  bool IsShown() const { return shown_; }

 protected:
  std::uint32_t operation_tag_ = 0;

 private:
  bool shown_ = false;
};

// The display of an NC optimisation program: the path the program gives its operation.
class NcoptimToolPathDisplay : public OntToolPathDisplay {
 public:
  void InitCreate(ZQS::PARAM* program);
  ZQS::PARAM* GetNcprgObject() const;

 private:
  std::uint32_t program_tag_ = 0;
};

class OntToolPathDisplayFactory {
 public:
  static OntToolPathDisplay* Create(ZQS::PARAM* operation);
};

class NcoptimToolPathDisplayFactory {
 public:
  static NcoptimToolPathDisplay* Create(ZQS::PARAM* program);
};

}  // namespace ZQS::CamUI
