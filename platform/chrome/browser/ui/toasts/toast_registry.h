// The specification of each kind of toast, registered at start-up.
#ifndef CHROME_BROWSER_UI_TOASTS_TOAST_REGISTRY_H_
#define CHROME_BROWSER_UI_TOASTS_TOAST_REGISTRY_H_

#include <map>
#include <memory>

#include "chrome/browser/ui/toasts/api/toast_id.h"
#include "chrome/browser/ui/toasts/api/toast_specification.h"

class ToastRegistry {
 public:
  ToastRegistry();
  ~ToastRegistry();

  void RegisterToast(ToastId id, std::unique_ptr<ToastSpecification> spec);
  // Null for a kind that was not registered.
  const ToastSpecification* GetToastSpecification(ToastId id) const;

 private:
  std::map<ToastId, std::unique_ptr<ToastSpecification>> specifications_;
};

#endif  // CHROME_BROWSER_UI_TOASTS_TOAST_REGISTRY_H_
