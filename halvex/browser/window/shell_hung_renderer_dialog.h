// The pages of a renderer that stopped answering, shown as a page dialog
// that offers to wait or to end them.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_HUNG_RENDERER_DIALOG_H_
#define HALVEX_BROWSER_WINDOW_SHELL_HUNG_RENDERER_DIALOG_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/ui/hung_renderer/hung_pages_table_model.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

inline constexpr char kHungRendererUserActionHistogram[] =
    "Renderer.HungRendererDialog.UserAction";

// Each returns false when the platform's own dialog should act.
bool ShowShellHungRendererDialog(content::WebContents* page,
                                 content::RenderWidgetHost* render_widget_host,
                                 base::RepeatingClosure hang_monitor_restarter);
bool HideShellHungRendererDialog(content::WebContents* page,
                                 content::RenderWidgetHost* render_widget_host);
bool IsShellHungRendererDialogShowing(content::WebContents* page);

class ShellHungRendererDialog : public HungPagesTableModel::Delegate {
 public:
  explicit ShellHungRendererDialog(content::WebContents* page);
  ShellHungRendererDialog(const ShellHungRendererDialog&) = delete;
  ShellHungRendererDialog& operator=(const ShellHungRendererDialog&) = delete;
  ~ShellHungRendererDialog() override;

  // HungPagesTableModel::Delegate:
  void TabUpdated() override;
  void TabDestroyed() override;

 private:
  friend bool ShowShellHungRendererDialog(content::WebContents*,
                                          content::RenderWidgetHost*,
                                          base::RepeatingClosure);
  friend bool HideShellHungRendererDialog(content::WebContents*,
                                          content::RenderWidgetHost*);

  bool Post();
  void OnAnswer(const ShellPageDialogAnswer& answer);
  // Ends the dialog once; its deletion is posted.
  void CloseWithNoAction();

  base::WeakPtr<content::WebContents> page_;
  std::unique_ptr<HungPagesTableModel> model_;
  std::unique_ptr<ShellPageDialogEntry> entry_;
  bool closing_ = false;
  base::WeakPtrFactory<ShellHungRendererDialog> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_HUNG_RENDERER_DIALOG_H_
