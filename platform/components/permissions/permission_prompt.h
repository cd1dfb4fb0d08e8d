// The view of a tab's pending permission requests, and the delegate (the
// tab's request manager) that it reports the user's answer to.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_PROMPT_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_PROMPT_H_

#include <optional>
#include <variant>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "ui/gfx/geometry/rect.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace permissions {

class EmbeddedPermissionPromptFlowModel;
class PermissionRequest;

// Why the platform shows the quiet (non-interrupting) prompt.
enum class QuietUiReason {
  kEnabledInPrefs,
  kTriggeredByCrowdDeny,
  kServicePredictedVeryUnlikelyGrant,
  // The site asks abusively; the quiet prompt protects the user from it.
  kTriggeredDueToAbusiveRequests,
  kTriggeredDueToAbusiveContent,
  kTriggeredDueToDisruptiveBehavior,
};

// True for the reasons that protect the user from an abusive site.
bool IsQuietUiReasonProtective(QuietUiReason reason);

enum class PermissionPromptDisposition {
  kNotApplicable = 0,
  kAnchoredBubble = 1,
  kLocationBarLeftQuietChip = 5,
  kElementAnchoredBubble = 13,
};

// Where a prompt sits, for the platform's metrics.
enum class PermissionPromptPosition {
  kOnWindow = 0,
};

// Extra choices an answer may carry; none here.
using PromptOptions = std::variant<std::monostate>;

class PermissionPrompt {
 public:
  enum TabSwitchingBehavior {
    kDestroyPromptButKeepRequestPending = 0,
    kDestroyPromptAndIgnoreRequest = 1,
    kKeepPromptAlive = 2,
  };

  class Delegate {
   public:
    virtual ~Delegate() = default;

    virtual const std::vector<PermissionRequest*>& Requests() = 0;
    virtual GURL GetRequestingOrigin() const = 0;
    virtual void Accept(PromptOptions options) = 0;
    virtual void AcceptThisTime(PromptOptions options) = 0;
    virtual void Deny(PromptOptions options) = 0;
    virtual void Dismiss(PromptOptions options) = 0;
    virtual bool ShouldCurrentRequestUseQuietUI() const = 0;
    virtual std::optional<QuietUiReason> ReasonForUsingQuietUi() const = 0;
    // Drops the quiet decision of the current request and shows it again
    // with the normal prompt.
    virtual void ShowNormalPromptInsteadOfQuiet() = 0;
    // The element-anchored flow of the current requests; null for others.
    virtual EmbeddedPermissionPromptFlowModel* GetEmbeddedFlowModel() = 0;
    // Works out the element-anchored flow's state again and replaces the
    // prompt, or finishes the requests when the state needs no prompt.
    virtual void ReevaluateEmbeddedPromptFlow() = 0;
    virtual base::WeakPtr<Delegate> GetWeakPtr() = 0;
  };

  virtual ~PermissionPrompt() = default;

  // False asks the delegate to make the prompt again (the tab moved).
  virtual bool UpdateAnchor() = 0;
  virtual TabSwitchingBehavior GetTabSwitchingBehavior() = 0;
  virtual PermissionPromptDisposition GetPromptDisposition() const = 0;
  virtual bool IsAskPrompt() const = 0;
  virtual std::optional<gfx::Rect> GetViewBoundsInScreen() const = 0;
  virtual std::vector<int> GetPromptVariants() const = 0;
  virtual std::optional<PermissionPromptPosition> GetPromptPosition() const = 0;
};

// A prompt of the platform's own: it draws nothing here, says how it would
// show and waits for the answer through the delegate like any prompt.
class PlatformPermissionPrompt : public PermissionPrompt {
 public:
  explicit PlatformPermissionPrompt(PermissionPromptDisposition disposition);
  ~PlatformPermissionPrompt() override;

  // PermissionPrompt:
  bool UpdateAnchor() override;
  TabSwitchingBehavior GetTabSwitchingBehavior() override;
  PermissionPromptDisposition GetPromptDisposition() const override;
  bool IsAskPrompt() const override;
  std::optional<gfx::Rect> GetViewBoundsInScreen() const override;
  std::vector<int> GetPromptVariants() const override;
  std::optional<PermissionPromptPosition> GetPromptPosition() const override;

 private:
  const PermissionPromptDisposition disposition_;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_PROMPT_H_
