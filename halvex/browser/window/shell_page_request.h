// The card of a request that a page raised through its permission
// element (camera, microphone, location). The platform's flow model says
// which state the request is in; the card's texts and buttons follow that
// state, and the system's own permission is followed while the request
// waits on it. The shell window shows the card as a one-row site
// information panel over the page.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PAGE_REQUEST_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PAGE_REQUEST_H_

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
#include "ui/views/widget/widget_observer.h"

class Browser;

namespace content {
class WebContents;
}

namespace permissions {
class EmbeddedPermissionPromptFlowModel;
}

namespace halvex {

struct ShellPageRequestCard {
  struct Button {
    std::u16string label;
    // The answer code of ShellPageRequest::Answer.
    int action = 0;
    bool primary = false;
    bool outline = false;
  };

  ShellPageRequestCard();
  ShellPageRequestCard(const ShellPageRequestCard&);
  ShellPageRequestCard& operator=(const ShellPageRequestCard&);
  ~ShellPageRequestCard();

  std::u16string origin;
  std::u16string title;
  std::vector<std::u16string> lines;
  std::optional<ContentSettingsType> type;
  bool system_settings = false;
  bool managed = false;
  bool granted = false;
  std::u16string busy_text;
  std::vector<Button> buttons;
};

class ShellPageRequest : public permissions::PermissionPrompt,
                         public views::WidgetObserver {
 public:
  // Answers of Answer().
  static constexpr int kAllow = 0;
  static constexpr int kAllowThisTime = 1;
  static constexpr int kDismiss = 2;
  static constexpr int kDeny = 3;
  static constexpr int kOpenSystemSettings = 4;
  static constexpr int kClosed = 5;

  // The environment variable that forces the card's state by its name; read
  // by test builds only.
  static constexpr char kVariantEnvironmentVariable[] =
      "HALVEX_PAGE_REQUEST_VARIANT";

  static std::unique_ptr<permissions::PermissionPrompt> Create(
      content::WebContents* web_contents,
      permissions::PermissionPrompt::Delegate* delegate);
  static std::optional<ShellPageRequestCard> GetCard(
      content::WebContents* web_contents);
  static bool Answer(content::WebContents* web_contents, int answer);
  static base::CallbackListSubscription AddChangedCallback(
      base::RepeatingCallback<void(content::WebContents*)> callback);

  ShellPageRequest(const ShellPageRequest&) = delete;
  ShellPageRequest& operator=(const ShellPageRequest&) = delete;
  ~ShellPageRequest() override;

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

  // views::WidgetObserver: the browser window was activated or left; the
  // user may be back from the system's settings.
  void OnWidgetActivationChanged(views::Widget* widget, bool active) override;

 private:
  ShellPageRequest(content::WebContents* web_contents,
                   permissions::PermissionPrompt::Delegate* delegate);

  static ShellPageRequest* LiveRequest(content::WebContents* web_contents);
  int state() const;
  void AskSystem();
  void OnSystemAnswered(ContentSettingsType type, int other_type);
  void OnDenialChecked(std::vector<bool> denied);

  content::WebContents* web_contents_;
  base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate_;
  permissions::EmbeddedPermissionPromptFlowModel* flow_model_;
  Browser* browser_window_;
  std::optional<base::ScopedClosureRunner> fullscreen_block_;
  base::WeakPtrFactory<ShellPageRequest> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PAGE_REQUEST_H_
