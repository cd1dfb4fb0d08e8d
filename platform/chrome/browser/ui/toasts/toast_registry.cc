/*
 * Owns the toast specifications in a map keyed by id and lends them out as plain pointers.
 */
#include "chrome/browser/ui/toasts/toast_registry.h"

#include <utility>

ToastRegistry::ToastRegistry() = default;
ToastRegistry::~ToastRegistry() = default;

void ToastRegistry::RegisterToast(ToastId id,
                                  std::unique_ptr<ToastSpecification> spec) {
  // Registering an id again destroys its earlier specification, and pointers to that one dangle.
  specifications_[id] = std::move(spec);
}

const ToastSpecification* ToastRegistry::GetToastSpecification(
    ToastId id) const {
  auto it = specifications_.find(id);
  return it == specifications_.end() ? nullptr : it->second.get();
}
