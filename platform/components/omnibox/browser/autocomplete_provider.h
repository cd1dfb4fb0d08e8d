// One source of suggestions. A provider answers Start at once with what it
// has; one that must wait (history) is not done until it has told its
// listener of the rest.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_H_

#include <vector>

#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_match.h"

class AutocompleteProviderListener {
 public:
  virtual ~AutocompleteProviderListener() = default;
  virtual void OnProviderUpdate(bool updated_matches) = 0;
};

class AutocompleteProvider {
 public:
  enum Type {
    TYPE_HISTORY_QUICK = 1 << 0,
    TYPE_HISTORY_URL = 1 << 1,
    TYPE_SEARCH = 1 << 2,
  };

  explicit AutocompleteProvider(Type type) : type_(type) {}
  AutocompleteProvider(const AutocompleteProvider&) = delete;
  AutocompleteProvider& operator=(const AutocompleteProvider&) = delete;
  virtual ~AutocompleteProvider() = default;

  // `minimal_changes`: only the text's caret or the page changed.
  virtual void Start(const AutocompleteInput& input, bool minimal_changes) = 0;
  // Stops waiting; `clear_cached_results` also drops the matches.
  virtual void Stop(bool clear_cached_results) {
    done_ = true;
    if (clear_cached_results) {
      matches_.clear();
    }
  }

  Type type() const { return type_; }
  bool done() const { return done_; }
  const std::vector<AutocompleteMatch>& matches() const { return matches_; }

 protected:
  bool done_ = true;
  std::vector<AutocompleteMatch> matches_;

 private:
  const Type type_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_H_
