// Chooses the prompt for a tab's pending permission requests: the
// product's, or one of the platform's own kinds.
#ifndef CHROME_BROWSER_UI_VIEWS_PERMISSIONS_PERMISSION_PROMPT_FACTORY_H_
#define CHROME_BROWSER_UI_VIEWS_PERMISSIONS_PERMISSION_PROMPT_FACTORY_H_

#include <memory>

#include "components/permissions/permission_prompt.h"

namespace content {
class WebContents;
}

// The platform's own prompt kinds.
enum class PlatformPermissionPromptKind {
  kBubble,
  kQuietChip,
  kEmbedded,
  kKeyboardLock,
};

// A prompt of the platform's own kind `kind`.
class PlatformPermissionPromptOfKind
    : public permissions::PlatformPermissionPrompt {
 public:
  explicit PlatformPermissionPromptOfKind(PlatformPermissionPromptKind kind);

  PlatformPermissionPromptKind kind() const { return kind_; }

 private:
  const PlatformPermissionPromptKind kind_;
};

// The prompt for `delegate`'s pending requests of `web_contents`.
std::unique_ptr<permissions::PermissionPrompt> CreatePermissionPrompt(
    content::WebContents* web_contents,
    permissions::PermissionPrompt::Delegate* delegate);

#endif  // CHROME_BROWSER_UI_VIEWS_PERMISSIONS_PERMISSION_PROMPT_FACTORY_H_
