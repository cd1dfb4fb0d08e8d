/*
 * Ties a tab to its translate manager and routes each translation step to whoever shows it. The
 * manager reports steps through a callback into ShowTranslateUI, which offers them to the product
 * hook and falls back to the platform's bubble, kept here as a count and a last step. Once the
 * manager is reset the client remains, but showing a step or asking for the languages returns
 * false.
 */
#include "chrome/browser/translate/chrome_translate_client.h"

#include "base/functional/bind.h"
#include "chrome/browser/language/language_model_manager_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "components/language/core/browser/language_model.h"
#include "components/translate/core/browser/translate_manager.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "content/public/browser/web_contents.h"
// Halvex: its translate row in place of the bubble.
#include "halvex/browser/window/shell_translate_step.h"

ChromeTranslateClient::ChromeTranslateClient(content::WebContents* contents)
    : content::WebContentsUserData<ChromeTranslateClient>(*contents) {
  Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  language::LanguageModelManager* models =
      profile ? LanguageModelManagerFactory::GetForBrowserContext(profile)
              : nullptr;
  // The callback holds a bare pointer to this client, which works because the client owns the
  // manager and so outlives it. A step reported while the manager is still being constructed would
  // be turned down, as translate_manager_ is not set until this statement ends.
  translate_manager_ = std::make_unique<translate::TranslateManager>(
      contents, CreateTranslatePrefs(profile->GetPrefs()),
      models ? models->GetPrimaryModel() : nullptr,
      base::BindRepeating(
          [](ChromeTranslateClient* client, translate::TranslateStep step,
             const std::string& source, const std::string& target,
             translate::TranslateErrors error) {
            client->ShowTranslateUI(step, source, target, error, false);
          },
          base::Unretained(this)));
}

ChromeTranslateClient::~ChromeTranslateClient() = default;

// static
std::unique_ptr<translate::TranslatePrefs>
ChromeTranslateClient::CreateTranslatePrefs(PrefService* prefs) {
  return std::make_unique<translate::TranslatePrefs>(prefs);
}

std::unique_ptr<translate::TranslatePrefs>
ChromeTranslateClient::GetTranslatePrefs() {
  // A new object on each call, over the same preference store; the caller owns it.
  return CreateTranslatePrefs(
      Profile::FromBrowserContext(GetWebContents().GetBrowserContext())
          ->GetPrefs());
}

// static
bool ChromeTranslateClient::GetTranslateLanguages(
    content::WebContents* contents,
    std::string* source_language,
    std::string* target_language,
    bool for_display) {
  // A tab that has no client does not get one here. On a false return both outputs are left
  // untouched.
  ChromeTranslateClient* client = FromWebContents(contents);
  if (!client || !client->GetTranslateManager()) {
    return false;
  }
  // The source is written first because the target is looked up from it: with fr set to be always
  // translated into de, the outputs are fr and de.
  translate::TranslateManager* manager = client->GetTranslateManager();
  *source_language = manager->GetLanguageState().source_language();
  *target_language = manager->GetTargetLanguageFor(*source_language);
  return true;
}

void ChromeTranslateClient::ResetTranslateManager() {
  translate_manager_.reset();
}

bool ChromeTranslateClient::ShowTranslateUI(
    translate::TranslateStep step,
    const std::string& source_language,
    const std::string& target_language,
    translate::TranslateErrors error_type,
    bool triggered_from_menu) {
  if (!translate_manager_) {
    return false;
  }
  // An error overrides the step passed in, so a caller that sends another step with an error still
  // gets the error step, both in last_step_ and in the hook.
  if (error_type != translate::TranslateErrors::NONE) {
    step = translate::TRANSLATE_STEP_TRANSLATE_ERROR;
  }
  // Recorded before the hook runs, so it covers the steps the product takes as well as the
  // bubble's.
  last_step_ = step;
  // Halvex: the product takes the step first.
  if (halvex::OnTranslateStep(&GetWebContents(), step, source_language,
                              target_language, error_type)) {
    // A step taken by the hook counts as shown, but the bubble's count and last step stay as they
    // were.
    return true;
  }
  ++bubble_shown_count_;
  last_bubble_step_ = step;
  return true;
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(ChromeTranslateClient);
