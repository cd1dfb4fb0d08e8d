/*
 * Decides whether a one-time tip may be shown and remembers which ones were. A flag shared by the
 * whole process ends tips for the run, and a dictionary preference per profile holds true under
 * the name of a shown tip. The count of command bar openings sits in the same dictionary as an
 * integer. TakeTip asks first and records second, so one call both claims and marks a tip. The two
 * address builders at the end touch none of this state.
 */
#include "halvex/browser/window/shell_tips.h"

#include <string>

#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex {

namespace {

constexpr char kNewTabsKey[] = "new_tabs";
constexpr int kNewTabsCountLimit = 3;
constexpr char kHelpSiteOrigin[] = "https://halvex.app";
constexpr char kHelpOs[] = "mac";

// Tips are one per run across every window and profile.
bool tip_shown_this_run = false;

std::string_view TipName(int tip) {
  static constexpr std::string_view kNames[] = {
      "unpin", "spaces", "command_bar", "box", "favorite", "ctrl_tab"};
  // Numbers outside the table share the empty key, so once 6 is marked as shown, -1 counts as
  // shown too.
  if (tip < 0 || tip >= static_cast<int>(std::size(kNames))) {
    return "";
  }
  return kNames[tip];
}

// The profile's preferences when tips apply to it: never for private
// windows.
PrefService* UsablePrefs(Profile* profile) {
  if (!profile || profile->IsOffTheRecord()) {
    return nullptr;
  }
  return profile->GetPrefs();
}

}  // namespace

// static
bool ShellTips::IsPending(Profile* profile, int tip) {
  PrefService* prefs = UsablePrefs(profile);
  if (!prefs || tip_shown_this_run) {
    return false;
  }
  const base::Value* shown = prefs->GetDict(prefs::kTips).Find(TipName(tip));
  // Only a stored true ends a tip; a missing entry, false or a value of another type leaves it
  // pending.
  return !(shown && shown->is_bool() && shown->GetBool());
}

// static
void ShellTips::MarkShown(Profile* profile, int tip) {
  // Set before the profile check, so marking a tip for a private or null profile still ends the
  // run's tips.
  tip_shown_this_run = true;
  if (PrefService* prefs = UsablePrefs(profile)) {
    ScopedDictPrefUpdate(prefs, prefs::kTips)->Set(TipName(tip), true);
  }
}

// static
bool ShellTips::TakeTip(Profile* profile, int tip) {
  if (!IsPending(profile, tip)) {
    return false;
  }
  MarkShown(profile, tip);
  return true;
}

// static
int ShellTips::CountShown(Profile* profile) {
  PrefService* prefs = UsablePrefs(profile);
  if (!prefs) {
    return 0;
  }
  int count = 0;
  for (const auto [key, value] : prefs->GetDict(prefs::kTips)) {
    // The type check keeps the integer use counter out of the count.
    if (value.is_bool() && value.GetBool()) {
      ++count;
    }
  }
  return count;
}

// static
void ShellTips::Reset(Profile* profile) {
  if (PrefService* prefs = UsablePrefs(profile)) {
    prefs->ClearPref(prefs::kTips);
  }
  tip_shown_this_run = false;
}

// static
int ShellTips::CountNewTabsUse(Profile* profile) {
  PrefService* prefs = UsablePrefs(profile);
  if (!prefs) {
    return 0;
  }
  const std::optional<int> stored =
      prefs->GetDict(prefs::kTips).FindInt(kNewTabsKey);
  // A count at the limit stays there: a hand-edited huge value must not
  // overflow.
  const int count = !stored                         ? 1
                    : *stored >= kNewTabsCountLimit ? kNewTabsCountLimit + 1
                                                    : *stored + 1;
  // With 2 stored, 3 is written and returned; with 3 stored, 4 is returned and the preference
  // stays at 3.
  if (count <= kNewTabsCountLimit) {
    ScopedDictPrefUpdate(prefs, prefs::kTips)->Set(kNewTabsKey, count);
  }
  return count;
}

// static
void ShellTips::StartNewRunForTesting() {
  tip_shown_this_run = false;
}

GURL GetProductSiteUrl(std::string_view path) {
  return GURL(std::string(kHelpSiteOrigin) + std::string(path));
}

GURL GetHelpPageUrl(std::string_view topic) {
  std::string url = kHelpSiteOrigin;
  if (!IsUiLanguageChinese()) {
    url += "/en";
  }
  url += "/help/";
  url += topic;
  // Without this check the empty topic would give /help// instead of /help/.
  if (!topic.empty()) {
    url += "/";
  }
  url += "?v=";
  url += kProductVersion;
  url += "&os=";
  url += kHelpOs;
  return GURL(url);
}

}  // namespace halvex
