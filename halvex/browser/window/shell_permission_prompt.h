// The product's permission prompt for tabs shown in a shell window. It
// draws nothing: it registers the tab's pending request, tells subscribers
// when a tab's prompt comes or goes, describes the request on demand and
// carries the user's answer back to the platform. The site information
// panel shows it as its request row.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PERMISSION_PROMPT_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PERMISSION_PROMPT_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "components/content_settings/core/common/content_settings_types.h"
#include "components/permissions/permission_prompt.h"

class Browser;

namespace content {
class WebContents;
}

namespace halvex {

// A tab's pending prompt as the panel shows it.
struct ShellPermissionPromptInfo {
  ShellPermissionPromptInfo();
  ShellPermissionPromptInfo(const ShellPermissionPromptInfo&);
  ShellPermissionPromptInfo& operator=(const ShellPermissionPromptInfo&);
  ~ShellPermissionPromptInfo();

  std::u16string title;
  // One line per visible request, in request order.
  std::vector<std::u16string> lines;
  // The single visible request's type; empty for several or for a request
  // that stores no setting.
  std::optional<ContentSettingsType> type;
  std::u16string allow_text;
  // Empty when "allow this time" is not offered.
  std::u16string allow_once_text;
  std::u16string deny_text;
};

class ShellPermissionPrompt : public permissions::PermissionPrompt {
 public:
  // Answers of Answer().
  static constexpr int kAllow = 0;
  static constexpr int kAllowThisTime = 1;
  static constexpr int kDeny = 2;

  // The product's prompt for |delegate|'s requests in a shell window's tab;
  // null leaves the request to the platform's own prompt.
  static std::unique_ptr<permissions::PermissionPrompt> Create(
      content::WebContents* web_contents,
      permissions::PermissionPrompt::Delegate* delegate);

  static std::optional<ShellPermissionPromptInfo> GetInfo(
      content::WebContents* web_contents);
  // True when the answer went to the platform.
  static bool Answer(content::WebContents* web_contents, int answer);
  // |callback| runs (posted) with the tab whenever a prompt of the tab is
  // created or destroyed.
  static base::CallbackListSubscription AddChangedCallback(
      base::RepeatingCallback<void(content::WebContents*)> callback);

  ShellPermissionPrompt(const ShellPermissionPrompt&) = delete;
  ShellPermissionPrompt& operator=(const ShellPermissionPrompt&) = delete;
  ~ShellPermissionPrompt() override;

  // permissions::PermissionPrompt:
  bool UpdateAnchor() override;
  TabSwitchingBehavior GetTabSwitchingBehavior() override;
  permissions::PermissionPromptDisposition GetPromptDisposition()
      const override;
  bool IsAskPrompt() const override;
  std::optional<gfx::Rect> GetViewBoundsInScreen() const override;
  std::vector<int> GetPromptVariants() const override;
  std::optional<permissions::PermissionPromptPosition> GetPromptPosition()
      const override;

 private:
  ShellPermissionPrompt(content::WebContents* web_contents,
                        permissions::PermissionPrompt::Delegate* delegate);

  // The prompt's delegate while it lives and has requests; else null.
  static permissions::PermissionPrompt::Delegate* LiveDelegate(
      content::WebContents* web_contents);

  content::WebContents* web_contents_;
  base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate_;
  Browser* browser_window_;
  std::optional<base::ScopedClosureRunner> fullscreen_block_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PERMISSION_PROMPT_H_
