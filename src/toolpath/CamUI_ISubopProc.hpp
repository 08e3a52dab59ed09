// The processor of a sub-operation tree: it builds and shows the paths
// before, of and after the moves being edited, and gives the position new
// motion starts from. No bodies of its own: an operation the processor's
// class does not supply raises the abstract-method error 580203.
#pragma once

struct PATH_event_s;

namespace ZQS::Cam {
class IMotionPath;
class INCPos;
class Subop;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

class ISubopProc {
 public:
  virtual Cam::IMotionPath* GetInitialPath() const;
  virtual Cam::IMotionPath* GetNewPath() const;
  virtual void BuildPathsForAppend();
  virtual void BuildPathsForInsert(PATH_event_s* event);
  virtual void DisplayInitialPath();
  virtual void DisplayNewPath();
  virtual void DisplayUpdatePath();
  virtual void BuildUpdatePath(Cam::Subop* subop);
  virtual Cam::INCPos* GetFromPos() const;

 protected:
  ISubopProc() = default;
  ISubopProc(const ISubopProc&) = default;
  ISubopProc& operator=(const ISubopProc&) = default;
  virtual ~ISubopProc();
};

}  // namespace ZQS::CamUI
