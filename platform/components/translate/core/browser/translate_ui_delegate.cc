/*
 * Applies choices about one fixed source and target pair to a tab's TranslateManager and its
 * preferences. The manager is held weakly and checked before each use: once it is gone, the
 * actions do nothing and ShouldAlwaysTranslate returns false.
 */
#include "components/translate/core/browser/translate_ui_delegate.h"

#include <utility>

#include "components/translate/core/browser/translate_manager.h"
#include "components/translate/core/browser/translate_prefs.h"

namespace translate {

TranslateUIDelegate::TranslateUIDelegate(
    base::WeakPtr<TranslateManager> manager,
    const std::string& source_language,
    const std::string& target_language)
    : manager_(std::move(manager)),
      source_language_(source_language),
      target_language_(target_language) {}

TranslateUIDelegate::~TranslateUIDelegate() = default;

void TranslateUIDelegate::Translate() {
  if (manager_) {
    manager_->TranslatePage(source_language_, target_language_,
                            TranslationType::kManual);
  }
}

void TranslateUIDelegate::RevertTranslation() {
  if (manager_) {
    manager_->RevertTranslation();
  }
}

bool TranslateUIDelegate::ShouldAlwaysTranslate() const {
  return manager_ &&
         manager_->translate_prefs()->IsLanguagePairOnAlwaysTranslateList(
             source_language_, target_language_);
}

void TranslateUIDelegate::SetAlwaysTranslate(bool value) {
  if (!manager_) {
    return;
  }
  if (value) {
    manager_->translate_prefs()->AddLanguagePairToAlwaysTranslateList(
        source_language_, target_language_);
  } else {
    // The source is enough, since the list holds one target for a source; the entry goes whatever
    // its target is.
    manager_->translate_prefs()->RemoveLanguagePairFromAlwaysTranslateList(
        source_language_);
  }
}

void TranslateUIDelegate::SetNeverPromptSite(bool value) {
  if (!manager_) {
    return;
  }
  // The manager's tab: its page's host.
  const std::string host = manager_->page_host();
  if (value) {
    manager_->translate_prefs()->AddSiteToNeverPromptList(host);
    // The stored list belongs to the profile, while this state belongs to the open tab, so it is
    // switched off separately. Taking the site off the list does not switch it back on.
    manager_->GetLanguageState().SetTranslateEnabled(false);
  } else {
    manager_->translate_prefs()->RemoveSiteFromNeverPromptList(host);
  }
}

void TranslateUIDelegate::TranslationDeclined(bool explicitly_closed) {
  // A prompt that went away without being explicitly closed does not raise the count.
  if (manager_ && explicitly_closed) {
    manager_->translate_prefs()->IncrementTranslationDeniedCount(
        source_language_);
  }
}

}  // namespace translate
