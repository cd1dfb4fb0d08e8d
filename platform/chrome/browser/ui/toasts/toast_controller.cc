/*
 * Runs the toasts of one browser, one at a time. A request is looked up in the registry, closes
 * the toast that is showing, and is then offered to the shell hook; if the hook declines, the
 * controller builds its own view and starts a timer. Closing goes to the hook first as well.
 * OnToastClosed is the one place that puts the controller back to idle, whichever side showed the
 * toast.
 */
#include "chrome/browser/ui/toasts/toast_controller.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "chrome/browser/ui/ui_features.h"
#include "ui/base/l10n/l10n_util.h"
// Halvex: shell windows show the platform's toasts as their own.
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_toast_hook.h"

namespace {
constexpr base::TimeDelta kToastDuration = base::Seconds(8);
}  // namespace

ToastParams::ToastParams(ToastParams&&) = default;
ToastParams& ToastParams::operator=(ToastParams&&) = default;
ToastParams::~ToastParams() = default;

ToastRegistry& GetBrowserToastRegistry() {
  // Built on first use and never destroyed, so controllers can keep pointers to it until the
  // process ends.
  static base::NoDestructor<ToastRegistry> registry;
  return *registry;
}

ToastRegistry::ToastRegistry() = default;
ToastRegistry::~ToastRegistry() = default;

void ToastRegistry::RegisterToast(ToastId id,
                                  std::unique_ptr<ToastSpecification> spec) {
  specs_[id] = std::move(spec);
}

const ToastSpecification* ToastRegistry::GetToastSpecification(
    ToastId id) const {
  auto it = specs_.find(id);
  return it == specs_.end() ? nullptr : it->second.get();
}

ToastController::ToastController(Browser* browser,
                                 const ToastRegistry* registry)
    : browser_(browser), registry_(registry) {}

ToastController::~ToastController() = default;

bool ToastController::MaybeShowToast(ToastParams params) {
  // Checked before the current toast is closed, so an unknown id leaves that toast up.
  if (!registry_->GetToastSpecification(params.toast_id)) {
    return false;
  }
  // Has to come before ShowToast: OnToastClosed clears showing_ and current_id_, and would wipe
  // the new toast's state if it ran afterwards.
  if (showing_) {
    ClosePlatformToast(ToastCloseReason::kPreempted);
  }
  ShowToast(std::move(params));
  return true;
}

void ToastController::ShowToast(ToastParams params) {
  const ToastSpecification* spec =
      registry_->GetToastSpecification(params.toast_id);
  // Set before the hook runs, so that a hook asking the controller already sees the new toast.
  showing_ = true;
  current_id_ = params.toast_id;
  // Halvex: a shell window takes the toast over.
  if (halvex::HandlePlatformToastShow(browser_, params, spec)) {
    own_view_ = false;
    return;
  }
  if (!anchor_) {
    // Windows without the views frame have nothing to anchor a toast to.
    if (base::FeatureList::IsEnabled(features::kWebium) ||
        features::IsBrowserTestMode() || halvex::IsOneWindowEnabled()) {
      // Undoes the state set above. The toast is dropped without a view, yet MaybeShowToast still
      // returns true.
      OnToastClosed();
      return;
    }
    CHECK(anchor_) << "no view to anchor the toast to";
  }
  std::u16string action;
  if (spec->action_button_string_id()) {
    action = l10n_util::GetStringUTF16(*spec->action_button_string_id());
  }
  toast_view_ = std::make_unique<ToastView>(
      anchor_,
      base::ReplaceStringPlaceholders(
          l10n_util::GetStringUTF16(spec->body_string_id()),
          params.body_string_replacement_params, nullptr),
      std::move(action), /*has_close_button=*/false);
  own_view_ = true;
  // Unretained holds because timer_ is a member: destroying the controller cancels the pending
  // call.
  timer_.Start(
      FROM_HERE, kToastDuration,
      base::BindOnce(&ToastController::OnTimer, base::Unretained(this)));
}

void ToastController::OnTimer() {
  ClosePlatformToast(ToastCloseReason::kAutoDismissed);
}

void ToastController::ClosePlatformToast(ToastCloseReason reason) {
  timer_.Stop();
  // Halvex: the shell window closes its toast.
  if (halvex::HandlePlatformToastClose(browser_, static_cast<int>(reason))) {
    // showing_ and current_id_ keep their values until OnToastClosed is called for the shell's
    // toast.
    return;
  }
  OnToastClosed();
}

void ToastController::OnToastClosed() {
  timer_.Stop();
  toast_view_.reset();
  showing_ = false;
  own_view_ = false;
  current_id_.reset();
}
