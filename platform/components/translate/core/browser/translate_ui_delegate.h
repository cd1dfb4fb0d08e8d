// What a translate surface does for one page and language pair: translate,
// show the original, and the always / never choices.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_UI_DELEGATE_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_UI_DELEGATE_H_

#include <string>

#include "base/memory/weak_ptr.h"

namespace translate {

class TranslateManager;

class TranslateUIDelegate {
 public:
  TranslateUIDelegate(base::WeakPtr<TranslateManager> manager,
                      const std::string& source_language,
                      const std::string& target_language);
  ~TranslateUIDelegate();

  void Translate();
  void RevertTranslation();
  // Whether the source language is always translated into the target.
  bool ShouldAlwaysTranslate() const;
  void SetAlwaysTranslate(bool value);
  // Never offer translation on the page's site (or offer it again).
  void SetNeverPromptSite(bool value);
  // The user turned the offer down.
  void TranslationDeclined(bool explicitly_closed);

 private:
  base::WeakPtr<TranslateManager> manager_;
  std::string source_language_;
  std::string target_language_;
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_UI_DELEGATE_H_
