/*
 * Reads the computer's name for display and keeps the application's language override in its
 * "AppleLanguages" user default, where many stored language codes are read back as just two,
 * "zh-CN" and "en-US".
 */
#include "halvex/browser/core/mac_device_name.h"

#include <optional>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "mac/host.h"
#include "mac/user_defaults.h"

namespace halvex {

namespace {

constexpr char kAppleLanguages[] = "AppleLanguages";

}  // namespace

std::u16string GetThisMacName() {
  std::u16string name = base::UTF8ToUTF16(mac::CurrentHostLocalizedName());
  return name.empty() ? u"Mac" : name;
}

std::string GetAppLanguageOverride() {
  // Only the application's own domain: the global languages are the
  // system's choice, not an override.
  std::optional<base::Value::Dict> domain =
      mac::UserDefaults::StandardUserDefaults().PersistentDomainForName(
          mac::MainBundleIdentifier());
  if (!domain) {
    return std::string();
  }
  const base::Value::List* languages = domain->FindList(kAppleLanguages);
  if (!languages || languages->empty() || !languages->front().is_string()) {
    return std::string();
  }
  const std::string& first = languages->front().GetString();
  // Only the prefix counts, so "zh-Hant-TW" also reads as "zh-CN".
  if (first.starts_with("zh")) {
    return "zh-CN";
  }
  if (first.starts_with("en")) {
    return "en-US";
  }
  return std::string();
}

void SetAppLanguageOverride(const std::string& language) {
  mac::UserDefaults& defaults = mac::UserDefaults::StandardUserDefaults();
  if (language.empty()) {
    defaults.RemoveObjectForKey(kAppleLanguages);
    return;
  }
  base::Value::List languages;
  // The stored code differs from the one passed in but reads back consistently: "zh-CN" is stored
  // as "zh-Hans", whose "zh" prefix gives "zh-CN" again, while "fr" is stored as "en" and returns
  // as "en-US".
  languages.Append(language == "zh-CN" ? "zh-Hans" : "en");
  defaults.SetObjectForKey(kAppleLanguages, base::Value(std::move(languages)));
}

}  // namespace halvex
