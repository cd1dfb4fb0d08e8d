#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_

class AutocompleteSchemeClassifier;
class TemplateURLService;

namespace history {
class HistoryService;
}

// What the providers reach of the browser.
class AutocompleteProviderClient {
 public:
  virtual ~AutocompleteProviderClient() = default;
  // Null when the profile keeps no history (off the record).
  virtual history::HistoryService* GetHistoryService() = 0;
  virtual TemplateURLService* GetTemplateURLService() = 0;
  virtual const AutocompleteSchemeClassifier& GetSchemeClassifier() const = 0;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_
