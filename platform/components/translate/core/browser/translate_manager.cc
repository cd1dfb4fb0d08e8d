/*
 * Decides whether a page may be offered translation, picks the target language and translates
 * through a script run in an isolated world of the page. SetPageLanguage starts afresh for a page
 * and may go straight on to TranslatePage, which injects the driver and starts a timer. Poll asks
 * the driver for its state, and OnPoll turns the answer into language_state_ changes and a step
 * reported through show_step_. A new page or a revert stops the timer and invalidates the weak
 * pointers, so that late answers are dropped.
 */
#include "components/translate/core/browser/translate_manager.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "components/language/core/browser/language_model.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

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

// The platform's translate driver: it loads the element script's service,
// asks it to translate and keeps its progress for the browser's polls. A
// failed translation gives the page its own text back.
constexpr char kTranslateDriverScript[] = R"js(
(function() {
  var service = null;
  var state = {finished: false, error: 0, percent: 0};
  window.cr = window.cr || {};
  cr.googleTranslate = {
    onTranslateElementLoad: function() {
      service = google.translate.TranslateService({});
    },
    translate: function(source, target) {
      state = {finished: false, error: 0, percent: 0};
      if (!service) {
        state = {finished: true, error: 2, percent: 0};
        return;
      }
      service.translatePage(source, target, function(percent, done, error) {
        state = {finished: !!done, error: error || 0, percent: percent};
        if (error) {
          service.restore();
        }
      });
    },
    revert: function() {
      state = {finished: false, error: 0, percent: 0};
      if (service) {
        service.restore();
      }
    },
    status: function() {
      return JSON.stringify(state);
    }
  };
})();
)js";

// Quotes and escapes the text so that it can stand as a string literal in the script.
std::string JsonString(const std::string& text) {
  std::string json;
  base::JSONWriter::Write(base::Value(text), &json);
  return json;
}

// Created on first use and, through base::NoDestructor, never destroyed. The setter and getter
// below share this one string.
std::string& ElementScriptOverride() {
  static base::NoDestructor<std::string> script;
  return *script;
}

// While this is false, SetPageLanguage offers no translation, so it starts no automatic one
// either.
bool g_ignore_missing_key = false;

}  // namespace

// Reaches documents that get the driver after this call; one that already has it keeps its script.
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
  // Without a dash, find gives npos and substr takes the whole string. pt_BR becomes pt-br and
  // then pt; zh_Hant gives the region hant and so zh-TW, while plain zh becomes zh-CN.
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
  // These codes are mapped to the spelling that kSupportedLanguages holds, since the lookup there
  // is exact.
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

// Case matters: zh-CN is found, zh-cn is not. ToTranslateLanguageSynonym gives codes in the
// expected form.
bool IsSupportedLanguage(std::string_view language) {
  return std::binary_search(kSupportedLanguages.begin(),
                            kSupportedLanguages.end(), language);
}

TranslateManager::TranslateManager(content::WebContents* contents,
                                   std::unique_ptr<TranslatePrefs> prefs,
                                   language::LanguageModel* model,
                                   StepCallback show_step)
    : contents_(contents),
      prefs_(std::move(prefs)),
      model_(model),
      show_step_(std::move(show_step)) {}

TranslateManager::~TranslateManager() = default;

std::string TranslateManager::page_host() const {
  return contents_->GetLastCommittedURL().host();
}

void TranslateManager::SetPageLanguage(const std::string& language) {
  // A status reply for the previous page may still be on its way; without both steps it could mark
  // the new page as translated.
  poll_timer_.Stop();
  weak_factory_.InvalidateWeakPtrs();
  const std::string source = language.empty() || language == "und"
                                 ? std::string("und")
                                 : ToTranslateLanguageSynonym(language);
  language_state_ = LanguageState();
  language_state_.SetSourceLanguage(source);
  const std::string target = GetTargetLanguageFor(source);
  const std::string host = page_host();
  const bool offered = source != "und" && source != target &&
                       GetTranslateIgnoreMissingKey() &&
                       prefs_->IsOfferTranslateEnabled() &&
                       !prefs_->IsSiteOnNeverPromptList(host);
  language_state_.SetTranslateEnabled(offered);
  // Being offered is required, so a site on the never-prompt list is not translated here even when
  // its language pair is on the always list.
  if (offered && prefs_->IsLanguagePairOnAlwaysTranslateList(source, target)) {
    // Must stay last, because the step callback run inside can destroy this object.
    TranslatePage(source, target, TranslationType::kAutomatic);
  }
}

std::string TranslateManager::GetTargetLanguageFor(
    std::string_view source_language) const {
  // A target stored for this source language wins over the recent one and the model's languages.
  const std::string always =
      prefs_->GetAlwaysTranslateTarget(std::string(source_language));
  if (!always.empty()) {
    return always;
  }
  return GetTargetLanguage(prefs_.get(), model_, source_language);
}

void TranslateManager::TranslatePage(const std::string& source_language,
                                     const std::string& target_language,
                                     TranslationType type) {
  if (!contents_->GetPrimaryMainFrame()) {
    return;
  }
  // Kept for OnPoll, which reports the pair after this call has returned.
  translating_source_ = source_language;
  translating_target_ = target_language;
  language_state_.set_translation_pending(true);
  language_state_.set_translation_error(false);
  language_state_.set_translation_type(static_cast<int>(type));
  prefs_->SetRecentTargetLanguage(target_language);
  // show_step_ may destroy this object, so members are used after it only if the weak pointer
  // still holds.
  base::WeakPtr<TranslateManager> self = weak_factory_.GetWeakPtr();
  show_step_.Run(TRANSLATE_STEP_TRANSLATING, source_language, target_language,
                 TranslateErrors::NONE);
  if (!self) {
    return;
  }
  // The driver and the element script are injected once per document.
  RunInWorld("if (!(window.cr && cr.googleTranslate)) {" +
                 std::string(kTranslateDriverScript) +
                 GetTranslateElementScriptOverride() +
                 "\n}\ncr.googleTranslate.translate(" +
                 JsonString(source_language) + ", " +
                 JsonString(target_language) + ");",
             base::OnceCallback<void(base::Value)>());
  // The script call above passes no callback, so the timer has to ask for the outcome. Starting a
  // timer that is already running begins its period anew.
  poll_timer_.Start(
      FROM_HERE, kPollPeriod,
      base::BindRepeating(&TranslateManager::Poll, weak_factory_.GetWeakPtr()));
}

void TranslateManager::RevertTranslation() {
  // Ends the polling and drops replies under way, as a late success would set the current language
  // back to the target.
  poll_timer_.Stop();
  weak_factory_.InvalidateWeakPtrs();
  if (contents_->GetPrimaryMainFrame()) {
    // The chain of conditions does nothing in a document that never got the driver.
    RunInWorld("window.cr && cr.googleTranslate && cr.googleTranslate.revert()",
               base::OnceCallback<void(base::Value)>());
  }
  language_state_.SetCurrentLanguage(language_state_.source_language());
  language_state_.set_translation_pending(false);
  language_state_.set_translation_error(false);
  language_state_.set_translation_type(0);
  show_step_.Run(TRANSLATE_STEP_BEFORE_TRANSLATE,
                 language_state_.source_language(),
                 GetTargetLanguageFor(language_state_.source_language()),
                 TranslateErrors::NONE);
}

// Needs a main frame, which the callers check first. The scripts share kWorldId because the driver
// lives in that world's globals, apart from those of the page's own scripts.
void TranslateManager::RunInWorld(
    const std::string& script,
    base::OnceCallback<void(base::Value)> callback) {
  contents_->GetPrimaryMainFrame()->ExecuteJavaScriptInIsolatedWorld(
      base::UTF8ToUTF16(script), std::move(callback), kWorldId);
}

void TranslateManager::Poll() {
  if (!contents_->GetPrimaryMainFrame()) {
    poll_timer_.Stop();
    return;
  }
  // A document without the driver answers with an empty string, which OnPoll cannot parse and
  // skips, leaving the timer running.
  RunInWorld(
      "window.cr && cr.googleTranslate ? cr.googleTranslate.status()"
      " : ''",
      base::BindOnce(&TranslateManager::OnPoll, weak_factory_.GetWeakPtr()));
}

void TranslateManager::OnPoll(base::Value status) {
  // Polls can overlap, so a second reply may come after the first has ended the translation and
  // stopped the timer.
  if (!poll_timer_.IsRunning() || !status.is_string()) {
    return;
  }
  std::optional<base::Value::Dict> state =
      base::JSONReader::ReadDict(status.GetString());
  if (!state) {
    return;
  }
  const int error = state->FindInt("error").value_or(0);
  const bool finished = state->FindBool("finished").value_or(false);
  // Neither failed nor done, so the next poll asks again. An error ends the translation even
  // without the finished flag.
  if (error == 0 && !finished) {
    return;
  }
  poll_timer_.Stop();
  language_state_.set_translation_pending(false);
  language_state_.set_translation_type(0);
  if (error != 0) {
    language_state_.set_translation_error(true);
    show_step_.Run(TRANSLATE_STEP_TRANSLATE_ERROR, translating_source_,
                   translating_target_, TranslateErrors::TRANSLATION_ERROR);
    return;
  }
  // IsPageTranslated is true from here on, provided the target differs from the page's source
  // language.
  language_state_.SetCurrentLanguage(translating_target_);
  show_step_.Run(TRANSLATE_STEP_AFTER_TRANSLATE, translating_source_,
                 translating_target_, TranslateErrors::NONE);
}

// static
std::string TranslateManager::GetTargetLanguage(
    const TranslatePrefs* prefs,
    language::LanguageModel* model,
    std::string_view source_language) {
  // With source de and model languages de-AT and fr-CH, de is refused for equalling the source and
  // fr is returned. The recent target, tried first, must pass the same test.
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
  // This may equal the source when that is en; SetPageLanguage then sees no difference and offers
  // nothing.
  return "en";
}

}  // namespace translate
