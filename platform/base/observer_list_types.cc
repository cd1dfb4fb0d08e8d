/*
 * An observer counts as listed while list entries hold WeakPtrs from its factory.
 */
#include "base/observer_list_types.h"

namespace base {

CheckedObserver::CheckedObserver() = default;
CheckedObserver::~CheckedObserver() = default;

bool CheckedObserver::IsInObserverList() const {
  return factory_.HasWeakPtrs();
}

}  // namespace base
