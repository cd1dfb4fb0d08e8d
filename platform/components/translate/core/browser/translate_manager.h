// The platform's choice of languages for page translation.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_MANAGER_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_MANAGER_H_

#include <string>
#include <string_view>

namespace language {
class LanguageModel;
}

namespace translate {

class TranslatePrefs;

// The translate language code of a language code: the base language
// ("en-US" gives "en"), except Chinese, which keeps its script region
// ("zh", "zh-CN", "zh-SG" give "zh-CN"; "zh-TW", "zh-HK", "zh-MO" give
// "zh-TW"), and the old codes "iw", "jw", "tl" become "he", "jv", "fil".
std::string ToTranslateLanguageSynonym(std::string_view language);

// Whether pages can be translated into `language` (a translate code).
bool IsSupportedLanguage(std::string_view language);

// Keeps `script` for the rest of the process as the translate element
// script: while it is not empty, the element script is never downloaded and
// no language list is fetched.
void SetTranslateElementScriptOverride(std::string script);
const std::string& GetTranslateElementScriptOverride();

// When set, translation is offered without a key of the platform's own
// translation service; only the user's "translate.enabled" counts.
void SetTranslateIgnoreMissingKey(bool ignore);
bool GetTranslateIgnoreMissingKey();

class TranslateManager {
 public:
  // The language a page in `source_language` is translated into: the
  // recent target when it is supported and differs from the source, else
  // the first supported language of `model` that differs from the source,
  // else "en". `model` may be null.
  static std::string GetTargetLanguage(const TranslatePrefs* prefs,
                                       language::LanguageModel* model,
                                       std::string_view source_language);
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_MANAGER_H_
