/*
 * Reduces the settings of all grouped requests to the single state that their shared prompt shows.
 * The checks run in order of precedence, and the first that applies decides.
 */
#include "components/permissions/embedded_permission_prompt_flow_model.h"

namespace permissions {

EmbeddedPermissionPromptFlowModel::EmbeddedPermissionPromptFlowModel() =
    default;
EmbeddedPermissionPromptFlowModel::~EmbeddedPermissionPromptFlowModel() =
    default;

// static
EmbeddedPermissionPromptFlowModel::Variant
EmbeddedPermissionPromptFlowModel::DetermineVariant(
    const std::vector<Inputs>& inputs) {
  if (inputs.empty()) {
    return Variant::kUninitialized;
  }
  // Needs its own pass: for a user block followed by an administrator's block, the loop below
  // would stop at the first and return kPreviouslyDenied.
  for (const Inputs& input : inputs) {
    if (input.managed && input.setting == CONTENT_SETTING_BLOCK) {
      return Variant::kAdministratorDenied;
    }
  }
  bool all_managed_allow = true;
  bool all_allowed = true;
  for (const Inputs& input : inputs) {
    all_managed_allow &=
        input.managed && input.setting == CONTENT_SETTING_ALLOW;
    all_allowed &= input.setting == CONTENT_SETTING_ALLOW;
    if (!input.managed && input.setting == CONTENT_SETTING_BLOCK) {
      return Variant::kPreviouslyDenied;
    }
  }
  // Anything other than ALLOW counts as undecided here, since blocks have already returned.
  if (!all_allowed) {
    return Variant::kAsk;
  }
  for (const Inputs& input : inputs) {
    // The first request the system withholds decides for the group.
    if (input.system_denied) {
      return input.system_can_prompt ? Variant::kOsPrompt
                                     : Variant::kOsSystemSettings;
    }
  }
  if (all_managed_allow) {
    return Variant::kAdministratorGranted;
  }
  return Variant::kPreviouslyGranted;
}

}  // namespace permissions
