#include "chrome/browser/ui/toasts/toast_controller.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "chrome/browser/ui/toasts/api/toast_specification.h"
#include "chrome/browser/ui/toasts/toast_registry.h"
#include "chrome/browser/ui/ui_features.h"
#include "ui/base/l10n/l10n_util.h"
// Halvex: its windows show platform toasts in their own toast layer.
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_platform_toasts.h"

ToastParams::ToastParams(ToastId id) : toast_id(id) {}
ToastParams::ToastParams(ToastParams&&) = default;
ToastParams& ToastParams::operator=(ToastParams&&) = default;
ToastParams::~ToastParams() = default;

ToastView::ToastView(ToastAnchor* anchor,
                     std::u16string body,
                     std::u16string action_button_text,
                     bool has_close_button)
    : anchor_(anchor),
      body_(std::move(body)),
      action_button_text_(std::move(action_button_text)),
      has_close_button_(has_close_button) {}

ToastController::ToastController(Browser* browser,
                                 const ToastRegistry* registry)
    : browser_(browser), registry_(registry) {}

ToastController::~ToastController() = default;

bool ToastController::MaybeShowToast(ToastParams params) {
  const ToastSpecification* spec =
      registry_->GetToastSpecification(params.toast_id);
  if (!spec) {
    return false;
  }
  if (IsShowingToast()) {
    CloseToast(toasts::ToastCloseReason::kPreempted);
  }
  const ToastId id = params.toast_id;
  if (!CreateToast(std::move(params), spec)) {
    return false;
  }
  current_toast_id_ = id;
  if (!spec->is_persistent()) {
    toast_close_timer_.Start(
        FROM_HERE,
        spec->action_button_string_id() ? kToastWithActionTimeout
                                        : kToastDefaultTimeout,
        base::BindOnce(&ToastController::CloseToast, base::Unretained(this),
                       toasts::ToastCloseReason::kAutoDismissed));
  }
  return true;
}

void ToastController::CloseToast(toasts::ToastCloseReason reason) {
  toast_close_timer_.Stop();
  current_toast_id_.reset();
  // Halvex: a toast the product showed is closed there.
  if (halvex::HandlePlatformToastClose(browser_, reason)) {
    return;
  }
  toast_view_.reset();
}

bool ToastController::IsShowingToast() const {
  return current_toast_id_.has_value();
}

std::optional<ToastId> ToastController::GetCurrentToastId() const {
  return current_toast_id_;
}

bool ToastController::CreateToast(ToastParams params,
                                  const ToastSpecification* spec) {
  // Halvex: first, so that its windows draw no platform toast.
  if (halvex::HandlePlatformToastShow(browser_, params, spec)) {
    return true;
  }
  if (!anchor_) {
    // Windows without the views frame have nothing to anchor a toast to.
    if (base::FeatureList::IsEnabled(features::kWebium) ||
        features::IsBrowserTestMode() || halvex::IsOneWindowEnabled()) {
      return false;
    }
    CHECK(anchor_) << "no view to anchor the toast to";
  }
  std::u16string body = base::ReplaceStringPlaceholders(
      l10n_util::GetStringUTF16(spec->body_string_id()),
      params.body_string_replacement_params, nullptr);
  std::u16string action;
  if (spec->action_button_string_id()) {
    action = l10n_util::GetStringUTF16(*spec->action_button_string_id());
  }
  toast_view_ = std::make_unique<ToastView>(
      anchor_, std::move(body), std::move(action), spec->has_close_button());
  return true;
}
