// The wizard library's application object: the object the running wizard works on.
#pragma once

namespace ZQS {

class PARAM;

class WIZCAM_app {
 public:
  virtual ~WIZCAM_app() = default;
  virtual PARAM* ask_current_object() const { return current_; }
  virtual void set_current_object(PARAM* object) { current_ = object; }

 private:
  PARAM* current_ = nullptr;
};

}  // namespace ZQS
