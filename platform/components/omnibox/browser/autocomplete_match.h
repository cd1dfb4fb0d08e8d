// One suggestion of the autocomplete system.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_

#include <string>

#include "components/omnibox/browser/autocomplete_match_type.h"
#include "url/gurl.h"

class AutocompleteProvider;

struct AutocompleteMatch {
  using Type = AutocompleteMatchType::Type;

  AutocompleteMatch();
  AutocompleteMatch(AutocompleteProvider* provider, int relevance, Type type);
  AutocompleteMatch(const AutocompleteMatch&);
  AutocompleteMatch(AutocompleteMatch&&) noexcept;
  AutocompleteMatch& operator=(const AutocompleteMatch&);
  AutocompleteMatch& operator=(AutocompleteMatch&&) noexcept;
  ~AutocompleteMatch();

  // The search types: what the user typed, past and suggested searches.
  static bool IsSearchType(Type type);

  // Higher first.
  static bool MoreRelevant(const AutocompleteMatch& a,
                           const AutocompleteMatch& b);

  AutocompleteProvider* provider = nullptr;
  int relevance = 0;
  // How often the address was typed; -1 when unknown.
  int typed_count = -1;
  Type type = AutocompleteMatchType::URL_WHAT_YOU_TYPED;
  GURL destination_url;
  // The main text (the address, or the search terms) and the page title.
  std::u16string contents;
  std::u16string description;
  bool allowed_to_be_default_match = false;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_
