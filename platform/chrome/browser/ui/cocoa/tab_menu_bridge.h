// Lists the tabs of one browser in the Tab menu of the main menu: each tab
// is an item after the menu's own items, titled by the page.
#ifndef CHROME_BROWSER_UI_COCOA_TAB_MENU_BRIDGE_H_
#define CHROME_BROWSER_UI_COCOA_TAB_MENU_BRIDGE_H_

class NSMenuItem;
class TabStripModel;

class TabMenuBridge {
 public:
  // How the tabs of the browser are laid out, which orders their items.
  enum class MenuMode { kHorizontal, kVertical };

  // `menu_item` is the Tab menu's item of the main menu; it outlives the
  // bridge.
  explicit TabMenuBridge(NSMenuItem* menu_item);
  TabMenuBridge(const TabMenuBridge&) = delete;
  TabMenuBridge& operator=(const TabMenuBridge&) = delete;
  ~TabMenuBridge();

  // Lists the tabs of `model`; null detaches the bridge, which then lists
  // none.
  void SetTabStripModel(TabStripModel* model);
  TabStripModel* tab_strip_model() const { return model_; }

  void SetMenuMode(MenuMode mode) { mode_ = mode; }
  MenuMode menu_mode() const { return mode_; }

 private:
  void RemoveTabItems();

  NSMenuItem* const menu_item_;
  TabStripModel* model_ = nullptr;
  MenuMode mode_ = MenuMode::kHorizontal;
  int own_items_ = 0;
};

#endif  // CHROME_BROWSER_UI_COCOA_TAB_MENU_BRIDGE_H_
