/*
 * Updates the source and current languages; a new source sets both, so the page counts as
 * untranslated.
 */
#include "components/translate/core/browser/language_state.h"

namespace translate {

void LanguageState::SetSourceLanguage(const std::string& language) {
  source_language_ = language;
  current_language_ = language;
}

void LanguageState::SetCurrentLanguage(const std::string& language) {
  current_language_ = language;
}

}  // namespace translate
