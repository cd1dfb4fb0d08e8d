#include "chrome/browser/translate/chrome_translate_client.h"

#include "components/translate/core/browser/translate_prefs.h"
// Halvex: its translate row in place of the bubble.
#include "halvex/browser/window/shell_translate_step.h"

ChromeTranslateClient::ChromeTranslateClient(content::WebContents* contents)
    : content::WebContentsUserData<ChromeTranslateClient>(*contents) {}

ChromeTranslateClient::~ChromeTranslateClient() = default;

// static
std::unique_ptr<translate::TranslatePrefs>
ChromeTranslateClient::CreateTranslatePrefs(PrefService* prefs) {
  return std::make_unique<translate::TranslatePrefs>(prefs);
}

bool ChromeTranslateClient::ShowTranslateUI(
    translate::TranslateStep step,
    const std::string& source_language,
    const std::string& target_language,
    translate::TranslateErrors error_type,
    bool triggered_from_menu) {
  if (!has_translate_manager_) {
    return false;
  }
  if (error_type != translate::TranslateErrors::NONE) {
    step = translate::TRANSLATE_STEP_TRANSLATE_ERROR;
  }
  // Halvex: the product takes the step first.
  if (halvex::OnTranslateStep(&GetWebContents(), step, source_language,
                              target_language, error_type)) {
    return true;
  }
  ++bubble_shown_count_;
  last_bubble_step_ = step;
  return true;
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(ChromeTranslateClient);
