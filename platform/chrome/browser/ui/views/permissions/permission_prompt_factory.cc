/*
 * Picks one prompt for a tab's pending requests by trying the choices in a fixed order, where the
 * first that fits wins. App windows are settled first, then the shell window is asked, and the
 * platform's kinds follow: keyboard lock, embedded, quiet chip and, as the fallback, the bubble.
 * The chosen kind also decides the disposition given to the prompt's base class.
 */
#include "chrome/browser/ui/views/permissions/permission_prompt_factory.h"

#include <algorithm>
#include <vector>

#include "base/feature_list.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/ui_features.h"
#include "components/permissions/permission_request.h"
// Product hook: the shell window's permission prompts.
#include "halvex/browser/window/shell_page_request.h"
#include "halvex/browser/window/shell_permission_prompt.h"

namespace {

// Pointer lock counts too, so a group mixing both lock types is still all lock requests.
bool IsLockRequest(const permissions::PermissionRequest* request) {
  return request->request_type() == permissions::RequestType::kKeyboardLock ||
         request->request_type() == permissions::RequestType::kPointerLock;
}

// One such request is enough to make the whole group embedded; an empty list gives false.
bool IsEmbeddedElementRequest(
    const std::vector<permissions::PermissionRequest*>& requests) {
  return std::any_of(requests.begin(), requests.end(),
                     [](const permissions::PermissionRequest* request) {
                       return request->IsEmbeddedPermissionElementInitiated();
                     });
}

std::unique_ptr<permissions::PermissionPrompt> MakePlatformPrompt(
    PlatformPermissionPromptKind kind) {
  return std::make_unique<PlatformPermissionPromptOfKind>(kind);
}

}  // namespace

namespace {

permissions::PermissionPromptDisposition DispositionOf(
    PlatformPermissionPromptKind kind) {
  // There is no default label, so compilers that check enum switches can point out a new kind; the
  // return below the switch covers values outside the enum.
  switch (kind) {
    case PlatformPermissionPromptKind::kBubble:
    case PlatformPermissionPromptKind::kKeyboardLock:
      return permissions::PermissionPromptDisposition::kAnchoredBubble;
    case PlatformPermissionPromptKind::kQuietChip:
      return permissions::PermissionPromptDisposition::
          kLocationBarLeftQuietChip;
    case PlatformPermissionPromptKind::kEmbedded:
      return permissions::PermissionPromptDisposition::kElementAnchoredBubble;
  }
  return permissions::PermissionPromptDisposition::kNotApplicable;
}

}  // namespace

// The base class is initialised before `kind_`, so the disposition is worked out from the
// parameter and not the field.
PlatformPermissionPromptOfKind::PlatformPermissionPromptOfKind(
    PlatformPermissionPromptKind kind)
    : permissions::PlatformPermissionPrompt(DispositionOf(kind)), kind_(kind) {}

std::unique_ptr<permissions::PermissionPrompt> CreatePermissionPrompt(
    content::WebContents* web_contents,
    permissions::PermissionPrompt::Delegate* delegate) {
  if (!web_contents || !delegate) {
    return nullptr;
  }
  const std::vector<permissions::PermissionRequest*>& requests =
      delegate->Requests();
  Browser* browser = chrome::FindBrowserWithTab(web_contents);
  // A tab without a browser gives false here and goes on to the choices below.
  const bool web_app_window =
      browser && (browser->is_type_app() || browser->is_type_app_popup());
  // Decided before the requests are looked at, so lock and embedded requests in an app window get
  // the plain bubble as well.
  if (web_app_window) {
    return MakePlatformPrompt(PlatformPermissionPromptKind::kBubble);
  }

  // Product hook: the shell window's prompts, unless the platform's
  // keyboard-lock prompt takes lock requests. An empty list holds no lock
  // request.
  const bool only_lock_requests =
      !requests.empty() &&
      std::all_of(requests.begin(), requests.end(), &IsLockRequest);
  // With the feature on, a keyboard and a pointer lock request together skip the shell window; add
  // one request of another type and the shell window is asked first.
  if (!(base::FeatureList::IsEnabled(features::kKeyboardLockPrompt) &&
        only_lock_requests)) {
    std::unique_ptr<permissions::PermissionPrompt> shell_prompt =
        IsEmbeddedElementRequest(requests)
            ? halvex::ShellPageRequest::Create(web_contents, delegate)
            : halvex::ShellPermissionPrompt::Create(web_contents, delegate);
    // A null prompt means the shell window did not take the requests, and the platform's kinds are
    // tried next.
    if (shell_prompt) {
      return shell_prompt;
    }
  }

  if (base::FeatureList::IsEnabled(features::kKeyboardLockPrompt) &&
      only_lock_requests) {
    return MakePlatformPrompt(PlatformPermissionPromptKind::kKeyboardLock);
  }
  // Stands before the quiet check, so an embedded request is not reduced to the chip.
  if (IsEmbeddedElementRequest(requests)) {
    return MakePlatformPrompt(PlatformPermissionPromptKind::kEmbedded);
  }
  if (delegate->ShouldCurrentRequestUseQuietUI()) {
    return MakePlatformPrompt(PlatformPermissionPromptKind::kQuietChip);
  }
  return MakePlatformPrompt(PlatformPermissionPromptKind::kBubble);
}
