/*
 * Turns a page's permission-element request into a card and carries the user's answer back to the
 * permission delegate. Create accepts a tab's request, registers it under its web contents and
 * posts a change notice; GetCard and Answer later find it there again, one to build texts and
 * buttons from the flow model's current variant, the other to turn a button code into a delegate
 * call. The request never edits a card itself. When a system permission settles, it asks the
 * delegate to re-evaluate the flow, which may replace this request with a new one, so callers
 * fetch the card afresh after a notice.
 */
#include "halvex/browser/window/shell_page_request.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/no_destructor.h"
#include "base/time/time.h"
#include "chrome/browser/permissions/system/system_permission_settings.h"
#include "components/permissions/embedded_permission_prompt_flow_model.h"
#include "components/permissions/permission_prompt_strings.h"
#include "components/permissions/permission_request.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_prompt_support.h"

namespace halvex {
namespace {

using permissions::FormatPromptString;
using permissions::GetPromptString;
using permissions::PermissionRequest;
using permissions::PromptString;
using Variant = permissions::EmbeddedPermissionPromptFlowModel::Variant;
using DelegateAction =
    permissions::EmbeddedPermissionPromptFlowModel::DelegateAction;

constexpr char16_t kApplicationName[] = u"Halvex";

// Built on first use and never destroyed, so a request that goes away late in shutdown can still
// unregister itself.
ShellPromptRegistry<ShellPageRequest>& Registry() {
  static base::NoDestructor<ShellPromptRegistry<ShellPageRequest>> registry;
  return *registry;
}

// The address of this list is handed to posted notices, so the list has to outlive them; it is
// never destroyed for that reason.
ShellPromptChangedList& ChangedCallbacks() {
  static base::NoDestructor<ShellPromptChangedList> callbacks;
  return *callbacks;
}

#if defined(HALVEX_PAGE_REQUEST_VARIANT_FOR_TESTING)
// Test builds only: the state that the environment forces by its name; none
// for an unset variable or any other value.
std::optional<int> ForcedState() {
  // The variable is read on each call, so a test can change it between two GetCard calls on the
  // same request.
  const char* value =
      std::getenv(ShellPageRequest::kVariantEnvironmentVariable);
  if (!value) {
    return std::nullopt;
  }
  static constexpr std::pair<std::string_view, Variant> kNames[] = {
      {"adminok", Variant::kAdministratorGranted},
      {"granted", Variant::kPreviouslyGranted},
      {"oswait", Variant::kOsPrompt},
      {"ask", Variant::kAsk},
      {"denied", Variant::kPreviouslyDenied},
      {"ossettings", Variant::kOsSystemSettings},
      {"adminno", Variant::kAdministratorDenied},
  };
  for (const auto& [name, variant] : kNames) {
    // Compares the whole text with its case, so "ask" matches while "Ask" or "ossettings " with a
    // trailing space falls through to no forced state.
    if (name == value) {
      LOG(INFO) << ShellPageRequest::kVariantEnvironmentVariable
                << " forces the page request card to \"" << name << "\"";
      return static_cast<int>(variant);
    }
  }
  return std::nullopt;
}
#endif

// Collects the content setting types in request order. A request without one is left out, so the
// result can be shorter than the request list and even empty.
std::vector<ContentSettingsType> RequestTypes(
    const std::vector<PermissionRequest*>& requests) {
  std::vector<ContentSettingsType> types;
  for (PermissionRequest* request : requests) {
    if (std::optional<ContentSettingsType> type =
            request->GetContentSettingsType()) {
      types.push_back(*type);
    }
  }
  return types;
}

ShellPageRequestCard::Button MakeButton(std::u16string label,
                                        int action,
                                        bool primary,
                                        bool outline) {
  ShellPageRequestCard::Button button;
  button.label = std::move(label);
  button.action = action;
  button.primary = primary;
  button.outline = outline;
  return button;
}

}  // namespace

// The declared copy operations and destructor keep the compiler from adding move operations, so
// moving a card copies its strings and vectors.
ShellPageRequestCard::ShellPageRequestCard() = default;
ShellPageRequestCard::ShellPageRequestCard(const ShellPageRequestCard&) =
    default;
ShellPageRequestCard& ShellPageRequestCard::operator=(
    const ShellPageRequestCard&) = default;
ShellPageRequestCard::~ShellPageRequestCard() = default;

// static
std::unique_ptr<permissions::PermissionPrompt> ShellPageRequest::Create(
    content::WebContents* web_contents,
    permissions::PermissionPrompt::Delegate* delegate) {
  // A null result means this card does not take the request, and the platform's own prompt can
  // show instead. The checks run before anything is built, so a refused request leaves no
  // registration, notice or fullscreen block behind.
  if (!web_contents || !delegate || delegate->Requests().empty()) {
    return nullptr;
  }
  permissions::EmbeddedPermissionPromptFlowModel* flow_model =
      delegate->GetEmbeddedFlowModel();
  // An uninitialized variant has no card state: GetCard would return nothing for it, and the user
  // would have nothing to answer.
  if (!flow_model || flow_model->prompt_variant() == Variant::kUninitialized ||
      !IsOneWindowEnabled()) {
    return nullptr;
  }
  // The card is drawn in the shell window's site information panel, so a window that cannot show
  // that panel, or a page of the browser itself, is refused.
  ShellBrowserWindow* window = ShellWindowOfTab(web_contents);
  if (!window || !window->CanShowSiteInfo() ||
      IsBrowserOwnPage(web_contents->GetVisibleURL())) {
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<ShellPageRequest> request(
      new ShellPageRequest(web_contents, delegate));
  const Variant variant = flow_model->prompt_variant();
  if (variant == Variant::kOsSystemSettings) {
    flow_model->SetSystemSettingsShownTime(base::TimeTicks::Now());
  }
  // Of the variants, only this one makes the system show its own dialog; the shown time is noted
  // before the system is asked.
  if (variant == Variant::kOsPrompt) {
    flow_model->SetOsPromptShownTime(base::TimeTicks::Now());
    request->AskSystem();
  }
  flow_model->RecordPromptShown(variant);
  // Registered before the notice is posted, so a listener that reacts by calling GetCard finds the
  // request.
  Registry().Register(web_contents, request.get());
  PostPromptChangeNotice(&ChangedCallbacks(), web_contents);
  return request;
}

// Takes the fullscreen block at once and holds it until destruction. The delegate is kept as a
// weak pointer because it can go away first, while the Browser is remembered only to be compared
// in UpdateAnchor.
ShellPageRequest::ShellPageRequest(
    content::WebContents* web_contents,
    permissions::PermissionPrompt::Delegate* delegate)
    : web_contents_(web_contents),
      delegate_(delegate->GetWeakPtr()),
      flow_model_(delegate->GetEmbeddedFlowModel()),
      browser_window_(BrowserOfTab(web_contents)),
      fullscreen_block_(BlockFullscreenForPrompt(web_contents)) {}

// Unregisters before posting the notice, so listeners no longer find this request. Both calls need
// web_contents_ as their key and therefore come before it is cleared.
ShellPageRequest::~ShellPageRequest() {
  Registry().Unregister(web_contents_, this);
  PostPromptChangeNotice(&ChangedCallbacks(), web_contents_);
  // System answers still on their way are bound to weak pointers and are dropped from here on.
  weak_factory_.InvalidateWeakPtrs();
  // Resetting the runner runs its closure, which lifts the fullscreen block.
  fullscreen_block_.reset();
  flow_model_ = nullptr;
  browser_window_ = nullptr;
  delegate_ = nullptr;
  web_contents_ = nullptr;
}

// static
ShellPageRequest* ShellPageRequest::LiveRequest(
    content::WebContents* web_contents) {
  ShellPageRequest* request = Registry().Find(web_contents);
  if (!request || !request->delegate_ ||
      request->delegate_->Requests().empty()) {
    return nullptr;
  }
  return request;
}

int ShellPageRequest::state() const {
  return flow_model_ ? static_cast<int>(flow_model_->prompt_variant()) : 0;
}

// Asks the system for each kind on its own and tells each callback which other kind belongs to the
// same request. With camera and microphone, index 0 gets types[1] and index 1 gets types[0]; a
// single kind gets -1, meaning there is no other to wait for.
void ShellPageRequest::AskSystem() {
  const std::vector<ContentSettingsType> types =
      RequestTypes(delegate_->Requests());
  for (size_t i = 0; i < types.size(); ++i) {
    const int other = types.size() == 2 ? static_cast<int>(types[1 - i]) : -1;
    system_permission_settings::Request(
        types[i], base::BindOnce(&ShellPageRequest::OnSystemAnswered,
                                 weak_factory_.GetWeakPtr(), types[i], other));
  }
}

void ShellPageRequest::OnSystemAnswered(ContentSettingsType type,
                                        int other_type) {
  // Both kinds of a camera and microphone request are decided before the
  // card changes.
  if (system_permission_settings::CanPrompt(type)) {
    return;
  }
  if (other_type != -1 && system_permission_settings::CanPrompt(
                              static_cast<ContentSettingsType>(other_type))) {
    return;
  }
  if (delegate_) {
    delegate_->ReevaluateEmbeddedPromptFlow();
  }
}

// Rechecks the system permission when the window becomes active while the card is sending the user
// to the system's settings. The widget is not looked at, only the active flag.
void ShellPageRequest::OnWidgetActivationChanged(views::Widget*, bool active) {
  if (!active || !delegate_ ||
      state() != static_cast<int>(Variant::kOsSystemSettings)) {
    return;
  }
  const std::vector<ContentSettingsType> types =
      RequestTypes(delegate_->Requests());
  if (types.empty()) {
    return;
  }
  // Gathers one answer per kind, then goes on with all of them.
  struct Barrier : base::RefCounted<Barrier> {
    size_t missing = 0;
    std::vector<bool> denied;
    base::WeakPtr<ShellPageRequest> request;

   private:
    friend class base::RefCounted<Barrier>;
    ~Barrier() = default;
  };
  scoped_refptr<Barrier> barrier = base::MakeRefCounted<Barrier>();
  // Set to the full count before the first check starts, so an answer that arrives at once cannot
  // bring it to zero while others are still to be asked. Two kinds count 2, 1, 0, and only the
  // last answer goes on.
  barrier->missing = types.size();
  // The barrier is kept alive by the callbacks, not by the request, so it may outlast the request
  // and holds only a weak pointer to it.
  barrier->request = weak_factory_.GetWeakPtr();
  for (ContentSettingsType type : types) {
    system_permission_settings::IsDeniedAsync(
        type, base::BindOnce(
                  [](scoped_refptr<Barrier> barrier, bool denied) {
                    barrier->denied.push_back(denied);
                    if (--barrier->missing == 0 && barrier->request) {
                      barrier->request->OnDenialChecked(barrier->denied);
                    }
                  },
                  barrier));
  }
}

void ShellPageRequest::OnDenialChecked(std::vector<bool> denied) {
  // The checks answer later, so the delegate and the state are looked at again; the flow may have
  // left the settings state in the meantime.
  if (!delegate_ || state() != static_cast<int>(Variant::kOsSystemSettings)) {
    return;
  }
  // A single denied kind keeps the card as it is. Camera allowed and microphone denied gives
  // {false, true} and returns here, leaving the user to finish in the settings.
  for (bool is_denied : denied) {
    if (is_denied) {
      return;
    }
  }
  flow_model_->PrecalculateVariantsForMetrics();
  delegate_->ReevaluateEmbeddedPromptFlow();
}

// static
std::optional<ShellPageRequestCard> ShellPageRequest::GetCard(
    content::WebContents* web_contents) {
  ShellPageRequest* request = LiveRequest(web_contents);
  if (!request) {
    return std::nullopt;
  }
  permissions::PermissionPrompt::Delegate* delegate = request->delegate_.get();
  const std::vector<PermissionRequest*>& requests = delegate->Requests();
  ShellPageRequestCard card;
  card.origin = PromptOriginName(web_contents, delegate->GetRequestingOrigin());
  // The type is set only for a single request. A camera and microphone pair leaves it empty, and
  // the panel then falls back to its general icon.
  if (requests.size() == 1) {
    card.type = requests.front()->GetContentSettingsType();
  }
  const std::u16string permission_name =
      requests.size() == 2 ? GetPromptString(PromptString::kCameraAndMicrophone)
                           : requests.front()->GetPermissionNameTextFragment();
#if defined(HALVEX_PAGE_REQUEST_VARIANT_FOR_TESTING)
  // The forced state changes only what this card shows. state(), IsAskPrompt and the answers keep
  // using the flow model's real variant.
  const int state = ForcedState().value_or(request->state());
#else
  const int state = request->state();
#endif
  switch (static_cast<Variant>(state)) {
    case Variant::kAsk: {
      card.title =
          FormatPromptString(PromptString::kPromptTitle, {card.origin});
      for (PermissionRequest* permission : requests) {
        card.lines.push_back(permission->GetMessageTextFragment());
      }
      // When a one-time grant is possible it comes first and is the primary button, and the
      // lasting grant follows in plain style. Without it, the lasting grant is the only button and
      // becomes primary.
      const bool one_time = RequestsAllowOneTime(requests);
      if (one_time) {
        card.buttons.push_back(
            MakeButton(GetPromptString(PromptString::kAllowThisTime),
                       kAllowThisTime, true, false));
      }
      std::u16string allow_label;
      // A single request may bring its own wording for the lasting grant, which wins over the
      // general labels.
      if (requests.size() == 1 && requests.front()->GetAllowAlwaysText()) {
        allow_label = *requests.front()->GetAllowAlwaysText();
      } else {
        allow_label = GetPromptString(one_time ? PromptString::kAllowEveryVisit
                                               : PromptString::kAllow);
      }
      card.buttons.push_back(
          MakeButton(std::move(allow_label), kAllow, !one_time, false));
      break;
    }
    case Variant::kPreviouslyGranted:
      card.title = FormatPromptString(PromptString::kPreviouslyGrantedTitle,
                                      {permission_name});
      card.granted = true;
      // Continuing answers with a dismissal, since the grant already exists and nothing has to be
      // stored; only stopping sends a denial.
      card.buttons.push_back(
          MakeButton(GetPromptString(PromptString::kContinueAllowing), kDismiss,
                     true, false));
      card.buttons.push_back(MakeButton(
          GetPromptString(PromptString::kStopAllowing), kDeny, false, true));
      break;
    case Variant::kPreviouslyDenied:
      card.title = FormatPromptString(PromptString::kPreviouslyDeniedTitle,
                                      {permission_name});
      card.buttons.push_back(
          MakeButton(GetPromptString(PromptString::kAllowThisTime),
                     kAllowThisTime, true, false));
      // Keeping the block is likewise a dismissal, which leaves the stored setting alone.
      card.buttons.push_back(
          MakeButton(GetPromptString(PromptString::kContinueNotAllowing),
                     kDismiss, false, true));
      break;
    case Variant::kAdministratorGranted:
    case Variant::kAdministratorDenied:
      // Both administrator states share this branch and differ only in the title. It is chosen by
      // the local state, so a forced state gets the matching title too.
      card.title = FormatPromptString(
          state == static_cast<int>(Variant::kAdministratorGranted)
              ? PromptString::kAdministratorGrantedTitle
              : PromptString::kAdministratorDeniedTitle,
          {permission_name});
      card.lines.push_back(
          PickUiText(u"这项设置由你的组织管理，不能在这里更改。",
                     u"Your organization manages this setting; it can't be "
                     u"changed here."));
      card.managed = true;
      // The only button dismisses, because the user cannot change a managed setting from here.
      card.buttons.push_back(MakeButton(
          GetPromptString(PromptString::kAcknowledge), kDismiss, false, false));
      break;
    case Variant::kOsSystemSettings:
      // The placeholders of this title take the permission first and the application second; the
      // system prompt's title below takes them the other way round.
      card.title = FormatPromptString(PromptString::kSystemSettingsTitle,
                                      {permission_name, kApplicationName});
      card.lines.push_back(PickUiText(
          u"在系统设置里打开后，回到这里就可以继续。",
          u"Turn it on in the system's settings, then come back here to "
          u"continue."));
      card.system_settings = true;
      card.buttons.push_back(MakeButton(
          PickUiText(u"打开 macOS 系统设置", u"Open macOS System Settings"),
          kOpenSystemSettings, true, false));
      break;
    case Variant::kOsPrompt:
      card.title = FormatPromptString(PromptString::kOsPromptTitle,
                                      {kApplicationName, permission_name});
      card.lines.push_back(
          PickUiText(u"请在系统弹出的对话框里选择。",
                     u"Choose in the dialog the system shows."));
      // This state has no buttons: the choice is made in the system's dialog, and the busy text
      // stands in their place until OnSystemAnswered moves the flow on.
      card.busy_text = PickUiText(u"等待系统授权…", u"Waiting for the system…");
      break;
    case Variant::kUninitialized:
    default:
      return std::nullopt;
  }
  return card;
}

// static
bool ShellPageRequest::Answer(content::WebContents* web_contents, int answer) {
  ShellPageRequest* request = LiveRequest(web_contents);
  if (!request || answer < kAllow || answer > kClosed) {
    return false;
  }
  // The delegate may destroy the request while it answers: nothing of it is
  // used after the call.
  base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate =
      request->delegate_;
  permissions::EmbeddedPermissionPromptFlowModel* flow = request->flow_model_;
  switch (answer) {
    case kAllow:
      flow->PrecalculateVariantsForMetrics();
      flow->RecordElementAnchoredBubbleAction(DelegateAction::kAllow);
      delegate->Accept({});
      break;
    case kAllowThisTime:
      flow->PrecalculateVariantsForMetrics();
      flow->RecordElementAnchoredBubbleAction(DelegateAction::kAllowThisTime);
      delegate->AcceptThisTime({});
      break;
    case kDismiss:
      flow->RecordElementAnchoredBubbleAction(DelegateAction::kDismiss);
      delegate->Dismiss({});
      break;
    case kDeny:
      flow->PrecalculateVariantsForMetrics();
      flow->RecordElementAnchoredBubbleAction(DelegateAction::kDeny);
      delegate->Deny({});
      break;
    case kOpenSystemSettings: {
      flow->RecordOsMetrics(0);
      flow->RecordElementAnchoredBubbleAction(DelegateAction::kSystemSettings);
      // Opens the settings for the first kind the system denies, and only that one. The request
      // stays undecided, so the card remains for the user's return.
      for (ContentSettingsType type : RequestTypes(delegate->Requests())) {
        if (system_permission_settings::IsDenied(type)) {
          system_permission_settings::OpenSystemSettings(web_contents, type);
          return true;
        }
      }
      // No kind is denied any more, for example after the user changed the setting elsewhere, so
      // the flow is worked out again instead of opening the settings.
      flow->PrecalculateVariantsForMetrics();
      delegate->ReevaluateEmbeddedPromptFlow();
      break;
    }
    case kClosed:
      flow->PrecalculateVariantsForMetrics();
      flow->RecordElementPromptDismissed(0);
      flow->RecordOsMetrics(1);
      flow->RecordElementAnchoredBubbleAction(DelegateAction::kClosed);
      // Closing reaches the delegate as a dismissal, just like kDismiss; the two differ only in
      // the metrics recorded.
      delegate->Dismiss({});
      break;
  }
  return true;
}

// static
base::CallbackListSubscription ShellPageRequest::AddChangedCallback(
    base::RepeatingCallback<void(content::WebContents*)> callback) {
  return ChangedCallbacks().Add(std::move(callback));
}

// Becomes false once the tab belongs to another Browser than the one it had when the request was
// created.
bool ShellPageRequest::UpdateAnchor() {
  return BrowserOfTab(web_contents_) == browser_window_;
}

permissions::PermissionPrompt::TabSwitchingBehavior
ShellPageRequest::GetTabSwitchingBehavior() {
  return kKeepPromptAlive;
}

permissions::PermissionPromptDisposition
ShellPageRequest::GetPromptDisposition() const {
  return permissions::PermissionPromptDisposition::kElementAnchoredBubble;
}

bool ShellPageRequest::IsAskPrompt() const {
  return state() == static_cast<int>(Variant::kAsk);
}

std::optional<gfx::Rect> ShellPageRequest::GetViewBoundsInScreen() const {
  return web_contents_->GetContainerBounds();
}

// Reports the flow model's variants as plain numbers, or an empty list without a flow model.
std::vector<int> ShellPageRequest::GetPromptVariants() const {
  std::vector<int> variants;
  if (flow_model_) {
    for (Variant variant : flow_model_->prompt_variants()) {
      variants.push_back(static_cast<int>(variant));
    }
  }
  return variants;
}

std::optional<permissions::PermissionPromptPosition>
ShellPageRequest::GetPromptPosition() const {
  return permissions::PermissionPromptPosition::kOnWindow;
}

}  // namespace halvex
