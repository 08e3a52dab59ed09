// The module root of a navigator application: the object through which the
// host tells the application's navigators and views of the model. Observers
// are registered with it; each says which objects it wants to hear of, by
// class (subclasses included) or one by one. A notification of an object
// reaches every observer that watches the object or its class, in the order
// they were registered, and every registered observer when anyone watches it.
// The host's undo calls reach the root (OnPreUndo, OnPostUndo) once it has
// registered its callbacks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/nav/observer.hpp"
#include "host/om/object_model.hpp"

namespace ZQS::Nav {

class Navigator;

class NavigatorModuleRoot : public OM::MethodicObject {
 public:
  // Makes the root hear of the host's undo (OnPreUndo, OnPostUndo).
  void RegisterCallback();
  bool IsCallbackRegistered() const { return callback_; }

  void RegisterObserver(UI::IObserver* observer);
  void UnregisterObserver(UI::IObserver* observer);
  bool IsRegisteredObserver(const UI::IObserver* observer) const;
  void ObserveClass(int class_id, UI::IObserver* observer);
  void StopObservingClass(int class_id, UI::IObserver* observer);
  void ObserveObject(std::uint32_t tag, UI::IObserver* observer);
  void StopObservingObject(std::uint32_t tag, UI::IObserver* observer);
  // Whether anyone watches the object (by tag or by class).
  bool IsObservedObject(std::uint32_t tag) const;
  // What an observer watches (host side, for the record).
  std::vector<int> ObservedClasses(const UI::IObserver* observer) const;
  std::vector<std::uint32_t> ObservedObjects(const UI::IObserver* observer) const;

  void NotifyObjectCreated(OM::TaggedObject* object);
  void NotifyObjectChanged(OM::TaggedObject* object, unsigned flags = 0);
  void NotifyObjectDeleted(OM::TaggedObject* object);

  // The host's undo to a mark of that name is about to run, and has run.
  virtual void OnPreUndo(const char* mark) { (void)mark; }
  virtual void OnPostUndo(const char* mark) { (void)mark; }

  // The navigator of that identifier among those made with this root.
  Navigator* GetNavigator(const char* identifier) const;
  void AddNavigator(Navigator* navigator);
  void RemoveNavigator(Navigator* navigator);

  void cascade_destroy() override;

 private:
  struct Watch {
    UI::IObserver* observer;
    int class_id;        // -1: an object
    std::uint32_t tag;   // 0: a class
  };
  bool watches(const UI::IObserver* observer, const OM::TaggedObject* object) const;
  template <class Call>
  void notify(OM::TaggedObject* object, Call call);
  std::vector<UI::IObserver*> observers_;
  std::vector<Watch> watches_;
  std::vector<Navigator*> navigators_;
  bool callback_ = false;
};

}  // namespace ZQS::Nav

// Host side: runs the undo callbacks of every module root that registered
// them, before (pre) or after the undo to the mark.
void NAV_notify_undo(const char* mark, bool pre);
