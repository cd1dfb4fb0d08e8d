/*
 * Holds each property of an action in its own map from tab id to value, with the defaults stored
 * under kDefaultTabId beside the tabs' own values. The constructor fills defaults from the
 * manifest, setters overwrite one entry, and most getters go through GetValue, which tries the
 * tab, then the default, then a fallback. Action counts and declarative icons skip the default
 * step.
 */
#include "extensions/browser/extension_action.h"

#include "base/strings/string_number_conversions.h"

namespace extensions {

ExtensionAction::ExtensionAction(const Extension& extension,
                                 const ActionInfo& info)
    : extension_id_(extension.id()),
      type_(info.type),
      default_icon_(info.default_icon) {
  if (!info.default_title.empty()) {
    title_[kDefaultTabId] = info.default_title;
  }
  if (!info.default_popup_url.is_empty()) {
    popup_url_[kDefaultTabId] = info.default_popup_url;
  }
}

ExtensionAction::~ExtensionAction() = default;

// An empty title is stored like any other. With the default "Mail" and "" set for tab 5,
// GetTitle(5) gives "", not "Mail"; only clearing the tab brings "Mail" back.
void ExtensionAction::SetTitle(int tab_id, const std::string& title) {
  title_[tab_id] = title;
}
std::string ExtensionAction::GetTitle(int tab_id) const {
  return GetValue(title_, tab_id, std::string());
}

void ExtensionAction::SetPopupUrl(int tab_id, const GURL& url) {
  popup_url_[tab_id] = url;
}
GURL ExtensionAction::GetPopupUrl(int tab_id) const {
  return GetValue(popup_url_, tab_id, GURL());
}

void ExtensionAction::SetBadgeText(int tab_id, const std::string& text) {
  badge_text_[tab_id] = text;
}
std::string ExtensionAction::GetExplicitlySetBadgeText(int tab_id) const {
  return GetValue(badge_text_, tab_id, std::string());
}
void ExtensionAction::SetDNRActionCount(int tab_id, int count) {
  dnr_action_count_[tab_id] = count;
}
std::string ExtensionAction::GetDisplayBadgeText(int tab_id) const {
  // An empty text for a tab hides the default text and lets the count through. With default "New"
  // and a count of 12 on tab 7, the badge reads "New"; once tab 7's text is set to "", it reads
  // "12".
  std::string text = GetExplicitlySetBadgeText(tab_id);
  if (!text.empty()) {
    return text;
  }
  // Looked up for this very tab, so a count stored under the default id does not reach other tabs.
  // Zero and negative counts show nothing.
  auto count = dnr_action_count_.find(tab_id);
  return count == dnr_action_count_.end() || count->second <= 0
             ? std::string()
             : base::NumberToString(count->second);
}

void ExtensionAction::SetBadgeBackgroundColor(int tab_id, uint32_t argb) {
  badge_background_color_[tab_id] = argb;
}
uint32_t ExtensionAction::GetBadgeBackgroundColor(int tab_id) const {
  return GetValue(badge_background_color_, tab_id, uint32_t{0});
}
void ExtensionAction::SetBadgeTextColor(int tab_id, uint32_t argb) {
  badge_text_color_[tab_id] = argb;
}
uint32_t ExtensionAction::GetBadgeTextColor(int tab_id) const {
  return GetValue(badge_text_color_, tab_id, uint32_t{0});
}

void ExtensionAction::SetIcon(int tab_id, const gfx::Image& image) {
  icon_[tab_id] = image;
}
gfx::Image ExtensionAction::GetExplicitlySetIcon(int tab_id) const {
  return GetValue(icon_, tab_id, gfx::Image());
}
void ExtensionAction::SetDeclarativeIcon(int tab_id, const gfx::Image& image) {
  declarative_icon_[tab_id] = image;
}
gfx::Image ExtensionAction::GetDeclarativeIcon(int tab_id) const {
  auto it = declarative_icon_.find(tab_id);
  return it == declarative_icon_.end() ? gfx::Image() : it->second;
}

void ExtensionAction::SetIsVisible(int tab_id, bool visible) {
  is_visible_[tab_id] = visible;
}
bool ExtensionAction::GetIsVisible(int tab_id) const {
  // SetIsVisible(kDefaultTabId, false) turns the action off on every tab that has no value of its
  // own.
  return GetValue(is_visible_, tab_id, true);
}

// Every per-tab map must be listed here, or a stale value would outlive the tab's page. Passing
// kDefaultTabId would erase the defaults, including those from the manifest.
void ExtensionAction::ClearAllValuesForTab(int tab_id) {
  title_.erase(tab_id);
  popup_url_.erase(tab_id);
  badge_text_.erase(tab_id);
  dnr_action_count_.erase(tab_id);
  badge_background_color_.erase(tab_id);
  badge_text_color_.erase(tab_id);
  icon_.erase(tab_id);
  declarative_icon_.erase(tab_id);
  is_visible_.erase(tab_id);
}

}  // namespace extensions
