#include "components/translate/core/browser/translate_manager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "components/language/core/browser/language_model.h"
#include "components/translate/core/browser/translate_prefs.h"

namespace translate {

namespace {

// Sorted, for the binary search.
constexpr std::array<std::string_view, 56> kSupportedLanguages = {
    "af", "ar", "bg", "bn",    "ca",    "cs",  "cy", "da", "de", "el",
    "en", "es", "et", "fa",    "fi",    "fil", "fr", "ga", "gu", "he",
    "hi", "hr", "hu", "id",    "is",    "it",  "ja", "jv", "kn", "ko",
    "lt", "lv", "ml", "mr",    "ms",    "nl",  "no", "pl", "pt", "ro",
    "ru", "sk", "sl", "sr",    "sv",    "sw",  "ta", "te", "th", "tr",
    "uk", "ur", "vi", "zh-CN", "zh-TW", "zu",
};

std::string& ElementScriptOverride() {
  static base::NoDestructor<std::string> script;
  return *script;
}

bool g_ignore_missing_key = false;

}  // namespace

void SetTranslateElementScriptOverride(std::string script) {
  ElementScriptOverride() = std::move(script);
}

const std::string& GetTranslateElementScriptOverride() {
  return ElementScriptOverride();
}

void SetTranslateIgnoreMissingKey(bool ignore) {
  g_ignore_missing_key = ignore;
}

bool GetTranslateIgnoreMissingKey() {
  return g_ignore_missing_key;
}

std::string ToTranslateLanguageSynonym(std::string_view language) {
  std::string lower = base::ToLowerASCII(language);
  std::replace(lower.begin(), lower.end(), '_', '-');
  const size_t dash = lower.find('-');
  const std::string base_language = lower.substr(0, dash);
  if (base_language == "zh") {
    const std::string region =
        dash == std::string::npos ? std::string() : lower.substr(dash + 1);
    if (region == "tw" || region == "hk" || region == "mo" ||
        region == "hant") {
      return "zh-TW";
    }
    return "zh-CN";
  }
  if (base_language == "iw") {
    return "he";
  }
  if (base_language == "jw") {
    return "jv";
  }
  if (base_language == "tl") {
    return "fil";
  }
  if (base_language == "nb") {
    return "no";
  }
  return base_language;
}

bool IsSupportedLanguage(std::string_view language) {
  return std::binary_search(kSupportedLanguages.begin(),
                            kSupportedLanguages.end(), language);
}

// static
std::string TranslateManager::GetTargetLanguage(
    const TranslatePrefs* prefs,
    language::LanguageModel* model,
    std::string_view source_language) {
  auto usable = [source_language](const std::string& code) {
    return IsSupportedLanguage(code) && code != source_language;
  };
  if (prefs) {
    std::string recent = prefs->GetRecentTargetLanguage();
    if (usable(recent)) {
      return recent;
    }
  }
  if (model) {
    for (const auto& details : model->GetLanguages()) {
      std::string code = ToTranslateLanguageSynonym(details.lang_code);
      if (usable(code)) {
        return code;
      }
    }
  }
  return "en";
}

}  // namespace translate
