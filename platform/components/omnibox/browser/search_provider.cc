/*
 * Offers a search for the typed text with the default engine, computed within Start, so done_
 * stays true. There is no match for EMPTY input, nor without a loaded service, a default engine
 * and a valid search URL.
 */
#include "components/omnibox/browser/search_provider.h"

#include "base/strings/string_util.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"

SearchProvider::SearchProvider(AutocompleteProviderClient* client)
    : AutocompleteProvider(TYPE_SEARCH), client_(client) {}

void SearchProvider::Start(const AutocompleteInput& input,
                           bool minimal_changes) {
  matches_.clear();
  done_ = true;
  TemplateURLService* service = client_->GetTemplateURLService();
  if (input.type() == metrics::OmniboxInputType::EMPTY || !service ||
      !service->loaded()) {
    return;
  }
  const TemplateURL* engine = service->GetDefaultSearchProvider();
  if (!engine) {
    return;
  }
  std::u16string terms(base::TrimWhitespace(input.text(), base::TRIM_ALL));
  GURL url(engine->url_ref().ReplaceSearchTerms(
      TemplateURLRef::SearchTermsArgs(terms), service->search_terms_data()));
  if (!url.is_valid()) {
    return;
  }
  // Stays at 1300 unless the input is URL or UNKNOWN. For URL input the search drops to 850, well
  // under the 1400 of the typed address, and remains as an alternative.
  int relevance = kScoreForQuery;
  if (input.type() == metrics::OmniboxInputType::URL) {
    relevance = kScoreForUrl;
  } else if (input.type() == metrics::OmniboxInputType::UNKNOWN) {
    relevance = kScoreForUnknown;
  }
  AutocompleteMatch match(this, relevance,
                          AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED);
  match.destination_url = url;
  match.contents = terms;
  match.allowed_to_be_default_match = true;
  matches_.push_back(std::move(match));
}
