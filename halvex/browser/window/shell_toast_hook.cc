/*
 * Turns a platform toast into a shell toast and keeps the platform's controller in step with it.
 * Show formats the text, hands a request to ShellToasts and remembers the serial; a toast that
 * cannot be shown is released by a posted task instead. Each Show and each end of a toast raises
 * the generation, so callbacks and tasks left over from an earlier toast are recognised and
 * dropped. The two free functions at the end find the hook of a browser and report whether it took
 * the call.
 */
#include "halvex/browser/window/shell_toast_hook.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/ui/toasts/api/toast_specification.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_toasts.h"
#include "ui/base/resource/resource_bundle.h"
#include "unicode/msgfmt.h"
#include "unicode/unistr.h"

namespace halvex {

namespace {

// Goes through the text once, so a $1 inside an inserted value is not replaced again. Only one
// digit is read: $10 is $1 followed by a 0. A $ without a digit from 1 to 9 after it is kept as it
// is.
std::u16string ReplacePlaceholders(const std::u16string& text,
                                   const std::vector<std::u16string>& values) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'$' && i + 1 < text.size() && text[i + 1] >= u'1' &&
        text[i + 1] <= u'9') {
      const size_t index = text[i + 1] - u'1';
      if (index < values.size()) {
        out += values[index];
      }
      // Skips the digit even when there is no value for it, so with two values $3 vanishes from
      // the text.
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

std::u16string FormatToastString(
    int string_id,
    const std::vector<std::u16string>& replacements,
    std::optional<int> plural_count) {
  if (!ui::ResourceBundle::HasSharedInstance()) {
    return std::u16string();
  }
  std::u16string text = ReplacePlaceholders(
      ui::ResourceBundle::GetSharedInstance().GetLocalizedString(string_id),
      replacements);
  // Without a count the text is not read as a pattern, so braces in it stay literal.
  if (!plural_count || text.empty()) {
    return text;
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::MessageFormat format(
      icu::UnicodeString(reinterpret_cast<const UChar*>(text.data()),
                         static_cast<int32_t>(text.size())),
      status);
  if (U_FAILURE(status)) {
    return std::u16string();
  }
  // The count is argument 0, so the message has to name it as {0, plural, ...}.
  const icu::Formattable args[] = {icu::Formattable(*plural_count)};
  icu::UnicodeString result;
  icu::FieldPosition position;
  format.format(args, 1, result, position, status);
  if (U_FAILURE(status)) {
    return std::u16string();
  }
  return std::u16string(reinterpret_cast<const char16_t*>(result.getBuffer()),
                        static_cast<size_t>(result.length()));
}

std::optional<int32_t> ShellToastIconForPlatformToast(int toast_id) {
  switch (static_cast<ToastId>(toast_id)) {
    case ToastId::kLinkCopied:
    case ToastId::kLinkToHighlightCopied:
      return 2;
    case ToastId::kImageCopied:
    case ToastId::kVideoFrameCopied:
    case ToastId::kCopiedToClipboard:
      return 1;
    case ToastId::kClearBrowsingData:
    case ToastId::kReportUnsafeSiteConfirmation:
    case ToastId::kDefaultBrowserUpdateSuccess:
      return 3;
    case ToastId::kTranslate:
    case ToastId::kAutoSignIn:
      return 4;
    default:
      return std::nullopt;
  }
}

ShellToastHook::ShellToastHook(ToastController* controller,
                               base::WeakPtr<ShellToasts> toasts)
    : controller_(controller), toasts_(std::move(toasts)) {}

ShellToastHook::~ShellToastHook() {
  if (toasts_ && serial_ != 0) {
    const int32_t serial = serial_;
    // Closing the toast runs its dismissed callback at once. With the weak pointers gone, that
    // callback no longer reaches the hook being destroyed.
    weak_factory_.InvalidateWeakPtrs();
    toasts_->Close(serial);
  }
}

void ShellToastHook::Show(const ToastParams& params,
                          const ToastSpecification& spec) {
  const int32_t generation = generation_;
  showing_ = true;
  // Set before any early return, so that a posted release carries the new number. If the
  // generation goes from 4 to 5, a release still waiting with 4 does nothing.
  generation_ = generation + 1;
  serial_ = 0;
  const std::optional<int32_t> icon =
      ShellToastIconForPlatformToast(static_cast<int>(params.toast_id));
  if (!toasts_ || !icon) {
    // The release is posted so that the controller hears of the close after this call has
    // returned, not in the middle of it.
    PostRelease();
    return;
  }
  const std::u16string text =
      params.body_text_override
          ? *params.body_text_override
          : FormatToastString(spec.body_string_id(),
                              params.body_string_replacement_params,
                              params.body_string_plural_count);
  if (text.empty()) {
    PostRelease();
    return;
  }
  ShellToastRequest request;
  request.icon = *icon;
  request.text = {{text, false}};
  if (spec.action_button_string_id()) {
    request.action_text = FormatToastString(
        *spec.action_button_string_id(),
        params.action_button_string_replacement_params, std::nullopt);
    request.action = base::BindOnce(spec.action_button_callback());
  }
  // The weak pointer matters because the request is kept by ShellToasts, which can outlive this
  // hook.
  request.dismissed =
      base::BindOnce(&ShellToastHook::OnShellToastGone,
                     weak_factory_.GetWeakPtr(), generation + 1);
  const int32_t serial = toasts_->Show(std::move(request));
  // Show runs callbacks before it returns, and these may already have closed or replaced the
  // toast. The serial is kept only if this toast is still the one on screen.
  if (showing_ && generation_ == generation + 1 && toasts_ &&
      toasts_->IsCurrent(serial)) {
    serial_ = serial;
  }
}

void ShellToastHook::PostRelease() {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ShellToastHook::Release,
                                weak_factory_.GetWeakPtr(), generation_));
}

void ShellToastHook::Release(int32_t generation) {
  // Drops a release that was overtaken by a newer Show or by Close.
  if (!showing_ || generation != generation_) {
    return;
  }
  showing_ = false;
  ++generation_;
  TellControllerClosed();
}

void ShellToastHook::OnShellToastGone(int32_t generation, int32_t) {
  // The reason is ignored, since any end of the shell toast ends the platform's. showing_ stays
  // true until the posted release runs, so until then Close still answers true.
  if (showing_ && generation == generation_) {
    serial_ = 0;
    PostRelease();
  }
}

bool ShellToastHook::Close(int reason) {
  if (!showing_) {
    return false;
  }
  if (toasts_) {
    // Reason 0 leaves a current shell toast up. The close counts as handled, and the controller is
    // told later, when the shell toast goes.
    if (reason == 0 && serial_ != 0 && toasts_->IsCurrent(serial_)) {
      return true;
    }
    const int32_t serial = serial_;
    // The state changes before the toast is closed, because closing runs OnShellToastGone at once.
    // That call then finds showing_ false and posts nothing, so the controller is told once,
    // below.
    showing_ = false;
    ++generation_;
    serial_ = 0;
    toasts_->Close(serial);
  } else {
    showing_ = false;
    ++generation_;
    serial_ = 0;
  }
  TellControllerClosed();
  return true;
}

void ShellToastHook::TellControllerClosed() {
  if (controller_ && controller_->IsShowingToast()) {
    controller_->OnToastClosed();
  }
}

bool HandlePlatformToastShow(Browser* browser,
                             const ToastParams& params,
                             const ToastSpecification* spec) {
  // False leaves the toast to the platform. After the checks the answer is true even for a kind
  // that is swallowed, so the platform does not show it either.
  if (!IsOneWindowEnabled() || !spec) {
    return false;
  }
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  ShellToastHook* hook = adapter ? adapter->GetToastHook() : nullptr;
  if (!hook) {
    return false;
  }
  hook->Show(params, *spec);
  return true;
}

bool HandlePlatformToastClose(Browser* browser, int reason) {
  if (!IsOneWindowEnabled()) {
    return false;
  }
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  ShellToastHook* hook = adapter ? adapter->GetToastHook() : nullptr;
  return hook && hook->Close(reason);
}

}  // namespace halvex
