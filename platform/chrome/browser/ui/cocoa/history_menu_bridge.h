// Keeps the History menu of the main menu for one profile: the pages it
// visited and closed last.
#ifndef CHROME_BROWSER_UI_COCOA_HISTORY_MENU_BRIDGE_H_
#define CHROME_BROWSER_UI_COCOA_HISTORY_MENU_BRIDGE_H_

class Profile;

class HistoryMenuBridge {
 public:
  explicit HistoryMenuBridge(Profile* profile) : profile_(profile) {}
  HistoryMenuBridge(const HistoryMenuBridge&) = delete;
  HistoryMenuBridge& operator=(const HistoryMenuBridge&) = delete;
  ~HistoryMenuBridge() = default;

  Profile* profile() const { return profile_; }

 private:
  Profile* const profile_;
};

#endif  // CHROME_BROWSER_UI_COCOA_HISTORY_MENU_BRIDGE_H_
