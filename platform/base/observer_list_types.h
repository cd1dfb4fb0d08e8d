#ifndef BASE_OBSERVER_LIST_TYPES_H_
#define BASE_OBSERVER_LIST_TYPES_H_

#include "base/memory/weak_ptr.h"

namespace base {

namespace internal {
class CheckedObserverAdapter;
}

// Base of the observers kept in a base::ObserverList. The list holds them
// through a weak reference, so notifying an observer that was destroyed
// without being removed fails a CHECK instead of touching freed memory.
class CheckedObserver {
 public:
  CheckedObserver();
  CheckedObserver(const CheckedObserver&) = delete;
  CheckedObserver& operator=(const CheckedObserver&) = delete;

 protected:
  virtual ~CheckedObserver();

  // True while some list holds this observer.
  bool IsInObserverList() const;

 private:
  friend class internal::CheckedObserverAdapter;

  WeakPtrFactory<CheckedObserver> factory_{this};
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_TYPES_H_
