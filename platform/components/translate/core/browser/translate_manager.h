// The platform's choice of languages for page translation.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_MANAGER_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_MANAGER_H_

#include <memory>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "components/translate/core/browser/language_state.h"
#include "components/translate/core/browser/translate_step.h"
#include "components/translate/core/common/translate_errors.h"

namespace content {
class WebContents;
}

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

// How a translation was started, as LanguageState records it.
enum class TranslationType {
  kNone = 0,
  kManual = 1,
  kAutomatic = 2,
};

// One tab's translation. Translating injects the platform's small translate
// driver and the element script into isolated world 2 of the page, asks the
// driver to translate, and polls it until the page reports that it is
// translated or failed; each step goes to the tab's translate client.
class TranslateManager {
 public:
  // The isolated world of the translate scripts.
  static constexpr int kWorldId = 2;
  // How often the driver is asked how far the page is.
  static constexpr base::TimeDelta kPollPeriod = base::Milliseconds(100);

  using StepCallback =
      base::RepeatingCallback<void(TranslateStep,
                                   const std::string& source_language,
                                   const std::string& target_language,
                                   TranslateErrors)>;

  // `contents` and `prefs` outlive the manager; `show_step` receives every
  // translate step.
  TranslateManager(content::WebContents* contents,
                   std::unique_ptr<TranslatePrefs> prefs,
                   language::LanguageModel* model,
                   StepCallback show_step);
  TranslateManager(const TranslateManager&) = delete;
  TranslateManager& operator=(const TranslateManager&) = delete;
  ~TranslateManager();

  LanguageState& GetLanguageState() { return language_state_; }
  TranslatePrefs* translate_prefs() { return prefs_.get(); }
  // The host of the tab's page.
  std::string page_host() const;
  base::WeakPtr<TranslateManager> GetWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }

  // The page's language became known (the platform's detection; tests set
  // it): translation is offered when the language is known, differs from
  // the target, the site is not blocked and the user allows it; a pair on
  // the always-translate list starts translating at once.
  void SetPageLanguage(const std::string& language);
  // The language pages of `source_language` are translated into.
  std::string GetTargetLanguageFor(std::string_view source_language) const;

  void TranslatePage(const std::string& source_language,
                     const std::string& target_language,
                     TranslationType type);
  // Shows the page's own text again.
  void RevertTranslation();

  // The language a page in `source_language` is translated into: the
  // recent target when it is supported and differs from the source, else
  // the first supported language of `model` that differs from the source,
  // else "en". `model` may be null.
  static std::string GetTargetLanguage(const TranslatePrefs* prefs,
                                       language::LanguageModel* model,
                                       std::string_view source_language);

 private:
  void RunInWorld(const std::string& script,
                  base::OnceCallback<void(base::Value)> callback);
  void Poll();
  void OnPoll(base::Value status);

  content::WebContents* const contents_;
  std::unique_ptr<TranslatePrefs> prefs_;
  language::LanguageModel* const model_;
  StepCallback show_step_;
  LanguageState language_state_;
  std::string translating_source_;
  std::string translating_target_;
  base::RepeatingTimer poll_timer_;
  base::WeakPtrFactory<TranslateManager> weak_factory_{this};
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_MANAGER_H_
