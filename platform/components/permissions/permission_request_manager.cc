/*
 * Takes a tab's permission requests from queue to decision. AddRequests queues a group,
 * ShowNextGroup makes the front one current, and CreatePrompt gets a view for it from the factory
 * or falls back to the platform prompt. The view answers through the delegate methods, which pass
 * a decision function to Finish; that clears the current state, decides and records each request,
 * and shows the next group. One-time grants are remembered on the way and ended when the tab
 * commits another origin or is destroyed.
 */
#include "components/permissions/permission_request_manager.h"

#include <utility>

#include "base/no_destructor.h"
#include "components/permissions/permissions_client.h"

namespace permissions {
namespace {

// One factory serves all tabs. It is built on first use and not destroyed at exit.
PermissionRequestManager::PromptFactory& Factory() {
  static base::NoDestructor<PermissionRequestManager::PromptFactory> factory;
  return *factory;
}

}  // namespace

PlatformPermissionPrompt::PlatformPermissionPrompt(
    PermissionPromptDisposition disposition)
    : disposition_(disposition) {}

PlatformPermissionPrompt::~PlatformPermissionPrompt() = default;

// True means the prompt still fits after a move, so the manager's UpdateAnchor leaves it in place.
bool PlatformPermissionPrompt::UpdateAnchor() {
  return true;
}

PermissionPrompt::TabSwitchingBehavior
PlatformPermissionPrompt::GetTabSwitchingBehavior() {
  return kDestroyPromptAndIgnoreRequest;
}

PermissionPromptDisposition PlatformPermissionPrompt::GetPromptDisposition()
    const {
  return disposition_;
}

bool PlatformPermissionPrompt::IsAskPrompt() const {
  return true;
}

std::optional<gfx::Rect> PlatformPermissionPrompt::GetViewBoundsInScreen()
    const {
  return std::nullopt;
}

std::vector<int> PlatformPermissionPrompt::GetPromptVariants() const {
  return {};
}

std::optional<PermissionPromptPosition>
PlatformPermissionPrompt::GetPromptPosition() const {
  return std::nullopt;
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(PermissionRequestManager);

// There is no default case, so the compiler can warn when a new reason is not sorted into either
// list.
bool IsQuietUiReasonProtective(QuietUiReason reason) {
  switch (reason) {
    case QuietUiReason::kTriggeredDueToAbusiveRequests:
    case QuietUiReason::kTriggeredDueToAbusiveContent:
    case QuietUiReason::kTriggeredDueToDisruptiveBehavior:
      return true;
    case QuietUiReason::kEnabledInPrefs:
    case QuietUiReason::kTriggeredByCrowdDeny:
    case QuietUiReason::kServicePredictedVeryUnlikelyGrant:
      return false;
  }
  return false;
}

// A group can be moved but not copied, because it owns its requests through unique_ptr. The
// declared destructor would suppress the implicit moves, hence the explicit defaults.
PermissionRequestManager::Group::Group() = default;
PermissionRequestManager::Group::Group(Group&&) = default;
PermissionRequestManager::Group& PermissionRequestManager::Group::operator=(
    Group&&) = default;
PermissionRequestManager::Group::~Group() = default;

// static
void PermissionRequestManager::SetPromptFactory(PromptFactory factory) {
  // Affects only prompts created from now on; a prompt already on show stays.
  Factory() = std::move(factory);
}

PermissionRequestManager::PermissionRequestManager(
    content::WebContents* contents)
    : content::WebContentsObserver(contents),
      content::WebContentsUserData<PermissionRequestManager>(*contents) {}

// Requests still pending hear a cancellation instead of vanishing with their callbacks unrun.
PermissionRequestManager::~PermissionRequestManager() {
  CancelAll();
}

void PermissionRequestManager::AddRequests(
    std::vector<std::unique_ptr<PermissionRequest>> requests,
    std::optional<QuietUiReason> quiet) {
  // An empty group must not enter the queue: an empty current_.requests is the sign that no group
  // is being shown.
  if (requests.empty() || !web_contents()) {
    return;
  }
  Group group;
  group.requests = std::move(requests);
  group.quiet = quiet;
  queued_.push_back(std::move(group));
  // While another group is current the new one just waits; Finish brings it up later.
  if (current_.requests.empty()) {
    ShowNextGroup();
  }
}

void PermissionRequestManager::AddRequest(
    std::unique_ptr<PermissionRequest> request,
    std::optional<QuietUiReason> quiet) {
  std::vector<std::unique_ptr<PermissionRequest>> requests;
  requests.push_back(std::move(request));
  AddRequests(std::move(requests), quiet);
}

void PermissionRequestManager::UpdateAnchor() {
  if (view_ && !view_->UpdateAnchor()) {
    // The same requests stay current and undecided, and only their view is replaced.
    view_.reset();
    CreatePrompt();
  }
}

void PermissionRequestManager::ShowNextGroup() {
  if (queued_.empty()) {
    return;
  }
  current_ = std::move(queued_.front());
  queued_.pop_front();
  // These raw pointers mirror the requests that current_ owns, in the same order, and are valid
  // only as long as that group is.
  current_requests_.clear();
  bool embedded = false;
  for (const auto& request : current_.requests) {
    current_requests_.push_back(request.get());
    // One request from a permission element is enough to give the whole group the embedded flow.
    embedded |= request->IsEmbeddedPermissionElementInitiated();
  }
  // The model must be in place before CreatePrompt, since the factory receives this delegate and
  // can ask it for the model.
  flow_model_.reset();
  if (embedded) {
    flow_model_ = std::make_unique<EmbeddedPermissionPromptFlowModel>();
    flow_model_->set_prompt_variant(DetermineEmbeddedVariant());
  }
  CreatePrompt();
}

// Callers make sure view_ is empty first. With no factory set, a leftover view would otherwise be
// kept and no new prompt made.
void PermissionRequestManager::CreatePrompt() {
  ++prompts_created_;
  if (Factory()) {
    view_ = Factory().Run(web_contents(), this);
  }
  if (!view_) {
    view_ = std::make_unique<PlatformPermissionPrompt>(
        ShouldCurrentRequestUseQuietUI()
            ? PermissionPromptDisposition::kLocationBarLeftQuietChip
            : PermissionPromptDisposition::kAnchoredBubble);
  }
  // Checked by type rather than by which branch ran, so a platform prompt returned by the factory
  // counts too.
  showing_platform_prompt_ =
      dynamic_cast<PlatformPermissionPrompt*>(view_.get()) != nullptr;
  for (Observer& observer : observers_) {
    observer.OnPromptAdded();
  }
}

void PermissionRequestManager::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void PermissionRequestManager::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

// Gathers the site setting, the administrator's hand and the system state of each current request,
// and lets the flow model choose the variant from them all.
EmbeddedPermissionPromptFlowModel::Variant
PermissionRequestManager::DetermineEmbeddedVariant() {
  PermissionsClient* client = PermissionsClient::Get();
  std::vector<EmbeddedPermissionPromptFlowModel::Inputs> inputs;
  for (PermissionRequest* request : current_requests_) {
    std::optional<ContentSettingsType> type = request->GetContentSettingsType();
    // Kinds without a content setting, such as pointer lock, have nothing to look up and do not
    // influence the variant.
    if (!type) {
      continue;
    }
    EmbeddedPermissionPromptFlowModel::Inputs input;
    input.setting =
        client->GetSetting(web_contents(), request->requesting_origin(), *type);
    input.managed =
        client->IsManaged(web_contents(), request->requesting_origin(), *type);
    input.system_denied = client->IsSystemDenied(*type);
    input.system_can_prompt = client->CanSystemPrompt(*type);
    inputs.push_back(input);
  }
  return EmbeddedPermissionPromptFlowModel::DetermineVariant(inputs);
}

const std::vector<PermissionRequest*>& PermissionRequestManager::Requests() {
  return current_requests_;
}

// The first request speaks for the group; with no current group the result is an empty GURL.
GURL PermissionRequestManager::GetRequestingOrigin() const {
  return current_requests_.empty()
             ? GURL()
             : current_requests_.front()->requesting_origin();
}

void PermissionRequestManager::Accept(PromptOptions) {
  Finish([](PermissionRequest* request) { request->PermissionGranted(false); });
}

void PermissionRequestManager::AcceptThisTime(PromptOptions) {
  Finish([](PermissionRequest* request) { request->PermissionGranted(true); });
}

void PermissionRequestManager::Deny(PromptOptions) {
  Finish([](PermissionRequest* request) { request->PermissionDenied(); });
}

void PermissionRequestManager::Dismiss(PromptOptions) {
  Finish([](PermissionRequest* request) { request->Cancelled(); });
}

bool PermissionRequestManager::ShouldCurrentRequestUseQuietUI() const {
  // The reason doubles as the flag: a group is quiet exactly when it has one.
  return current_.quiet.has_value();
}

std::optional<QuietUiReason> PermissionRequestManager::ReasonForUsingQuietUi()
    const {
  return current_.quiet;
}

void PermissionRequestManager::ShowNormalPromptInsteadOfQuiet() {
  if (!current_.quiet) {
    return;
  }
  // Must precede CreatePrompt, which reads the reason to pick the quiet chip or the bubble. Queued
  // groups keep their own reasons.
  current_.quiet.reset();
  view_.reset();
  CreatePrompt();
}

EmbeddedPermissionPromptFlowModel*
PermissionRequestManager::GetEmbeddedFlowModel() {
  return flow_model_.get();
}

void PermissionRequestManager::ReevaluateEmbeddedPromptFlow() {
  if (!flow_model_) {
    return;
  }
  EmbeddedPermissionPromptFlowModel::Variant variant =
      DetermineEmbeddedVariant();
  view_.reset();
  if (variant == EmbeddedPermissionPromptFlowModel::Variant::kUninitialized) {
    // Cancelling yields the DEFAULT setting, which RecordDecision ignores, so the site's stored
    // setting is not touched.
    Finish([](PermissionRequest* request) { request->Cancelled(); });
    // Finish has dropped the flow model and may have shown another group, so the code below must
    // not run.
    return;
  }
  flow_model_->set_prompt_variant(variant);
  CreatePrompt();
}

base::WeakPtr<PermissionPrompt::Delegate>
PermissionRequestManager::GetWeakPtr() {
  // The pointer turns null when the manager is destroyed, so a holder can outlive it.
  return weak_factory_.GetWeakPtr();
}

void PermissionRequestManager::DidFinishNavigation(content::NavigationHandle*) {
  CancelAll();
  // One-time grants end when the page leaves their site.
  const GURL origin =
      web_contents()->GetLastCommittedURL().DeprecatedGetOriginAsURL();
  // The comparison covers the whole GURL, so a grant survives only if its requesting origin was
  // stored without a path. Moving between two pages of that origin keeps it.
  EndOneTimeGrants(
      [&origin](const GURL& granted) { return granted != origin; });
}

// The tab can still be reached through web_contents() here, which the client calls need; the
// destructor may run too late for that.
void PermissionRequestManager::WebContentsDestroyed() {
  CancelAll();
  EndOneTimeGrants([](const GURL&) { return true; });
}

// Call it after the request is decided. Only ALLOW and BLOCK reach the client; a dismissal leaves
// no trace.
void PermissionRequestManager::RecordDecision(
    const PermissionRequest& request) {
  std::optional<ContentSettingsType> type = request.GetContentSettingsType();
  if (!type || !request.decision() || !web_contents()) {
    return;
  }
  const auto [setting, one_time] = *request.decision();
  if (setting != CONTENT_SETTING_ALLOW && setting != CONTENT_SETTING_BLOCK) {
    return;
  }
  PermissionsClient::Get()->RecordDecision(
      web_contents(), request.requesting_origin(), *type, setting, one_time);
  if (setting == CONTENT_SETTING_ALLOW && one_time) {
    one_time_grants_.emplace_back(request.requesting_origin(), *type);
  }
}

// With grants for origins A and B and a page now on B, the client is told about A, and B alone
// moves to the kept list.
void PermissionRequestManager::EndOneTimeGrants(
    const std::function<bool(const GURL&)>& ends) {
  std::vector<std::pair<GURL, ContentSettingsType>> kept;
  for (const auto& [origin, type] : one_time_grants_) {
    if (ends(origin)) {
      PermissionsClient::Get()->EndOneTimeGrant(web_contents(), origin, type);
    } else {
      kept.emplace_back(origin, type);
    }
  }
  one_time_grants_ = std::move(kept);
}

void PermissionRequestManager::Finish(void (*decide)(PermissionRequest*)) {
  // The prompt goes first, so that nothing sees it with decided requests.
  const bool had_prompt = view_ != nullptr;
  view_.reset();
  if (had_prompt) {
    for (Observer& observer : observers_) {
      observer.OnPromptRemoved();
    }
  }
  // The local group keeps the requests alive through the loop below, while the members already
  // describe no group.
  Group finished = std::move(current_);
  // Moving from an optional leaves it engaged, so without this reset the old quiet reason would
  // linger.
  current_ = Group();
  current_requests_.clear();
  flow_model_.reset();
  for (const auto& request : finished.requests) {
    decide(request.get());
    RecordDecision(*request);
  }
  ShowNextGroup();
}

// The queue is emptied before Finish runs, because Finish ends by showing the next queued group,
// which would put up a prompt that is about to be cancelled.
void PermissionRequestManager::CancelAll() {
  std::deque<Group> queued = std::move(queued_);
  queued_.clear();
  for (const Group& group : queued) {
    for (const auto& request : group.requests) {
      request->Cancelled();
    }
  }
  if (!current_.requests.empty() || view_) {
    Finish([](PermissionRequest* request) { request->Cancelled(); });
  }
}

}  // namespace permissions
