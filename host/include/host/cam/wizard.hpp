// The manufacturing wizard (wizard library, loaded at run time): variables by
// name and an edit operation for parameter objects. The running wizard is the
// one the CAM UI session holds while the wizard preference is on.
#pragma once

#include <map>
#include <string>

namespace ZQS {

class PARAM;

class UI_WIZD {
 public:
  virtual ~UI_WIZD() = default;
  int ask_integer(const std::string& name) const;
  double ask_real(const std::string& name) const;
  // Status 0 when the variable exists.
  std::string ask_text(const std::string& name, int* status) const;
  void set_integer(const std::string& name, int value) { ints_[name] = value; }
  void set_real(const std::string& name, double value) { reals_[name] = value; }
  void set_text(const std::string& name, std::string value) { texts_[name] = std::move(value); }
  // Edits the object the wizard's way; answers a dialog answer.
  virtual int edit(PARAM* param);
  int edits() const { return edits_; }

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, double> reals_;
  std::map<std::string, std::string> texts_;
  int edits_ = 0;
};

}  // namespace ZQS

