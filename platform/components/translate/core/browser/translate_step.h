// The steps of translating a page that the browser shows.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_STEP_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_STEP_H_

namespace translate {

enum TranslateStep {
  TRANSLATE_STEP_BEFORE_TRANSLATE = 0,
  TRANSLATE_STEP_TRANSLATING = 1,
  TRANSLATE_STEP_AFTER_TRANSLATE = 2,
  // The user chose never to translate the page's language or site.
  TRANSLATE_STEP_NEVER_TRANSLATE = 3,
  TRANSLATE_STEP_TRANSLATE_ERROR = 4,
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_STEP_H_
