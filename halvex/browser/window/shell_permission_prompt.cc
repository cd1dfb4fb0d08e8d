/*
 * Leads from a tab to its prompt object through a registry, and from there to the platform's
 * delegate, which holds the requests and takes the answer. Create() adds the entry and the
 * destructor removes it, and both post a change notice. The static GetInfo() and Answer() are
 * given the tab and go through LiveDelegate(), so they find nothing once the prompt, its delegate
 * or its requests are gone. A quiet request that may be shown normally takes a second, posted step
 * after Create() has returned.
 */
#include "halvex/browser/window/shell_permission_prompt.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"
#include "components/permissions/permission_prompt_strings.h"
#include "components/permissions/permission_request.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_prompt_support.h"

namespace halvex {
namespace {

using permissions::FormatPromptString;
using permissions::GetPromptString;
using permissions::PermissionRequest;
using permissions::PromptString;
using permissions::RequestType;

ShellPromptRegistry<ShellPermissionPrompt>& Registry() {
  // NoDestructor keeps the registry until the process ends, so a prompt destroyed late in shutdown
  // can still unregister.
  static base::NoDestructor<ShellPromptRegistry<ShellPermissionPrompt>>
      registry;
  return *registry;
}

ShellPromptChangedList& ChangedCallbacks() {
  static base::NoDestructor<ShellPromptChangedList> callbacks;
  return *callbacks;
}

// The pan-tilt-zoom request covers the camera: a camera request beside one
// is not shown.
std::vector<PermissionRequest*> VisibleRequests(
    const std::vector<PermissionRequest*>& requests) {
  // The whole group is scanned first because the camera request may stand before the pan-tilt-zoom
  // one. {camera, pan-tilt-zoom, microphone} gives {pan-tilt-zoom, microphone}, with the order
  // kept.
  const bool has_ptz = std::any_of(
      requests.begin(), requests.end(), [](PermissionRequest* request) {
        return request->request_type() == RequestType::kCameraPanTiltZoom;
      });
  std::vector<PermissionRequest*> visible;
  for (PermissionRequest* request : requests) {
    if (!(has_ptz && request->request_type() == RequestType::kCameraStream)) {
      visible.push_back(request);
    }
  }
  return visible;
}

// Shows the current request again with the normal prompt once the platform
// still wants its quiet one: shell windows never show the quiet prompt.
void ShowNormalPrompt(
    base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate) {
  // The delegate may be gone, or the request answered, between posting and running, so both are
  // checked again here.
  if (delegate && delegate->ShouldCurrentRequestUseQuietUI()) {
    delegate->ShowNormalPromptInsteadOfQuiet();
  }
}

}  // namespace

ShellPermissionPromptInfo::ShellPermissionPromptInfo() = default;
ShellPermissionPromptInfo::ShellPermissionPromptInfo(
    const ShellPermissionPromptInfo&) = default;
ShellPermissionPromptInfo& ShellPermissionPromptInfo::operator=(
    const ShellPermissionPromptInfo&) = default;
ShellPermissionPromptInfo::~ShellPermissionPromptInfo() = default;

// static
std::unique_ptr<permissions::PermissionPrompt> ShellPermissionPrompt::Create(
    content::WebContents* web_contents,
    permissions::PermissionPrompt::Delegate* delegate) {
  // Each null below is returned before registration, so a refused tab gets no entry and no notice.
  if (!web_contents || !delegate || delegate->Requests().empty() ||
      !IsOneWindowEnabled() || !ShellWindowOfTab(web_contents)) {
    return nullptr;
  }
  // The panel cannot answer on the browser's own pages.
  if (IsBrowserOwnPage(web_contents->GetVisibleURL())) {
    return nullptr;
  }
  // The platform's protection against abusive sites keeps its quiet prompt.
  std::optional<permissions::QuietUiReason> quiet =
      delegate->ReasonForUsingQuietUi();
  // A request that is quiet without a reason, or for an unprotective one, goes on and is switched
  // to the normal prompt below.
  if (delegate->ShouldCurrentRequestUseQuietUI() && quiet &&
      permissions::IsQuietUiReasonProtective(*quiet)) {
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  std::unique_ptr<ShellPermissionPrompt> prompt(
      new ShellPermissionPrompt(web_contents, delegate));
  Registry().Register(web_contents, prompt.get());
  PostPromptChangeNotice(&ChangedCallbacks(), web_contents);
  if (delegate->ShouldCurrentRequestUseQuietUI()) {
    // Posted because the switch makes the platform replace this prompt with a fresh one, which
    // must not happen before the caller has received it.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ShowNormalPrompt, delegate->GetWeakPtr()));
  }
  return prompt;
}

// Records the window the tab is in now, for UpdateAnchor() to compare with, and blocks fullscreen
// for as long as the prompt lives.
ShellPermissionPrompt::ShellPermissionPrompt(
    content::WebContents* web_contents,
    permissions::PermissionPrompt::Delegate* delegate)
    : web_contents_(web_contents),
      delegate_(delegate->GetWeakPtr()),
      browser_window_(BrowserOfTab(web_contents)),
      fullscreen_block_(BlockFullscreenForPrompt(web_contents)) {}

// web_contents_ is the registry key and the notice's subject, so it must still be set for the
// first two calls. Passing this prompt along with the tab lets another prompt of the same tab keep
// its entry. Resetting the closure runner runs its closure, which ends the fullscreen block.
ShellPermissionPrompt::~ShellPermissionPrompt() {
  Registry().Unregister(web_contents_, this);
  PostPromptChangeNotice(&ChangedCallbacks(), web_contents_);
  fullscreen_block_.reset();
  browser_window_ = nullptr;
  delegate_ = nullptr;
  web_contents_ = nullptr;
}

// static
permissions::PermissionPrompt::Delegate* ShellPermissionPrompt::LiveDelegate(
    content::WebContents* web_contents) {
  ShellPermissionPrompt* prompt = Registry().Find(web_contents);
  // The prompt holds its delegate weakly and can outlive it; such a prompt counts as none.
  if (!prompt || !prompt->delegate_ || prompt->delegate_->Requests().empty()) {
    return nullptr;
  }
  return prompt->delegate_.get();
}

// static
std::optional<ShellPermissionPromptInfo> ShellPermissionPrompt::GetInfo(
    content::WebContents* web_contents) {
  permissions::PermissionPrompt::Delegate* delegate =
      LiveDelegate(web_contents);
  if (!delegate) {
    return std::nullopt;
  }
  const std::vector<PermissionRequest*>& requests = delegate->Requests();
  ShellPermissionPromptInfo info;
  info.title = FormatPromptString(
      PromptString::kPromptTitle,
      {PromptOriginName(web_contents, delegate->GetRequestingOrigin())});
  const std::vector<PermissionRequest*> visible = VisibleRequests(requests);
  for (PermissionRequest* request : visible) {
    info.lines.push_back(request->GetMessageTextFragment());
  }
  // Counts visible requests, not all of them: camera with pan-tilt-zoom is a single request here
  // and keeps its type and its own labels.
  PermissionRequest* single = visible.size() == 1 ? visible.front() : nullptr;
  if (single) {
    info.type = single->GetContentSettingsType();
  }
  // Asks about the full group, as Answer() does, so the "this time" label is offered just when
  // that answer is taken. Otherwise allow_once_text stays empty and a request's own labels are not
  // used.
  if (!RequestsAllowOneTime(requests)) {
    info.allow_text = GetPromptString(PromptString::kAllow);
    info.deny_text = GetPromptString(PromptString::kBlock);
    return info;
  }
  info.allow_text = single && single->GetAllowAlwaysText()
                        ? *single->GetAllowAlwaysText()
                        : GetPromptString(PromptString::kAllowEveryVisit);
  info.allow_once_text = GetPromptString(PromptString::kAllowThisTime);
  info.deny_text = single && single->GetBlockText()
                       ? *single->GetBlockText()
                       : GetPromptString(PromptString::kNeverAllow);
  return info;
}

// static
bool ShellPermissionPrompt::Answer(content::WebContents* web_contents,
                                   int answer) {
  permissions::PermissionPrompt::Delegate* delegate =
      LiveDelegate(web_contents);
  if (!delegate) {
    return false;
  }
  // The delegate may destroy the prompt while it answers: nothing of the
  // prompt is used after the call.
  switch (answer) {
    case kAllow:
      delegate->Accept({});
      return true;
    case kAllowThisTime:
      // A caller can send this answer even when GetInfo() gave no label for it; the request then
      // stays pending.
      if (!RequestsAllowOneTime(delegate->Requests())) {
        return false;
      }
      delegate->AcceptThisTime({});
      return true;
    case kDeny:
      delegate->Deny({});
      return true;
    default:
      return false;
  }
}

// static
base::CallbackListSubscription ShellPermissionPrompt::AddChangedCallback(
    base::RepeatingCallback<void(content::WebContents*)> callback) {
  return ChangedCallbacks().Add(std::move(callback));
}

bool ShellPermissionPrompt::UpdateAnchor() {
  // False once the tab sits in another window than at construction. The request manager then makes
  // a new prompt, which records the new window.
  return BrowserOfTab(web_contents_) == browser_window_;
}

permissions::PermissionPrompt::TabSwitchingBehavior
ShellPermissionPrompt::GetTabSwitchingBehavior() {
  // Leaving the tab ends this object and its registry entry, while the request waits for a later
  // prompt.
  return kDestroyPromptButKeepRequestPending;
}

permissions::PermissionPromptDisposition
ShellPermissionPrompt::GetPromptDisposition() const {
  return permissions::PermissionPromptDisposition::kAnchoredBubble;
}

bool ShellPermissionPrompt::IsAskPrompt() const {
  return true;
}

std::optional<gfx::Rect> ShellPermissionPrompt::GetViewBoundsInScreen() const {
  return std::nullopt;
}

std::vector<int> ShellPermissionPrompt::GetPromptVariants() const {
  return {};
}

std::optional<permissions::PermissionPromptPosition>
ShellPermissionPrompt::GetPromptPosition() const {
  return std::nullopt;
}

}  // namespace halvex
