/*
 * Checks the precedence of prompt states with a table of request groups and the variant expected
 * for each. A small helper builds each request, and one loop runs the whole table through the
 * static function, so no model object is needed.
 */
#include "components/permissions/embedded_permission_prompt_flow_model.h"

#include <vector>

#include "gtest/gtest.h"

namespace permissions {
namespace {

using Inputs = EmbeddedPermissionPromptFlowModel::Inputs;
using Variant = EmbeddedPermissionPromptFlowModel::Variant;

// The defaults describe a setting made by the user that the system does not hold back, so a case
// spells out only what differs. Site(CONTENT_SETTING_ALLOW, true, true) is an administrator's
// grant that the system denies and can no longer ask about, which yields kOsSystemSettings.
Inputs Site(ContentSetting setting,
            bool managed = false,
            bool system_denied = false,
            bool system_can_prompt = false) {
  Inputs inputs;
  inputs.setting = setting;
  inputs.managed = managed;
  inputs.system_denied = system_denied;
  inputs.system_can_prompt = system_can_prompt;
  return inputs;
}

// Groups of two show that one request can decide for both, as when a single undecided site setting
// turns a grant into kAsk. When adding a case, mind the order of the flags: managed,
// system_denied, system_can_prompt.
TEST(EmbeddedPermissionPromptFlowModelTest, DeterminesTheStateOfTheRequests) {
  struct Case {
    const char* name;
    std::vector<Inputs> inputs;
    Variant variant;
  } cases[] = {
      {"nothing to ask", {}, Variant::kUninitialized},
      {"ask", {Site(CONTENT_SETTING_ASK)}, Variant::kAsk},
      // The system is asked only once the site may have the permission.
      {"ask before the system",
       {Site(CONTENT_SETTING_ASK, false, true, true)},
       Variant::kAsk},
      {"granted", {Site(CONTENT_SETTING_ALLOW)}, Variant::kPreviouslyGranted},
      {"denied", {Site(CONTENT_SETTING_BLOCK)}, Variant::kPreviouslyDenied},
      {"admin allowed",
       {Site(CONTENT_SETTING_ALLOW, true)},
       Variant::kAdministratorGranted},
      {"admin blocked",
       {Site(CONTENT_SETTING_BLOCK, true)},
       Variant::kAdministratorDenied},
      {"admin block wins over a user grant",
       {Site(CONTENT_SETTING_ALLOW), Site(CONTENT_SETTING_BLOCK, true)},
       Variant::kAdministratorDenied},
      {"one of two undecided",
       {Site(CONTENT_SETTING_ALLOW), Site(CONTENT_SETTING_ASK)},
       Variant::kAsk},
      {"one of two denied",
       {Site(CONTENT_SETTING_ALLOW), Site(CONTENT_SETTING_BLOCK)},
       Variant::kPreviouslyDenied},
      {"system can still ask",
       {Site(CONTENT_SETTING_ALLOW, false, true, true)},
       Variant::kOsPrompt},
      {"system settings",
       {Site(CONTENT_SETTING_ALLOW), Site(CONTENT_SETTING_ALLOW, false, true)},
       Variant::kOsSystemSettings},
      {"admin grant still needs the system",
       {Site(CONTENT_SETTING_ALLOW, true, true)},
       Variant::kOsSystemSettings},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure, since all cases share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.variant,
              EmbeddedPermissionPromptFlowModel::DetermineVariant(c.inputs));
  }
}

}  // namespace
}  // namespace permissions
