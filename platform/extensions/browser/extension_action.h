// The toolbar action of one extension: its title, popup, badge and icon,
// each with a default (tab id -1) and values the extension set for single
// tabs. Colours are ARGB; 0 (alpha 0) means not set.
#ifndef EXTENSIONS_BROWSER_EXTENSION_ACTION_H_
#define EXTENSIONS_BROWSER_EXTENSION_ACTION_H_

#include <cstdint>
#include <map>
#include <string>

#include "extensions/common/constants.h"
#include "extensions/common/extension.h"
#include "ui/gfx/image/image.h"
#include "url/gurl.h"

namespace extensions {

class ExtensionAction {
 public:
  ExtensionAction(const Extension& extension, const ActionInfo& info);
  ExtensionAction(const ExtensionAction&) = delete;
  ExtensionAction& operator=(const ExtensionAction&) = delete;
  ~ExtensionAction();

  const ExtensionId& extension_id() const { return extension_id_; }
  ActionInfo::Type action_type() const { return type_; }
  const ExtensionIconSet& default_icon() const { return default_icon_; }

  void SetTitle(int tab_id, const std::string& title);
  std::string GetTitle(int tab_id) const;

  void SetPopupUrl(int tab_id, const GURL& url);
  GURL GetPopupUrl(int tab_id) const;
  bool HasPopup(int tab_id) const { return !GetPopupUrl(tab_id).is_empty(); }

  void SetBadgeText(int tab_id, const std::string& text);
  std::string GetExplicitlySetBadgeText(int tab_id) const;
  // The count of blocked requests shown when no text is set.
  void SetDNRActionCount(int tab_id, int count);
  // The text shown on the badge: the text set, else the action count.
  std::string GetDisplayBadgeText(int tab_id) const;

  void SetBadgeBackgroundColor(int tab_id, uint32_t argb);
  uint32_t GetBadgeBackgroundColor(int tab_id) const;
  void SetBadgeTextColor(int tab_id, uint32_t argb);
  uint32_t GetBadgeTextColor(int tab_id) const;

  // The icon the extension set for the tab (or for every tab).
  void SetIcon(int tab_id, const gfx::Image& image);
  gfx::Image GetExplicitlySetIcon(int tab_id) const;
  // An icon set by declarative rules for the tab.
  void SetDeclarativeIcon(int tab_id, const gfx::Image& image);
  gfx::Image GetDeclarativeIcon(int tab_id) const;

  // Whether the action is enabled on the tab (true by default).
  void SetIsVisible(int tab_id, bool visible);
  bool GetIsVisible(int tab_id) const;

  // Forgets every value set for `tab_id` (the tab closed or navigated).
  void ClearAllValuesForTab(int tab_id);

 private:
  // The value for the tab, else the default, else `fallback`.
  template <typename T>
  static T GetValue(const std::map<int, T>& map, int tab_id, T fallback) {
    auto it = map.find(tab_id);
    if (it != map.end()) {
      return it->second;
    }
    it = map.find(kDefaultTabId);
    return it == map.end() ? fallback : it->second;
  }

  const ExtensionId extension_id_;
  const ActionInfo::Type type_;
  const ExtensionIconSet default_icon_;
  std::map<int, std::string> title_;
  std::map<int, GURL> popup_url_;
  std::map<int, std::string> badge_text_;
  std::map<int, int> dnr_action_count_;
  std::map<int, uint32_t> badge_background_color_;
  std::map<int, uint32_t> badge_text_color_;
  std::map<int, gfx::Image> icon_;
  std::map<int, gfx::Image> declarative_icon_;
  std::map<int, bool> is_visible_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_ACTION_H_
