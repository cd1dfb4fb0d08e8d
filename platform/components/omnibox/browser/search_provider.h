// The typed search with the default search engine.
#ifndef COMPONENTS_OMNIBOX_BROWSER_SEARCH_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_SEARCH_PROVIDER_H_

#include "components/omnibox/browser/autocomplete_provider.h"

class AutocompleteProviderClient;

class SearchProvider : public AutocompleteProvider {
 public:
  // Relevance of the typed search for a search, for input that may be an
  // address, and for an address.
  static constexpr int kScoreForQuery = 1300;
  static constexpr int kScoreForUnknown = 1150;
  static constexpr int kScoreForUrl = 850;

  explicit SearchProvider(AutocompleteProviderClient* client);
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 private:
  AutocompleteProviderClient* const client_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_SEARCH_PROVIDER_H_
