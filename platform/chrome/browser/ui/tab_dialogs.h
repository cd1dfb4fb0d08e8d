// The per-tab dialogs of the browser window: here the dialog that offers to
// wait for or end an unresponsive page.
#ifndef CHROME_BROWSER_UI_TAB_DIALOGS_H_
#define CHROME_BROWSER_UI_TAB_DIALOGS_H_

#include "base/functional/callback.h"
#include "content/public/browser/web_contents_user_data.h"

namespace content {
class RenderWidgetHost;
class WebContents;
}  // namespace content

class TabDialogs : public content::WebContentsUserData<TabDialogs> {
 public:
  static TabDialogs* FromWebContents(content::WebContents* contents);
  ~TabDialogs() override;

  void ShowHungRendererDialog(content::RenderWidgetHost* render_widget_host,
                              base::RepeatingClosure hang_monitor_restarter);
  void HideHungRendererDialog(content::RenderWidgetHost* render_widget_host);
  bool IsShowingHungRendererDialog();

 private:
  friend class content::WebContentsUserData<TabDialogs>;
  explicit TabDialogs(content::WebContents* contents);

  // The render widget host the platform's own dialog is shown for.
  content::RenderWidgetHost* platform_dialog_host_ = nullptr;
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // CHROME_BROWSER_UI_TAB_DIALOGS_H_
