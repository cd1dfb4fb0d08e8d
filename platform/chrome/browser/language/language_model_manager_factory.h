#ifndef CHROME_BROWSER_LANGUAGE_LANGUAGE_MODEL_MANAGER_FACTORY_H_
#define CHROME_BROWSER_LANGUAGE_LANGUAGE_MODEL_MANAGER_FACTORY_H_

namespace content {
class BrowserContext;
}

namespace language {
class LanguageModelManager;
}

// The language models of a profile, made on first use, destroyed with it.
// The primary model is the baseline model over the application locale and
// the profile's accepted languages.
class LanguageModelManagerFactory {
 public:
  // Null for a null context.
  static language::LanguageModelManager* GetForBrowserContext(
      content::BrowserContext* context);
};

#endif  // CHROME_BROWSER_LANGUAGE_LANGUAGE_MODEL_MANAGER_FACTORY_H_
