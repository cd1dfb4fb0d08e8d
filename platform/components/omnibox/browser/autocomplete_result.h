#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_RESULT_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_RESULT_H_

#include <cstddef>
#include <vector>

#include "components/omnibox/browser/autocomplete_match.h"

// The matches of every provider, most relevant first, at most kMaxMatches.
class AutocompleteResult {
 public:
  using const_iterator = std::vector<AutocompleteMatch>::const_iterator;
  static constexpr size_t kMaxMatches = 8;

  AutocompleteResult();
  ~AutocompleteResult();

  // Sorts `matches` and keeps the best; one match per destination.
  void Reset(std::vector<AutocompleteMatch> matches);
  void Clear() { matches_.clear(); }

  bool empty() const { return matches_.empty(); }
  size_t size() const { return matches_.size(); }
  const_iterator begin() const { return matches_.begin(); }
  const_iterator end() const { return matches_.end(); }
  const AutocompleteMatch& match_at(size_t index) const {
    return matches_[index];
  }
  // The first match when it may be the default; null otherwise.
  const AutocompleteMatch* default_match() const;

 private:
  std::vector<AutocompleteMatch> matches_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_RESULT_H_
