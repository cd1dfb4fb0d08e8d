// The settings page's translation settings: the backend, the default
// target, the chat-completions service, the platform's never- and
// always-translate lists, and a test translation.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/on_device_translation/service_controller_manager.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_service.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/resource_string_override.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/settings/settings_page_setters.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "halvex/browser/window/shell_translate_openai.h"
#include "halvex/browser/window/shell_translate_prefs.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "url/origin.h"

namespace halvex {

namespace mojom = settings::mojom;

namespace {

// The language is looked up at each call, so a reply follows the interface language in use at that
// moment.
std::string UiText(const char* english, const char* chinese) {
  return IsUiLanguageChinese() ? chinese : english;
}

// Falls back to the code itself when no display name is known, so a text built from it is not left
// with a blank side.
std::string LanguageName(const std::string& code) {
  std::string name = base::UTF16ToUTF8(TranslateLanguageDisplayName(code));
  return name.empty() ? code : name;
}

// Overwrites a copy of the translation key before its memory is given back.
void WipeKey(std::string& key) {
  // The fill has to come before clear(), which only sets the length to zero and need not touch the
  // old characters.
  std::fill(key.begin(), key.end(), '\0');
  key.clear();
}

// Bound without the handler, so it can run after the page has gone. A clear counts as done
// whatever the store answers; a typed key is kOk only if it was stored.
void ReplyKeyStored(bool clear_key,
                    SettingsPageHandler::SetOpenAITranslateCallback callback,
                    bool stored) {
  // The store's own answer counts, not a comparison of what the preference
  // held before and after: another save may have changed it meanwhile.
  std::move(callback).Run(clear_key || stored ? mojom::EditResult::kOk
                                              : mojom::EditResult::kInvalid);
}

void ReplyTestTranslation(SettingsPageHandler::TestTranslateCallback callback,
                          ShellTranslateResult result) {
  // An error wins even when texts came along with it.
  if (!result.error.empty()) {
    std::move(callback).Run(false, base::UTF16ToUTF8(result.error));
    return;
  }
  // One sentence was sent, so only the first text matters. The emptiness check must come before
  // the index, and a null text falls through to the message below, as an empty list does.
  if (!result.texts.empty() && result.texts[0]) {
    std::move(callback).Run(true, std::move(*result.texts[0]));
    return;
  }
  std::move(callback).Run(
      false, UiText("The service returned no translation", "服务没有返回译文"));
}

}  // namespace

std::vector<std::string> InstalledLanguagePackTexts(
    content::BrowserContext* context) {
  std::vector<std::string> texts;
  OnDeviceTranslationServiceControllerManager* manager =
      OnDeviceTranslationServiceControllerManager::GetForBrowserContext(
          context);
  // Without a manager for this context the list is simply empty.
  if (!manager) {
    return texts;
  }
  for (const on_device_translation::LanguagePack& pack :
       manager->GetInstalledLanguagePacks()) {
    // The escaped bytes are the UTF-8 form of a two-way arrow, so a pack of en and ja reads
    // "English ↔ Japanese".
    texts.push_back(LanguageName(pack.source) + " \xE2\x86\x94 " +
                    LanguageName(pack.target));
  }
  return texts;
}

// Chooses a source language that differs from the target, so that there is something to translate.
// The match is "en" or a prefix of "en-": "en-GB" gets the Chinese sentence, while "eng" and an
// empty target get the English one.
TestTranslateSentence TestTranslateSentenceFor(const std::string& target) {
  const std::string product = base::UTF16ToUTF8(kProductDisplayName);
  if (target == "en" || target.starts_with("en-")) {
    return {"zh-CN", "你好！这是来自 <x1>" + product + "</x1> 的一句测试。"};
  }
  return {"en",
          "Hello! This is a <x1>test sentence</x1> from " + product + "."};
}

// The choice is stored as a word, not as the enum's number, so renumbering the enum leaves saved
// settings valid. The words must stay as they are, since they live on in users' profiles.
void SettingsPageHandler::SetTranslateBackend(mojom::TranslateBackend backend) {
  const char* value = "on_device";
  switch (backend) {
    case mojom::TranslateBackend::kOnDevice:
      value = "on_device";
      break;
    case mojom::TranslateBackend::kOpenAI:
      value = "openai";
      break;
    case mojom::TranslateBackend::kOff:
      value = "off";
      break;
  }
  profile_->GetPrefs()->SetString(prefs::kTranslateBackend, value);
}

// An empty language resets the choice. Others must equal a supported code exactly, so "DE" or "de
// " is refused.
void SettingsPageHandler::SetTranslateTarget(const std::string& language) {
  translate::TranslatePrefs translate_prefs(profile_->GetPrefs());
  if (language.empty()) {
    translate_prefs.ResetRecentTargetLanguage();
    return;
  }
  const std::vector<std::string> codes = TranslateLanguageCodes();
  if (std::find(codes.begin(), codes.end(), language) == codes.end()) {
    // Nothing was written, so no preference change would refresh the page; this push puts the
    // stored target back on it.
    PushTranslate();
    return;
  }
  translate_prefs.SetRecentTargetLanguage(language);
}

// The endpoint is checked before the first write, so kRejected means nothing was saved. The
// callback runs once on each path: at once for a refusal or when the key is kept, otherwise when
// the key store answers.
void SettingsPageHandler::SetOpenAITranslate(
    mojom::OpenAIInputPtr input,
    SetOpenAITranslateCallback callback) {
  // The trimmed result is a view into input->key, so it must be copied into its own string before
  // the next line overwrites the source.
  std::string key(base::TrimWhitespaceASCII(input->key, base::TRIM_ALL));
  WipeKey(input->key);
  const std::string endpoint(
      base::TrimWhitespaceASCII(input->endpoint, base::TRIM_ALL));
  // An empty endpoint skips the check and is stored as empty. The check looks at the full request
  // URL, while the preference keeps the trimmed text as typed.
  if (!endpoint.empty() &&
      !IsAllowedTranslateEndpoint(ChatCompletionsUrl(endpoint))) {
    WipeKey(key);
    std::move(callback).Run(mojom::EditResult::kRejected);
    return;
  }
  PrefService* prefs = profile_->GetPrefs();
  prefs->SetString(prefs::kTranslateOpenAiEndpoint, endpoint);
  prefs->SetString(prefs::kTranslateOpenAiModel,
                   base::TrimWhitespaceASCII(input->model, base::TRIM_ALL));
  // Out-of-range numbers are pulled to the nearest limit, not refused: 100 becomes 500 and 50000
  // becomes 20000.
  prefs->SetInteger(prefs::kTranslateOpenAiBatchChars,
                    std::clamp(input->batch_chars, 500, 20000));
  prefs->SetInteger(prefs::kTranslateOpenAiConcurrency,
                    std::clamp(input->concurrency, 1, 8));
  // A blank key field means "keep the stored key", so clearing needs its own flag.
  if (!input->clear_key && key.empty()) {
    std::move(callback).Run(mojom::EditResult::kOk);
    return;
  }
  // Clearing wins over a key typed in the same request; the store then gets an empty key.
  if (input->clear_key) {
    WipeKey(key);
  }
  // The key goes to the store and is not kept here; the reply does not
  // need the handler.
  SetTranslateApiKey(
      prefs, std::move(key),
      base::BindOnce(&ReplyKeyStored, input->clear_key, std::move(callback)));
}

void SettingsPageHandler::RemoveNeverTranslateLanguage(
    const std::string& language) {
  // A list with a single language is left as it is, so the last one cannot be removed here.
  translate::TranslatePrefs(profile_->GetPrefs()).UnblockLanguage(language);
}

void SettingsPageHandler::RemoveNeverTranslateSite(const std::string& site) {
  if (site.empty()) {
    return;
  }
  translate::TranslatePrefs(profile_->GetPrefs())
      .RemoveSiteFromNeverPromptList(site);
}

// Entries are found by source language alone: with fr to en and ja to en, removing "fr" leaves
// "ja".
void SettingsPageHandler::RemoveAlwaysTranslateLanguage(
    const std::string& language) {
  translate::TranslatePrefs(profile_->GetPrefs())
      .RemoveLanguagePairFromAlwaysTranslateList(language);
}

// The checks run from cheapest to dearest, and each failure answers false with a text to show.
void SettingsPageHandler::TestTranslate(TestTranslateCallback callback) {
  if (!IsShellTranslateEnabled(profile_)) {
    std::move(callback).Run(false, UiText("Translation is off", "翻译已关闭"));
    return;
  }
  ShellTranslateBackend* backend = SelectTranslateBackend(profile_);
  const std::u16string hint = backend->SetupHint(profile_);
  // A hint means the backend is not set up yet, so nothing is sent.
  if (!hint.empty()) {
    std::move(callback).Run(false, base::UTF16ToUTF8(hint));
    return;
  }
  const std::string target = DefaultTranslateTargetLanguage(profile_);
  TestTranslateSentence sentence = TestTranslateSentenceFor(target);
  std::vector<std::string> texts;
  // Only the text is moved out; source_language is still read below.
  texts.push_back(std::move(sentence.text));
  // A default origin is opaque: no web page stands behind this request.
  backend->Translate(
      profile_, url::Origin(), sentence.source_language, target,
      std::move(texts),
      base::BindOnce(&ReplyTestTranslation, std::move(callback)));
}

}  // namespace halvex
