// The menu that opens on a right-click inside a page: its items for the
// link, the page, the selection and the media clicked, and their commands.
#ifndef CHROME_BROWSER_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_H_
#define CHROME_BROWSER_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_H_

#include <memory>

#include "base/observer_list.h"
#include "components/renderer_context_menu/render_view_context_menu_observer.h"
#include "content/public/browser/context_menu_params.h"
#include "ui/menus/simple_menu_model.h"

namespace content {
class WebContents;
}

namespace halvex {
class ShellContextMenuAdditions;
}

class RenderViewContextMenu : public ui::SimpleMenuModel::Delegate {
 public:
  // `source` is the tab clicked in; `outer` the tab that embeds it, if any.
  RenderViewContextMenu(content::WebContents* source,
                        const content::ContextMenuParams& params,
                        content::WebContents* outer = nullptr);
  RenderViewContextMenu(const RenderViewContextMenu&) = delete;
  RenderViewContextMenu& operator=(const RenderViewContextMenu&) = delete;
  ~RenderViewContextMenu() override;

  // Builds the menu (again).
  void Init();

  ui::SimpleMenuModel& menu_model() { return menu_model_; }
  const halvex::ShellContextMenuAdditions* shell_additions() const {
    return shell_additions_.get();
  }

  void AddObserver(RenderViewContextMenuObserver* observer);
  void RemoveObserver(RenderViewContextMenuObserver* observer);

  // Whether a command of the menu ran through the platform's handling.
  bool command_executed() const { return command_executed_; }

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

 private:
  void InitMenu();
  void AppendLinkItems();
  void AppendPageItems();
  void AppendSelectionItems();
  void AppendDeveloperItems();
  // The platform's own work for `command_id`.
  void ExecutePlatformCommand(int command_id);
  void OpenInNewTab(const GURL& url);

  content::WebContents* const source_web_contents_;
  content::WebContents* const outer_web_contents_;
  const content::ContextMenuParams params_;
  ui::SimpleMenuModel menu_model_;
  mutable base::ObserverList<RenderViewContextMenuObserver>::Unchecked
      observers_;
  bool command_executed_ = false;
  // Halvex: the shell's additions to this menu, or null.
  std::unique_ptr<halvex::ShellContextMenuAdditions> shell_additions_;
};

#endif  // CHROME_BROWSER_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_H_
