// The typed address: for input that reads as an address, a match that
// opens it as typed.
#ifndef COMPONENTS_OMNIBOX_BROWSER_HISTORY_URL_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_HISTORY_URL_PROVIDER_H_

#include "components/omnibox/browser/autocomplete_provider.h"

class AutocompleteProviderClient;

class HistoryURLProvider : public AutocompleteProvider {
 public:
  // Relevance of the typed address for input that is surely an address,
  // and for input that may be one.
  static constexpr int kScoreForUrlInput = 1400;
  static constexpr int kScoreForUnknownInput = 1100;

  explicit HistoryURLProvider(AutocompleteProviderClient* client);
  void Start(const AutocompleteInput& input, bool minimal_changes) override;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_HISTORY_URL_PROVIDER_H_
