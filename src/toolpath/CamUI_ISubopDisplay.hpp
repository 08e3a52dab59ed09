// A display of a tool path driven by the sub-operation editors. No bodies
// of its own: an operation the display's class does not supply raises the
// abstract-method error 580203.
#pragma once

namespace ZQS::Cam {
class SubopList;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

class ISubopDisplay {
 public:
  virtual void SetDisplayMode(int mode);
  virtual int GetDisplayMode();
  virtual void SetCurrentDisplayObjects(Cam::SubopList* subops);
  virtual void DoDisplay();
  virtual void ResetDisplay();
  virtual void EmptyDisplay();
  virtual void HideDisplay();
  virtual void RestoreDisplay();

 protected:
  ISubopDisplay() = default;
  ISubopDisplay(const ISubopDisplay&) = default;
  ISubopDisplay& operator=(const ISubopDisplay&) = default;
  virtual ~ISubopDisplay();
};

}  // namespace ZQS::CamUI
