// The state of a request raised by a page's permission element: whether
// the user is asked, decided before, an administrator decided, or the
// system's own permission stands in the way. It also keeps what the
// platform records about the flow.
#ifndef COMPONENTS_PERMISSIONS_EMBEDDED_PERMISSION_PROMPT_FLOW_MODEL_H_
#define COMPONENTS_PERMISSIONS_EMBEDDED_PERMISSION_PROMPT_FLOW_MODEL_H_

#include <vector>

#include "base/time/time.h"
#include "components/content_settings/core/common/content_settings.h"

namespace permissions {

class EmbeddedPermissionPromptFlowModel {
 public:
  enum class Variant {
    kUninitialized = 0,
    kAdministratorGranted = 1,
    kPreviouslyGranted = 2,
    kOsPrompt = 3,
    kAsk = 4,
    kPreviouslyDenied = 5,
    kOsSystemSettings = 6,
    kAdministratorDenied = 7,
  };

  // What the user did with the element's prompt, for the metrics.
  enum class DelegateAction {
    kAllow = 0,
    kAllowThisTime = 1,
    kDeny = 2,
    kDismiss = 3,
    kClosed = 4,
    kSystemSettings = 6,
  };

  // What one request's settings say: the site's setting, whether an
  // administrator set it, and the system's answers for its kind.
  struct Inputs {
    ContentSetting setting = CONTENT_SETTING_ASK;
    bool managed = false;
    // The system does not grant the kind (yet).
    bool system_denied = false;
    bool system_can_prompt = false;
  };

  EmbeddedPermissionPromptFlowModel();
  EmbeddedPermissionPromptFlowModel(const EmbeddedPermissionPromptFlowModel&) =
      delete;
  EmbeddedPermissionPromptFlowModel& operator=(
      const EmbeddedPermissionPromptFlowModel&) = delete;
  ~EmbeddedPermissionPromptFlowModel();

  // The state for the requests' inputs: an administrator's block first,
  // then the site's denial, then asking while any is undecided; once all
  // are allowed, the system's permission (asked for while the system can
  // still ask, else its settings), then the grant.
  static Variant DetermineVariant(const std::vector<Inputs>& inputs);

  Variant prompt_variant() const { return variant_; }
  void set_prompt_variant(Variant variant) { variant_ = variant; }
  // The variants the prompt has shown, in order.
  const std::vector<Variant>& prompt_variants() const { return shown_; }

  // Metrics.
  void RecordPromptShown(Variant variant) { shown_.push_back(variant); }
  void PrecalculateVariantsForMetrics() { ++precalculations_; }
  void RecordElementAnchoredBubbleAction(DelegateAction action) {
    actions_.push_back(action);
  }
  void RecordOsMetrics(int metric) { os_metrics_.push_back(metric); }
  void SetSystemSettingsShownTime(base::TimeTicks time) {
    system_settings_shown_ = time;
  }
  void SetOsPromptShownTime(base::TimeTicks time) { os_prompt_shown_ = time; }
  void RecordElementPromptDismissed(int reason) {
    dismissed_reasons_.push_back(reason);
  }

  int precalculations() const { return precalculations_; }
  const std::vector<DelegateAction>& actions() const { return actions_; }
  const std::vector<int>& os_metrics() const { return os_metrics_; }
  const std::vector<int>& dismissed_reasons() const {
    return dismissed_reasons_;
  }
  base::TimeTicks system_settings_shown_time() const {
    return system_settings_shown_;
  }
  base::TimeTicks os_prompt_shown_time() const { return os_prompt_shown_; }

 private:
  Variant variant_ = Variant::kUninitialized;
  std::vector<Variant> shown_;
  int precalculations_ = 0;
  std::vector<DelegateAction> actions_;
  std::vector<int> os_metrics_;
  std::vector<int> dismissed_reasons_;
  base::TimeTicks system_settings_shown_;
  base::TimeTicks os_prompt_shown_;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_EMBEDDED_PERMISSION_PROMPT_FLOW_MODEL_H_
