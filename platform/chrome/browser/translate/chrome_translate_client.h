// A tab's translation: what the browser shows at each step of translating
// its page.
#ifndef CHROME_BROWSER_TRANSLATE_CHROME_TRANSLATE_CLIENT_H_
#define CHROME_BROWSER_TRANSLATE_CHROME_TRANSLATE_CLIENT_H_

#include <memory>
#include <string>

#include "components/translate/core/browser/translate_step.h"
#include "components/translate/core/common/translate_errors.h"
#include "content/public/browser/web_contents_user_data.h"

class PrefService;

namespace translate {
class TranslateManager;
class TranslatePrefs;
}  // namespace translate

class ChromeTranslateClient
    : public content::WebContentsUserData<ChromeTranslateClient> {
 public:
  ~ChromeTranslateClient() override;

  // The translation preferences over a profile's `prefs`.
  static std::unique_ptr<translate::TranslatePrefs> CreateTranslatePrefs(
      PrefService* prefs);

  // The tab's translate manager; null once the tab is closing.
  translate::TranslateManager* GetTranslateManager() {
    return translate_manager_.get();
  }
  // The translation preferences of the tab's profile.
  std::unique_ptr<translate::TranslatePrefs> GetTranslatePrefs();
  // The page's language and the one it is translated into; with
  // `for_display` the codes the surfaces show. False without a client or
  // manager.
  static bool GetTranslateLanguages(content::WebContents* contents,
                                    std::string* source_language,
                                    std::string* target_language,
                                    bool for_display);

  // Shows the step: the platform's translate bubble unless Halvex takes
  // the step. False when the tab has no translate manager.
  bool ShowTranslateUI(translate::TranslateStep step,
                       const std::string& source_language,
                       const std::string& target_language,
                       translate::TranslateErrors error_type,
                       bool triggered_from_menu);

  // The tab's translate manager goes (the tab is closing).
  void ResetTranslateManager();

  // The last step shown, whoever showed it.
  translate::TranslateStep last_step() const { return last_step_; }
  // How often the platform's bubble was shown, and its last step.
  int bubble_shown_count() const { return bubble_shown_count_; }
  translate::TranslateStep last_bubble_step() const {
    return last_bubble_step_;
  }

 private:
  friend class content::WebContentsUserData<ChromeTranslateClient>;
  explicit ChromeTranslateClient(content::WebContents* contents);

  std::unique_ptr<translate::TranslateManager> translate_manager_;
  int bubble_shown_count_ = 0;
  translate::TranslateStep last_step_ =
      translate::TRANSLATE_STEP_BEFORE_TRANSLATE;
  translate::TranslateStep last_bubble_step_ =
      translate::TRANSLATE_STEP_BEFORE_TRANSLATE;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // CHROME_BROWSER_TRANSLATE_CHROME_TRANSLATE_CLIENT_H_
