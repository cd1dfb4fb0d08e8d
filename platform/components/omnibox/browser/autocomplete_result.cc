/*
 * Ranks the collected matches and keeps up to kMaxMatches of them, one per valid destination. The
 * default match is then looked for at the front alone.
 */
#include "components/omnibox/browser/autocomplete_result.h"

#include <algorithm>
#include <set>
#include <string>

AutocompleteResult::AutocompleteResult() = default;
AutocompleteResult::~AutocompleteResult() = default;

void AutocompleteResult::Reset(std::vector<AutocompleteMatch> matches) {
  std::stable_sort(matches.begin(), matches.end(),
                   &AutocompleteMatch::MoreRelevant);
  matches_.clear();
  std::set<std::string> destinations;
  for (AutocompleteMatch& match : matches) {
    if (matches_.size() == kMaxMatches) {
      break;
    }
    // Matches come best first, so a repeated address loses to its higher score. Matches with an
    // invalid URL are not compared and do not count as duplicates.
    if (match.destination_url.is_valid() &&
        !destinations.insert(match.destination_url.spec()).second) {
      continue;
    }
    matches_.push_back(std::move(match));
  }
}

const AutocompleteMatch* AutocompleteResult::default_match() const {
  if (matches_.empty() || !matches_.front().allowed_to_be_default_match) {
    return nullptr;
  }
  return &matches_.front();
}
