/*
 * Gives the omnibox providers their access to one profile's history and search engine services,
 * and to a classifier of URL schemes. The classifier is a member of the client, so the reference
 * that GetSchemeClassifier() hands out must not outlive the client.
 */
#ifndef CHROME_BROWSER_AUTOCOMPLETE_CHROME_AUTOCOMPLETE_PROVIDER_CLIENT_H_
#define CHROME_BROWSER_AUTOCOMPLETE_CHROME_AUTOCOMPLETE_PROVIDER_CLIENT_H_

#include "chrome/browser/autocomplete/chrome_autocomplete_scheme_classifier.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

class Profile;

// The profile's services, as the providers reach them.
class ChromeAutocompleteProviderClient : public AutocompleteProviderClient {
 public:
  explicit ChromeAutocompleteProviderClient(Profile* profile);
  ~ChromeAutocompleteProviderClient() override;

  history::HistoryService* GetHistoryService() override;
  TemplateURLService* GetTemplateURLService() override;
  const AutocompleteSchemeClassifier& GetSchemeClassifier() const override;

 private:
  // Held as a raw pointer and not owned.
  Profile* const profile_;
  ChromeAutocompleteSchemeClassifier scheme_classifier_;
};

#endif  // CHROME_BROWSER_AUTOCOMPLETE_CHROME_AUTOCOMPLETE_PROVIDER_CLIENT_H_
