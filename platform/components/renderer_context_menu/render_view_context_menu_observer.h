// A part of a page context menu that answers some of its commands.
#ifndef COMPONENTS_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_OBSERVER_H_
#define COMPONENTS_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_OBSERVER_H_

class RenderViewContextMenuObserver {
 public:
  virtual ~RenderViewContextMenuObserver() = default;

  // Whether the observer answers `command_id`.
  virtual bool IsCommandIdSupported(int command_id) { return false; }
  virtual bool IsCommandIdEnabled(int command_id) { return false; }
  // Runs a command the observer answers.
  virtual void ExecuteCommand(int command_id) {}
  // Any command of the menu is about to run.
  virtual void CommandWillBeExecuted(int command_id) {}
};

#endif  // COMPONENTS_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_OBSERVER_H_
