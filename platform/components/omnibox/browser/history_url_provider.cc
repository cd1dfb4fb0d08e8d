/*
 * Offers the typed address itself as a match, built within Start without asking history. URL or
 * UNKNOWN input must also carry a valid canonicalized address; otherwise the provider ends with no
 * match.
 */
#include "components/omnibox/browser/history_url_provider.h"

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

HistoryURLProvider::HistoryURLProvider(AutocompleteProviderClient* client)
    : AutocompleteProvider(TYPE_HISTORY_URL) {}

void HistoryURLProvider::Start(const AutocompleteInput& input,
                               bool minimal_changes) {
  matches_.clear();
  done_ = true;
  bool url = input.type() == metrics::OmniboxInputType::URL;
  if ((!url && input.type() != metrics::OmniboxInputType::UNKNOWN) ||
      !input.canonicalized_url().is_valid()) {
    return;
  }
  // Against SearchProvider's typed search, URL input wins by 1400 to 850, while UNKNOWN input
  // loses by 1100 to 1150.
  AutocompleteMatch match(this, url ? kScoreForUrlInput : kScoreForUnknownInput,
                          AutocompleteMatchType::URL_WHAT_YOU_TYPED);
  match.destination_url = input.canonicalized_url();
  match.contents =
      std::u16string(base::TrimWhitespace(input.text(), base::TRIM_ALL));
  match.allowed_to_be_default_match = true;
  matches_.push_back(std::move(match));
}
