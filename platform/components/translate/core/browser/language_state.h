// What the platform knows of one tab's page languages and translation.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_LANGUAGE_STATE_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_LANGUAGE_STATE_H_

#include <string>

namespace translate {

class LanguageState {
 public:
  // The page's own language, and the language it shows now: they differ
  // while the page is translated.
  const std::string& source_language() const { return source_language_; }
  const std::string& current_language() const { return current_language_; }
  // A new page in `language`: it shows its own text.
  void SetSourceLanguage(const std::string& language);
  void SetCurrentLanguage(const std::string& language);
  bool IsPageTranslated() const {
    return source_language_ != current_language_;
  }

  bool translation_pending() const { return translation_pending_; }
  void set_translation_pending(bool pending) { translation_pending_ = pending; }
  bool translation_error() const { return translation_error_; }
  void set_translation_error(bool error) { translation_error_ = error; }
  // Whether translation may be offered for the page.
  bool translate_enabled() const { return translate_enabled_; }
  void SetTranslateEnabled(bool enabled) { translate_enabled_ = enabled; }
  // How the running translation was started (TranslationType); kNone when
  // none was.
  int translation_type() const { return translation_type_; }
  void set_translation_type(int type) { translation_type_ = type; }

 private:
  std::string source_language_;
  std::string current_language_;
  bool translation_pending_ = false;
  bool translation_error_ = false;
  bool translate_enabled_ = false;
  int translation_type_ = 0;
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_LANGUAGE_STATE_H_
