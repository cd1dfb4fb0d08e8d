// A tab's permission requests: it queues them, shows one group at a time
// through a prompt that it gets from the prompt factory and owns, and
// carries the prompt's answer to the requests. A navigation or the tab's
// end cancels what is pending.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_MANAGER_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_MANAGER_H_

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "components/permissions/embedded_permission_prompt_flow_model.h"
#include "components/permissions/permission_prompt.h"
#include "components/permissions/permission_request.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace permissions {

class PermissionRequestManager
    : public content::WebContentsObserver,
      public content::WebContentsUserData<PermissionRequestManager>,
      public PermissionPrompt::Delegate {
 public:
  // Hears when the tab's prompt is shown and when it goes.
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnPromptAdded() {}
    virtual void OnPromptRemoved() {}
  };

  // Makes the prompt of a tab's current requests; null when the factory
  // has none, and the platform's own prompt is shown.
  using PromptFactory = base::RepeatingCallback<std::unique_ptr<
      PermissionPrompt>(content::WebContents*, PermissionPrompt::Delegate*)>;

  // The browser's prompt factory for every tab (a null callback removes it).
  static void SetPromptFactory(PromptFactory factory);

  ~PermissionRequestManager() override;

  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // Queues |requests| as one group (camera and microphone of one page go
  // together); |quiet| asks for the quiet prompt and says why.
  void AddRequests(std::vector<std::unique_ptr<PermissionRequest>> requests,
                   std::optional<QuietUiReason> quiet = std::nullopt);
  void AddRequest(std::unique_ptr<PermissionRequest> request,
                  std::optional<QuietUiReason> quiet = std::nullopt);

  // The tab moved to another window: asks the prompt whether it still fits
  // and makes it again when not.
  void UpdateAnchor();

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  PermissionPrompt* view_for_testing() const { return view_.get(); }
  // Whether the prompt shown is the platform's own (the factory had none).
  bool IsShowingPlatformPrompt() const { return showing_platform_prompt_; }
  // How many prompts were made for the tab so far.
  int prompts_created() const { return prompts_created_; }

  // PermissionPrompt::Delegate:
  const std::vector<PermissionRequest*>& Requests() override;
  GURL GetRequestingOrigin() const override;
  void Accept(PromptOptions options) override;
  void AcceptThisTime(PromptOptions options) override;
  void Deny(PromptOptions options) override;
  void Dismiss(PromptOptions options) override;
  bool ShouldCurrentRequestUseQuietUI() const override;
  std::optional<QuietUiReason> ReasonForUsingQuietUi() const override;
  void ShowNormalPromptInsteadOfQuiet() override;
  EmbeddedPermissionPromptFlowModel* GetEmbeddedFlowModel() override;
  void ReevaluateEmbeddedPromptFlow() override;
  base::WeakPtr<PermissionPrompt::Delegate> GetWeakPtr() override;

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation) override;
  void WebContentsDestroyed() override;

 private:
  friend class content::WebContentsUserData<PermissionRequestManager>;

  struct Group {
    Group();
    Group(Group&&);
    Group& operator=(Group&&);
    ~Group();
    std::vector<std::unique_ptr<PermissionRequest>> requests;
    std::optional<QuietUiReason> quiet;
  };

  explicit PermissionRequestManager(content::WebContents* contents);

  void ShowNextGroup();
  void CreatePrompt();
  EmbeddedPermissionPromptFlowModel::Variant DetermineEmbeddedVariant();
  // Tells each current request |decide| and moves on to the next group.
  void Finish(void (*decide)(PermissionRequest*));
  void CancelAll();
  // Keeps |request|'s decision on the site through the permissions client.
  void RecordDecision(const PermissionRequest& request);
  // Ends the one-time grants for which |ends| holds.
  void EndOneTimeGrants(const std::function<bool(const GURL&)>& ends);

  std::deque<Group> queued_;
  Group current_;
  std::vector<PermissionRequest*> current_requests_;
  std::unique_ptr<EmbeddedPermissionPromptFlowModel> flow_model_;
  std::unique_ptr<PermissionPrompt> view_;
  std::vector<std::pair<GURL, ContentSettingsType>> one_time_grants_;
  bool showing_platform_prompt_ = false;
  int prompts_created_ = 0;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<PermissionRequestManager> weak_factory_{this};
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_MANAGER_H_
